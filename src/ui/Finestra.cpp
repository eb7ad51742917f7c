/*
 * Keeps window geometry and column widths between runs by watching show and hide events. Ricorda
 * attaches a Custode to the window; the first Show restores the stored values and assigns button
 * mnemonics, and each Hide after that writes the values back. Reads and writes share the settings
 * object held by archivio(), so UsaImpostazioni has to run before the first window is shown to
 * affect what it restores.
 */
#include "Finestra.h"

#include "data/Impostazioni.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
// Returned by reference so that UsaImpostazioni can replace the user's settings, which are the
// default on first use.
Impostazioni& archivio()
{
    static Impostazioni i = Impostazioni::utente();
    return i;
}

QSettings impostazioni()
{
    return archivio().apri();
}

QString gruppo(const QString& chiave)
{
    return u"Finestre/"_s + chiave;
}

// True when the title bar of a window at `pos` would be on some screen, so that the clerk
// can reach it with the mouse.
bool raggiungibile(const QPoint& pos, const QSize& dim)
{
    // The point tested lies 100 pixels in, or half the width of a narrow window, and 10 down. On a
    // screen starting at 0, a window 800 wide at x -50 is tested at 50 and accepted; at x -150 it
    // is tested at -50 and refused.
    const QPoint presa(pos.x() + qMin(dim.width() / 2, 100), pos.y() + 10);
    for (const QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().contains(presa))
            return true;
    return false;
}

QRect schermoDi(const QWidget* w)
{
    if (const QScreen* s = w->screen())
        return s->availableGeometry();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return {0, 0, 1366, 768};
}

// The window is its QObject parent, so Qt deletes it together with the window.
class Custode : public QObject
{
public:
    Custode(QWidget* finestra, QString chiave, QSize predefinita, QList<QHeaderView*> colonne)
        : QObject(finestra), m_finestra(finestra), m_chiave(std::move(chiave)),
          m_predefinita(predefinita)
    {
        for (QHeaderView* h : colonne)
            m_colonne.append(h);
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_finestra) {
            // Later shows keep the geometry the window has by then, and a Hide before the first
            // Show stores nothing.
            if (e->type() == QEvent::Show && !m_ripristinata) {
                m_ripristinata = true;
                ripristina();
                // Done at the first show rather than in Ricorda, so controls and captions added in
                // between are counted.
                Finestra::AssegnaMnemonici(m_finestra);
            } else if (e->type() == QEvent::Hide && m_ripristinata) {
                salva();
            }
        }
        // The events are only observed: the base filter returns false, so the window still
        // receives them.
        return QObject::eventFilter(o, e);
    }

private:
    void ripristina()
    {
        const QSettings s = impostazioni();
        const QString g = gruppo(m_chiave);
        const QRect schermo = schermoDi(m_finestra);
        QSize dim = s.value(g + u"/dimensione"_s).toSize();
        if (!dim.isValid() || dim.isEmpty())
            dim = m_predefinita.expandedTo(m_finestra->sizeHint());
        // The screen limit comes last and wins: a layout needing 900 pixels in height on a screen
        // with 768 available gets 768.
        dim = dim.expandedTo(m_finestra->minimumSizeHint()).boundedTo(schermo.size());
        m_finestra->resize(dim);
        const QVariant pos = s.value(g + u"/posizione"_s);
        if (pos.isValid() && raggiungibile(pos.toPoint(), dim))
            m_finestra->move(pos.toPoint());
        if (s.value(g + u"/massimizzata"_s).toBool())
            m_finestra->setWindowState(m_finestra->windowState() | Qt::WindowMaximized);
        for (int i = 0; i < m_colonne.size(); ++i)
            if (m_colonne[i])
                Finestra::RipristinaColonne(m_colonne[i], chiaveColonne(i));
    }

    void salva()
    {
        QSettings s = impostazioni();
        const QString g = gruppo(m_chiave);
        const bool massimizzata = m_finestra->isMaximized();
        s.setValue(g + u"/massimizzata"_s, massimizzata);
        // While maximized, the last normal size and position stay in the settings instead of being
        // overwritten by the full-screen ones.
        if (!massimizzata) {
            s.setValue(g + u"/dimensione"_s, m_finestra->size());
            s.setValue(g + u"/posizione"_s, m_finestra->pos());
        }
        for (int i = 0; i < m_colonne.size(); ++i) {
            const QHeaderView* h = m_colonne[i];
            // The header may already be deleted, which makes the QPointer null, and an empty one
            // would replace the stored widths with an empty list.
            if (!h || h->count() == 0)
                continue;
            QStringList larghezze;
            for (int c = 0; c < h->count(); ++c)
                larghezze.append(QString::number(h->sectionSize(c)));
            s.setValue(gruppo(chiaveColonne(i)) + u"/colonne"_s, larghezze);
        }
    }

    QString chiaveColonne(int i) const
    {
        // The first header shares the window's key and the others add their index: "X", "X_1",
        // "X_2".
        return i == 0 ? m_chiave : m_chiave + u"_"_s + QString::number(i);
    }

    QWidget* m_finestra;
    QString m_chiave;
    QSize m_predefinita;
    QList<QPointer<QHeaderView>> m_colonne;
    bool m_ripristinata = false;
};
} // namespace

