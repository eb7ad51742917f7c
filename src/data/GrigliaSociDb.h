// soci, as the main window's grid lists it (read only). SociDb owns the table and its other
// statements; this class holds only the grid's counts, pages and positions.
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

// The two choices of the main window.
enum class OrdineSoci
{
    Ditta = 0,
    Nome = 1,
    Codice = 2
};
enum class StatoSoci
{
    Attivi = 0,
    NonAttivi = 1,
    Tutti = 2
};

// The member list of the two choices: its count, its rows read from the start, the end or a
// known (sort value, code) pair, and the place of a member or a text in it. Names compare
// without regard to letter case, for accented letters too (the program's collation and its
// indexes); rows with equal sort values are ordered by code. Throws ErroreDb.
class GrigliaSociDb
{
public:
    GrigliaSociDb(const QSqlDatabase& db, OrdineSoci ordine, StatoSoci stato);

    // The columns of every row read, in this order.
    enum Colonna
    {
        CIDSocio,
        CFlagAttivo,
        CFlagVariato,
        CDitta,
        CNomeCognome,
        CComune,
        CProv,
        CVia,
        CNum,
        CCAP,
        CCodFisc,
        CPIva,
        NumColonne
    };
    // The column the list is sorted by.
    Colonna colonnaOrdine() const;

    // A row whose place in the list is known: its sort value and code.
    struct Segno
    {
        QVariant chiave;
        qint64 id = 0;
    };
    enum class Da
    {
        Inizio, // the whole list
        Prima,  // the rows before the known one
        Dopo    // the known row and those after it
    };
    // `quante` rows after skipping `salta`, ascending or descending in the list's order;
    // `segno` is needed with Prima and Dopo. The query is ready to iterate.
    QSqlQuery righe(Da da, bool crescente, const Segno* segno, int quante, int salta) const;

    // The members in the list.
    int conta() const;
    // The sort value of a member in the list; nothing when the list does not hold it.
    std::optional<QVariant> chiaveDi(qint64 idSocio) const;
    // The rows before the member with that sort value and code (empty values come first).
    int contaPrima(const QVariant& chiave, qint64 idSocio) const;
    // The first row whose sort value is at or after the text in the list's order.
    std::optional<Segno> primoDa(const QString& testo) const;
    // The rows whose sort value is empty, before the text, from the text on, or between two
    // texts (the first included).
    int contaVuoti() const;
    int contaPrimaDi(const QString& testo) const;
    int contaDa(const QString& testo) const;
    int contaTra(const QString& da, const QString& a) const;

private:
    bool perCodice() const { return m_ordine == OrdineSoci::Codice; }
    QString dove(const QString& condizione) const;
    // The bound :testo as the order key compares it.
    QString testoPiegato() const;
    int contaDove(const QString& condizione,
                  std::initializer_list<std::pair<QString, QVariant>> valori) const;
    // The first row of a statement, prepared once for the list: each key typed in the search
    // box runs the same few statements, and preparing is a round trip of its own to a server.
    QList<QVariant> primaRiga(const QString& sql,
                              std::initializer_list<std::pair<QString, QVariant>> valori) const;

    QSqlDatabase m_db;
    OrdineSoci m_ordine;
    StatoSoci m_stato;
    QString m_colonna; // the sort column
    QString m_chiave;  // the sort column as compared (collated for names)
    mutable QHash<QString, QSqlQuery> m_preparate;
};
