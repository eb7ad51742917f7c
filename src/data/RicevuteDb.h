// Table `ricevute` (the members' receipts), created by UdmSoci. Read also, never written, by the
// reports of SociSenzaQuota and Statistiche and by the row counts of CopiaSicurezza.
#pragma once

#include "data/Importo.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

// The version of the row a record was read from (Dialetto::versioneRiga), which its update
// checks; nothing for a record not read from the table, written as it stands. Not part of the
// receipt: records of one receipt are equal whatever version they were read at.
struct VersioneLetta
{
    std::optional<QString> testo;
    bool operator==(const VersioneLetta&) const { return true; }
};

// One row of `ricevute`.
struct RecRicevuta
{
    int idsocio = 0;
    QString NumRicev;
    QString Anno;
    QDate Dataricev;
    Importo quotaass;
    Importo quotaint;
    Importo quotasupp;
    Importo quotaASL;
    Importo quotastraord;
    Importo quotavisto;
    int NumSoci = 0;
    Importo quotaassev;
    QString Altro;
    Importo quotaaltro;
    int AssevVolume = -1;
    bool VCUnico = false;
    bool FlagVariato = false;
    QString IDSezione;
    VersioneLetta versione;

    bool operator==(const RecRicevuta&) const = default;
};

// The statements of the receipts table. Database failures throw ErroreDb.
class RicevuteDb
{
public:
    explicit RicevuteDb(const QSqlDatabase& db) : m_db(db) {}

    // The receipt of a member by number, year and section.
    std::optional<RecRicevuta> leggi(int idsocio, const QString& numero, const QString& anno,
                                     const QString& sezione) const;
    // A receipt of the year that holds the number, compared as a number ("057" is 57), whatever
    // its member or section; nothing when the number is free in that year.
    std::optional<RecRicevuta> conNumero(const QString& numero, const QString& anno) const;
    // A member's receipts, newest first: year and number in the textual order of their
    // columns (then the section, for a number used in two).
    QList<RecRicevuta> elencoSocio(int idsocio) const;

    // A new row with every column.
    void inserisci(const RecRicevuta& r) const;
    // Rewrites amounts, NumSoci, AssevVolume, VCUnico, Altro, FlagVariato and Dataricev of the
    // row found by member, number, year and section, when it is still at the version `r` was
    // read at; false when no row matches (gone, or changed by another workstation since).
    bool aggiorna(const RecRicevuta& r) const;
    // Deletes the receipt matched by member, number, year and date; the rows deleted.
    int elimina(int idsocio, const QString& numero, const QString& anno, const QDate& data) const;
    // Clears every row's changed mark (the rows went to the head office).
    void azzeraVariati() const;

    // Many new rows through one prepared statement (the sample section's thousands).
    class Inserimento
    {
    public:
        explicit Inserimento(const QSqlDatabase& db);
        void aggiungi(const RecRicevuta& r);

    private:
        QSqlQuery m_q;
    };

    // The order of the year's list, as the list window offers it.
    enum class Ordine
    {
        Codice,
        Ditta,
        PartitaIva
    };
    // The receipts of the year, every column of the row followed by the member's NomeCognome,
    // Ditta, CodFisc and PIva (which thus come last, after any same-named receipt column),
    // read as it goes unless `scorrevole` (a grid moving back and forth among the rows).
    // Receipts equal in the order come by member, number and section.
    QSqlQuery elencoAnno(const QString& anno, Ordine ordine, bool scorrevole = false) const;
    // The statement text of that list on a workstation's own file, the year as the parameter
    // :panno: what the command-line tool runs as the measure to compare with.
    static QString testoElencoAnno(Ordine ordine);

    // The receipts of the year that carry a visa or attestation fee, summed by member (with the
    // member's firm), in member-code order.
    struct SommeVisti
    {
        qint64 idsocio = 0;
        QString ditta;
        QString anno;
        Importo TotQA, TotCI, TotVisti, TotAssev;
        qint64 TotSoci = 0;
    };
    std::vector<SommeVisti> sommeVisti(const QString& anno) const;

    // Where the database numbers the receipts (a database the workstations share): the next
    // number of the year, its highest number + 1 (numbers of up to nine digits, leading zeros
    // and spaces aside; other text is no number). Read inside the saving transaction, whose
    // write lock keeps other workstations out, it is free until the commit. Nothing on a
    // workstation's own file: its numbers come from the workstation's counter.
    std::optional<qint64> numeroSuccessivo(const QString& anno) const;

private:
    QSqlDatabase m_db;
};
