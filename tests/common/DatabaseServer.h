#pragma once

#include "data/Postazione.h"

#include <QSqlDatabase>
#include <QString>

// A new, empty database on the test server that CORVALESI_TEST_PG names (libpq keywords of a
// role that may create databases), dropped at the end. Without the variable ok() is false and
// the test skips: see disponibile().
class DatabaseServer
{
public:
    DatabaseServer();
    ~DatabaseServer();
    DatabaseServer(const DatabaseServer&) = delete;
    DatabaseServer& operator=(const DatabaseServer&) = delete;

    static bool disponibile();
    bool ok() const { return m_ok; }
    const QString& errore() const { return m_errore; }
    const QString& nome() const { return m_nome; }
    const Postazione::DataLink& link() const { return m_link; }
    // The libpq keywords that name it, as the admin verbs take them.
    QString conninfo() const;
    // A connection of its own to it (the caller removes it by name when done).
    QSqlDatabase apri(const QString& nomeConnessione);

private:
    Postazione::DataLink m_link;
    QString m_nome;
    QString m_errore;
    bool m_ok = false;
};
