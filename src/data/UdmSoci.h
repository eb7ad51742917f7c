#pragma once

#include "Postazione.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The data module: the working connection (`ADOCnnSoci`, from dbvelmoran.udl) and the
// package copy's connection (`ADOCnnVariati`, from dbsocivar.udl), both relative to the
// workstation folder.
class TDMSoci
{
public:
    explicit TDMSoci(const QString& cartella);
    ~TDMSoci();
    TDMSoci(const TDMSoci&) = delete;
    TDMSoci& operator=(const TDMSoci&) = delete;

    const QString& cartella() const { return m_cartella; }
    QString percorso(const QString& nome) const;

    // Opens the working database named by dbvelmoran.udl. A missing data-link file, a
    // missing database file or a file that is not a readable database fail with the reason.
    bool apriSoci(QString* errore = nullptr);
    void chiudiSoci();
    QSqlDatabase soci() const;
    bool sociAperto() const;

    bool apriVariati(QString* errore = nullptr);
    void chiudiVariati();
    QSqlDatabase variati() const;

    // Full path of the database file a data-link file names; empty, with the reason, for a
    // link to a server.
    QString fileDatabase(const QString& nomeUdl, QString* errore = nullptr) const;
    // True when the working data-link file names a PostgreSQL server.
    bool suServer() const;

    static inline const QString UdlSoci = QStringLiteral("dbvelmoran.udl");
    static inline const QString UdlVariati = QStringLiteral("dbsocivar.udl");
    static inline const QString DbSoci = QStringLiteral("DBVELMORAN.sqlite");
    static inline const QString DbVariati = QStringLiteral("DBSOCIVAR.sqlite");

    // Opens (creating when asked) an SQLite file on a new named connection with our settings.
    static QSqlDatabase apriFile(const QString& nomeConnessione, const QString& file, bool crea,
                                 QString* errore);
    // Opens a PostgreSQL database on a new named connection. A missing driver or a server
    // that refuses give the reason, with the server's own words.
    static QSqlDatabase apriServer(const QString& nomeConnessione,
                                   const Postazione::DataLink& link, QString* errore);
    // A second connection named `nome` to the database of `db`, for work on another thread;
    // invalid, with the reason, when it cannot be opened. `solaLettura`: SQLite's file opened
    // read-only, a server's connection in read-only transactions.
    static QSqlDatabase apriAltra(const QSqlDatabase& db, const QString& nome, bool solaLettura,
                                  QString* errore);
    // Our settings on an open connection: durable commits, a larger page cache, the program's
    // text order. False, with the reason, when the file turns out to be no database.
    static bool impostaConnessione(const QSqlDatabase& db, QString* errore = nullptr);

private:
    bool apri(const QString& nomeConnessione, const QString& udl, QString* errore);

    QString m_cartella;
    QString m_nomeSoci;
    QString m_nomeVariati;
};

// The spelling of a column (or table) name in the schema, from its name in any case; the name
// as given when the schema has no such name. A server gives names back in small letters;
// what shows them (headers of exports and lists) shows them as the schema spells them.
QString NomeNelloSchema(const QString& nome);

// The six tables with every column, and the indexes, on an empty database.
void CreaSchema(const QSqlDatabase& db);
// The same in the caller's transaction (a copy that is committed with its rows, or not at all).
// Without the indexes when `indici` is false: a copy fills the tables first and builds them
// after (CreaIndiciSchema), faster than keeping them up row by row.
void CreaSchemaSenzaTransazione(const QSqlDatabase& db, bool indici = true);
void CreaIndiciSchema(const QSqlDatabase& db);

// The ISA table as CreaSchema makes it, without and then with its two indexes: a reload fills
// the table in between, faster than keeping the indexes up row by row. `dopoOgni` runs after
// each index.
void CreaTabellaIsa(const QSqlDatabase& db);
void CreaIndiciIsa(const QSqlDatabase& db, const std::function<void()>& dopoOgni = {});

// The schema changes of the upgrades of older databases.
// 5.4.1: the members' consent to the processing of their data, 0 for every member there.
// Throws ErroreDb when the column cannot be added (it is there already, among others).
void AggiungiConsensoPrivacy(const QSqlDatabase& db);
// 6.1.1: drops the old ATECO conversion table, the sector studies and the ISA table, as far
// as they exist; CreaTabellaIsa makes the new ISA table.
void TogliTabelleStudi(const QSqlDatabase& db);
