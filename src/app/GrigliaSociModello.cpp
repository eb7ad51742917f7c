/*
 * Feeds a table view from the database page by page: a cell request is turned into a page number,
 * and the page comes from a bounded cache or is read through `m_lista`. `apri` must succeed first,
 * since it sets the row count that the other methods check, and it drops what was learnt about the
 * previous list. Pages read and rows located by code or text leave marks (row, sort value, code),
 * from which later reads can start. The const lookups update this shared cache, so they are not
 * free of side effects.
 */
#include "GrigliaSociModello.h"

#include "data/OrdineTesti.h"
#include "data/SociDb.h"
#include "data/Sql.h"

#include <QBrush>
#include <QColor>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

// The label depends on the ordering alone. The switch has no default, so an ordering without a
// case would leave the label empty.
QuerySoci ComponiQuerySoci(OrdineSoci ordine, StatoSoci stato)
{
    QuerySoci q;
    q.ordine = ordine;
    q.stato = stato;
    switch (ordine) {
    case OrdineSoci::Ditta:
        q.etichetta = u"Ricerca Ditta"_s;
        break;
    case OrdineSoci::Nome:
        q.etichetta = u"Ricerca Nome"_s;
        break;
    case OrdineSoci::Codice:
        q.etichetta = u"Ricerca Cod.Socio"_s;
        break;
    }
    return q;
}

namespace {
struct InfoColonna
{
    const char16_t* nome;
    const char16_t* titolo;
    int larghezza;
};
// Indexed by column number, so the entries must stay in the order of the `Colonna` values: a
// swapped pair would put a title over another column's data.
constexpr InfoColonna kInfo[TModelloSoci::NumColonne] = {
    {u"IDSocio", u"CodAssoc.", 54},
    {u"FlagAttivo", u"Attivo", 40},
    {u"FlagVariato", u"Da sped.", 48},
    {u"Ditta", u"Ragione Sociale", 247},
    {u"NomeCognome", u"Nominativo", 193},
    {u"Comune", u"Comune", 64},
    {u"Prov", u"Prov", 64},
    {u"Via", u"Via", 64},
    {u"Num", u"Num", 64},
    {u"CAP", u"CAP", 64},
    {u"CodFisc", u"Cod.Fisc.", 64},
    {u"PIva", u"P.Iva", 64},
};

} // namespace

QString TModelloSoci::nomeColonna(int c)
{
    return c >= 0 && c < NumColonne ? QString::fromUtf16(kInfo[c].nome) : QString();
}

QString TModelloSoci::titoloColonna(int c)
{
    return c >= 0 && c < NumColonne ? QString::fromUtf16(kInfo[c].titolo) : QString();
}

int TModelloSoci::larghezzaColonna(int c)
{
    return c >= 0 && c < NumColonne ? kInfo[c].larghezza : 64;
}

TModelloSoci::TModelloSoci(QObject* parent) : QAbstractTableModel(parent) {}

void TModelloSoci::chiudi()
{
    beginResetModel();
    m_aperto = false;
    m_righe = 0;
    m_rigaCorrente = -1;
    m_pagine.clear();
    m_usoPagine.clear();
    m_segni.clear();
    m_ultimoTesto.clear();
    m_lista.reset();
    endResetModel();
}

void TModelloSoci::apri(const QSqlDatabase& db, const QuerySoci& query)
{
    beginResetModel();
    m_db = db;
    m_query = query;
    m_aperto = false;
    m_righe = 0;
    m_rigaCorrente = -1;
    m_pagine.clear();
    m_usoPagine.clear();
    m_segni.clear();
    // Clearing the text is enough to retire `m_righePrimaUltimo`, which is read only while the
    // text is not empty.
    m_ultimoTesto.clear();
    m_lista.emplace(db, query.ordine, query.stato);
    try {
        m_righe = m_lista->conta();
        m_aperto = true;
    } catch (...) {
        // The reset must be closed on failure too, or attached views would stay in the middle of
        // it. `m_aperto` is still false and `m_righe` 0, so the list shows as empty.
        endResetModel();
        throw;
    }
    endResetModel();
}

