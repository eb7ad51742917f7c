#include "ContatoreRicevute.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace ContatoreRicevute {

int leggi()
{
    const QSettings s(u"SOVERANI"_s, u"TERMADA"_s);
    bool ok = false;
    const int n = s.value(u"NumRicevuta"_s).toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void scrivi(int numero)
{
    QSettings s(u"SOVERANI"_s, u"TERMADA"_s);
    s.setValue(u"NumRicevuta"_s, QString::number(numero));
    s.sync();
}

} // namespace ContatoreRicevute
