// Table `visticonf` (the CAF minutes and service contracts), created by UdmSoci. Read also,
// never written, by the reports of Statistiche and by the row counts of CopiaSicurezza.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

// The statements of the minutes and contracts table. The table has no key column of its
// own: a row is named by its SQLite row number (`riga`). Database failures throw ErroreDb.
class VistiDb
{
public:
    explicit VistiDb(const QSqlDatabase& db) : m_db(db) {}

    // Every column of the table, in its order: the only names a statement built from a list
    // of columns may hold. A name outside it (compared ignoring case) throws ErroreDb before
    // anything is run.
    static const QStringList& colonne();

    // The first row (by row number) of the member, year and section: every column, and its
    // row number as `riga`; its version (Dialetto::versioneRiga) in `versione` when asked.
    // The member code is bound as given.
    std::optional<QSqlRecord> verbale(const QString& idsocio, const QString& anno,
                                      const QString& sezione, QString* versione = nullptr) const;
    // A new row of minutes, not a contract (Contr_stampato 0); its row number.
    qint64 inserisciVerbale(qint64 idsocio, const QString& anno, const QString& sezione) const;
    // Writes the given columns of the row.
    void aggiorna(qint64 riga, const QList<std::pair<QString, QVariant>>& valori) const;
    // The same when the row is still at `versione` (read with it; nothing for a row just
    // appended): its new version; nothing, writing nothing, when it is gone or another
    // workstation changed it since.
    std::optional<QString> aggiorna(qint64 riga, const QList<std::pair<QString, QVariant>>& valori,
                                    const std::optional<QString>& versione) const;

    struct Contratto
    {
        qint64 riga = 0;
        bool stampato = false;
        QDate data; // of the print; invalid when none is stored
    };
    // The member's current contract in the section: the row with the latest print date, rows
    // without a date after every dated row; nothing when the member has no row.
    std::optional<Contratto> contratto(const QString& idsocio, const QString& sezione) const;
    // Marks the row's contract printed on `data`, and the row changed.
    void segnaStampato(qint64 riga, const QDate& data) const;
    // A new row for a contract printed on `data`, its choices not yet made (-1), marked changed.
    void inserisciContratto(qint64 idsocio, const QString& anno, const QString& sezione,
                            const QDate& data) const;

    // Clears every row's changed mark (the rows went to the head office).
    void azzeraVariati() const;

    // Many new rows through one prepared statement (the sample section's thousands), each
    // giving a value for every one of the columns named at the start, in their order.
    class Inserimento
    {
    public:
        Inserimento(const QSqlDatabase& db, const QStringList& colonne);
        void aggiungi(const QVariantList& valori);

    private:
        QSqlQuery m_q;
        qsizetype m_colonne = 0;
    };

private:
    QSqlDatabase m_db;
};
