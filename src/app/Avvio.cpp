/*
 * Does the start-up work on the database and the workstation folder. Control passes from opening
 * the connection to a check that the parameter table can be read, then to the parameter version
 * check, the loading of the system data and the database version check; the first failure stops
 * the sequence. The results reach the caller through the system data and the versions it passes by
 * reference. The refresh of the installed files is split around this sequence, because the old
 * copies can be dropped only when the database version reached is known.
 */
#include "Avvio.h"

#include "data/DatiSys.h"
#include "data/Dialetto.h"
#include "data/FileInstallati.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"

#include <QDate>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace MessaggiAvvio {
// These constants have external linkage only because Avvio.h declares them extern first; without
// that include a const at namespace scope would be private to this unit.
const QString Connessione = u"Errore in fase di connessione al database... Verificare la "
                            "configurazione.\nSe il problema persiste, contattare l'assistenza "
                            "tecnica..."_s;
// Used both when the parameter table cannot be read for no more precise reason and when a version
// check answers TroppoVecchia.
const QString VersioneVecchia =
    u"La versione del database è troppo vecchia per poter esser aggiornata \nautomaticamente, "
    "contattare la sede dell'Associazione per richiedere assistenza tecnica..."_s;
} // namespace MessaggiAvvio

namespace {
// Pairs a database key with the member it fills, so that one loop can load many fields. The
// pointer type admits QString members only; dates and numbers are read separately.
struct ChiaveTesto
{
    const char16_t* chiave;
    QString TDatiSys::*campo;
};

// The text keys in the order they are read, in three groups around the fee schedule.
const ChiaveTesto kAssociazione[] = {
    {u"CODASS", &TDatiSys::CodAss},       {u"DESCASS", &TDatiSys::DescAss},
    {u"INDIRASS", &TDatiSys::IndirAss},   {u"ASSOCIAZ", &TDatiSys::Associaz},
    {u"DESCLUNGA", &TDatiSys::DescLunga}, {u"DESCLUNGANEW", &TDatiSys::DescLungaNew},
    {u"SEDE", &TDatiSys::Sede},           {u"CODFISC", &TDatiSys::CodFisc},
    {u"NUMTEL", &TDatiSys::NumTel},       {u"NUMFAX", &TDatiSys::NumFax},
    {u"PARTIVA", &TDatiSys::PartIva},     {u"ANNOSOC", &TDatiSys::AnnoSoc},
};
// Read after kAssociazione and just before the fee schedule.
const ChiaveTesto kAltreECaf[] = {
    {u"CODASSL", &TDatiSys::CodAssL},         {u"DESCASSL", &TDatiSys::DescAssL},
    {u"DESCASSLNEW", &TDatiSys::DescAssLNew}, {u"INDIRASSL", &TDatiSys::IndirAssL},
    {u"CAAFRAGSOC", &TDatiSys::CaafRagSoc},   {u"CAAFSEDE", &TDatiSys::CaafSede},
    {u"CAAFREGIMPR", &TDatiSys::CaafRegImpr}, {u"CAAFCODFISC", &TDatiSys::CaafCodFisc},
    {u"CAAFPARTIVA", &TDatiSys::CaafPartIva}, {u"CAAFALBO", &TDatiSys::CaafAlbo},
    {u"CAAFPRESIDENTE", &TDatiSys::CaafPresidente}, {u"CAAFRESIDPRES", &TDatiSys::CaafResidPres},
    {u"CAAFSITOWEB", &TDatiSys::CaafSitoWeb},
};
// Read after the fee schedule and before the database version check. The two names that
// TitoloPrincipale chooses between, NominativoSez and NominativoCst, come from here.
const ChiaveTesto kSezioneECst[] = {
    {u"DELEGCAF", &TDatiSys::DelegCaf},
    {u"CODSEZ", &TDatiSys::CodSez},
    {u"NOMINATIVOSEZ", &TDatiSys::NominativoSez},
    {u"INDIRCED", &TDatiSys::IndirCed},
    {u"CAPCED", &TDatiSys::CapCed},
    {u"CITTACED", &TDatiSys::CittaCed},
    {u"PROVCED", &TDatiSys::provCed},
    {u"TELCED", &TDatiSys::TelCed},
    {u"FAXCED", &TDatiSys::FaxCed},
    {u"PIVACED", &TDatiSys::PivaCed},
    {u"CDFCED", &TDatiSys::CdfCed},
    {u"CODCST", &TDatiSys::CodCst},
    {u"NOMINATIVOCST", &TDatiSys::NominativoCst},
    {u"INDIRCST", &TDatiSys::IndirCst},
    {u"CAPCST", &TDatiSys::CapCst},
    {u"CITTACST", &TDatiSys::CittaCst},
    {u"PROVCST", &TDatiSys::ProvCst},
    {u"TELCST", &TDatiSys::TelCst},
    {u"FAXCST", &TDatiSys::FaxCst},
    {u"PIVACST", &TDatiSys::PivaCst},
    {u"CDFCST", &TDatiSys::CdfCst},
    {u"ASSPROV", &TDatiSys::AssProv},
    {u"CST", &TDatiSys::Cst},
};

// Taking the array by reference lets N be deduced, so the groups can differ in length and a new
// row needs no count to be updated.
template <std::size_t N>
void leggiTesti(Parametri& p, TDatiSys& dati, const ChiaveTesto (&chiavi)[N])
{
    for (const auto& k : chiavi)
        dati.*k.campo =
            p.ReaddbParam(QString::fromUtf16(k.chiave), u"STRING"_s, QString(u""_s)).toString();
}

// Why the table `parametri` cannot be read (its structure, no rows): empty when it can. Only
// a database of the section without the table is too old; an empty file, a file that is no
// database, a damaged or locked one get their own message.
QString parametriIllegibili(const QSqlDatabase& db)
{
    // Holds the driver's error text when the table cannot be read, and nothing when it can.
    const auto illeggibile = Parametri(db).illeggibile();
    if (!illeggibile)
        return {};
    const QString driver = *illeggibile;
    const QString file = QDir::toNativeSeparators(db.databaseName());
    // A driver error with a known reason is explained first; only an unrecognised one goes on to
    // the count of objects below.
    if (!Sql::motivo(driver).isEmpty())
        return Sql::spiega(driver, db.databaseName());
    // Stays false if the count throws, so a file is called empty only after its catalogue was read
    // and found to hold zero objects.
    bool vuoto = false;
    try {
        vuoto = Dialetto::contaOggetti(db) == 0;
    } catch (const ErroreDb&) {
        // Not even the catalogue reads: the message of a database too old, as always.
    }
    if (vuoto)
        return u"Il file del database "_s + file +
               u" è vuoto: non contiene i dati della sezione.\n"
               u"Ripristinare una copia di sicurezza o contattare l'assistenza tecnica..."_s;
    return MessaggiAvvio::VersioneVecchia;
}
} // namespace

