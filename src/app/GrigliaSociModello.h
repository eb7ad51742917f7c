#pragma once

#include "data/GrigliaSociDb.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariant>
#include <array>
#include <optional>

// The member list of the two choices: which members, in which order.
struct QuerySoci
{
    OrdineSoci ordine = OrdineSoci::Ditta;
    StatoSoci stato = StatoSoci::Attivi;
    QString etichetta; // text of the search label
};

// `CambiaQuery`'s list for the two choices.
QuerySoci ComponiQuerySoci(OrdineSoci ordine, StatoSoci stato);

// The member grid's rows, read-only. It never holds the whole list: the row count comes from
// the database, rows are read in pages on demand (a bounded cache) and the row of a search is
// found by the database. Rows with equal sort values are ordered by IDSocio so that pages are
// stable.
class TModelloSoci : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The list's columns, as the store reads them.
    using Colonna = GrigliaSociDb::Colonna;
    using enum GrigliaSociDb::Colonna;
    static constexpr int RighePagina = 128;
    static constexpr int PagineInMemoria = 64;

    explicit TModelloSoci(QObject* parent = nullptr);

    // Reads the list of `query` on `db`: counts it and drops every cached page. Throws
    // ErroreDb; the list is then empty.
    void apri(const QSqlDatabase& db, const QuerySoci& query);
    // Empties the list (a failed rebuild leaves it closed).
    void chiudi();
    bool aperto() const { return m_aperto; }
    const QuerySoci& query() const { return m_query; }

    // Row of the member in the list, or -1 when the list does not hold it.
    int rigaDiCodice(qint64 idSocio) const;
    // Row of the first member whose sort value begins with `testo` (letter case ignored);
    // -1 when none. With the ordering by code, `testo` must be a whole number.
    int rigaDiRicerca(const QString& testo) const;
    // Member code of a row; 0 for a row outside the list.
    qint64 codiceDiRiga(int riga) const;
    // Every column of a row's member, read afresh; empty when the row is outside the list.
    QSqlRecord recordDiRiga(int riga) const;

    // The row shown with the indicator in the row header.
    void setRigaCorrente(int riga);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Column names, titles and widths of the grid.
    static QString nomeColonna(int c);
    static QString titoloColonna(int c);
    static int larghezzaColonna(int c);

private:
    using Riga = std::array<QVariant, NumColonne>;
    // A row whose place in the list is known, with its sort value and member code.
    struct Segno
    {
        int riga = 0;
        QVariant chiave;
        qint64 id = 0;
    };
    const QList<Riga>* pagina(int numero) const;
    QList<Riga> leggiRighe(int da, int quante) const;
    void ricordaSegno(int riga, const QVariant& chiave, qint64 id) const;
    int righePrimaDelTesto(const QString& testo) const;

    QSqlDatabase m_db;
    std::optional<GrigliaSociDb> m_lista;
    QuerySoci m_query;
    bool m_aperto = false;
    int m_righe = 0;
    int m_rigaCorrente = -1;
    mutable QHash<int, QList<Riga>> m_pagine;
    mutable QList<int> m_usoPagine; // most recent last
    mutable QList<Segno> m_segni;
    // The last search text and the number of rows before it: the next key typed (or erased)
    // only counts the rows between the two texts.
    mutable QString m_ultimoTesto;
    mutable int m_righePrimaUltimo = 0;
};
