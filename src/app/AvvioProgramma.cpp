#include "Avvio.h"
#include "GrigliaSoci.h"
#include "PrimoAvvio.h"
#include "Splash.h"

#include "data/DatiSys.h"
#include "data/Postazione.h"
#include "data/UdmSoci.h"
#include "ui/DialoghiQt.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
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
} // namespace

int EseguiCorvalesi(int argc, char** argv)
{
    // The resources are compiled into a static library: register them explicitly.
    Q_INIT_RESOURCE(corvalesi);
    QApplication app(argc, argv);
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
    centra(*finestra);
    finestra->show();
    schermataSeRichiesta(*finestra);
    return QApplication::exec();
}