// On false, `dati` and `versioni` may be partly filled, since they are written as the reading
// proceeds; the caller must not use them.
bool CaricaDatiSys(TDMSoci& dm, Dialoghi& dialoghi, TDatiSys& dati, VersioniDb& versioni)
{
    QString motivo;
    if (!dm.apriSoci(&motivo)) {
        // A server says why it refused (down, wrong password, no such database): the clerk
        // passes it on to whoever looks after the server.
        dialoghi.messaggio(dm.suServer() ? MessaggiAvvio::Connessione + u"\n\n"_s + motivo
                                         : MessaggiAvvio::Connessione);
        return false;
    }
    // Must come before the first parameter is read, so that an empty, locked or damaged database
    // is told apart here.
    if (const QString illeggibili = parametriIllegibili(dm.soci()); !illeggibili.isEmpty()) {
        dialoghi.messaggio(illeggibili);
        return false;
    }
    try {
        Parametri p(dm.soci());
        // Both version checks, the one before the loading and the one after it, receive this same
        // context.
        ContestoVersioni contesto{dm, p, dati, dialoghi, versioni};

        // The last argument is the default for a missing key: a database without either key counts
        // as ParVersion 0 and DbVersion 275.
        versioni.ParVersion = p.ReaddbParam(u"ParVersion"_s, u"Integer"_s, 0).toInt();
        versioni.DbVersion = p.ReaddbParam(u"DbVersion"_s, u"Integer"_s, 275).toInt();
        // Only TroppoVecchia gets its message here. Any other outcome that is not Ok ends the
        // start with no message from this function; the check has `dialoghi` in its context.
        if (const auto esito = ControllaVersioneParametri(contesto); esito != EsitoVersioni::Ok) {
            if (esito == EsitoVersioni::TroppoVecchia)
                dialoghi.messaggio(MessaggiAvvio::VersioneVecchia);
            return false;
        }

        dati.datacambioZepiDenom =
            p.ReaddbParam(u"DATACAMBIOZEPIDENOM"_s, u"DATE"_s, QDate(2009, 6, 11)).toDate();
        dati.datacambioVoskDenom =
            p.ReaddbParam(u"DATACAMBIOVOSKDENOM"_s, u"DATE"_s, QDate(2003, 6, 30)).toDate();
        leggiTesti(p, dati, kAssociazione);
        // The current year comes from the computer's clock, whereas AnnoSoc, loaded just above,
        // comes from the database.
        dati.AnnoCorr = QString::number(QDate::currentDate().year());
        leggiTesti(p, dati, kAltreECaf);
        CaricaQuote(p, dati);
        leggiTesti(p, dati, kSezioneECst);

        if (const auto esito = VerificaVersioneDb(contesto); esito != EsitoVersioni::Ok) {
            if (esito == EsitoVersioni::TroppoVecchia)
                dialoghi.messaggio(MessaggiAvvio::VersioneVecchia);
            return false;
        }
    } catch (const ErroreDb& e) {
        // Reached by a database error in any step of the block, from the first parameter read to
        // the last version check.
        dialoghi.errore(e.testo());
        return false;
    }
    return true;
}