// Rows [da, da + quante) of the list. OFFSET walks every row it skips, so a page far from
// the start is read from the nearest known position instead: counting back from the end of
// the list, or from a row whose sort value and code are known (a page already read, the
// row a search or a code led to), comparing (value, code) pairs along the column's index.
QList<TModelloSoci::Riga> TModelloSoci::leggiRighe(int da, int quante) const
{
    using Da = GrigliaSociDb::Da;
    // End of the range, exclusive; the last page may be shorter than `quante`.
    const int a = qMin(da + quante, m_righe);

    const auto leggi = [&](Da punto, bool crescente, int limite, int salta, const Segno* segno,
                           QList<Riga>& out) {
        GrigliaSociDb::Segno s;
        if (segno)
            s = {segno->chiave, segno->id};
        QSqlQuery q = m_lista->righe(punto, crescente, segno ? &s : nullptr, limite, salta);
        while (q.next()) {
            Riga r;
            for (int c = 0; c < NumColonne; ++c)
                r[c] = q.value(c);
            out.append(std::move(r));
        }
    };

    // The nearest usable starting point: the start, the end, or a known row.
    const Segno* vicino = nullptr;
    // Starting from the first row costs `da` skipped rows and from the end `dallaFine`; a mark is
    // taken only when it beats both. With 10000 rows, page 40 covers 5120 to 5247: 5120 rows from
    // the start, 4752 from the end, but 1 from a mark on row 5119.
    int distanza = da;
    const int dallaFine = m_righe - a;
    for (const Segno& s : m_segni) {
        // An empty sort value cannot be compared as a pair: those rows come first anyway.
        if (s.chiave.isNull())
            continue;
        // A mark inside the range costs nothing: the rows on its two sides are read by two
        // queries.
        const int d = s.riga >= a ? s.riga - a : s.riga < da ? da - s.riga : 0;
        if (d < distanza && d < dallaFine) {
            distanza = d;
            vicino = &s;
        }
    }
    QList<Riga> righe;
    righe.reserve(a - da);
    if (vicino) {
        // Rows before the known one, read backwards; then the known one and those after.
        const int r = vicino->riga;
        if (r > da) {
            const int fine = qMin(r, a);
            QList<Riga> avanti;
            // `Da::Prima` leaves out the mark itself, so the first row read backwards is r - 1.
            // For rows 5120 to 5247 and a mark on 5250, `fine` is 5248: two rows are skipped (5249
            // and 5248) and 128 are read.
            leggi(Da::Prima, false, fine - da, r - fine, vicino, avanti);
            if (avanti.size() == fine - da) {
                for (qsizetype i = avanti.size() - 1; i >= 0; --i)
                    righe.append(std::move(avanti[i]));
            } else {
                vicino = nullptr; // empty sort values in between: read from the start
            }
        }
        // `Da::Dopo` begins with the mark itself, hence the skip of da - r: with the mark on 5119
        // and `da` 5120, one row is skipped and 128 are read. For a mark inside the range nothing
        // is skipped, and these rows follow those already appended by the backward read.
        if (vicino && r < a)
            leggi(Da::Dopo, true, a - qMax(r, da), qMax(da - r, 0), vicino, righe);
        if (vicino)
            return righe;
        righe.clear();
    }
    // Read in descending order from the end, then turned round, because callers expect list order.
    // For the last page `dallaFine` is 0, so nothing is skipped.
    if (dallaFine < da) {
        QList<Riga> inverse;
        leggi(Da::Inizio, false, a - da, dallaFine, nullptr, inverse);
        for (qsizetype i = inverse.size() - 1; i >= 0; --i)
            righe.append(std::move(inverse[i]));
        return righe;
    }
    leggi(Da::Inizio, true, a - da, da, nullptr, righe);
    return righe;
}