namespace Finestra {

void UsaImpostazioni(const Impostazioni& impostazioni)
{
    archivio() = impostazioni;
}

void Ricorda(QWidget* finestra, const QString& chiave, QSize predefinita,
             const QList<QHeaderView*>& colonne)
{
    new Custode(finestra, chiave, predefinita, colonne);
}

void AssegnaMnemonici(QWidget* finestra)
{
    // Gives the lowercase mnemonic of a caption, or a null QChar. A doubled ampersand is a literal
    // one and is skipped, so "A && &B" gives 'b'.
    const auto lettera = [](const QString& testo) -> QChar {
        for (qsizetype i = testo.indexOf(u'&'); i >= 0 && i + 1 < testo.size();
             i = testo.indexOf(u'&', i + 2))
            if (testo.at(i + 1) != u'&')
                return testo.at(i + 1).toLower();
        return QChar();
    };
    // Existing mnemonics of all four kinds of control are collected before any is assigned, so a
    // new one cannot repeat them. Labels count only with a buddy, since without one their
    // ampersand is no shortcut.
    QString prese;
    for (const QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        prese += lettera(b->text());
    for (const QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy())
            prese += lettera(l->text());
    for (const QGroupBox* g : finestra->findChildren<QGroupBox*>())
        prese += lettera(g->title());
    for (const QMenuBar* m : finestra->findChildren<QMenuBar*>())
        for (const QAction* a : m->actions())
            prese += lettera(a->text());
    for (QPushButton* b : finestra->findChildren<QPushButton*>()) {
        const QString testo = b->text();
        if (testo.isEmpty() || !lettera(testo).isNull())
            continue;
        // With 's' taken, "Salva" becomes "S&alva" and 'a' is then taken too. A caption with no
        // free letter from a to z stays as it is.
        for (qsizetype i = 0; i < testo.size(); ++i) {
            const QChar c = testo.at(i).toLower();
            if (c < u'a' || c > u'z' || prese.contains(c))
                continue;
            b->setText(testo.left(i) + u'&' + testo.mid(i));
            prese += c;
            break;
        }
    }
}

void RipristinaColonne(QHeaderView* colonne, const QString& chiave)
{
    const QStringList larghezze =
        impostazioni().value(gruppo(chiave) + u"/colonne"_s).toStringList();
    // A different count means nothing was stored or the columns have changed, so the current
    // widths stay.
    if (larghezze.size() != colonne->count())
        return;
    for (int c = 0; c < larghezze.size(); ++c) {
        // Hidden sections are stored with size 0 and unreadable text also converts to 0; neither
        // is applied.
        const int l = larghezze[c].toInt();
        if (l > 0)
            colonne->resizeSection(c, l);
    }
}

} // namespace Finestra
