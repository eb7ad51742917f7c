#pragma once

#include "data/SociDb.h"

#include <functional>

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

struct TDatiSys;

// The members' register book: numbering of the members not yet listed, the members the first
// print and the reprint list, and the heading of the book.
namespace LibroSoci {

inline const QString MsgDataErrata =
    QStringLiteral("La data di stampa non può essere vuota o futura!");
extern const QString DomandaConferma;

// A first print needs a date, not later than today.
bool DataStampaAccettabile(const QDate& dataStampa, const QDate& oggi);

struct Numerazione
{
    int ultimoPrecedente = 0; // highest number in the table before
    int assegnati = 0;
    // Another workstation of the database was numbering the book: nothing was done.
    bool inCorsoAltrove = false;
};

// What the clerk reads when another workstation of the database is numbering the book.
QString MsgNumerazioneAltrove(const QString& database);

// Gives the next numbers, in order of adhesion date and member code, to every member not yet
// in the book who joined on or before `dataStampa` (type 6 never), with that listing date.
// One workstation of a database at a time: while another numbers, nothing is done here.
// All or nothing: any failure rolls the whole batch back and throws ErroreDb.
// `avanzamento`, when given, is called every few hundred members with the members numbered
// so far and those to number (a progress window repaints there).
Numerazione Numera(const QSqlDatabase& db, const QDate& dataStampa,
                   const std::function<void(int fatti, int totale)>& avanzamento = {});

// Which members a print of the book lists.
using Query = SociDb::FiltriLibro;

// Members listed on that date (the batch just numbered and any earlier one of the same day).
Query QueryStampa(const QDate& dataStampa);

struct FiltriRistampa
{
    QDate daAdesione, aAdesione, daStampa, aStampa; // invalid: no bound
};
Query QueryRistampa(const FiltriRistampa& f);

// Heading of the book.
struct Intestazione
{
    QString StpAssociaz, StpDescLunga, StpIndirSede, StpCdf, StpNomeSez, StpSedeSez, StpUsoInteno;
};
Intestazione CalcolaIntestazione(const TDatiSys& dati, bool ristampa, const QDate& dataStampa,
                                 const QDate& oggi);

} // namespace LibroSoci
