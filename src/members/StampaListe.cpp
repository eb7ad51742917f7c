#include "StampaLibroSoci.h"
#include "StampaListaAnag.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "report/Elenco.h"

#include <QLocale>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;
using Report::Carattere;

namespace {
const QString Arial = u"Arial"_s;

QSqlQuery apri(const QSqlDatabase& db, const QString& sql,
               const std::vector<std::pair<QString, QVariant>>& valori)
{
    QSqlQuery q = Sql::prepara(db, sql);
    q.setForwardOnly(true);
    for (const auto& [nome, valore] : valori)
        q.bindValue(nome, valore);
    Sql::esegui(q);
    return q;
}

QString data(const QVariant& v)
{
    return Sql::data(v).toString(u"dd/MM/yyyy"_s);
}
} // namespace

Report::Documento StampaLibroSoci(const QSqlDatabase& db, const LibroSoci::Query& query,
                                  const LibroSoci::Intestazione& i)
{
    Report::Documento doc(u"Libro Associati"_s);
    Report::Elenco e(doc);
    e.titolo.altezza = 51;
    e.titolo.testo({21, 1, 25, 6}, i.StpAssociaz, {Arial, 14, true});
    e.titolo.testo({47, 1, 141, 12}, i.StpDescLunga, {Arial, 14}).riduce();
    e.titolo.testo({22, 14, 160, 5}, i.StpIndirSede, {Arial, 11, false, true}).riduce();
    e.titolo.testo({22, 19, 160, 5}, i.StpCdf, {Arial, 11, false, true}).riduce();
    e.titolo.testo({20, 28, 149, 7}, u"Libro Associati ufficio periferico"_s,
                   {Arial, 14, true}, Qt::AlignHCenter | Qt::AlignTop);
    e.titolo.testo({1, 38, 150, 5}, i.StpNomeSez, {Arial, 10}).riduce();
    e.titolo.testo({1, 43, 150, 5}, i.StpSedeSez, {Arial, 10, false, true}).riduce();
    e.titolo.testo({159, 44, 30, 4}, i.StpUsoInteno, {Arial, 8, false, true}, Qt::AlignRight)
        .riduce(6);

    const Carattere t9{Arial, 9, true};
    const Carattere t8{Arial, 8, true};
    auto& h = e.intestazioneColonne;
    h.altezza = 10;
    h.testo({1, 1, 17, 8}, u"Progr.\nAssociato"_s, t9, Qt::AlignHCenter | Qt::AlignTop);
    h.testo({18, 1, 58, 4}, u"Rag.Soc / Nominativo"_s, t9);
    h.testo({78, 1, 32, 8}, u"Partita IVA\nCodica Fiscale"_s, t8);
    h.testo({110, 1, 26, 4}, u"Data Adesione"_s, t9);
    h.testo({136, 1, 54, 8}, u"Indirizzo\nLocalità"_s, t8);
    h.linea({0, 9.5}, {190, 9.5});

    e.piedePagina.altezza = 6;
    e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                        Qt::AlignRight);

    QSqlQuery q = apri(db, query.sql, query.valori);
    QString ultimo;
    while (q.next()) {
        Report::Banda r;
        r.altezza = 15;
        ultimo = q.value(u"ProgrLibro"_s).toString();
        const bool privato = q.value(u"FlagPrivato"_s).toInt() != 0;
        r.testo({0, 1, 19, 4}, ultimo, {Arial, 9}, Qt::AlignHCenter | Qt::AlignTop);
        // Long names and addresses wrap and make their row taller.
        r.testo({20, 1, 57, 13},
                q.value(privato ? u"NomeCognome"_s : u"Ditta"_s).toString(), {Arial, 9})
            .cresce()
            .nome = u"Ditta"_s;
        r.testo({78, 1, 31, 4}, q.value(u"PIva"_s).toString(), {Arial, 8});
        r.testo({78, 8.4, 31, 4}, q.value(u"CodFisc"_s).toString(), {Arial, 8});
        r.testo({110, 1, 25, 4}, data(q.value(u"DataAdesione"_s)), {Arial, 9});
        r.testo({136, 1, 54, 4},
                q.value(u"Via"_s).toString() + u", "_s + q.value(u"Num"_s).toString(),
                {Arial, 8})
            .cresce()
            .nome = u"Via"_s;
        r.testo({136, 8, 54, 4},
                q.value(u"CAP"_s).toString() + u" - "_s + q.value(u"Comune"_s).toString() +
                    u" ("_s + q.value(u"Prov"_s).toString() + u')',
                {Arial, 8})
            .cresce()
            .nome = u"Comune"_s;
        e.riga(r);
    }
    e.riepilogo.altezza = 7;
    e.riepilogo.testo({22, 1, 48, 5}, u"Ultimo Associato stampato:"_s, {Arial, 10, true});
    e.riepilogo.testo({70, 1, 30, 5}, ultimo, {Arial, 10, true});
    e.riepilogoInFondo = true;
    e.impagina();
    return doc;
}

