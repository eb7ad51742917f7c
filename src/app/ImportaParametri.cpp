/*
 * Applies a text file of parameter records to the database. `Esegui` leads the user through it:
 * confirmation, choice of file, backup copy, import, outcome. `ImportaFileParametri` does the work
 * without dialogs, splitting the text into lines, checking the header and applying the records in
 * one transaction. Its findings travel back through the return value and a `Resoconto`, from which
 * `Esegui` picks its messages.
 */
#include "ImportaParametri.h"

#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/Avanzamento.h"
#include "ui/CopiaConAvanzamento.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace ImportaParametri {

namespace {
const QStringList kOperazioni = {u"I"_s, u"U"_s, u"D"_s};
const QStringList kTipi = {u"STRING"_s,  u"DATE"_s, u"DATETIME"_s,
                           u"INTEGER"_s, u"REAL"_s, u"BOOLEAN"_s};
} // namespace

// Missing fields read as empty, so a record without a value is accepted, while one without a key
// or a known type is refused. Operation and type must match in upper case.
std::optional<RecordParametro> AnalizzaRiga(const QString& riga)
{
    // Up to four fields; text after a fourth "$" is dropped.
    const QStringList campi = riga.split(u'$');
    const auto campo = [&campi](int i) { return i < campi.size() ? campi[i] : QString(); };
    RecordParametro r{campo(0), campo(1), campo(2), campo(3)};
    if (!kOperazioni.contains(r.operazione) || !kTipi.contains(r.tipo) || r.chiave.isEmpty())
        return std::nullopt;
    return r;
}

