#include "Registro.h"

#ifdef CORVALESI_TEST_SOLO_DATI
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {
std::vector<std::pair<const char*, Registro::Fabbrica>>& voci()
{
    static std::vector<std::pair<const char*, Registro::Fabbrica>> v;
    return v;
}
} // namespace

namespace Registro {

int aggiungi(const char* nome, Fabbrica f)
{
    voci().emplace_back(nome, std::move(f));
    return int(voci().size());
}

namespace {
QString& cartellaUtente()
{
    static QString c;
    return c;
}
QString& cartellaProva()
{
    static QString c;
    return c;
}
} // namespace

QString cartellaImpostazioniUtente()
{
    return cartellaUtente();
}

QString cartellaImpostazioni()
{
    return cartellaProva();
}

void ripristinaImpostazioni()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cartellaProva());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cartellaProva());
}

int eseguiTutti(int argc, char** argv)
{
    // The suites on the server need one: without it (ctest run by hand, outside
    // scripts/test.sh) they are skipped, not failed.
    if (qgetenv("CORVALESI_TEST_MOTORE") == "postgres" && qgetenv("CORVALESI_TEST_PG").isEmpty()) {
        std::fputs("CORVALESI_TEST_PG non impostata: nessun server PostgreSQL di prova "
                   "(scripts/test.sh ne avvia uno)\n",
                   stderr);
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // No test reads or writes the user's own settings (window geometry, receipt counter,
    // the package's key): before anything opens them, this run gets a folder of its own,
    // and so do the programs the tests start, which inherit the environment.
    cartellaUtente() = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QTemporaryDir impostazioni;
    if (!impostazioni.isValid())
        qFatal("no temporary folder for the settings: %s", qPrintable(impostazioni.errorString()));
    cartellaProva() = impostazioni.path();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(cartellaProva()));
    ripristinaImpostazioni();
#ifdef CORVALESI_TEST_SOLO_DATI
    QCoreApplication app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
    QTranslator traduzione;
    if (traduzione.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduzione);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // "-classe Nome" runs one test class only; the remaining arguments go to Qt Test.
    const char* sola = nullptr;
    std::vector<char*> argomenti;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-classe") == 0 && i + 1 < argc) {
            sola = argv[++i];
            continue;
        }
        argomenti.push_back(argv[i]);
    }
    // An exception that escapes a test aborts the run at once: Qt's crash handler, which
    // would print a stack, can keep a process spinning until the suite's timeout.
    static char senzaGestore[] = "-nocrashhandler";
    argomenti.insert(argomenti.begin() + 1, senzaGestore);
    int falliti = 0;
    for (auto& [nome, fabbrica] : voci()) {
        if (sola && std::strcmp(sola, nome) != 0)
            continue;
        auto oggetto = fabbrica();
        falliti += QTest::qExec(oggetto.get(), int(argomenti.size()), argomenti.data());
    }
    return falliti == 0 ? 0 : 1;
}

} // namespace Registro

int main(int argc, char** argv)
{
#ifndef CORVALESI_TEST_SOLO_DATI
    Q_INIT_RESOURCE(corvalesi);
#endif
    return Registro::eseguiTutti(argc, argv);
}
