#include "Parametri.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Sql.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kSelect = u"select PName, PType, PValue from parametri where pname=:paramname"_s;
const QString kInsert =
    u"insert into parametri (PName, PType, PValue) values (:pname, :ptype, :pvalue)"_s;
const QString kUpdate = u"update parametri set PValue=:pvalue where pname=:paramname"_s;
// The key as the caller spells it, equal as SQLite's NOCASE makes it (A-Z folded, accented
// letters only with themselves): the server's collation of the column folds those too.
QString eliminazione(const QSqlDatabase& db)
{
    return u"delete from parametri where "_s + OrdineTesti::ChiaveNocase(db, u"pname"_s) +
           u" = "_s + OrdineTesti::ChiaveNocase(db, u":pname"_s) + u" and ptype=:ptype"_s;
}
// The last character through its position rather than a negative start, which only some
// engines read as counting from the end; a letter reads as 0 without a cast, which a server
// refuses for a letter.
QString cifraFinale(const QSqlDatabase& db)
{
    return u"select PValue from parametri where "_s +
           OrdineTesti::Simile(db, u"PName"_s, u":prefisso"_s) +
           u" and (case when substr(PName, length(PName)) in "
           u"('0','1','2','3','4','5','6','7','8','9') then substr(PName, length(PName)) "
           u"else '0' end) = :pindice"_s;
}
// No rows: whether the table reads at all.
const QString kProva = u"select * from parametri where 1=2"_s;
QString prefisso(const QSqlDatabase& db)
{
    return u"select PName, PType, PValue from parametri where upper(substr(PName, 1, :n)) = :p "
           u"order by "_s +
           OrdineTesti::ChiaveNocase(db, u"PName"_s);
}
const QString kFormatoData = u"dd/MM/yyyy"_s;
const QString kNonImpostato = u"ERR"_s;

bool eData(const QString& tipo)
{
    const QString t = tipo.toUpper();
    return t == u"DATE"_s || t == u"DATETIME"_s;
}

// A time part after the date is not kept. Day and month with or without their leading zero,
// as the short date format reads.
QDate data(const QString& testo)
{
    return QDate::fromString(testo.section(u' ', 0, 0), u"d/M/yyyy"_s);
}
} // namespace

QString Parametri::testoValore(const QVariant& valore)
{
    switch (valore.metaType().id()) {
    case QMetaType::QDate:
        return valore.toDate().toString(kFormatoData);
    case QMetaType::QDateTime:
        return valore.toDateTime().date().toString(kFormatoData);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(valore.toLongLong());
    default:
        return valore.toString();
    }
}

std::optional<QString> Parametri::testoSalvato(const QString& chiave) const
{
    QSqlQuery q = Sql::esegui(m_db, kSelect, {{u":paramname"_s, chiave.toUpper()}});
    if (!q.next())
        return std::nullopt;
    return q.value(2).toString();
}

std::optional<QString> Parametri::testo(const QString& chiave) const
{
    return testoSalvato(chiave);
}

void Parametri::aggiornaTesto(const QString& chiave, const QString& testo)
{
    Sql::esegui(m_db, kUpdate, {{u":pvalue"_s, testo}, {u":paramname"_s, chiave}});
}

void Parametri::scriviSeManca(const QString& chiave, const QString& tipo, const QString& testo)
{
    const QString sql =
        Dialetto::inserimentoSeManca(m_db, u"parametri"_s, {u"PName"_s, u"PType"_s, u"PValue"_s});
    Sql::esegui(
        m_db, sql,
        {{u":pname"_s, chiave.toUpper()}, {u":ptype"_s, tipo.toUpper()}, {u":pvalue"_s, testo}});
}

void Parametri::elimina(const QString& chiave, const QString& tipo)
{
    Sql::esegui(m_db, eliminazione(m_db), {{u":pname"_s, chiave}, {u":ptype"_s, tipo}});
}

std::optional<QString> Parametri::testoPerCifraFinale(const QString& prefisso, int n) const
{
    const QVariant v = Sql::valore(
        m_db, cifraFinale(m_db),
        {{u":prefisso"_s, QString(prefisso + u'%')}, {u":pindice"_s, QString::number(n)}});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> Parametri::illeggibile() const
{
    QSqlQuery q(m_db);
    if (q.exec(kProva))
        return std::nullopt;
    return Sql::testoDriver(q.lastError());
}

QList<Parametri::Voce> Parametri::conPrefisso(const QString& prefisso) const
{
    // A comparison of the first characters rather than LIKE: no wildcard in the prefix can
    // widen the match, and it reads the same on every engine.
    QSqlQuery q =
        Sql::esegui(m_db, ::prefisso(m_db), {{u":n"_s, prefisso.size()}, {u":p"_s, prefisso.toUpper()}});
    QList<Voce> voci;
    while (q.next())
        voci.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return voci;
}

std::optional<QVariant> Parametri::ReaddbParam(const QString& chiave, const QString& tipo)
{
    const auto testo = testoSalvato(chiave);
    if (!testo)
        return std::nullopt;
    if (eData(tipo))
        return data(*testo);
    if (*testo == kNonImpostato)
        return std::nullopt;
    return *testo;
}

QVariant Parametri::ReaddbParam(const QString& chiave, const QString& tipo,
                                const QVariant& predefinito)
{
    if (const auto testo = testoSalvato(chiave))
        return eData(tipo) ? QVariant(data(*testo)) : QVariant(*testo);
    if (predefinito.isNull() || !WritedbParam(chiave, tipo, predefinito))
        return {};
    return predefinito;
}

bool Parametri::WritedbParam(const QString& chiave, const QString& tipo, const QVariant& valore)
{
    const QString k = chiave.toUpper();
    const QString t = tipo.toUpper();
    QSqlQuery q = Sql::esegui(m_db, kSelect, {{u":paramname"_s, k}});
    if (!q.next()) {
        q.finish();
        Sql::esegui(m_db, kInsert,
                    {{u":pname"_s, k}, {u":ptype"_s, t}, {u":pvalue"_s, testoValore(valore)}});
        return true;
    }
    const QString tipoSalvato = q.value(1).toString();
    q.finish();
    if (tipoSalvato != t)
        return false;
    Sql::esegui(m_db, kUpdate, {{u":pvalue"_s, testoValore(valore)}, {u":paramname"_s, k}});
    return true;
}

void Parametri::inserisci(const QList<Voce>& voci)
{
    QSqlQuery q = Sql::prepara(m_db, kInsert);
    for (const Voce& v : voci) {
        q.bindValue(u":pname"_s, v.nome);
        q.bindValue(u":ptype"_s, v.tipo);
        q.bindValue(u":pvalue"_s, v.valore);
        Sql::esegui(q);
    }
}