// Keeps up to 16 marks, one per row, dropping the oldest added. A mark holds only for the list now
// open, which is why `apri` and `chiudi` clear them.
void TModelloSoci::ricordaSegno(int riga, const QVariant& chiave, qint64 id) const
{
    for (const Segno& s : m_segni)
        if (s.riga == riga)
            return;
    if (m_segni.size() >= 16)
        m_segni.removeFirst();
    m_segni.append({riga, chiave, id});
}

// The pointer leads into `m_pagine`, so use it before asking for another page: inserting or
// evicting may invalidate it. A failed read returns null and caches nothing.
const QList<TModelloSoci::Riga>* TModelloSoci::pagina(int numero) const
{
    auto trovata = m_pagine.constFind(numero);
    if (trovata != m_pagine.cend()) {
        // Moves the page to the recent end of `m_usoPagine`; the check on the last entry spares
        // the list search while cells of the same page are painted.
        if (m_usoPagine.isEmpty() || m_usoPagine.last() != numero) {
            m_usoPagine.removeOne(numero);
            m_usoPagine.append(numero);
        }
        return &trovata.value();
    }
    QList<Riga> righe;
    try {
        righe = leggiRighe(numero * RighePagina, RighePagina);
    } catch (const ErroreDb&) {
        // Painting cannot report: the rows stay blank until the next rebuild.
        return nullptr;
    }
    if (!righe.isEmpty()) {
        const int c = m_lista->colonnaOrdine();
        // Both ends are marked so that the neighbouring page, scrolling either way, starts right
        // beside a known row.
        ricordaSegno(numero * RighePagina, righe.first()[c], righe.first()[CIDSocio].toLongLong());
        ricordaSegno(numero * RighePagina + int(righe.size()) - 1, righe.last()[c],
                     righe.last()[CIDSocio].toLongLong());
    }
    // Evicts the least recently used page, which keeps at most 64 pages of 128 rows, 8192 rows, in
    // memory. `m_pagine` and `m_usoPagine` must list the same pages.
    if (m_pagine.size() >= PagineInMemoria && !m_usoPagine.isEmpty())
        m_pagine.remove(m_usoPagine.takeFirst());
    m_usoPagine.append(numero);
    return &m_pagine.insert(numero, std::move(righe)).value();
}

int TModelloSoci::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_righe;
}

int TModelloSoci::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumColonne;
}

QVariant TModelloSoci::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe)
        return {};
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // Row 300 is entry 44 of page 2.
        const auto* p = pagina(index.row() / RighePagina);
        const int i = index.row() % RighePagina;
        if (!p || i >= p->size())
            return {};
        const QVariant& v = p->at(i)[c];
        if (c == CFlagAttivo || c == CFlagVariato)
            return v.toInt() != 0 ? u"*"_s : QString();
        return v;
    }
    case Qt::BackgroundRole:
        // The two flag columns are coloured whatever the value, so no page is read here; the fixed
        // black text keeps the asterisk legible under any palette.
        if (c == CFlagAttivo)
            return QBrush(QColor(255, 255, 0));
        if (c == CFlagVariato)
            return QBrush(QColor(0, 255, 255));
        return {};
    case Qt::ForegroundRole:
        if (c == CFlagAttivo || c == CFlagVariato)
            return QBrush(Qt::black);
        return {};
    case Qt::TextAlignmentRole:
        if (c == CFlagAttivo || c == CFlagVariato)
            return int(Qt::AlignCenter);
        if (c == CIDSocio)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TModelloSoci::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return titoloColonna(section);
    return section == m_rigaCorrente ? u"\u25B6"_s : QString();
}

Qt::ItemFlags TModelloSoci::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TModelloSoci::setRigaCorrente(int riga)
{
    if (riga == m_rigaCorrente)
        return;
    const int prima = m_rigaCorrente;
    // Set before the signals, because the view answers them by calling `headerData`, which
    // compares against the new value.
    m_rigaCorrente = riga;
    if (prima >= 0 && prima < m_righe)
        emit headerDataChanged(Qt::Vertical, prima, prima);
    if (riga >= 0 && riga < m_righe)
        emit headerDataChanged(Qt::Vertical, riga, riga);
}

