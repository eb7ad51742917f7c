#include "Avvio.h"
#include "GrigliaSoci.h"
#include "PrimoAvvio.h"
#include "RigaComando.h"
#include "Splash.h"

#include "data/BloccoPostazione.h"
#include "data/DatiSys.h"
#include "data/Postazione.h"
#include "data/UdmSoci.h"
#include "ui/DialoghiQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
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
void misuraSeRichiesta(TFSoci& finestra)
{
    const QString misura = qEnvironmentVariable("CORVALESI_MISURA");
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
        finestra = std::make_unique<TFSoci>(*dm, dialoghi);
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
