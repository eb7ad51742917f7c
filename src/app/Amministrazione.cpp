/*
 * Runs the administration command line: the first argument after the program name selects a row of
 * a table, and that row's function gets the remaining arguments and the two output streams. The
 * usage text is built from the same rows, so dispatch and help cannot list different commands.
 * Results go to one stream and errors to the other, and the integer a command returns is the exit
 * code. The creation of a workstation folder is implemented here, with an optional second stage
 * that reopens the new folder and fills it with demonstration data.
 */
#include "Amministrazione.h"

#include "CopieAdmin.h"
#include "DemoSezione.h"
#include "EsportaRiferimenti.h"
#include "ImportaSociAdmin.h"
#include "MigraAdmin.h"
#include "PacchettoSedeAdmin.h"
#include "RigaComando.h"
#include "data/NuovaPostazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QDate>
#include <optional>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {
// Works on a folder that nuovaPostazione has already created, through a data module of its own
// that lives until the return. A failure gives 1 but does not remove the folder.
int popolaDemo(const QString& cartella, const QDate& oggi, const DemoSezione::Dimensioni& dim,
               QTextStream& out, QTextStream& err)
{
    TDMSoci dm(cartella);
    QString errore;
    if (!dm.apriSoci(&errore)) {
        err << "Impossibile aprire il database della nuova cartella: " << errore << '\n';
        return 1;
    }
    try {
        const auto r = DemoSezione::Popola(dm.soci(), oggi.year(), oggi, dim);
        out << "Sezione dimostrativa: " << r.soci << " associati, " << r.ricevute << " ricevute, "
            << r.visti << " righe di contratti e verbali.\n";
    } catch (const ErroreDb& e) {
        err << "Impossibile creare la sezione dimostrativa: " << e.testo() << '\n';
        return 1;
    }
    return 0;
}

// Options may stand before or after the folder, because whatever is not recognised as an option is
// collected as a positional argument. A mistyped option next to a folder therefore makes two
// positionals and ends in the usage message.
int nuovaPostazione(const QStringList& arg, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    bool demo = false;
    DemoSezione::Dimensioni dim;
    // Stays empty without --postgres; crea then receives a null pointer instead of a link.
    std::optional<Postazione::DataLink> server;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        const QString& a = arg[i];
        // The bound check keeps ++i inside the list. With the arguments "dir --postgres", i is 1
        // and i + 1 is 2, not below the size 2, so the option falls through to the positionals and
        // the count of two is refused.
        if (a == u"--postgres"_s && i + 1 < arg.size()) {
            QString errore;
            server = Postazione::linkDaConninfo(arg[++i], &errore);
            if (!server) {
                err << errore << '\n';
                return 1;
            }
        } else if (a == u"--demo"_s) {
            demo = true;
        } else if (a == u"--grande"_s) {
            // --grande implies --demo. A --demo that follows it does not bring back the default
            // dimensions, since that branch leaves `dim` alone.
            demo = true;
            dim = DemoSezione::Dimensioni::Grande();
        } else {
            posizionali << a;
        }
    }
    if (posizionali.size() != 1) {
        err << "Uso: corvalesi-admin nuova-postazione CARTELLA [--demo | --grande] "
               "[--postgres \"PARAMETRI\"]\n";
        return 1;
    }
    const QString cartella = posizionali.first();
    // Read once, so the year given to crea and the date used for the demonstration data agree even
    // if midnight passes in between.
    const QDate oggi = QDate::currentDate();
    QString errore;
    const auto esito =
        NuovaPostazione::crea(cartella, oggi.year(), &errore, server ? &*server : nullptr);
    // A folder that is not empty has its own code, 2, so a calling script can tell it from the
    // other failures.
    if (esito != NuovaPostazione::Esito::Ok) {
        err << errore << '\n';
        return esito == NuovaPostazione::Esito::CartellaNonVuota ? 2 : 1;
    }
    out << "Cartella di lavoro creata: " << cartella << '\n';
    // The folder has been announced by now: if the filling fails, the output still says it was
    // created, while the exit code is 1.
    if (demo)
        return popolaDemo(cartella, oggi, dim, out, err);
    return 0;
}

// One row per command: the usage text and the dispatch are both made from this table.
struct Comando
{
    // Compared whole and with case: "Migra" does not match "migra".
    const char16_t* nome;
    const char16_t* argomenti;
    const char16_t* descrizione;
    // A plain function pointer, so a command must be a free or static function, or a lambda
    // without captures.
    int (*esegui)(const QStringList&, QTextStream&, QTextStream&);
};

