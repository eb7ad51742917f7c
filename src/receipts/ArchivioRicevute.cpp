/*
 * Stores and retrieves receipts, passing simple requests straight to RicevuteDb and adding the
 * rules for saving. Both save functions go through scrivi, which does its checks, the write and a
 * last confirmation inside one write transaction. The outcome tells the caller why nothing was
 * saved, and only Salvata follows a commit.
 */
#include "ArchivioRicevute.h"

#include "ContatoreRicevute.h"
#include "data/Sql.h"

namespace ArchivioRicevute {

std::optional<RecRicevuta> cerca(const QSqlDatabase& db, int idsocio, const QString& numero,
                                 const QString& anno, const QString& sezione)
{
    return RicevuteDb(db).leggi(idsocio, numero, anno, sezione);
}

// Looks up by number and year alone, whichever member or section the receipt belongs to; scrivi
// relies on this to find a number already in use.
std::optional<RecRicevuta> conNumero(const QSqlDatabase& db, const QString& numero,
                                     const QString& anno)
{
    return RicevuteDb(db).conNumero(numero, anno);
}

void inserisci(const QSqlDatabase& db, const RecRicevuta& r)
{
    RicevuteDb(db).inserisci(r);
}

bool aggiorna(const QSqlDatabase& db, const RecRicevuta& r)
{
    return RicevuteDb(db).aggiorna(r);
}

namespace {
EsitoSalvataggio scrivi(const QSqlDatabase& db, RecRicevuta& r, bool nuova, bool numerata,
                        const std::function<bool()>& primaDiConfermare)
{
    const RicevuteDb ricevute(db);
    Transazione t(db, Transazione::Modo::Scrittura);
    if (numerata) {
        // The write lock keeps every other workstation's save out until the commit: the
        // number stays free until then.
        if (const auto n = ricevute.numeroSuccessivo(r.Anno)) {
            if (*n > ContatoreRicevute::Massimo)
                return EsitoSalvataggio::NumeriEsauriti;
            r.NumRicev = QString::number(*n);
        }
    }
    if (nuova) {
        if (ricevute.conNumero(r.NumRicev, r.Anno))
            return EsitoSalvataggio::NumeroUsato;
        ricevute.inserisci(r);
    } else if (!ricevute.aggiorna(r)) {
        // The update did not take effect, so the key is read again to tell the two reasons apart:
        // a receipt still there was changed in the meantime, one not found is gone.
        return ricevute.leggi(r.idsocio, r.NumRicev, r.Anno, r.IDSezione)
                   ? EsitoSalvataggio::Modificata
                   : EsitoSalvataggio::Sparita;
    }
    // Runs after the write and before the commit, so the caller can still call off the save. An
    // empty function counts as consent.
    if (primaDiConfermare && !primaDiConfermare())
        return EsitoSalvataggio::Annullata;
    t.commit();
    return EsitoSalvataggio::Salvata;
}
} // namespace

EsitoSalvataggio salva(const QSqlDatabase& db, const RecRicevuta& r, bool nuova,
                       const std::function<bool()>& primaDiConfermare)
{
    // scrivi takes a modifiable record; the copy keeps the caller's untouched.
    RecRicevuta copia = r;
    return scrivi(db, copia, nuova, false, primaDiConfermare);
}

// Opens no transaction, so the result is only a proposal that another save may take first;
// salvaNumerata asks again under the write lock.
std::optional<qint64> numeroSuccessivo(const QSqlDatabase& db, const QString& anno)
{
    return RicevuteDb(db).numeroSuccessivo(anno);
}

EsitoSalvataggio salvaNumerata(const QSqlDatabase& db, RecRicevuta& r,
                               const std::function<bool()>& primaDiConfermare)
{
    const QString proposto = r.NumRicev;
    const EsitoSalvataggio esito = scrivi(db, r, true, true, primaDiConfermare);
    // Puts back the proposed number when the save did not go through: if "17" became "18" and the
    // confirmation was refused, the caller sees "17" again.
    if (esito != EsitoSalvataggio::Salvata)
        r.NumRicev = proposto;
    return esito;
}

QList<RecRicevuta> elenco(const QSqlDatabase& db, int idsocio)
{
    return RicevuteDb(db).elencoSocio(idsocio);
}

int elimina(const QSqlDatabase& db, int idsocio, const QString& numero, const QString& anno,
            const QDate& data)
{
    return RicevuteDb(db).elimina(idsocio, numero, anno, data);
}

} // namespace ArchivioRicevute
