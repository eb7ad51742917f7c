/*
 * Turns the program's arguments into an Argomenti value and supplies the usage and version texts.
 * Analizza chooses between help, version, a parameter file and an error message, but prints
 * nothing and opens nothing: acting on the fields is left to the caller. The functions share no
 * state, so they need no order of calls.
 */
#include "RigaComando.h"

#include "data/DatiSys.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace RigaComando {

Argomenti Analizza(const QStringList& argomenti)
{
    Argomenti a;
    QStringList file;
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString& arg = argomenti[i];
        if (arg == u"--help"_s || arg == u"-h"_s || arg == u"--version"_s) {
            // A fresh value drops the errors and files gathered so far: `--boh --help` gives the
            // help with no error.
            Argomenti solo;
            solo.aiuto = arg != u"--version"_s;
            solo.versione = !solo.aiuto;
            return solo;
        }
        // The folder itself is read by Postazione::risolvi.
        if (arg == u"--cartella"_s) {
            // The increment also steps over the folder's name, which would otherwise be taken as a
            // parameter file on the next round.
            if (++i >= argomenti.size())
                a.errore = u"Manca la cartella dopo --cartella."_s;
        } else if (arg.startsWith(u"--cartella="_s)) {
            continue;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            // A lone "-" fails the size test above and counts as a file name. A later error
            // replaces an earlier one.
            a.errore = u"Opzione sconosciuta: "_s + arg;
        } else {
            file << arg;
        }
    }
    // Tested after the loop, so with two files this message wins over an unknown option.
    if (file.size() > 1)
        a.errore = u"Si può aprire un solo file parametri alla volta."_s;
    else if (file.size() == 1)
        a.fileParametri = QFileInfo(file.first()).absoluteFilePath();
    return a;
}

QString UsoCorvalesi()
{
    return u"Uso: corvalesi [--cartella CARTELLA] [FILE]\n"
           "Registro degli associati della sezione: anagrafica, ricevute, asseverazioni,\n"
           "documenti, pacchetto dati per la sede.\n"
           "\n"
           "  --cartella CARTELLA  usa CARTELLA come cartella di lavoro (database, testi di\n"
           "                       aiuto, file di riferimento, esportazioni)\n"
           "  -h, --help           mostra questo aiuto ed esce\n"
           "      --version        mostra la versione ed esce\n"
           "\n"
           "FILE è un file parametri ricevuto dalla sede (.parametri): il programma lo\n"
           "importa come dal menu File, voce \"Importa file parametri\".\n"
           "\n"
           "Senza --cartella la cartella di lavoro è $CORVALESI_CARTELLA, altrimenti la\n"
           "cartella del programma se contiene dbvelmoran.udl, altrimenti\n"
           "~/.local/share/corvalesi. Al primo avvio il programma propone di crearla.\n"_s;
}

QString Versione(const QString& programma)
{
    // The leading :: is needed: inside this namespace, Versione alone names this function.
    return programma + u' ' + ::Versione::Testo +
           u"\nLicenza GPLv3+: GNU GPL versione 3 o successiva.\n"
           "Questo è software libero: è possibile modificarlo e ridistribuirlo.\n"
           "Non c'è ALCUNA GARANZIA, nei limiti permessi dalla legge.\n"_s;
}

} // namespace RigaComando
