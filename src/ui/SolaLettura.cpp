#include "SolaLettura.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void ImpostaSolaLettura(QWidget* campo, bool solaLettura)
{
    if (auto* e = qobject_cast<QLineEdit*>(campo)) {
        e->setReadOnly(solaLettura);
        // A long text set by the program would show its end: show its start, and the whole
        // text in the tooltip.
        if (solaLettura && !e->property("inizioVisibile").toBool()) {
            e->setProperty("inizioVisibile", true);
            QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
                if (!e->isReadOnly())
                    return;
                e->setCursorPosition(0);
                // A tooltip of the field's own (what the field is) stays.
                if (e->toolTip().isEmpty() ||
                    e->toolTip() == e->property("testoIntero").toString()) {
                    e->setToolTip(t);
                    e->setProperty("testoIntero", t);
                }
            });
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(campo))
        p->setReadOnly(solaLettura);
    else if (auto* t = qobject_cast<QTextEdit*>(campo))
        t->setReadOnly(solaLettura);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(campo))
        s->setReadOnly(solaLettura);
    campo->setFocusPolicy(solaLettura ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette colori = campo->palette();
    const QPalette normale = campo->parentWidget() ? campo->parentWidget()->palette() : QPalette();
    colori.setBrush(QPalette::Base,
                    solaLettura ? normale.brush(QPalette::Window) : normale.brush(QPalette::Base));
    campo->setPalette(colori);
}
