#include "Parametri.h"

#include "Dialoghi.h"
#include "Sql.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kSelect = u"select PName, PType, PValue from parametri where pname=:paramname"_s;
const QString kInsert =
    u"insert into parametri (PName, PType, PValue) values (:pname, :ptype, :pvalue)"_s;
const QString kUpdate = u"update parametri set PValue=:pvalue where pname=:paramname"_s;
const QString kFormatoData = u"dd/MM/yyyy"_s;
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

QVariant Parametri::ReaddbParam(const QString& chiave, const QString& tipo,
                                const QVariant& predefinito)
{
    QSqlQuery q = Sql::esegui(m_db, kSelect, {{u":paramname"_s, chiave.toUpper()}});
    if (!q.next()) {
        q.finish();
        if (!predefinito.isNull() && WritedbParam(chiave, tipo, predefinito))
            return predefinito;
        return Err;
    }
    const QString testo = q.value(2).toString();
    q.finish();
    const QString t = tipo.toUpper();
    if (t == u"DATE"_s || t == u"DATETIME"_s) {
        // A time part after the date is not kept.
        // Day and month with or without their leading zero, as the short date format reads.
        return QDate::fromString(testo.section(u' ', 0, 0), u"d/M/yyyy"_s);
    }
    return testo;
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
    if (tipoSalvato != t) {
        m_dialoghi.messaggio(u"Errore di tipo in WritedbParam; contattare l'assistenza in sede"_s);
        return false;
    }
    Sql::esegui(m_db, kUpdate, {{u":pvalue"_s, testoValore(valore)}, {u":paramname"_s, k}});
    return true;
}
