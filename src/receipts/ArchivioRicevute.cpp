#include "ArchivioRicevute.h"

#include "data/Sql.h"

namespace ArchivioRicevute {

std::optional<RecRicevuta> cerca(const QSqlDatabase& db, int idsocio, const QString& numero,
                                 const QString& anno, const QString& sezione)
{
    return RicevuteDb(db).leggi(idsocio, numero, anno, sezione);
}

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

EsitoSalvataggio salva(const QSqlDatabase& db, const RecRicevuta& r, bool nuova,
                       const std::function<bool()>& primaDiConfermare)
{
    const RicevuteDb ricevute(db);
    Transazione t(db, Transazione::Modo::Scrittura);
    if (nuova) {
        if (ricevute.conNumero(r.NumRicev, r.Anno))
            return EsitoSalvataggio::NumeroUsato;
        ricevute.inserisci(r);
    } else if (!ricevute.aggiorna(r)) {
        return EsitoSalvataggio::Sparita;
    }
    if (primaDiConfermare && !primaDiConfermare())
        return EsitoSalvataggio::Annullata;
    t.commit();
    return EsitoSalvataggio::Salvata;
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
