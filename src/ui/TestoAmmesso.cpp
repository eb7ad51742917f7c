#include "TestoAmmesso.h"

#include "data/TestoAnsi.h"
#include "dialoghi/Dialoghi.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace TestoAmmesso {

QString messaggio(const QString& caratteri)
{
    return u"I caratteri "_s + caratteri +
           u" non possono essere usati: i file per la sede e per i fogli di calcolo non li "
           u"possono contenere. Sono stati tolti dal testo."_s;
}

namespace {
QString senza(const QString& testo, const QString& esclusi)
{
    QString out = testo;
    for (qsizetype i = 0; i < esclusi.size();) {
        const qsizetype n = esclusi[i].isHighSurrogate() && i + 1 < esclusi.size() ? 2 : 1;
        out.remove(esclusi.mid(i, n));
        i += n;
    }
    return out;
}

// The message after the edit is finished: a box opened inside the edit's own signal would
// take the focus in the middle of the keystroke.
void avvisa(QWidget* campo, Dialoghi& dialoghi, const QString& caratteri)
{
    QTimer::singleShot(0, campo, [&dialoghi, caratteri] { dialoghi.errore(messaggio(caratteri)); });
}
} // namespace

void proteggi(QWidget* finestra, Dialoghi& dialoghi)
{
    for (QLineEdit* e : finestra->findChildren<QLineEdit*>()) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e, &dialoghi](const QString& testo) {
            const QString esclusi = TestoAnsi::nonRappresentabili(testo);
            if (esclusi.isEmpty())
                return;
            const int cursore = e->cursorPosition();
            const QString pulito = senza(testo, esclusi);
            e->setText(pulito);
            e->setCursorPosition(std::max(0, cursore - int(testo.size() - pulito.size())));
            avvisa(e, dialoghi, esclusi);
        });
    }
    // Multi-line boxes: only what the clerk types or pastes (the box has the focus), not a
    // stored text being shown.
    const auto caselle = [&dialoghi](auto* e) {
        QObject::connect(e, &std::remove_pointer_t<decltype(e)>::textChanged, e, [e, &dialoghi] {
            if (!e->hasFocus())
                return;
            const QString testo = e->toPlainText();
            const QString esclusi = TestoAnsi::nonRappresentabili(testo);
            if (esclusi.isEmpty())
                return;
            e->setPlainText(senza(testo, esclusi));
            e->moveCursor(QTextCursor::End);
            avvisa(e, dialoghi, esclusi);
        });
    };
    for (QPlainTextEdit* e : finestra->findChildren<QPlainTextEdit*>())
        caselle(e);
    for (QTextEdit* e : finestra->findChildren<QTextEdit*>())
        caselle(e);
}

} // namespace TestoAmmesso
