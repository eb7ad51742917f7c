#pragma once

#include "data/Importo.h"
#include "data/Sql.h"
#include "receipts/ArchivioRicevute.h"

#include <QSqlDatabase>
#include <QString>

// A small section that holds what spreadsheets have trouble with: CAPs and codes with
// leading zeros, notes on several lines (CR LF, LF, lone CR) and with tabs, texts beginning
// with a double quote or '=', commas and semicolons, accented letters, €, amounts with
// thousands; and a CST member, which the member list leaves out.
namespace Campione {

using namespace Qt::Literals::StringLiterals;

struct Socio
{
    int id;
    QString nome, natoA, ditta, comune, via, num, cap, cf, piva;
    int attivita, tipo;
    bool privato, attivo;
    QString note;
};

inline void Riempi(const QSqlDatabase& db)
{
    const QString ateco =
        Sql::valore(db, u"select min(Codice) from ateco2007 where length(Codice)=8"_s).toString();
    const Socio soci[] = {
        {1, u"Nicolò Bianchi"_s, u"Forlì"_s, u"\"Il Girasole\" S.r.l."_s, u"Città di Prova"_s,
         u"Via dell'Università, 3"_s, u"12"_s, u"04100"_s, u"01234567890"_s, u"01234567890"_s, 1,
         2, false, true, u"Prima riga\r\nseconda\triga con tab\r\nterza"_s},
        {2, u"Anna Rossi"_s, u"Sant'Agata"_s, u"Caffè € Rossi; Bianchi & C."_s, u"Roma"_s,
         u"Piazza Venezia"_s, u"012"_s, u"00100"_s, u"RSSNNA80A41H501U"_s, u"00123456789"_s, 3, 4,
         false, false, u"\"Tra virgolette\" all'inizio\nseconda riga"_s},
        {3, u"Privato Ünal"_s, u"Latina"_s, u"=Idee e Progetti"_s, u"Latina"_s, u"Via Isonzo"_s,
         u"1/A"_s, u"00010"_s, u"NLUPRV75B12E472Z"_s, QString(), -1, 5, true, true,
         u"riga uno\rriga due"_s},
        {4, u"CST"_s, u"Latina"_s, u"CST Latina"_s, u"Latina"_s, u"Via Roma"_s, u"1"_s,
         u"04100"_s, u"00000000004"_s, u"00000000004"_s, 1, 6, false, true, QString()},
    };
    for (const Socio& s : soci)
        Sql::esegui(
            db,
            u"insert into soci (IDSocio, IDAssociaz, IDSezione, NomeCognome, NatoA, NatoIl, Ditta, "
            u"Comune, Prov, Via, Num, CAP, CodFisc, PIva, Ateco2007, Attivita, TipoSocio, "
            u"DataAdesione, FlagAttivo, FlagPrivato, Note) values (:id, 'ZEPI', 'LT01', :nome, "
            u":natoa, '1970-03-04', :ditta, :comune, 'LT', :via, :num, :cap, :cf, :piva, :ateco, "
            u":att, :tipo, '2020-01-10', :attivo, :priv, :note)"_s,
            {{u":id"_s, s.id},
             {u":nome"_s, s.nome},
             {u":natoa"_s, s.natoA},
             {u":ditta"_s, s.ditta},
             {u":comune"_s, s.comune},
             {u":via"_s, s.via},
             {u":num"_s, s.num},
             {u":cap"_s, s.cap},
             {u":cf"_s, s.cf},
             {u":piva"_s, s.piva},
             {u":ateco"_s, s.id == 1 ? QVariant(ateco) : QVariant()},
             {u":att"_s, s.attivita},
             {u":tipo"_s, s.tipo},
             {u":attivo"_s, s.attivo ? 1 : 0},
             {u":priv"_s, s.privato ? 1 : 0},
             {u":note"_s, s.note.isEmpty() ? QVariant() : QVariant(s.note)}});
    Sql::eseguiDiretto(db, u"update soci set DataCess='2023-05-06', IdDittaRif=1, ProgrLibro=7, "
                           u"DataStampa='2023-01-02' where IDSocio=2"_s);

    RecRicevuta r;
    r.idsocio = 1;
    r.NumRicev = u"000012"_s;
    r.Anno = u"2025"_s;
    r.Dataricev = QDate(2025, 3, 4);
    r.quotaass = Importo::daCentesimi(123456);
    r.quotavisto = Importo::daCentesimi(30000);
    r.NumSoci = 2;
    r.Altro = u"Diritti € \"urgenti\""_s;
    r.quotaaltro = Importo::daCentesimi(105000);
    r.AssevVolume = 3;
    r.VCUnico = true;
    r.IDSezione = u"LT01"_s;
    ArchivioRicevute::inserisci(db, r);
    r = {};
    r.idsocio = 2;
    r.NumRicev = u"7"_s;
    r.Anno = u"2025"_s;
    r.Dataricev = QDate(2025, 12, 31);
    r.quotaass = Importo::daCentesimi(1234560);
    r.quotaint = Importo::daCentesimi(5);
    r.IDSezione = u"LT01"_s;
    ArchivioRicevute::inserisci(db, r);
    Sql::eseguiDiretto(db, u"update ricevute set Altro=null where idsocio=2"_s);
    r = {};
    r.idsocio = 3;
    r.NumRicev = u"8"_s;
    r.Anno = u"2025"_s;
    r.Dataricev = QDate(2025, 6, 1);
    r.quotaass = Importo::daCentesimi(5000);
    r.Altro = u"spese\tpostali, bolli; e\r\naltro"_s;
    r.quotaaltro = Importo::daCentesimi(-250);
    r.IDSezione = u"LT01"_s;
    ArchivioRicevute::inserisci(db, r);
}

} // namespace Campione
