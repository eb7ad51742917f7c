#pragma once

#include "common/LettoreXlsx.h"
#include "data/Importo.h"
#include "data/Sql.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

// The rows of both lists as the database holds them, read here with their own statements:
// what every cell of an export must give back. Texts are QString, amounts double (euro).
namespace Attesi {

using namespace Qt::Literals::StringLiterals;

// A value as text, empty when the database holds none (a server's empty integer would
// read as 0).
inline QString Testo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

inline QString DataIt(const QVariant& v)
{
    return v.isNull() ? QString()
                      : QDate::fromString(v.toString(), Qt::ISODate).toString(u"dd/MM/yyyy"_s);
}

// The parameters by name (without regard to case, as the column compares), read before the
// rows: a server's connection runs no other statement while a forward-only one is read.
inline QHash<QString, QString> Parametri(const QSqlDatabase& db)
{
    QHash<QString, QString> p;
    QSqlQuery q = Sql::esegui(db, u"select PName, PValue from parametri"_s);
    while (q.next())
        p.insert(q.value(0).toString().toUpper(), q.value(1).toString());
    return p;
}

inline QList<QVariantList> Soci(const QSqlDatabase& db)
{
    QList<QVariantList> righe;
    const QHash<QString, QString> parametri = Parametri(db);
    const auto Parametro = [&](const QString& nome) { return parametri.value(nome.toUpper()); };
    QSqlQuery q = Sql::esegui(db, u"select s.*, a.Descrizione from soci s left join ateco2007 a "
                                  u"on s.Ateco2007 = a.Codice where s.TipoSocio <> 6 "
                                  u"order by s.IDSocio"_s);
    while (q.next()) {
        const auto t = [&](const char* c) { return Testo(q.value(QString::fromLatin1(c))); };
        const auto d = [&](const char* c) { return DataIt(q.value(QString::fromLatin1(c))); };
        const auto x = [&](const char* c) {
            return q.value(QString::fromLatin1(c)).toInt() ? u"X"_s : QString();
        };
        const int att = q.value(u"Attivita"_s).toInt();
        righe << QVariantList{
            t("IDSocio"),      t("IDAssociaz"),  t("IDSezione"),
            t("NomeCognome"),  t("NatoA"),       d("NatoIl"),
            t("Ditta"),        t("Comune"),      t("Prov"),
            t("Via"),          t("Num"),         t("CAP"),
            t("CodFisc"),      t("PIva"),
            att >= 0 ? Parametro(u"TIPATTSA"_s + QString::number(att)) : QString(),
            Parametro(u"TIPOLSA"_s + t("TipoSocio")),
            t("Ateco2007"),    t("Descrizione"), d("DataAdesione"),
            x("FlagAttivo"),   d("DataCess"),    x("FlagPrivato"),
            t("IdDittaRif"),   t("ProgrLibro"),  d("DataStampa"),
            t("Note")};
    }
    return righe;
}

inline QList<QVariantList> Ricevute(const QSqlDatabase& db, const QString& anno)
{
    QList<QVariantList> righe;
    QSqlQuery q = Sql::esegui(db, u"select r.*, s.NomeCognome as nc, s.Ditta as dt, "
                                  u"s.CodFisc as cf, s.PIva as pi from ricevute r join soci s "
                                  u"on r.idsocio = s.IDSocio where r.Anno = :a order by r.idsocio"_s,
                              {{u":a"_s, anno}});
    while (q.next()) {
        const auto t = [&](const char* c) { return Testo(q.value(QString::fromLatin1(c))); };
        const auto e = [&](const char* c) {
            return QVariant(Importo::daDb(q.value(QString::fromLatin1(c))).euro());
        };
        const auto b = [&](const char* c) {
            return q.value(QString::fromLatin1(c)).toInt() ? u"True"_s : u"False"_s;
        };
        righe << QVariantList{t("idsocio"),    t("nc"),         t("dt"),
                              t("cf"),         t("pi"),         t("NumRicev"),
                              t("Anno"),       DataIt(q.value(u"Dataricev"_s)),
                              e("quotaass"),   e("quotaint"),   e("quotasupp"),
                              e("quotaASL"),   e("quotastraord"), e("quotavisto"),
                              t("NumSoci"),    e("quotaassev"), t("Altro"),
                              e("quotaaltro"), t("AssevVolume"), b("VCUnico"),
                              b("FlagVariato")};
    }
    return righe;
}

// Why the cell does not give back the value, or empty. A spreadsheet keeps line breaks as
// LF; a text of digits may come back as that number. Where formulas are not evaluated, a
// cell written as one shows its formula ="…", which must hold the text.
inline QString Differenza(const CellaXlsx& c, const QVariant& atteso, bool formule)
{
    const auto descrivi = [&] {
        return u"cella %1 \"%2\", attesa \"%3\""_s.arg(c.tipo, c.valore.toString(),
                                                       atteso.toString());
    };
    if (atteso.typeId() == QMetaType::Double)
        return c.tipo == u"n"_s && qAbs(c.valore.toDouble() - atteso.toDouble()) < 1e-9
                   ? QString()
                   : descrivi();
    QString testo = atteso.toString();
    testo.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    if (c.tipo.isEmpty() || (c.tipo == u"s"_s && c.valore.toString().isEmpty()))
        return testo.isEmpty() ? QString() : descrivi();
    if (c.tipo == u"n"_s) {
        const double v = c.valore.toDouble();
        return v == double(qint64(v)) && QString::number(qint64(v)) == testo ? QString()
                                                                             : descrivi();
    }
    if (c.tipo != u"s"_s)
        return descrivi();
    QString letto = c.valore.toString();
    if (!formule && letto.startsWith(u"=\""_s) && letto.endsWith(u'"'))
        letto = letto.mid(2, letto.size() - 3).replace(u"\"\""_s, u"\""_s);
    return letto == testo ? QString() : descrivi();
}

} // namespace Attesi