Report::Documento StampaListaAnag(const QSqlDatabase& db, const ListaAnag::Query& query,
                                  const TDatiSys& dati, const QDateTime& adesso)
{
    Report::Documento doc(u"Lista Anagrafica Associati"_s);
    Report::Elenco e(doc);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    e.titolo.altezza = 35;
    e.titolo.testo({0, 0, 110, 6}, u"LISTA ANAGRAFICA ASSOCIATI"_s, {Arial, 14, true});
    e.titolo.testo({111, 0, 78, 5}, it.toString(adesso, u"dddd d MMMM yyyy, hh:mm"_s),
                   {Arial, 10}, Qt::AlignRight | Qt::AlignTop);
    e.titolo.testo({0, 6, 189, 5}, ListaAnag::DescrizioneCst(dati), {Arial, 11}).riduce();
    e.titolo.testo({2, 14, 32, 5}, u"Stato Associati:"_s, {Arial, 10});
    e.titolo.testo({34, 14, 150, 5}, query.StatoAss, {Arial, 10});
    e.titolo.testo({2, 19, 32, 5}, u"Tipologia Associati:"_s, {Arial, 10});
    e.titolo.testo({34, 19, 150, 5}, query.TipologiaAss, {Arial, 10});
    e.titolo.testo({2, 24, 180, 5}, query.Ordine, {Arial, 10});
    e.titolo.testo({2, 29, 180, 5}, query.RangeDate, {Arial, 10});

    auto& h = e.intestazioneColonne;
    h.altezza = 10;
    h.testo({1, 1, 17, 8}, u"Codice\nAssociato"_s, {Arial, 9, true},
            Qt::AlignHCenter | Qt::AlignTop);
    h.testo({18, 1, 58, 4}, u"Rag.Soc / Nominativo"_s, {Arial, 9, true});
    h.testo({78, 1, 32, 8}, u"Partita IVA\nCodica Fiscale"_s, {Arial, 8, true});
    h.testo({112, 1, 35, 8}, u"Data Adesione\nLegale Rappresentante"_s, {Arial, 9, true});
    h.testo({148, 1, 12, 4}, u"Stato"_s, {Arial, 8, true});
    h.testo({160, 1, 30, 4}, u"Tipologia Socio"_s, {Arial, 8, true});
    h.linea({0, 9.5}, {190, 9.5});
    e.piedePagina.altezza = 6;
    e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                        Qt::AlignRight);

    QSqlQuery q = ListaAnag::ApriQuery(db, query);
    while (q.next()) {
        Report::Banda r;
        r.altezza = 14;
        r.testo({0, 1, 19, 4}, q.value(u"IDSocio"_s).toString(), {Arial, 9},
                Qt::AlignHCenter | Qt::AlignTop);
        r.testo({20, 1, 57, 13}, q.value(u"Ditta"_s).toString(), {Arial, 9}).cresce().nome =
            u"Ditta"_s;
        r.testo({78, 1, 31, 4}, q.value(u"PIva"_s).toString(), {Arial, 8});
        r.testo({78, 8.4, 31, 4}, q.value(u"CodFisc"_s).toString(), {Arial, 8});
        r.testo({110, 1, 36, 4}, data(q.value(u"DataAdesione"_s)), {Arial, 9});
        r.testo({110, 8.4, 36, 4}, q.value(u"NomeCognome"_s).toString(), {Arial, 9})
            .cresce()
            .nome = u"NomeCognome"_s;
        r.testo({147, 1, 14, 4},
                q.value(u"FlagAttivo"_s).toInt() != 0 ? u"Attivo"_s : u"Non Attivo"_s,
                {Arial, 8});
        r.testo({161, 1, 29, 8},
                ListaAnag::DescrizioneTipologia(q.value(u"TipoSocio"_s).toInt()), {Arial, 8});
        e.riga(r);
    }
    e.impagina();
    return doc;
}
