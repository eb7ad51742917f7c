#include "Amministrazione.h"

#include "CopieAdmin.h"
#include "DemoSezione.h"
#include "EsportaRiferimenti.h"
#include "PacchettoSedeAdmin.h"
#include "data/NuovaPostazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QDate>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kUso =
    u"Uso: corvalesi-admin COMANDO [ARGOMENTI]\n"
    "Comandi:\n"
    "  nuova-postazione CARTELLA [--demo | --grande]\n"
    "                                       crea una nuova cartella di lavoro;\n"
    "                                       con --demo la riempie con una sezione\n"
    "                                       dimostrativa (associati, ricevute, verbali),\n"
    "                                       con --grande con una sezione di 100.000\n"
    "                                       associati (per le misure di prestazione)\n"
    "  pacchetto-sede CARTELLA              prepara e invia il file dati per la sede\n"
    "  esporta-riferimenti CARTELLA [--cartella POSTAZIONE]\n"
    "                                       scrive Ateco2007.csv e ISA.csv dalla postazione\n"
    "  copia-sicurezza CARTELLA [--destinazione CARTELLA_COPIE]\n"
    "                                       copia di sicurezza verificata del database\n"
    "  ripristina CARTELLA COPIA            sostituisce il database con una copia di sicurezza\n"_s;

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

int nuovaPostazione(const QStringList& arg, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    bool demo = false;
    DemoSezione::Dimensioni dim;
    for (const QString& a : arg) {
        if (a == u"--demo"_s) {
            demo = true;
        } else if (a == u"--grande"_s) {
            demo = true;
            dim = DemoSezione::Dimensioni::Grande();
        } else {
            posizionali << a;
        }
    }
    if (posizionali.size() != 1) {
        err << kUso;
        return 1;
    }
    const QString cartella = posizionali.first();
    const QDate oggi = QDate::currentDate();
    QString errore;
    const auto esito = NuovaPostazione::crea(cartella, oggi.year(), &errore);
    if (esito != NuovaPostazione::Esito::Ok) {
        err << errore << '\n';
        return esito == NuovaPostazione::Esito::CartellaNonVuota ? 2 : 1;
    }
    out << "Cartella di lavoro creata: " << cartella << '\n';
    if (demo)
        return popolaDemo(cartella, oggi, dim, out, err);
    return 0;
}
} // namespace

namespace Amministrazione {

int esegui(const QStringList& argomenti)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return esegui(argomenti, out, err);
}

int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    if (argomenti.size() < 2) {
        err << kUso;
        return 1;
    }
    const QString comando = argomenti.at(1);
    const QStringList resto = argomenti.mid(2);
    if (comando == u"nuova-postazione"_s)
        return nuovaPostazione(resto, out, err);
    if (comando == u"pacchetto-sede"_s)
        return PacchettoSedeAdmin::esegui(resto, out, err);
    if (comando == u"esporta-riferimenti"_s)
        return EsportaRiferimenti(resto, out, err);
    if (comando == u"copia-sicurezza"_s)
        return CopieAdmin::copia(resto, out, err);
    if (comando == u"ripristina"_s)
        return CopieAdmin::ripristina(resto, out, err);
    err << "Comando sconosciuto: " << comando << '\n' << kUso;
    return 1;
}

} // namespace Amministrazione
