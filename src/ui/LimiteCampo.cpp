#include "LimiteCampo.h"

#include <QLineEdit>
#include <QVariant>

namespace {
constexpr char kLimite[] = "limiteDigitazione";
}

void LimitaDigitazione(QLineEdit* campo, int limite)
{
    campo->setProperty(kLimite, limite);
    campo->setMaxLength(qMax(limite, int(campo->text().size())));
}

void ScriviCampo(QLineEdit* campo, const QString& testo)
{
    const QVariant limite = campo->property(kLimite);
    // Changing the maximum length resets the field's cursor and undo history: only here,
    // where the program replaces the whole text anyway.
    if (limite.isValid()) {
        const int massimo = qMax(limite.toInt(), int(testo.size()));
        if (campo->maxLength() != massimo)
            campo->setMaxLength(massimo);
    }
    campo->setText(testo);
}
