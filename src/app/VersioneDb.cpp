/*
 * Brings an older database up to the structure and version numbers the program works with, in two
 * halves. The free functions build a temporary VersioneDb from the versions in the context, run
 * one half, write the resulting numbers back and turn the answer into an EsitoVersioni. The
 * upgrade half picks its steps from the stored number, takes a safety copy and then runs them in
 * order. The last step reloads the classification tables and ends by listing the members whose
 * ATECO code no longer matches.
 */
#include "VersioneDb.h"

#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Riferimenti.h"
#include "data/RiferimentiDb.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/Avanzamento.h"
#include "ui/CopiaConAvanzamento.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kIntero = u"Integer"_s;
const QString kContattare = u"\nContattare la sede per assistenza."_s;

// Text that is not a number, or a null value, gives 0, which both checks then treat as too old
// (below 500 and not above 440).
int intero(const QVariant& v)
{
    return v.toString().trimmed().toInt();
}
} // namespace

VersioneDb::VersioneDb(const QSqlDatabase& db, const QString& cartella, Parametri& parametri,
                       Dialoghi& dialoghi)
    : m_db(db), m_cartella(cartella), m_parametri(parametri), m_dialoghi(dialoghi)
{
}

void VersioneDb::impostaVersioni(int parVersion, int dbVersion)
{
    m_parVersion = parVersion;
    m_dbVersion = dbVersion;
    // With the flag set neither check reads the stored versions again, so the numbers given here
    // are the ones that decide.
    m_letto = true;
}

bool VersioneDb::ControllaVersioneParametri(int parametriRichiesti)
{
    if (!m_letto) {
        m_parVersion = intero(m_parametri.ReaddbParam(u"ParVersion"_s, kIntero, 0));
        m_dbVersion = intero(m_parametri.ReaddbParam(u"DbVersion"_s, kIntero, 275));
        m_letto = true;
    }
    m_troppoVecchia = m_parVersion < 500;
    if (m_troppoVecchia)
        return false;
    if (m_parVersion < parametriRichiesti) {
        // Raised in memory before it is written, so the stored number and the one the caller reads
        // back agree: 500 with 600 required becomes 600 in both.
        if (m_parVersion == 500)
            m_parVersion = 600;
        scriviVersione(u"PARVERSION"_s, m_parVersion);
    }
    return true;
}

bool VersioneDb::VerificaVersioneDb()
{
    m_passi.clear();
    if (!m_letto) {
        m_dbVersion = intero(m_parametri.ReaddbParam(u"DbVersion"_s, kIntero, 275));
        m_letto = true;
    }
    m_troppoVecchia = false;
    // Unreadable parameters end the check in the same way as a version that is too old, before the
    // number itself is looked at.
    if (Parametri(m_db).illeggibile()) {
        m_troppoVecchia = true;
        return false;
    }
    // 440 is refused; 441 is the lowest version for which PassiAggiornamento has steps.
    if (m_dbVersion <= 440) {
        m_troppoVecchia = true;
        return false;
    }

    // The list is fixed from the starting version: the steps store new numbers as they run, but
    // that does not change which steps follow.
    const QStringList passi = PassiAggiornamento(m_dbVersion);
    if (passi.isEmpty())
        return true;
    // Nothing is changed without a copy of the database as it was.
    if (!copiaDiSicurezza())
        return false;
    for (const QString& p : std::as_const(passi)) {
        // Noted before the step runs, so passi() also names a step that failed.
        m_passi << p;
        if (p == u"541"_s)
            AggiornaDb541();
        else if (p == u"600"_s)
            AggiornaDb600();
        else
            AggiornaDb611();
    }
    return true;
}

void VersioneDb::scriviVersione(const QString& chiave, int versione)
{
    if (!m_parametri.WritedbParam(chiave, kIntero, versione))
        m_dialoghi.messaggio(Parametri::ErroreTipo);
}

