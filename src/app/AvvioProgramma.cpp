#include "Avvio.h"
#include "GrigliaSoci.h"
#include "PrimoAvvio.h"
#include "RigaComando.h"
#include "Splash.h"

#include "data/BloccoPostazione.h"
#include "data/DatiSys.h"
#include "data/Postazione.h"
#include "data/UdmSoci.h"
#include "report/Anteprima.h"
#include "ui/DialoghiQt.h"
#include "ui/Finestra.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Restores the cursor remembered at start, however the creation steps end.
struct CursoreAvvio
{
    CursoreAvvio() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~CursoreAvvio() { QApplication::restoreOverrideCursor(); }
    CursoreAvvio(const CursoreAvvio&) = delete;
    CursoreAvvio& operator=(const CursoreAvvio&) = delete;
};

void centra(QWidget& finestra)
{
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        QRect r = finestra.frameGeometry();
        r.moveCenter(schermo->availableGeometry().center());
        finestra.move(r.topLeft());
    }
}

// For looking at the program without a display: CORVALESI_SCHERMATA=file.png saves a
// picture of the screen once the main window is shown, then ends the program.
void schermataSeRichiesta(TFSoci& finestra)
{
    const QString file = qEnvironmentVariable("CORVALESI_SCHERMATA");
    if (file.isEmpty())
        return;
    QTimer::singleShot(800, &finestra, [&finestra, file] {
        if (QScreen* schermo = QGuiApplication::primaryScreen())
            schermo->grabWindow(0).save(file);
        finestra.chiudiSenzaChiedere();
    });
}

// Peak resident memory of the process in kB (VmHWM), 0 when unknown.
qint64 piccoMemoriaKb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Filters the grid's first paint and runs `dopo` once it is done.
class DopoPrimoDisegno : public QObject
{
public:
    DopoPrimoDisegno(QWidget* vista, std::function<void()> dopo)
        : QObject(vista), m_dopo(std::move(dopo))
    {
        vista->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && m_dopo) {
            oggetto->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_dopo, {}));
        }
        return false;
    }

private:
    std::function<void()> m_dopo;
};

