#include "Amministrazione.h"

#include "data/NuovaPostazione.h"

#include <QDate>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kUso =
    u"Uso: corvalesi-admin COMANDO [ARGOMENTI]\n"
    "Comandi:\n"
    "  nuova-postazione CARTELLA [--demo]   crea una nuova cartella di lavoro\n"_s;

int nuovaPostazione(const QStringList& arg, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    bool demo = false;
    for (const QString& a : arg) {
        if (a == u"--demo"_s)
            demo = true;
        else
            posizionali << a;
    }
    if (posizionali.size() != 1) {
        err << kUso;
        return 1;
    }
    Q_UNUSED(demo);
    QString errore;
    const auto esito =
        NuovaPostazione::crea(posizionali.first(), QDate::currentDate().year(), &errore);
    if (esito != NuovaPostazione::Esito::Ok) {
        err << errore << '\n';
        return esito == NuovaPostazione::Esito::CartellaNonVuota ? 2 : 1;
    }
    out << "Cartella di lavoro creata: " << posizionali.first() << '\n';
    return 0;
}
} // namespace

namespace Amministrazione {

int esegui(const QStringList& argomenti)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argomenti.size() < 2) {
        err << kUso;
        return 1;
    }
    const QString comando = argomenti.at(1);
    const QStringList resto = argomenti.mid(2);
    if (comando == u"nuova-postazione"_s)
        return nuovaPostazione(resto, out, err);
    err << "Comando sconosciuto: " << comando << '\n' << kUso;
    return 1;
}

} // namespace Amministrazione
