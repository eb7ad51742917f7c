#pragma once

#include "data/Impostazioni.h"
#include "data/UdmSoci.h"

#include <QTemporaryDir>
#include <memory>

// A fresh workstation folder in a temporary directory, made by the same code as
// `corvalesi-admin nuova-postazione`, with its data module open, and per-user settings of its
// own in a file beside it; removed afterwards.
//
// With CORVALESI_TEST_MOTORE=postgres the working database is a new database of the server
// that CORVALESI_TEST_PG names (libpq keywords of a role that may create databases), copied
// from one made by the same code once per process and year; it is dropped afterwards.
class PostazioneTest
{
public:
    // Where the working database is: as the suite's environment says, or on the server of
    // CORVALESI_TEST_PG whatever the suite runs on (a test of the server's own work), or in
    // the folder's SQLite file whatever it runs on (to compare the two engines' work).
    enum class Motore
    {
        Ambiente,
        Server,
        File
    };
    explicit PostazioneTest(int anno = 2026, Motore motore = Motore::Ambiente);
    ~PostazioneTest();
    PostazioneTest(const PostazioneTest&) = delete;
    PostazioneTest& operator=(const PostazioneTest&) = delete;
    // True when the suite runs on the server.
    static bool suServer();
    QString cartella() const { return m_dm->cartella(); }
    TDMSoci& dm() { return *m_dm; }
    QSqlDatabase db() { return m_dm->soci(); }
    bool ok() const { return m_ok; }
    Impostazioni impostazioni() const
    {
        return Impostazioni::file(m_dir.filePath(QStringLiteral("impostazioni.conf")));
    }
    const QString& errore() const { return m_errore; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDMSoci> m_dm;
    bool m_ok = false;
    QString m_errore;
    QString m_database; // on the server, dropped afterwards
};
