#include "Contratto.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
// The contract lookup: the member's rows of the section, latest print date first; rows
// without a date come after every dated row.
const QString SqlContratto =
    u"select rowid as riga, Contr_stampato, contr_prn_date from visticonf "
    u"where idsocio=:CodSocio and idsezione=:idsezione "
    u"order by (contr_prn_date is null or contr_prn_date = ''), contr_prn_date desc, rowid"_s;

struct RigaContratto
{
    qint64 riga = 0;
    bool stampato = false;
    QDate data;
};

std::optional<RigaContratto> CercaContratto(const QSqlDatabase& db, const QString& codSocio,
                                            const QString& codSez)
{
    QSqlQuery q = Sql::esegui(db, SqlContratto,
                              {{u":CodSocio"_s, codSocio.trimmed()}, {u":idsezione"_s, codSez}});
    if (!q.next())
        return std::nullopt;
    return RigaContratto{q.value(0).toLongLong(), q.value(1).toBool(), Sql::data(q.value(2))};
}
} // namespace

QDate ScadenzaContratto(const QDate& stampa)
{
    return QDate(stampa.year() + 2, 12, 31);
}

qint64 CodiceSocioIntero(const QString& codSocio)
{
    bool ok = false;
    const qint64 n = codSocio.trimmed().toLongLong(&ok);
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
        stato.valido = false;
    }
    return stato.valido;
}

EsitoRegistrazione RegistraStampaContratto(const QSqlDatabase& db, const QString& codSocio,
                                           const QString& annoSoc, const QString& codSez,
                                           const QDate& oggi)
{
    Transazione t(db);
    const auto riga = CercaContratto(db, codSocio, codSez);
    bool aggiorna = false;
    bool inserisci = false;
    if (!riga) {
        inserisci = true;
    } else if (!riga->data.isValid()) {
        aggiorna = true;
    } else {
        const bool valido = ScadenzaContratto(riga->data) >= oggi;
        aggiorna = valido && !riga->stampato;
        inserisci = !valido;
    }

    EsitoRegistrazione esito;
    if (aggiorna) {
        Sql::esegui(db,
                    u"update visticonf set Contr_stampato=1, contr_prn_date=:data, flagvariato=1 "
                    u"where rowid=:riga"_s,
                    {{u":data"_s, Sql::perDb(oggi)}, {u":riga"_s, riga->riga}});
        esito.tipo = Registrazione::Aggiornata;
        esito.data = oggi;
    } else if (inserisci) {
        Sql::esegui(db,
                    u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato, "
                    u"contr_prn_date, criteriorimanenze, rgss, rgcongrua, rgcoerente, "
                    u"rgadeguamento, flagvariato) values (:idsocio, :anno, :idsezione, 1, :data, "
                    u"-1, -1, -1, -1, -1, 1)"_s,
                    {{u":idsocio"_s, CodiceSocioIntero(codSocio)},
                     {u":anno"_s, annoSoc},
                     {u":idsezione"_s, codSez},
                     {u":data"_s, Sql::perDb(oggi)}});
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
