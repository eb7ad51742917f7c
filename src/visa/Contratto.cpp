/*
 * Answers whether a member's printed contract still holds, and records new prints. Both paths
 * start from the same row lookup and derive the expiry from the print date through one function,
 * so they agree on what counts as expired. Recording reads the row again under its own lock and
 * does not rely on an earlier check.
 */
#include "Contratto.h"

#include "data/Sql.h"
#include "data/VistiDb.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
std::optional<VistiDb::Contratto> CercaContratto(const QSqlDatabase& db, const QString& codSocio,
                                                 const QString& codSez)
{
    return VistiDb(db).contratto(codSocio.trimmed(), codSez);
}
} // namespace

QDate ScadenzaContratto(const QDate& stampa)
{
    // A print on 15/03/2023 gives 31/12/2025. Pass a valid date: an invalid QDate has year 0 and
    // would yield 31 December of year 2.
    return QDate(stampa.year() + 2, 12, 31);
}

qint64 CodiceSocioIntero(const QString& codSocio)
{
    bool ok = false;
    const qint64 n = codSocio.trimmed().toLongLong(&ok);
    // Empty text, stray letters and values beyond 64 bits all end here.
    if (!ok)
        throw ErroreDb(u"Il codice socio \"%1\" non è un numero intero valido."_s.arg(codSocio));
    return n;
}

bool VerificaContratto(const QSqlDatabase& db, const QString& codSocio, const QString& codSez,
                       const QDate& oggi, StatoContratto& stato)
{
    const auto riga = CercaContratto(db, codSocio, codSez);
    if (!riga) {
        stato.valido = false;
        stato.stampato = false;
        stato.data = oggi;
        stato.validoFinoAl = oggi;
        return false;
    }
    stato.stampato = riga->stampato;
    if (stato.stampato && riga->data.isValid()) {
        stato.data = riga->data;
        stato.validoFinoAl = ScadenzaContratto(riga->data);
        stato.valido = stato.validoFinoAl >= oggi;
    } else {
        // A row marked printed but without a valid date also lands here, and the dates in `stato`
        // keep their earlier values.
        stato.valido = false;
    }
    return stato.valido;
}

EsitoRegistrazione RegistraStampaContratto(const QSqlDatabase& db, const QString& codSocio,
                                           const QString& annoSoc, const QString& codSez,
                                           const QDate& oggi)
{
    // Under the write lock: two workstations printing the same member's contract at once
    // decide one after the other, on what the first wrote.
    Transazione t(db, Transazione::Modo::Scrittura);
    const auto riga = CercaContratto(db, codSocio, codSez);
    bool aggiorna = false;
    bool inserisci = false;
    if (!riga) {
        inserisci = true;
    } else if (!riga->data.isValid()) {
        aggiorna = true;
    } else {
        // A row dated 10/05/2021 expires on 31/12/2023: on that day it is updated if unmarked and
        // left alone if marked; from 01/01/2024 a new row is inserted either way.
        const bool valido = ScadenzaContratto(riga->data) >= oggi;
        aggiorna = valido && !riga->stampato;
        inserisci = !valido;
    }

    EsitoRegistrazione esito;
    if (aggiorna) {
        VistiDb(db).segnaStampato(riga->riga, oggi);
        esito.tipo = Registrazione::Aggiornata;
        esito.data = oggi;
    } else if (inserisci) {
        // A bad member code throws while the arguments are evaluated, before the insert and the
        // commit.
        VistiDb(db).inserisciContratto(CodiceSocioIntero(codSocio), annoSoc, codSez, oggi);
        esito.tipo = Registrazione::Inserita;
        esito.data = oggi;
    } else {
        esito.tipo = Registrazione::Invariata;
        esito.data = riga->data;
    }
    t.commit();
    esito.validoFinoAl = ScadenzaContratto(esito.data);
    return esito;
}

QString TestiContratto::Valido(const QDate& data, const QDate& validoFinoAl)
{
    return u"Il contratto è già stato stampato il "_s + data.toString(u"dd/MM/yyyy"_s) +
           u" ed è valido fino al "_s + validoFinoAl.toString(u"dd/MM/yyyy"_s);
}
