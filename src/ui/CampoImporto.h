#pragma once

#include "data/Importo.h"

#include <QLineEdit>

// The amount field: two decimals with the Italian separators ("1.234,56"). Typing accepts
// digits, one comma and points; leaving the field rewrites the text in the standard form.
class CampoImporto : public QLineEdit
{
    Q_OBJECT
public:
    explicit CampoImporto(QWidget* parent = nullptr);

    Importo importo() const;
    void setImporto(const Importo& valore);
    // True when the text is an amount (an empty text is 0,00).
    bool valido() const;

protected:
    void focusOutEvent(QFocusEvent* e) override;
};
