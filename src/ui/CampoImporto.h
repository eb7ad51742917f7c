#pragma once

#include "data/Importo.h"

#include <QLineEdit>

class Dialoghi;

// The amount field: two decimals with the Italian separators ("1.234,56"). It reads what
// Importo::daTesto reads ("12,50", "12.50", "1.234,56"); leaving the field rewrites a
// readable text in the standard form. An unreadable text is never taken as 0: once the field
// knows the window's dialog service it tells the user and keeps the focus.
class CampoImporto : public QLineEdit
{
    Q_OBJECT
public:
    explicit CampoImporto(QWidget* parent = nullptr);

    // The amount typed; 0 for an empty text and for an unreadable one, so callers that store
    // or add it check valido() first.
    Importo importo() const;
    void setImporto(const Importo& valore);
    // True when the text is an amount (an empty text is 0,00).
    bool valido() const;
    // Leaving the field with an unreadable text shows MsgImportoIllegibile through `dialoghi`
    // and puts the focus back.
    void segnalaErrori(Dialoghi& dialoghi) { m_dialoghi = &dialoghi; }
    // Shows the message and focuses the field when its text is unreadable; false then.
    bool verifica();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    Dialoghi* m_dialoghi = nullptr;
};
