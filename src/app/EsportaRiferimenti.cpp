/*
 * Checks the command line, opens the workstation's database, creates the destination folder and
 * lets Riferimenti::Esporta write the files; the first step that fails writes its message to `err`
 * and returns 1, and success returns 0.
 */
#include "EsportaRiferimenti.h"

#include "data/Postazione.h"
#include "data/Riferimenti.h"
#include "data/UdmSoci.h"

#include <QDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

int EsportaRiferimenti(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    QStringList opzioni;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti[i];
        // The option takes the next argument as its value. Without one it falls through to the
        // positional arguments, so "DIR --cartella" counts two of them and ends in the usage
        // message.
        if (a == u"--cartella"_s && i + 1 < argomenti.size()) {
            opzioni << a << argomenti[++i];
        } else if (a.startsWith(u"--cartella="_s)) {
            opzioni << a;
        } else {
            posizionali << a;
        }
    }
    if (posizionali.size() != 1) {
        err << "Uso: corvalesi-admin esporta-riferimenti CARTELLA [--cartella POSTAZIONE]\n";
        return 1;
    }
    const QString destinazione = QDir(posizionali.first()).absolutePath();
    TDMSoci dm(Postazione::risolvi(opzioni));
    QString errore;
    if (!dm.apriSoci(&errore)) {
        err << "Impossibile aprire il database della postazione " << dm.cartella() << ": " << errore
            << '\n';
        return 1;
    }
    // Done after the database has opened, so a wrong workstation leaves no empty folder behind.
    if (!QDir().mkpath(destinazione)) {
        err << "Impossibile creare la cartella " << destinazione << '\n';
        return 1;
    }
    if (!Riferimenti::Esporta(dm.soci(), destinazione, &errore)) {
        err << errore << '\n';
        return 1;
    }
    out << "Scritti " << Riferimenti::FileAteco << " e " << Riferimenti::FileIsa << " in "
        << destinazione << '\n';
    return 0;
}
