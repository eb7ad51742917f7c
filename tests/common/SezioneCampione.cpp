/*
 * Fills an empty section database with nine members, their receipts and their yearly minutes, with
 * figures small enough to check by hand. PopolaSezioneCampione works through three insert helpers,
 * one for each table, and rows are tied together by the member id alone, so an id used in a
 * receipt or in the minutes must match one given to a member. The code only inserts, so a second
 * call on the same database repeats the inserts. Tests that compare totals depend on these exact
 * rows: a changed amount or date here changes their expected results.
 */
#include "SezioneCampione.h"

#include "data/Sql.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The last seven arguments are all strings, so two swapped values compile without complaint; the
// order is town, firm, person, street, postcode, tax code, VAT number. Association, section,
// province and house number are the same for all members and stand in the SQL text.
void socio(const QSqlDatabase& db, int id, int tipo, bool attivo, const QVariant& adesione,
           const QString& comune, const QString& ditta, const QString& nome, const QString& via,
           const QString& cap, const QString& cf, const QString& piva)
{
    // Two arguments decide several columns. Type 5 gives Attivita -1 and FlagPrivato 1, other
    // types 1 and 0. An active member gets a null DataCess and FlagAttivo 1, a ceased one gets
    // 2025-06-30 and 0.
    Sql::esegui(db,
                u"insert into soci (IDSocio, IDAssociaz, IDSezione, NomeCognome, Ditta, Comune, "
                u"Prov, Via, Num, CAP, CodFisc, PIva, Attivita, TipoSocio, DataAdesione, "
                u"DataCess, FlagAttivo, FlagPrivato) values (:id, 'ZEPI', 'SEZ01', :nome, "
                u":ditta, :comune, 'FC', :via, '12/A', :cap, :cf, :piva, :att, :tipo, :ad, "
                u":cess, :attivo, :priv)"_s,
                {{u":id"_s, id},
                 {u":nome"_s, nome},
                 {u":ditta"_s, ditta},
                 {u":comune"_s, comune},
                 {u":via"_s, via},
                 {u":cap"_s, cap},
                 {u":cf"_s, cf},
                 {u":piva"_s, piva},
                 {u":att"_s, tipo == 5 ? -1 : 1},
                 {u":tipo"_s, tipo},
                 {u":ad"_s, adesione},
                 {u":cess"_s, attivo ? QVariant(QMetaType::fromType<QString>()) : u"2025-06-30"_s},
                 {u":attivo"_s, attivo ? 1 : 0},
                 {u":priv"_s, tipo == 5 ? 1 : 0}});
}

// The optional amounts go by position, so a later one needs zeros before it. The description is
// filled only when `altro` is not zero, otherwise it is null. For example 300 with 50 of
// integration is stored as 3000000 and 500000.
void ricevuta(const QSqlDatabase& db, int id, const QString& num, const QString& anno,
              const QVariant& data, qint64 qa, qint64 integr = 0, qint64 supp = 0, qint64 asl = 0,
              qint64 visto = 0, qint64 altro = 0)
{
    // Amounts in whole euros, stored in ten-thousandths.
    Sql::esegui(db,
                u"insert into ricevute (idsocio, NumRicev, Anno, Dataricev, quotaass, quotaint, "
                u"quotasupp, quotaASL, quotastraord, quotavisto, NumSoci, quotaassev, Altro, "
                u"quotaaltro, AssevVolume, VCUnico, FlagVariato, IDSezione) values (:id, :num, "
                u":anno, :data, :qa, :qi, :qs, :asl, 0, :visto, 0, 0, :descr, :altro, -1, 0, 0, "
                u"'SEZ01')"_s,
                {{u":id"_s, id},
                 {u":num"_s, num},
                 {u":anno"_s, anno},
                 {u":data"_s, data},
                 {u":qa"_s, qa * 10000},
                 {u":qi"_s, integr * 10000},
                 {u":qs"_s, supp * 10000},
                 {u":asl"_s, asl * 10000},
                 {u":visto"_s, visto * 10000},
                 {u":descr"_s, altro ? QVariant(u"Diritti"_s) : QVariant()},
                 {u":altro"_s, altro * 10000}});
}
} // namespace

