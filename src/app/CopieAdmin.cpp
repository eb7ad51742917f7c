/*
 * Two command-line verbs that back up and restore a workstation's database through CopiaSicurezza.
 * Each checks its arguments, builds a TDMSoci on the given folder and hands it over; results go to
 * out, usage and failures to err. The return value is 0 on success and 1 on failure, including
 * errors thrown by CopiaSicurezza. Only the restore takes the workstation lock.
 */
#include "CopieAdmin.h"

#include "data/BloccoPostazione.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/UdmSoci.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace CopieAdmin {

namespace {
void descrivi(QTextStream& out, const CopiaSicurezza::InfoCopia& c)
{
    out << "  " << QDir::toNativeSeparators(c.percorso) << '\n'
        << "  del " << c.creata.toString(u"dd/MM/yyyy HH:mm:ss"_s) << ", versione "
        << c.versione << ", sezione " << (c.codSez.isEmpty() ? u"-"_s : c.codSez) << ", "
        << CopiaSicurezza::DescriviConteggi(c) << '\n';
}
} // namespace

int copia(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    QString destinazione;
    // An option with no value after it falls through to the positionals, where the check below
    // turns it down: a lone "--destinazione" leaves one positional that begins with "--".
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        if (argomenti[i] == u"--destinazione"_s && i + 1 < argomenti.size())
            destinazione = QFileInfo(argomenti[++i]).absoluteFilePath();
        else
            posizionali << argomenti[i];
    }
    if (posizionali.size() != 1 || posizionali.first().startsWith(u"--"_s)) {
        err << "Uso: corvalesi-admin copia-sicurezza CARTELLA [--destinazione CARTELLA_COPIE]\n";
        return 1;
    }
    TDMSoci dm(posizionali.first());
    QString errore;
    // The copy reads from an open connection, so the database must open before Crea is called.
    if (!dm.apriSoci(&errore)) {
        err << "Impossibile aprire il database di lavoro: " << errore << '\n';
        return 1;
    }
    try {
        const auto c = CopiaSicurezza::Crea(
            dm.soci(), dm.cartella(),
            {CopiaSicurezza::Tipo::Manuale, u"copia manuale (corvalesi-admin)"_s, destinazione});
        out << "Copia di sicurezza creata e verificata:\n";
        descrivi(out, c);
    } catch (const CopiaSicurezza::Errore& e) {
        err << e.testo() << '\n';
        return 1;
    }
    return 0;
}

int ripristina(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    if (argomenti.size() != 2) {
        err << "Uso: corvalesi-admin ripristina CARTELLA COPIA\n";
        return 1;
    }
    // A program open on the folder would go on writing into the database replaced under it.
    BloccoPostazione blocco(argomenti[0]);
    // The lock is requested before TDMSoci is built, and a refusal ends the verb with the database
    // untouched.
    if (QString errore; !blocco.prendi(&errore)) {
        err << errore << '\n';
        return 1;
    }
    TDMSoci dm(argomenti[0]);
    // A bare name is looked for among the workstation's copies.
    QString file = argomenti[1];
    // The path as typed wins, relative to the current directory; the copies folder is tried only
    // when nothing exists there, and file keeps its typed form if both fail, so the message shows
    // what the user wrote.
    if (!QFileInfo::exists(file)) {
        const QString tra = QDir(CopiaSicurezza::CartellaCopie(
                                     dm.cartella(), CopiaSicurezza::LeggiImpostazioni(dm.cartella())))
                                .filePath(file);
        if (QFileInfo::exists(tra))
            file = tra;
    }
    // Turns down a folder as well as a missing path.
    if (!QFileInfo(file).isFile()) {
        err << "La copia " << QDir::toNativeSeparators(file) << " non esiste.\n";
        return 1;
    }
    try {
        const auto esito = CopiaSicurezza::Ripristina(dm, file, Versione::Database);
        // Three outcomes: the replaced database was readable and became a copy, it was kept as a
        // raw file, or neither is reported and nothing is printed about it.
        if (esito.copiaPrecedente) {
            out << "Il database sostituito è stato salvato nella copia:\n";
            descrivi(out, *esito.copiaPrecedente);
        } else if (!esito.conservato.isEmpty()) {
            out << "Il database sostituito non era leggibile: è stato conservato com'era in "
                << QDir::toNativeSeparators(esito.conservato) << '\n';
        }
        out << "Copia ripristinata:\n";
        descrivi(out, esito.ripristinata);
        if (esito.ripristinata.versione < Versione::Database)
            out << "Il database sarà aggiornato alla versione " << Versione::Database
                << " al prossimo avvio del programma.\n";
    } catch (const CopiaSicurezza::Errore& e) {
        err << e.testo() << '\n';
        return 1;
    }
    return 0;
}

} // namespace CopieAdmin
