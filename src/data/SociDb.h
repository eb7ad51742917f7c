// soci: the member register, the statements of the windows, prints and imports on it; the main
// grid's list is GrigliaSociDb's. Quote, SociSenzaQuota, Statistiche, CopiaSicurezza and the
// receipts' lists read it too.
#pragma once

#include "Dialetto.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// The statements on the members' table. Database faults are thrown as ErroreDb.
class SociDb
{
public:
    explicit SociDb(const QSqlDatabase& db) : m_db(db) {}

    // ---- One member

    // Every column of the member, or nothing when the code is not in the table.
    std::optional<QSqlRecord> leggi(qint64 idSocio) const;
    // The member as a window opens it for editing: the row and its version, which the update
    // and the cessation compare (Dialetto::versioneRiga).
    struct PerModifica
    {
        QSqlRecord riga;
        QString versione;
    };
    std::optional<PerModifica> leggiPerModifica(qint64 idSocio) const;
    // The member's version now (inside a writing transaction: as it will be committed).
    QString versione(qint64 idSocio) const;
    // The largest member code plus one; 1 for an empty table.
    int nuovoCodice() const;

    struct Titolare
    {
        int idSocio = 0;
        bool privato = false;
        QString nomeCognome, ditta;
    };
    // Another active member (not `escluso`) holding the fiscal code or the VAT number (an
    // empty text is searched as it is); an identifier not given is left out of the search.
    // At least one is given.
    std::optional<Titolare> doppione(const std::optional<QString>& codFisc,
                                     const std::optional<QString>& pIva, int escluso) const;

    // The name of the active firm (not private) with this code; nothing when there is none.
    std::optional<QString> dittaAttiva(const QString& codice) const;

    // Every column a form or an import writes, as bound: a Null QVariant leaves the column
    // empty.
    struct Riga
    {
        QVariant IDSocio, IDAssociaz, IDSezione, NomeCognome, NatoA, NatoIl, Ditta, Comune, Prov,
            Via, Num, CAP, CodFisc, PIva, CodISTAT, AtecoFIN, Ateco2007, Attivita, TipoSocio,
            DataAdesione, DataUltAgg, DataCess, FlagAttivo, FlagPrivato, FlagVariato, IdDittaRif,
            ProgrLibro, DataStampa, Note, ConsensoPrivacy;
    };
    // A new member with every column of the row. The statement is prepared once for this
    // object: an import or the demo section write thousands of rows with it.
    void inserisci(const Riga& r) const;
    // The columns the member window edits, for the member of r.IDSocio: all but CodISTAT,
    // AtecoFIN, the register book's number and date and the note. With a version, only while
    // the row still has it: false when another workstation changed it (or it is gone) and
    // nothing was written.
    bool aggiorna(const Riga& r, const std::optional<QString>& versione = std::nullopt) const;
    void salvaNota(qint64 idSocio, const QString& nota) const;
    // A ceased member: only the active flag (cleared) and the date of cessation; the version
    // as for aggiorna.
    bool cessa(qint64 idSocio, const QDate& dataCess,
               const std::optional<QString>& versione = std::nullopt) const;

    // Clears every member's changed mark (the rows went to the head office).
    void azzeraVariati() const;

    // ---- Firm search (the window that picks a private member's firm)

    struct Ditta
    {
        int idSocio = 0;
        QString ditta;
    };
    // The active firms whose name contains `parte` (any position, any case, accented letters
    // as their plain ones), in code order; an empty text gives them all.
    QList<Ditta> ditteAttive(const QString& parte) const;
    // The same list paged in code order: with an empty text, every firm with a name.
    int contaDitte(const QString& parte) const;
    enum class Verso
    {
        Avanti,         // codes above `codice` (from the start without one), ascending
        AvantiCompreso, // from `codice` itself, ascending
        Indietro        // codes below `codice` (from the end without one), descending
    };
    QList<Ditta> paginaDitte(const QString& parte, Verso verso, std::optional<int> codice,
                             int quante, int salta) const;

    // ---- Member list (lista anagrafica), joined with the ATECO descriptions

    struct FiltriAnagrafica
    {
        enum class Stato
        {
            Attivi,
            Cessati,
            Tutti
        } stato = Stato::Tutti;
        enum class Tipologia
        {
            Privati,
            NonPrivati,
            Tutti
        } tipologia = Tipologia::Tutti;
        // Adhesion date bounds; a bound given with an invalid date matches no member.
        std::optional<QDate> da, a;
        enum class Ordine
        {
            Codice,
            Ditta,
            RapprLegale
        } ordine = Ordine::Codice;
    };
    struct Istruzione
    {
        QString sql;
        std::vector<std::pair<QString, QVariant>> valori;
    };
    // The statement of the list as elencoAnagrafica runs it (a benchmark's baseline runs the
    // same text with another program). `db` chooses the engine's forms of the order (none
    // given: SQLite's).
    static Istruzione istruzioneAnagrafica(const FiltriAnagrafica& f, const QSqlDatabase& db = {});
    // Every column of the members (CST members never) and the ATECO description, forward-only.
    QSqlQuery elencoAnagrafica(const FiltriAnagrafica& f) const;

    // ---- Register book

    // Numbering the book runs on one workstation at a time: held while it lives, not taken
    // (preso() false) while another workstation numbers.
    Dialetto::BloccoCondiviso bloccoNumerazione() const;

    // The highest number given in the book (0 when none).
    int ultimoProgrLibro() const;
    // The members to number on that date: joined by then, not yet in the book, CST never; in
    // order of adhesion date and code.
    std::vector<qint64> daNumerare(const QDate& dataStampa) const;
    // Writes a member's number and listing date (prepared once for this object).
    void numera(qint64 idSocio, int progr, const QDate& dataStampa) const;

    struct FiltriLibro
    {
        // First print: the members listed on that date. Reprint (no date): every numbered
        // member but CST, within the bounds given (invalid: no bound).
        QDate dataStampa;
        QDate daAdesione, aAdesione, daStampa, aStampa;
    };
    // Every column of the listed members in number order, forward-only.
    QSqlQuery elencoLibro(const FiltriLibro& f) const;
    // The member codes of the same list in the same order.
    std::vector<qint64> codiciLibro(const FiltriLibro& f) const;
    // A print reads each member of a sorted list by its code: the statement prepared once,
    // then run by leggiPerCodice (false when it failed: the query holds the error).
    QSqlQuery preparaPerCodice() const;
    static bool leggiPerCodice(QSqlQuery& q, qint64 idSocio);

private:
    QSqlQuery& preparata(const QString& sql) const;

    QSqlDatabase m_db;
    mutable std::unordered_map<const QString*, QSqlQuery> m_preparate;
};