// The order of the rows is the order in the help. Descriptions are wrapped by aCapo, which splits
// at blanks only, so they should hold no line breaks of their own.
const Comando kComandi[] = {
    {u"nuova-postazione", u"CARTELLA [--demo | --grande] [--postgres \"PARAMETRI\"]",
     u"crea una nuova cartella di lavoro; con --demo la riempie con una sezione "
     u"dimostrativa (associati, ricevute, verbali), con --grande con una sezione di "
     u"100.000 associati (per le misure di prestazione); con --postgres il database è "
     u"quello, vuoto, che i parametri di collegamento indicano (\"host=… dbname=… "
     u"user=…\", senza password) su un server PostgreSQL",
     nuovaPostazione},
    {u"pacchetto-sede", u"CARTELLA",
     u"prepara e invia il file dati per la sede, senza domande (codice d'uscita 0 solo se "
     u"l'invio è riuscito)",
     PacchettoSedeAdmin::esegui},
    {u"esporta-riferimenti", u"CARTELLA [--cartella POSTAZIONE]",
     u"scrive Ateco2007.csv e ISA.csv in CARTELLA dalle tabelle della postazione",
     EsportaRiferimenti},
    {u"copia-sicurezza", u"CARTELLA [--destinazione CARTELLA_COPIE]",
     u"copia di sicurezza verificata del database", CopieAdmin::copia},
    {u"ripristina", u"CARTELLA COPIA", u"sostituisce il database con una copia di sicurezza",
     CopieAdmin::ripristina},
    {u"importa-soci", u"CARTELLA FILE [--mappa MAPPA] [--separatore ;|,|tab] [--prova]",
     u"associati da un foglio di calcolo (CSV), controllati riga per riga; con --prova non "
     u"scrive nulla",
     ImportaSociAdmin::esegui},
    {u"migra", u"CARTELLA --postgres \"PARAMETRI\" | --sqlite",
     u"con --postgres copia il database della postazione in un database vuoto del server "
     u"PostgreSQL che i parametri indicano (\"host=… dbname=… user=…\", senza password), "
     u"dopo una copia di sicurezza, e la postazione passa a lavorare sul server; con --sqlite "
     u"copia il database del server in un nuovo file della cartella e la postazione torna a "
     u"lavorare sul file. Ogni tabella è verificata (righe e somma di controllo) prima che il "
     u"file di collegamento sia riscritto",
     MigraAdmin::esegui},
};

// Words wrapped at 78 columns, each line indented by `rientro` blanks.
QString aCapo(const QString& testo, int rientro)
{
    QString risultato;
    QString riga;
    for (const QString& parola : testo.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. With an indent of 6 and 66 characters in the line, a
        // word of 5 gives 78 and fits; one of 6 gives 79 and starts a new line. A word too long
        // for any line gets one to itself, because an empty line is never flushed.
        if (!riga.isEmpty() && rientro + riga.size() + 1 + parola.size() > 78) {
            risultato += QString(rientro, u' ') + riga + u'\n';
            riga.clear();
        }
        riga += (riga.isEmpty() ? QString() : u" "_s) + parola;
    }
    return risultato + QString(rientro, u' ') + riga + u'\n';
}
} // namespace

namespace Amministrazione {

QString Uso()
{
    QString uso = u"Uso: corvalesi-admin COMANDO [ARGOMENTI]\n"
                  u"     corvalesi-admin --help | --version\n"
                  u"Strumento per chi installa e cura le postazioni di Corvalesi: non fa "
                  u"domande,\nscrive gli errori sullo standard error ed esce con un codice "
                  u"diverso da 0.\n\nComandi:\n"_s;
    for (const Comando& c : kComandi) {
        uso +=
            u"  "_s + QString::fromUtf16(c.nome) + u' ' + QString::fromUtf16(c.argomenti) + u'\n';
        uso += aCapo(QString::fromUtf16(c.descrizione), 6);
    }
    return uso;
}

// The streams are local, so their buffers are flushed when they are destroyed at the return.
int esegui(const QStringList& argomenti)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return esegui(argomenti, out, err);
}

// Help that was asked for goes to `out` with code 0; the same text after a missing or unknown
// command goes to `err` with code 1.
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    if (argomenti.size() < 2) {
        err << Uso();
        return 1;
    }
    const QString comando = argomenti.at(1);
    if (comando == u"--help"_s || comando == u"-h"_s) {
        out << Uso();
        return 0;
    }
    if (comando == u"--version"_s) {
        out << RigaComando::Versione(u"corvalesi-admin"_s);
        return 0;
    }
    // mid(2) drops the program name and the command: "corvalesi-admin migra dir --sqlite" hands
    // "dir --sqlite" to the function.
    for (const Comando& c : kComandi)
        if (comando == QString::fromUtf16(c.nome))
            return c.esegui(argomenti.mid(2), out, err);
    err << "Comando sconosciuto: " << comando << '\n' << Uso();
    return 1;
}

} // namespace Amministrazione
