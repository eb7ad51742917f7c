#include "CampoImporto.h"

#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;

CampoImporto::CampoImporto(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"-?[0-9.]{0,15}(,[0-9]{0,2})?"_s), this));
    setImporto(Importo());
}

Importo CampoImporto::importo() const
{
    return Importo::daTesto(text()).value_or(Importo());
}

void CampoImporto::setImporto(const Importo& valore)
{
    setText(valore.testo());
}

bool CampoImporto::valido() const
{
    return Importo::daTesto(text()).has_value();
}

void CampoImporto::focusOutEvent(QFocusEvent* e)
{
    if (auto v = Importo::daTesto(text()))
        setText(v->testo());
    QLineEdit::focusOutEvent(e);
}