// Returns nothing on purpose of the flow: errors are gathered into a single message, one per line,
// and the start continues.
void AggiornaFileInstallati(const QString& risorse, const QString& cartella, Dialoghi& dialoghi)
{
    const FileInstallati::Esito esito = FileInstallati::Aggiorna(risorse, cartella);
    if (!esito.errori.isEmpty())
        dialoghi.messaggio(u"Alcuni file della cartella di lavoro non sono stati aggiornati con "
                           u"quelli del programma installato:\n"_s +
                           esito.errori.join(u'\n') +
                           u"\nIl programma continua con i file presenti nella cartella."_s);
}

void ConcludiFileInstallati(const QString& risorse, const QString& cartella,
                            const VersioniDb& versioni)
{
    // An empty list of steps for this version means that no upgrade is pending. `versioni` must be
    // the one filled by the loader, so this has to run after a successful start.
    if (PassiAggiornamento(versioni.DbVersion).isEmpty())
        FileInstallati::RimuoviPrecedenti(risorse, cartella);
}

// The CST name wins when there is one, otherwise the section's name is shown. With Associaz
// "Alfa", no NominativoCst and NominativoSez "Nord", the caption ends in "Alfa; Sez.Staccata:
// Nord". The brackets are needed because + binds tighter than the conditional operator.
QString TitoloPrincipale(const TDatiSys& dati)
{
    return u"Gestione Anagrafica Associati - "_s + dati.Associaz + u"; Sez.Staccata: "_s +
           (dati.NominativoCst.isEmpty() ? dati.NominativoSez : dati.NominativoCst);
}
