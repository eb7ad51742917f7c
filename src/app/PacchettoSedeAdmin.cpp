/*
 * Runs the head-office package unattended from the command line and turns its outcome into an exit
 * code. The workstation lock is taken first, then the database is opened, the package is built
 * through PacchettoSede, and the upload it starts is awaited up to a time limit. Messages that the
 * shared classes would show in windows go to the two text streams through a console version of
 * Dialoghi. The InvioSede object links the two halves: the package starts the upload on it, and
 * the wait and the final exit code are read from it.
 */
#include "PacchettoSedeAdmin.h"

#include "InvioSede.h"
#include "PacchettoSede.h"
#include "data/BloccoPostazione.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"

#include <QDialog>
#include <QDir>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// Unattended: messages are written out, questions answered Yes, nothing modal is shown.
class DialoghiConsole : public Dialoghi
{
public:
    DialoghiConsole(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    void messaggio(const QString& testo) override { m_out << testo << '\n' << Qt::flush; }
    void errore(const QString& testo) override { m_err << testo << '\n' << Qt::flush; }
    void avviso(const QString& testo) override { m_err << testo << '\n' << Qt::flush; }
    bool domanda(const QString&, const QString&) override { return true; }
    QString scegliFileDaAprire(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString scegliFileDaSalvare(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    // A modal window counts as cancelled, so code that asks through one takes its refusal path
    // instead of blocking.
    int mostraModale(QDialog&) override { return QDialog::Rejected; }
    void apriConDesktop(const QString&) override {}
    void attesa(bool) override {}

private:
    QTextStream& m_out;
    QTextStream& m_err;
};
} // namespace

namespace PacchettoSedeAdmin {

int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    if (argomenti.size() != 1) {
        err << "Uso: corvalesi-admin pacchetto-sede CARTELLA\n";
        return 1;
    }
    DialoghiConsole dialoghi(out, err);
    const Impostazioni impostazioni = Impostazioni::utente();
    // Declared before dm, so it is destroyed after it: the lock object outlives the database
    // object on every return path.
    BloccoPostazione blocco(argomenti.first());
    QString errore;
    if (!blocco.prendi(&errore)) {
        err << errore << '\n';
        return 1;
    }
    TDMSoci dm(argomenti.first());
    if (!dm.apriSoci(&errore)) {
        err << errore << '\n';
        return 1;
    }
    // Lives outside the try block because the upload goes on after the package object is destroyed
    // at the end of that block.
    InvioSede invio(dialoghi);
    invio.usaImpostazioni(impostazioni);
    invio.setMostraEsito(false);
    try {
        Parametri parametri(dm.soci());
        const QString codCst =
            parametri.ReaddbParam(u"CODCST"_s, u"String"_s, QString(u""_s)).toString();
        const QString codSez =
            parametri.ReaddbParam(u"CODSEZ"_s, u"String"_s, QString(u""_s)).toString();
        PacchettoSede pacchetto(dm, dialoghi, invio, impostazioni);
        // With chiedi false, Creato cannot come back, so a started upload is the one good outcome.
        if (pacchetto.esegui(codCst, codSez, false) != PacchettoSede::Esito::InvioAvviato)
            return 1;
        out << "Archivio creato: " << QDir::toNativeSeparators(pacchetto.archivio()) << '\n'
            << Qt::flush;
    } catch (const ErroreDb& e) {
        err << e.testo() << '\n';
        return 1;
    }
    // An unattended run must end: past the time limit (setting "Sede/SecondiMassimiInvio")
    // the upload is stopped and reported as failed.
    const qint64 limite = std::max<qint64>(
        1, impostazioni.apri().value(u"Sede/SecondiMassimiInvio"_s, 3600).toLongLong());
    // The limit is at least 1 second, also when the setting is zero, negative or not a number. The
    // default 3600 becomes 3,600,000 ms; larger products are capped at the int maximum,
    // 2,147,483,647 ms.
    if (!invio.attendi(int(std::min<qint64>(limite * 1000, std::numeric_limits<int>::max())))) {
        invio.interrompi();
        invio.attendi(10000);
        err << "Invio interrotto: superato il tempo massimo di " << limite << " secondi.\n";
    }
    if (invio.codiceUscita() != 0) {
        err << invio.testoFallito() << '\n';
        return 1;
    }
    out << InvioSede::TestoRiuscito << '\n';
    return 0;
}

} // namespace PacchettoSedeAdmin
