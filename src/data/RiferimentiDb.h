// Tables `ateco2007` (the ATECO 2007 classification) and `ISA`, created by UdmSoci, reloaded
// and exported through Riferimenti. Read elsewhere only by the members store's lists.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// One node of the classification: a code and its description.
struct VoceAteco
{
    QString codice;
    QString descrizione;
    bool operator==(const VoceAteco&) const = default;
};

// The statements on the reference tables. Database faults are thrown as ErroreDb.
class RiferimentiDb
{
public:
    explicit RiferimentiDb(const QSqlDatabase& db) : m_db(db) {}

    // The levels of the classification, from the top; a sub-category is below them all.
    enum Livello
    {
        Sezione,
        Divisione,
        Gruppo,
        Classe,
        Categoria
    };

    QList<VoceAteco> sezioni() const;
    // The nodes of the level below `livello` under the node `codice`; none below Categoria.
    QList<VoceAteco> figli(Livello livello, const QString& codice) const;
    // Every sub-category (the codes members carry), or those under one node.
    QList<VoceAteco> sottocategorie() const;
    QList<VoceAteco> sottocategorie(Livello livello, const QString& codice) const;
    // The sub-category column of every row, as stored (empty for a node above them).
    QStringList colonnaSottocategoria() const;
    // The codes that are their own sub-category, in code order.
    QStringList codiciSottocategoria() const;
    // The description of a sub-category; nothing for a code that is none.
    std::optional<QString> descrizione(const QString& sottocategoria) const;

    // The ISA rows of an ATECO code with the code's description (column "Descrizione"),
    // newest year first: a query that can go back, for a list model to hold.
    QSqlQuery isaDiAteco(const QString& ateco) const;

    // Members whose code matches no sub-category, by member id: id, firm, code. Private
    // members (no code) and ceased members are in it too. Read row by row.
    QSqlQuery sociSenzaSottocategoria() const;

    // The two tables that a reload fills again.
    enum class Tabella
    {
        Ateco,
        Isa
    };
    static QString nome(Tabella t);
    // Empties both tables.
    void svuota();
    void svuota(Tabella t);
    // The insert of one row with the given columns (names checked by the caller against the
    // table's own), values as positional parameters in the same order.
    static QString inserimento(Tabella t, const QStringList& colonne);
    // Every row and column in the order the rows were loaded.
    QSqlQuery tutte(Tabella t) const;

private:
    QList<VoceAteco> voci(const QString& sql, const QString* codice = nullptr) const;

    QSqlDatabase m_db;
};