bool VersioneDb::copiaDiSicurezza()
{
    // A server's data is in its own backups; its upgrade steps are each undone whole when
    // they fail (its schema changes are transactional).
    if (!CopiaSicurezza::DelFile(m_db))
        return true;
    // An error from Crea destroys Attesa and the progress window before the catch body starts, so
    // the message appears once both are gone.
    try {
        Attesa attesa(m_dialoghi);
        AvanzamentoCopia finestra(nullptr, u"Copia di sicurezza"_s);
        // The starting version goes into the copy's stated reason; the empty last field leaves the
        // destination to the workstation's settings.
        CopiaSicurezza::Crea(m_db, m_cartella,
                             {CopiaSicurezza::Tipo::Automatica,
                              u"aggiornamento del database dalla versione "_s +
                                  QString::number(m_dbVersion),
                              {}},
                             finestra.funzione());
        return true;
    } catch (const CopiaSicurezza::Errore& e) {
        m_dialoghi.messaggio(e.testo() +
                             u"\nL'aggiornamento del database non è stato eseguito."_s +
                             kContattare);
        return false;
    }
}

void VersioneDb::AggiornaDb541()
{
    Attesa attesa(m_dialoghi);
    try {
        AggiungiConsensoPrivacy(m_db);
    } catch (const ErroreDb&) {
        // The column is already there.
    }
    try {
        // The step is called 541 but stores 500, which is the number PassiAggiornamento switches
        // on for that structure.
        scriviVersione(u"DBVERSION"_s, 500);
    } catch (const ErroreDb&) {
        m_dialoghi.messaggio(
            u"Si è verificato un errore nella fase di aggiornamento alla versione 5.4.1!"_s +
            kContattare);
    }
}

// No table changes in this step: it stores the new number and nothing else.
void VersioneDb::AggiornaDb600()
{
    Attesa attesa(m_dialoghi);
    try {
        scriviVersione(u"DBVERSION"_s, 600);
    } catch (const ErroreDb&) {
        m_dialoghi.messaggio(
            u"Si è verificato un errore nella fase di aggiornamento alla versione 6.0.0!"_s +
            kContattare);
    }
}

bool VersioneDb::AggiornaDb611()
{
    QString errore;
    // Becomes true only after the commit. It is declared outside the block, like the error text,
    // so that the message below is shown when Attesa has already ended.
    bool ok = false;
    {
        Attesa attesa(m_dialoghi);
        try {
            // Dropped, rebuilt and reloaded in one transaction: a missing or malformed file,
            // a column the table lacks or a database error leaves the database as it was.
            Transazione t(m_db);
            TogliTabelleStudi(m_db);
            CreaTabellaIsa(m_db);
            // Tens of thousands of rows: the splash and the busy cursor keep painting.
            const auto respiro = [] {
                // Without a QApplication the cast gives null and there is nothing to paint. User
                // input is held back so that no click or key starts other work while the
                // transaction is open.
                if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            };
            Riferimenti::Sostituisci(m_db, m_cartella, respiro);
            // Indexes built once the rows are in: faster than keeping them up row by row.
            CreaIndiciIsa(m_db, respiro);
            // The numbers come after the rows and indexes but before the commit, so they are not
            // stored for a reload that did not finish.
            scriviVersione(u"DBVERSION"_s, 611);
            scriviVersione(u"PARVERSION"_s, 610);
            t.commit();
            ok = true;
        } catch (const ErroreDb& e) {
            errore = e.testo();
        }
    }
    if (!ok) {
        m_dialoghi.messaggio(
            u"Si è verificato un errore nella fase di aggiornamento alla versione 6.1.1!\n"_s +
            errore + kContattare);
        return false;
    }
    // The members follow only after success; after a failed step dbVersion() still gives the
    // number the upgrade started from.
    m_dbVersion = 611;
    m_parVersion = 610;
    try {
        ControllaAteco();
    } catch (const ErroreDb& e) {
        // The upgrade itself is done; the list can wait for the next check.
        m_dialoghi.errore(e.testo());
    }
    return true;
}