// The number of rows sorting before the pair (sort value, code) is the zero-based row: with 3 rows
// before it, the member is on row 3. The code in the pair separates members with equal sort
// values.
int TModelloSoci::rigaDiCodice(qint64 idSocio) const
{
    if (!m_aperto)
        return -1;
    const std::optional<QVariant> chiave = m_lista->chiaveDi(idSocio);
    if (!chiave)
        return -1;
    const int riga = m_lista->contaPrima(*chiave, idSocio);
    ricordaSegno(riga, *chiave, idSocio);
    return riga;
}

int TModelloSoci::rigaDiRicerca(const QString& testo) const
{
    if (!m_aperto || m_righe == 0)
        return -1;
    if (m_query.ordine == OrdineSoci::Codice) {
        // Eighteen digits always fit in a qint64, while nineteen may overflow. The code must match
        // whole: "12" does not find 123.
        if (testo.isEmpty() || testo.size() > 18)
            return -1;
        for (QChar ch : testo)
            if (ch < u'0' || ch > u'9')
                return -1;
        return rigaDiCodice(testo.toLongLong());
    }
    if (testo.isEmpty())
        return 0;
    // The first row at or after the text in the list's order.
    const auto primo = m_lista->primoDa(testo);
    // The row found may lie beyond the text: if "ro" leads to "Sala", no value begins with it and
    // the answer is -1. Both sides are folded so that letter case does not matter.
    if (!primo ||
        !OrdineTesti::Piega(primo->chiave.toString()).startsWith(OrdineTesti::Piega(testo)))
        return -1;
    const int riga = righePrimaDelTesto(testo);
    ricordaSegno(riga, primo->chiave, primo->id);
    return riga;
}

// Rows of the list before the text (empty sort values included). Counting walks the index,
// so count the shorter way: from the last text typed when the new one extends or shortens
// it, else from the nearer end of the alphabet.
int TModelloSoci::righePrimaDelTesto(const QString& testo) const
{
    // If "r" had 600 rows before it and 40 lie between "r" and "ro", typing the "o" gives 640, and
    // erasing it gives 600 again.
    int n;
    if (!m_ultimoTesto.isEmpty() && testo.startsWith(m_ultimoTesto)) {
        n = m_righePrimaUltimo + m_lista->contaTra(m_ultimoTesto, testo);
    } else if (!m_ultimoTesto.isEmpty() && m_ultimoTesto.startsWith(testo)) {
        n = m_righePrimaUltimo - m_lista->contaTra(testo, m_ultimoTesto);
    } else if (OrdineTesti::Piega(testo.left(1)) < u"m"_s) {
        // Empty values sort first and are counted separately here; the subtraction in the other
        // branch already includes them.
        n = m_lista->contaVuoti() + m_lista->contaPrimaDi(testo);
    } else {
        n = m_righe - m_lista->contaDa(testo);
    }
    m_ultimoTesto = testo;
    m_righePrimaUltimo = n;
    return n;
}

// 0 also stands for a row whose page could not be read.
qint64 TModelloSoci::codiceDiRiga(int riga) const
{
    if (riga < 0 || riga >= m_righe)
        return 0;
    const auto* p = pagina(riga / RighePagina);
    const int i = riga % RighePagina;
    if (!p || i >= p->size())
        return 0;
    return p->at(i)[CIDSocio].toLongLong();
}

QSqlRecord TModelloSoci::recordDiRiga(int riga) const
{
    const qint64 id = codiceDiRiga(riga);
    if (id == 0)
        return {};
    // Read by code rather than from the cached page, which holds just the grid's columns; empty if
    // the member is no longer found.
    return SociDb(m_db).leggi(id).value_or(QSqlRecord());
}