// For the performance measurements: CORVALESI_MISURA=avvio ends the program as soon as the
// first page of the member list has been painted; =memoria first goes through every ordering
// and state choice, to the end of the list and a search. Either prints the peak resident
// memory ("picco_kb=N") on the standard error and ends at once: nothing is left to save.
// CORVALESI_MISURA=anteprima-lista, anteprima-ristampa, anteprima-libro: once the grid is
// painted, the "Stampe/Liste" window is opened and used as a clerk does (the member list with
// its default choices; the register book reprinted with empty ranges; the book's first print
// dated today, confirmed), and the preview is waited for. On the standard error: primo_ms
// (click to the first page painted), copia_ms (the safety copy of a first print, part of
// primo_ms), completo_ms (click to the last page made), blocco_ms (the longest time the event
// loop did not turn, from the click to the last page shown), pagine and picco_kb.
// CORVALESI_SCHERMATA_ANTEPRIMA=prefix also saves the screen at the first page and at the end.
class MisuraAnteprima : public QObject
{
public:
    MisuraAnteprima(TFSoci& finestra, const QString& misura)
        : QObject(&finestra), m_finestra(finestra), m_misura(misura)
    {
        m_orologio.start();
        connect(&m_battito, &QTimer::timeout, this, [this] { battito(); });
        m_battito.start(5);
    }
    void avvia()
    {
        const bool lista = m_misura == u"anteprima-lista"_s;
        QAction* a =
            m_finestra.findChild<QAction*>(lista ? u"StampaAnagrafica1"_s : u"StampaLibro1"_s);
        if (!a)
            fine(u"voce di menu mancante"_s);
        a->trigger(); // modal: the rest happens in battito()
    }

private:
    void battito()
    {
        const qint64 ora = m_orologio.elapsed();
        if (m_clic >= 0)
            m_blocco = std::max(m_blocco, ora - m_ultimo);
        m_ultimo = ora;
        QWidget* modale = QApplication::activeModalWidget();
        if (m_clic < 0 && modale) {
            const bool lista = m_misura == u"anteprima-lista"_s;
            const QString tasto = lista ? u"BtnStampa"_s : u"BtnProcedi"_s;
            auto* b = modale->findChild<QAbstractButton*>(tasto);
            if (!b)
                return;
            if (m_misura == u"anteprima-ristampa"_s)
                if (auto* r = modale->findChild<QAbstractButton*>(u"CBRistampa"_s))
                    r->setChecked(true);
            m_clic = ora;
            QTimer::singleShot(0, b, &QAbstractButton::click);
            return;
        }
        if (m_clic < 0)
            return;
        if (auto* domanda = qobject_cast<QMessageBox*>(modale)) {
            if (QAbstractButton* si = domanda->button(QMessageBox::Yes))
                QTimer::singleShot(0, si, &QAbstractButton::click);
            else
                fine(domanda->text());
            return;
        }
        const bool copia = modale && (modale->objectName() == u"FAvanzamentoCopia"_s ||
                                      modale->findChild<QObject*>(u"FAvanzamentoCopia"_s));
        if (copia)
            m_copia = ora - m_clic;
        auto* anteprima = qobject_cast<Report::Anteprima*>(modale);
        if (!anteprima)
            return;
        if (m_primo < 0 && anteprima->pagineDisegnate() > 0) {
            m_primo = ora - m_clic;
            schermata(u"primo"_s);
        }
        if (m_primo >= 0 && m_completo < 0 && anteprima->completo()) {
            m_completo = ora - m_clic;
            m_pagine = anteprima->findChild<QSpinBox*>(u"NumeroPagina"_s)->maximum();
            if (QAction* ultima = anteprima->findChild<QAction*>(u"UltimaPagina"_s))
                ultima->trigger();
            return;
        }
        if (m_completo >= 0 && ++m_dopo > 5) {
            schermata(u"fine"_s);
            fine({});
        }
    }
    // CORVALESI_SCHERMATA_ANTEPRIMA=prefix: the screen at the first page and at the end, for
    // looking at the preview without a display (outside the timings that matter).
    void schermata(const QString& momento)
    {
        const QString prefisso = qEnvironmentVariable("CORVALESI_SCHERMATA_ANTEPRIMA");
        if (!prefisso.isEmpty())
            if (QScreen* schermo = QGuiApplication::primaryScreen())
                schermo->grabWindow(0).save(prefisso + u'-' + momento + u".png"_s);
    }
    void fine(const QString& errore)
    {
        if (!errore.isEmpty()) {
            std::fprintf(stderr, "errore=%s\n", qPrintable(errore));
            std::fflush(stderr);
            std::_Exit(1);
        }
        std::fprintf(stderr,
                     "primo_ms=%lld\ncopia_ms=%lld\ncompleto_ms=%lld\nblocco_ms=%lld\n"
                     "pagine=%d\npicco_kb=%lld\n",
                     m_primo, std::max<qint64>(m_copia, 0), m_completo, m_blocco, m_pagine,
                     piccoMemoriaKb());
        std::fflush(stderr);
        std::_Exit(0);
    }

    TFSoci& m_finestra;
    QString m_misura;
    QElapsedTimer m_orologio;
    QTimer m_battito;
    qint64 m_ultimo = 0;
    qint64 m_clic = -1;
    qint64 m_primo = -1;
    qint64 m_copia = -1;
    qint64 m_completo = -1;
    qint64 m_blocco = 0;
    int m_pagine = 0;
    int m_dopo = 0;
};

void misuraSeRichiesta(TFSoci& finestra)
{
    const QString misura = qEnvironmentVariable("CORVALESI_MISURA");
    if (misura.startsWith(u"anteprima-"_s)) {
        new DopoPrimoDisegno(finestra.griglia()->viewport(), [&finestra, misura] {
            (new MisuraAnteprima(finestra, misura))->avvia();
        });
        return;
    }
    if (misura != u"avvio"_s && misura != u"memoria"_s)
        return;
    new DopoPrimoDisegno(finestra.griglia()->viewport(), [&finestra, misura] {
        if (misura == u"memoria"_s) {
            for (QButtonGroup* gruppo : finestra.findChildren<QButtonGroup*>())
                for (QAbstractButton* b : gruppo->buttons()) {
                    b->click();
                    finestra.griglia()->scrollToBottom();
                    finestra.griglia()->viewport()->repaint();
                }
            if (auto* cerca = finestra.findChild<QLineEdit*>(u"RiCerca"_s)) {
                cerca->setText(u"m"_s);
                QKeyEvent rilascio(QEvent::KeyRelease, Qt::Key_M, Qt::NoModifier, u"m"_s);
                QApplication::sendEvent(cerca, &rilascio);
                finestra.griglia()->viewport()->repaint();
            }
        }
        std::fprintf(stderr, "picco_kb=%lld\n", piccoMemoriaKb());
        std::fflush(stderr);
        std::_Exit(0);
    });
}
} // namespace

