#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <optional>

// The rows of the firm search: the active firms (not private) whose name contains the text,
// in member-code order, as the search listed them in one go. It never holds them all: the
// count comes first, and rows are read in pages on demand (a bounded cache), each
// page from the nearest member code already known, so the last page is as quick as the first.
class ModelloDitte : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int RighePagina = 128;
    static constexpr int PagineInMemoria = 32;

    explicit ModelloDitte(QObject* parent = nullptr);

    // Counts the firms whose name holds `parte` (any position, any case, accented letters as
    // their plain ones; empty: every firm) and drops every page read. Throws ErroreDb; the
    // list is then empty.
    void cerca(const QSqlDatabase& db, const QString& parte);
    void svuota();

    struct Ditta
    {
        int idSocio = 0;
        QString ditta;
    };
    // The firm of a row; nothing for a row outside the list or one that cannot be read.
    std::optional<Ditta> ditta(int riga) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const QList<Ditta>* pagina(int numero) const;
    QList<Ditta> leggiPagina(int numero) const;

    QSqlDatabase m_db;
    QString m_parte;
    int m_righe = 0;
    mutable QHash<int, QList<Ditta>> m_pagine;
    mutable QList<int> m_usoPagine; // most recent last
    // First and last member code of every page read so far: where the next read starts.
    mutable QMap<int, std::pair<int, int>> m_confini;
};