QStringList Righe(const QString& testo)
{
    // CR LF, LF and a bare CR all end a line: a file saved with CRs alone would otherwise
    // read as its header line and nothing else.
    QString t = testo;
    // CR LF goes first; replacing the bare CR before it would turn each pair into two line ends
    // and create blank lines.
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    QStringList righe = t.split(u'\n');
    // Drops the empty piece after a final line end: "a\r\nb\r\n" gives two lines, not three. Just
    // one is removed, so further blank lines stay; an empty text gives an empty list.
    if (righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

// "I" never overwrites: an existing parameter keeps its value and the record still counts as
// applied. "U" writes in both cases, and what remains is "D". A refused write is reported as a
// type mismatch.
EsitoRiga ImportaRigaParametro(Parametri& parametri, const QString& riga)
{
    const auto r = AnalizzaRiga(riga);
    if (!r)
        return EsitoRiga::NonValida;
    bool scritta = true;
    if (r->operazione == u"I"_s) {
        if (!parametri.ReaddbParam(r->chiave, r->tipo))
            scritta = parametri.WritedbParam(r->chiave, r->tipo, r->valore);
    } else if (r->operazione == u"U"_s) {
        scritta = parametri.WritedbParam(r->chiave, r->tipo, r->valore);
    } else {
        parametri.elimina(r->chiave, r->tipo);
    }
    return scritta ? EsitoRiga::Applicata : EsitoRiga::TipoDiverso;
}

bool ImportaFileParametri(Parametri& parametri, const QSqlDatabase& db, const QString& percorso,
                          Resoconto* resoconto,
                          const std::function<void(qint64, qint64)>& avanzamento)
{
    Resoconto proprio;
    Resoconto& r = resoconto ? *resoconto : proprio;
    // Clears what an earlier import may have left in the caller's record.
    r = {};
    QString testo;
    if (!TestoAnsi::leggiFile(percorso, testo))
        return false;
    const QStringList righe = Righe(testo);
    // An empty file counts as a success with nothing to do; a missing header is a failure, found
    // before the database is touched.
    if (righe.isEmpty())
        return true;
    if (!righe.first().startsWith(Intestazione))
        return false;
    bool tutteValide = true;
    try {
        // One transaction: a sync per record made a large file take most of a minute, and a
        // fault halfway must not leave half a configuration behind.
        Transazione t(db, Transazione::Modo::Scrittura);
        // Starts at 1 to step over the header. Records are applied in file order, so a later one
        // for the same key acts on the result of the earlier.
        for (qsizetype i = 1; i < righe.size(); ++i) {
            const QString& riga = righe[i];
            // With 200 lines the calls come at 64, 128 and 192, out of 199.
            if (avanzamento && i % 64 == 0)
                avanzamento(i, righe.size() - 1);
            if (riga.startsWith(u';'))
                continue;
            switch (ImportaRigaParametro(parametri, riga)) {
            case EsitoRiga::Applicata:
                break;
            case EsitoRiga::NonValida:
                // Does not stop the loop: the remaining records are still applied, and the return
                // value carries the news.
                tutteValide = false;
                break;
            case EsitoRiga::TipoDiverso:
                ++r.tipiDiversi;
                break;
            }
        }
        t.commit();
    } catch (const ErroreDb& e) {
        // Reached without the commit. The text lets the caller tell a database error from a
        // malformed file, as both return false.
        r.erroreDb = e.testo();
        return false;
    }
    return tutteValide;
}

// True only after a successful import; a refusal, a cancelled choice, a missing file or a failed
// copy all end here with false before any parameter is changed. A non-empty `fileDato` skips the
// file dialog, not the confirmation.
bool Esegui(Parametri& parametri, const QSqlDatabase& db, Dialoghi& dialoghi,
            const QString& cartella, const QString& fileDato)
{
    if (!dialoghi.domanda(
            u"Verrà ora richiesto di selezionare il file ricevuto dalla sede con i parametri\n"
            u"da aggiornare; questa operazione aggiorna la configurazione del software "
            u"CORVALESI.\n"
            u"Ad elaborazione avvenuta, è necessario verificare attentamente i dati sezione "
            u"accedendo al menu \n"
            u"File, voce \"Manutenzione dati sezione\"."_s,
            u"Conferma"_s))
        return false;
    const QString file =
        !fileDato.isEmpty()
            ? fileDato
            : dialoghi.scegliFileDaAprire(
                  u"Apri"_s, cartella, u"Parametri Soverani (*.parametri);;tutti i files (*.*)"_s);
    if (file.isEmpty()) {
        dialoghi.messaggio(u"Operazione annullata dall'utente"_s);
        return false;
    }
    if (!QFileInfo(file).isFile()) {
        dialoghi.messaggio(u"Il file parametri "_s + QDir::toNativeSeparators(file) +
                           u" non è stato trovato."_s);
        return false;
    }
    if (!CopiaPrimaDi(db, cartella, u"importazione del file parametri "_s + QFileInfo(file).fileName(),
                      dialoghi))
        return false;
    Resoconto resoconto;
    bool riuscito = false;
    {
        // Lives in its own block, together with `attesa`, so that both are destroyed before the
        // message boxes below appear.
        AvanzamentoLavoro avanzamento(nullptr, u"Importazione file parametri"_s,
                                      u"Righe del file importate: %1"_s);
        Attesa attesa(dialoghi);
        riuscito = ImportaFileParametri(parametri, db, file, &resoconto, avanzamento.funzione());
    }
    // One box for each record refused for its type, before the outcome.
    for (int i = 0; i < resoconto.tipiDiversi; ++i)
        dialoghi.messaggio(Parametri::ErroreTipo);
    // Tested before `riuscito`, which is false in this case too and would lead to the generic
    // message.
    if (!resoconto.erroreDb.isEmpty()) {
        dialoghi.errore(u"Operazione di import non avvenuta; nessun parametro è stato "
                        u"modificato.\n\n"_s +
                        resoconto.erroreDb);
        return false;
    }
    if (riuscito) {
        dialoghi.messaggio(u"Operazione di import conclusa correttamente, rilanciare il "
                           u"programma perchè le modifiche abbiano effetto.."_s);
        return true;
    }
    dialoghi.messaggio(
        u"Operazione di import non avvenuta; file non corretto o errore sconosciuto."_s);
    return false;
}

} // namespace ImportaParametri