int EseguiCorvalesi(int argc, char** argv)
{
    // --help and --version answer before any window system is needed.
    QStringList grezzi;
    for (int i = 0; i < argc; ++i)
        grezzi << QString::fromLocal8Bit(argv[i]);
    if (const auto a = RigaComando::Analizza(grezzi); a.aiuto || a.versione) {
        const QByteArray testo =
            (a.aiuto ? RigaComando::UsoCorvalesi() : RigaComando::Versione(u"corvalesi"_s))
                .toUtf8();
        std::fwrite(testo.constData(), 1, size_t(testo.size()), stdout);
        return 0;
    }
    // The resources are compiled into a static library: register them explicitly.
    Q_INIT_RESOURCE(corvalesi);
    QApplication app(argc, argv);
    // Read after Qt has taken its own options (-platform, -style...) out of the list.
    const RigaComando::Argomenti riga = RigaComando::Analizza(QApplication::arguments());
    if (!riga.errore.isEmpty()) {
        const QByteArray testo =
            (riga.errore + u"\nPer l'elenco delle opzioni: corvalesi --help\n"_s).toUtf8();
        std::fwrite(testo.constData(), 1, size_t(testo.size()), stderr);
        return 1;
    }
    QApplication::setApplicationName(Versione::Titolo);
    QApplication::setApplicationVersion(Versione::Testo);
    QTranslator traduzione;
    if (traduzione.load(QLocale(QLocale::Italian), u"qtbase"_s, u"_"_s,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzione);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QApplication::setWindowIcon(QIcon(u":/images/logo.png"_s));

    const QString cartella = Postazione::risolvi(QApplication::arguments());
    DialoghiQt dialoghi;
    // A fresh install has no workstation folder yet: offer to make one rather than fail.
    if (PrimoAvvio::serve(cartella)) {
        const auto esito = PrimoAvvio::proponi(cartella, dialoghi, QDate::currentDate());
        if (esito != PrimoAvvio::Esito::Creata)
            return esito == PrimoAvvio::Esito::Rinuncia ? 0 : 1;
    }
    QDir::setCurrent(cartella);
    BloccoPostazione blocco(cartella);
    if (QString errore; !blocco.prendi(&errore)) {
        dialoghi.errore(errore);
        return 1;
    }
    const QString risorse = Postazione::cartellaRisorse();
    AggiornaFileInstallati(risorse, cartella, dialoghi);

    std::unique_ptr<TDMSoci> dm;
    std::unique_ptr<TFSoci> finestra;
    {
        CursoreAvvio cursore;
        TFSplashscreen splash;
        splash.mostraSubito();
        dm = std::make_unique<TDMSoci>(cartella);
        splash.avanza();
        const Impostazioni impostazioni = Impostazioni::utente();
        Finestra::UsaImpostazioni(impostazioni);
        finestra = std::make_unique<TFSoci>(*dm, dialoghi, impostazioni);
        splash.avanza();
        // The windows that live for the whole run are created by their owners on first use.
        while (splash.barra()->value() < splash.barra()->maximum())
            splash.avanza();
        splash.hide();
    }

    if (!finestra->avvia())
        return 1;
    ConcludiFileInstallati(risorse, cartella, finestra->Versioni);
    centra(*finestra);
    finestra->show();
    if (!riga.fileParametri.isEmpty())
        QTimer::singleShot(0, finestra.get(), [w = finestra.get(), f = riga.fileParametri] {
            w->ImportaFileParametri(f);
        });
    schermataSeRichiesta(*finestra);
    misuraSeRichiesta(*finestra);
    return QApplication::exec();
}