void VersioneDb::ControllaAteco()
{
    // Every member is read: on a large section this takes a good part of a second, done on
    // a connection of its own while the windows paint.
    QStringList righe = InSecondoPiano([principale = m_db] {
        // Qt keeps connection names process-wide and lets a connection be used only by the thread
        // that created it, hence a separate connection named after this thread's id.
        const QString nome = u"controllo-ateco-"_s + QString::number(
            quintptr(QThread::currentThreadId()), 16);
        QStringList r;
        {
            QString errore;
            const QSqlDatabase db = TDMSoci::apriAltra(principale, nome, false, &errore);
            if (!db.isValid())
                throw ErroreDb(errore);
            QSqlQuery q = RiferimentiDb(db).sociSenzaSottocategoria();
            while (q.next()) {
                // Fixed columns of 8 + 2 + 50 + 1 + 9 = 70 characters, the width of the dashed
                // rule added below. A company name beyond 50 characters is cut so that the code
                // column stays in line.
                const QString id = q.value(0).toString().rightJustified(8, u' ');
                const QString ditta = q.value(1).toString().leftJustified(50, u' ', true);
                const QString ateco = q.value(2).toString().rightJustified(9, u' ');
                r << id + u"  "_s + ditta + u' ' + ateco;
            }
        }
        // The query and the local handle ended with the block above: Qt wants no object still
        // using a connection when it is removed.
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
        return r;
    });
    if (righe.isEmpty())
        return;
    const QString log = QDir(m_cartella).filePath(FileLog);
    // Prepended in reverse order: the list then begins with a blank line, the column titles and
    // the dashes.
    righe.prepend(QString(70, u'-'));
    righe.prepend(u"ID SOCIO  RAGSOC                                             Cod.ATECO"_s);
    righe.prepend(QString());
    // The list can be long (every private member is in it): one opening for all its lines.
    const bool scritto =
        ScriviLog(log, u"Lista corvalesi con codice ATECO mancanete o non valido"_s, true) &&
        ScriviLog(log, righe, false);
    m_dialoghi.messaggio(u"Sono stati trovati degli corvalesi con codice ATECO non valido dopo "
                         u"l'aggiornamento con gli ultimi codici.\n"
                         u"Ora verrà aperto un file con la lista di tali associati, vi "
                         u"consigliamo stamparlo e di aggiornare l'anagrafica.\n"_s +
                         u"Il file è: "_s + QDir::toNativeSeparators(log));
    if (!scritto) {
        m_dialoghi.messaggio(u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(log) +
                             u'.');
        return;
    }
    m_dialoghi.apriConDesktop(log);
}

QStringList PassiAggiornamento(int dbVersion)
{
    switch (dbVersion) {
    // From 441 the 600 step is left out: it would store only a number, which the 611 step replaces
    // with its own.
    case 441:
        return {u"541"_s, u"611"_s};
    case 500:
        return {u"600"_s, u"611"_s};
    case 600:
    case 610:
        return {u"611"_s};
    // A version not listed, such as 611, gets no steps, and VerificaVersioneDb then answers true
    // without making a copy.
    default:
        return {};
    }
}

namespace {
VersioneDb verifica(ContestoVersioni& c)
{
    VersioneDb v(c.dm.soci(), c.dm.cartella(), c.parametri, c.dialoghi);
    v.impostaVersioni(c.versioni.ParVersion, c.versioni.DbVersion);
    return v;
}

EsitoVersioni esito(bool ok, const VersioneDb& v)
{
    if (ok)
        return EsitoVersioni::Ok;
    // The flag tells the two kinds of false apart: refused for its version, or stopped by a
    // failure such as a missing safety copy.
    return v.troppoVecchia() ? EsitoVersioni::TroppoVecchia : EsitoVersioni::Fallita;
}
} // namespace

EsitoVersioni ControllaVersioneParametri(ContestoVersioni& contesto)
{
    VersioneDb v = verifica(contesto);
    const bool ok = v.ControllaVersioneParametri(contesto.dati.ReqParVers);
    // Copied back whatever the answer, so the context holds the number the check ended with.
    contesto.versioni.ParVersion = v.parVersion();
    return esito(ok, v);
}

EsitoVersioni VerificaVersioneDb(ContestoVersioni& contesto)
{
    VersioneDb v = verifica(contesto);
    const bool ok = v.VerificaVersioneDb();
    // Both numbers go back because the 611 step changes both, to 610 and 611.
    contesto.versioni.ParVersion = v.parVersion();
    contesto.versioni.DbVersion = v.dbVersion();
    return esito(ok, v);
}
