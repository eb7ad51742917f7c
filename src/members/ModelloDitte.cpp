#include "ModelloDitte.h"

#include "data/SociDb.h"
#include "data/Sql.h"
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

ModelloDitte::ModelloDitte(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloDitte::svuota()
{
    beginResetModel();
    m_righe = 0;
    m_pagine.clear();
    m_usoPagine.clear();
    m_confini.clear();
    endResetModel();
}

void ModelloDitte::cerca(const QSqlDatabase& db, const QString& parte)
{
    beginResetModel();
    m_db = db;
    m_parte = parte;
    m_righe = 0;
    m_pagine.clear();
    m_usoPagine.clear();
    m_confini.clear();
    try {
        m_righe = SociDb(m_db).contaDitte(m_parte);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

// Rows of page `numero`. OFFSET walks every row it skips, so the read starts from the
// nearest place known: the start, the end, or the first or last code of a page read before.
QList<ModelloDitte::Ditta> ModelloDitte::leggiPagina(int numero) const
{
    const int da = numero * RighePagina;
    const int a = std::min(da + RighePagina, m_righe);
    if (da >= a)
        return {};
    // The cheapest start: rows skipped, the code to start from (if any), the direction.
    int salta = da;
    std::optional<int> codice;
    bool avanti = true;
    if (m_righe - a < salta) {
        salta = m_righe - a;
        avanti = false;
    }
    bool compreso = false; // the code itself is the page's first row
    auto dopo = m_confini.upperBound(numero);
    if (const auto stessa = m_confini.constFind(numero); stessa != m_confini.cend()) {
        // A page read before and dropped from the cache: it starts at its own first code.
        salta = 0;
        codice = stessa.value().first;
        avanti = true;
        compreso = true;
    } else if (dopo != m_confini.cend()) {
        // A page after this one: read backwards from its first code.
        const int s = dopo.key() * RighePagina - a;
        if (s < salta) {
            salta = s;
            codice = dopo.value().first;
            avanti = false;
        }
    }
    if (!compreso && dopo != m_confini.cbegin()) {
        auto prima = std::prev(dopo);
        const int s = da - (prima.key() + 1) * RighePagina;
        if (s < salta) {
            salta = s;
            codice = prima.value().second;
            avanti = true;
        }
    }
    const SociDb::Verso verso = !avanti    ? SociDb::Verso::Indietro
                                : compreso ? SociDb::Verso::AvantiCompreso
                                           : SociDb::Verso::Avanti;
    QList<Ditta> righe;
    righe.reserve(a - da);
    for (const SociDb::Ditta& d : SociDb(m_db).paginaDitte(m_parte, verso, codice, a - da, salta))
        righe.append({d.idSocio, d.ditta});
    if (!avanti)
        std::reverse(righe.begin(), righe.end());
    return righe;
}

const QList<ModelloDitte::Ditta>* ModelloDitte::pagina(int numero) const
{
    auto trovata = m_pagine.constFind(numero);
    if (trovata != m_pagine.cend()) {
        if (m_usoPagine.isEmpty() || m_usoPagine.last() != numero) {
            m_usoPagine.removeOne(numero);
            m_usoPagine.append(numero);
        }
        return &trovata.value();
    }
    QList<Ditta> righe;
    try {
        righe = leggiPagina(numero);
    } catch (const ErroreDb&) {
        // Painting cannot report: the rows stay blank until the next search.
        return nullptr;
    }
    if (!righe.isEmpty())
        m_confini.insert(numero, {righe.first().idSocio, righe.last().idSocio});
    if (m_pagine.size() >= PagineInMemoria && !m_usoPagine.isEmpty())
        m_pagine.remove(m_usoPagine.takeFirst());
    m_usoPagine.append(numero);
    return &m_pagine.insert(numero, std::move(righe)).value();
}

std::optional<ModelloDitte::Ditta> ModelloDitte::ditta(int riga) const
{
    if (riga < 0 || riga >= m_righe)
        return std::nullopt;
    const auto* p = pagina(riga / RighePagina);
    const int i = riga % RighePagina;
    if (!p || i >= p->size())
        return std::nullopt;
    return p->at(i);
}

int ModelloDitte::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_righe;
}

int ModelloDitte::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ModelloDitte::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const auto d = ditta(index.row());
    if (!d)
        return {};
    return index.column() == 0 ? QString::number(d->idSocio) : d->ditta;
}

QVariant ModelloDitte::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? u"Id.Assoc."_s : u"ditta"_s;
    return QAbstractTableModel::headerData(section, orientation, role);
}