void PopolaSezioneCampione(const QSqlDatabase& db)
{
    // A null that still has the string type, used where a date must be missing rather than empty.
    const QVariant nulla(QMetaType::fromType<QString>());
    socio(db, 1, 1, true, u"2020-03-01"_s, u"Forlì"_s, u"Alfa Ferramenta"_s, u"Anna Alfa"_s,
          u"Via Emilia"_s, u"47121"_s, u"LFANNA80A41D704X"_s, u"01234567890"_s);
    socio(db, 2, 2, true, u"2019-05-10"_s, u"Cesena"_s, u"Beta & C. S.n.c."_s, u"Bruno Beta"_s,
          u"Corso Cavour"_s, u"47521"_s, u"01987650403"_s, u"01987650403"_s);
    // The quotation marks in the firm and the tab in the street are deliberate data: keep them
    // when editing this row.
    socio(db, 3, 3, true, u"2024-02-15"_s, u"Forlì"_s, u"\"Gamma\" S.r.l."_s, u"Giulia Gamma"_s,
          u"Piazza\tSaffi"_s, u"47121"_s, u"02345678901"_s, u"02345678901"_s);
    // The town differs from member 2's only in its capital letter, and the postcode starts with
    // zeros, which are lost if it is ever treated as a number.
    socio(db, 4, 4, true, u"2026-02-01"_s, u"cesena"_s, u"Delta Cooperativa"_s, u"Dario Delta"_s,
          u"Via Roma"_s, u"00100"_s, u"03456789012"_s, u"03456789012"_s);
    socio(db, 5, 5, true, u"2021-01-01"_s, u"Forlì"_s, QString(), u"Elena Privata"_s,
          u"Via Mazzini"_s, u"47121"_s, u"PRVLNE80A41D704X"_s, QString());
    socio(db, 6, 6, true, u"2018-01-01"_s, u"Forlì"_s, u"Zeta CST S.r.l."_s, u"Zeno Zeta"_s,
          u"Via Zeta"_s, u"47121"_s, u"04567890123"_s, u"04567890123"_s);
    socio(db, 7, 1, false, u"2015-01-01"_s, u"Ravenna"_s, u"Eta Chiusa"_s, u"Ettore Eta"_s,
          u"Via Chiusa"_s, u"48121"_s, u"05678901234"_s, u"05678901234"_s);
    socio(db, 8, 1, true, u"2015-09-09"_s, u"Ravenna"_s, u"Theta Bar"_s, u"Teo Theta"_s,
          u"Via Porto"_s, u"48121"_s, u"06789012345"_s, u"06789012345"_s);
    // Active, but with no joining date at all.
    socio(db, 9, 2, true, nulla, u"Rimini"_s, u"Iota S.a.s."_s, u"Ivo Iota"_s, u"Via Mare"_s,
          u"47921"_s, u"07890123456"_s, u"07890123456"_s);

    ricevuta(db, 1, u"1"_s, u"2025"_s, u"2025-01-10"_s, 300, 50);
    ricevuta(db, 1, u"5"_s, u"2026"_s, u"2026-01-12"_s, 310);
    ricevuta(db, 2, u"2"_s, u"2025"_s, u"2025-02-03"_s, 290);
    ricevuta(db, 3, u"3"_s, u"2024"_s, u"2024-02-20"_s, 280);
    // No membership fee here: the zeros skip to 100 of supplement and 300 of visa, so this receipt
    // must not count as a fee for 2026.
    ricevuta(db, 3, u"6"_s, u"2026"_s, u"2026-03-05"_s, 0, 0, 100, 0, 300);
    ricevuta(db, 8, u"7"_s, u"2026"_s, u"2026-01-20"_s, 310, 0, 0, 120);
    // Two receipts on the same day for one member: this one has only the other amount, 35, and the
    // next has the fee of 150.
    ricevuta(db, 9, u"8"_s, u"2026"_s, u"2026-04-02"_s, 0, 0, 0, 0, 0, 35);
    ricevuta(db, 9, u"9"_s, u"2026"_s, u"2026-04-02"_s, 150);
    ricevuta(db, 7, u"4"_s, u"2024"_s, u"2024-01-15"_s, 280);
    // The only receipt without a date; its year is still 2026, so year and date can't be derived
    // from each other.
    ricevuta(db, 8, u"10"_s, u"2026"_s, nulla, 0, 0, 0, 0, 0, 15);

    // Adds one row of minutes for a member and year. `contratto` becomes 1 or 0, while `rgss` is
    // stored as given: 0 is the "Si" of the header's table, 1 the "No", and -1 goes with the row
    // that has no date.
    const auto verbale = [&](int id, const QString& anno, const QVariant& data, int rgss,
                             bool contratto) {
        Sql::esegui(db,
                    u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato, "
                    u"DataStampa, rgss) values (:id, :anno, 'SEZ01', :c, :data, :rgss)"_s,
                    {{u":id"_s, id},
                     {u":anno"_s, anno},
                     {u":c"_s, contratto ? 1 : 0},
                     {u":data"_s, data},
                     {u":rgss"_s, rgss}});
    };
    verbale(3, u"2025"_s, u"2025-09-10"_s, 0, true);
    verbale(3, u"2026"_s, nulla, -1, true);
    verbale(6, u"2026"_s, u"2026-09-11"_s, 1, false);
}
