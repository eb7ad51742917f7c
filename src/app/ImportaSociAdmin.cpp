/*
 * Checks a spreadsheet of members against a workstation's database and, unless asked only for a
 * trial, writes the new and changed ones. The arguments settle the folder, the file, the separator
 * and the column map; the sheet's first row then gives the headings the map is built on. The check
 * yields one result that is printed and later handed unchanged to the writing step, so what is
 * written is what was reported. The safety copy comes between the two.
 */
#include "ImportaSociAdmin.h"

#include "data/BloccoPostazione.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "members/ImportaSoci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace ImportaSociAdmin {

// Returns 1 for wrong usage or a failure, and 0 for a finished import, a trial or a sheet with
// nothing to write.
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    QString fileMappa;
    QChar separatore;
    bool prova = false;
    bool usoErrato = false;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti[i];
        // An option that needs a value but comes last fails its size test, falls through to the
        // "--" branch and counts as wrong usage.
        if (a == u"--prova"_s)
            prova = true;
        else if (a == u"--mappa"_s && i + 1 < argomenti.size())
            fileMappa = argomenti[++i];
        else if (a == u"--separatore"_s && i + 1 < argomenti.size()) {
            const QString s = argomenti[++i];
            // The word "tab" gives a tab, other text its first character, so ";x" gives ";".
            // Without the option the separator stays a null QChar.
            separatore = s == u"tab"_s ? QChar(u'\t') : (s.isEmpty() ? QChar() : s.front());
            usoErrato = usoErrato || s.isEmpty();
        } else if (a.startsWith(u"--"_s))
            usoErrato = true;
        else
            posizionali << a;
    }
    if (usoErrato || posizionali.size() != 2) {
        err << "Uso: corvalesi-admin importa-soci CARTELLA FILE [--mappa MAPPA] "
               "[--separatore ;|,|tab] [--prova]\n";
        return 1;
    }
    const QString file = posizionali[1];
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        err << "Impossibile leggere il file " << QDir::toNativeSeparators(file) << ": "
            << f.errorString() << '\n';
        return 1;
    }
    QString errore;
    const auto foglio = FoglioCsv::Leggi(f.readAll(), separatore, &errore);
    if (!foglio || foglio->righe.isEmpty()) {
        err << "Il file " << QDir::toNativeSeparators(file) << " non è leggibile: "
            << (foglio ? u"è vuoto"_s : errore) << '\n';
        return 1;
    }
    const QStringList intestazione = foglio->righe.first();
    QList<ImportaSoci::Campo> mappa = ImportaSoci::Mappa(intestazione);
    if (!fileMappa.isEmpty()) {
        QFile m(fileMappa);
        if (!m.open(QIODevice::ReadOnly) ||
            !ImportaSoci::ApplicaMappa(QString::fromUtf8(m.readAll()), intestazione, mappa,
                                       &errore)) {
            err << "Mappa " << QDir::toNativeSeparators(fileMappa) << " non valida: "
                << (errore.isEmpty() ? m.errorString() : errore) << '\n';
            return 1;
        }
    }
    // Writing while the program has the folder open would change members under its windows.
    BloccoPostazione blocco(posizionali[0]);
    // A trial skips the lock. Declared before dm, the lock is released after dm is destroyed.
    if (!prova && !blocco.prendi(&errore)) {
        err << errore << '\n';
        return 1;
    }
    TDMSoci dm(posizionali[0]);
    if (!dm.apriSoci(&errore)) {
        err << "Impossibile aprire il database di lavoro: " << errore << '\n';
        return 1;
    }
    try {
        out << "Colonne:\n" << ImportaSoci::TestoMappa(intestazione, mappa);
        const ImportaSoci::Verifica v = ImportaSoci::Controlla(dm.soci(), *foglio, mappa);
        out << v.rapporto();
        if (prova) {
            out << "Prova: nulla è stato scritto.\n";
            return 0;
        }
        // Stops before the safety copy, so a sheet without new or changed members leaves no copy
        // behind.
        if (v.conta(ImportaSoci::Esito::Nuovo) + v.conta(ImportaSoci::Esito::Aggiornamento) == 0) {
            out << "Nessun associato da scrivere.\n";
            return 0;
        }
        // Must precede Scrivi: a failed copy throws, and the first handler ends the command with
        // no member written.
        CopiaSicurezza::Crea(dm.soci(), dm.cartella(),
                             {CopiaSicurezza::Tipo::Automatica,
                              u"importazione associati da "_s + QFileInfo(file).fileName(), {}});
        TDatiSys dati;
        const Parametri parametri(dm.soci());
        // A missing parameter becomes an empty string and does not stop the import.
        dati.CodAss = parametri.testo(u"CODASS"_s).value_or(QString());
        dati.CodSez = parametri.testo(u"CODSEZ"_s).value_or(QString());
        const int scritti = ImportaSoci::Scrivi(dm.soci(), v, dati);
        out << "Scritti " << scritti << " associati.\n";
    } catch (const CopiaSicurezza::Errore& e) {
        err << e.testo() << "\nImportazione non eseguita.\n";
        return 1;
    } catch (const ErroreDb& e) {
        err << e.testo() << "\nImportazione non eseguita: il database è rimasto com'era.\n";
        return 1;
    }
    return 0;
}

} // namespace ImportaSociAdmin
