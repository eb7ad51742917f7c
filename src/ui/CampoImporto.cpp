/*
 * Checks an amount in two stages: the validator limits what can be typed, and Importo::daTesto
 * decides, when focus leaves, whether the text is an amount. A readable one is rewritten in
 * standard form; an unreadable one goes to verifica() if a dialog service is set.
 */
#include "CampoImporto.h"

#include "dialoghi/Dialoghi.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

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

bool CampoImporto::verifica()
{
    if (valido())
        return true;
    if (m_dialoghi)
        m_dialoghi->errore(MsgImportoIllegibile(text()));
    // Deferred to the event loop, because the focus change is still under way when focusOutEvent
    // calls this.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
    return false;
}

void CampoImporto::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (auto v = Importo::daTesto(text())) {
        setText(v->testo());
        return;
    }
    // Switching to another window or opening a menu is not leaving the field.
    if (m_dialoghi && !isReadOnly() && e->reason() != Qt::ActiveWindowFocusReason &&
        e->reason() != Qt::PopupFocusReason)
        verifica();
}
