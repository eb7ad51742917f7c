/*
 * Both functions open the settings afresh on each call and share no state beyond the stored value.
 * A write that fails is undone within the same call, so a later read does not return a number that
 * was not saved.
 */
#include "ContatoreRicevute.h"

#include "data/Impostazioni.h"

using namespace Qt::Literals::StringLiterals;

namespace ContatoreRicevute {

int leggi(const Impostazioni& impostazioni)
{
    const QSettings s = impostazioni.apri();
    bool ok = false;
    // The value is read as text and trimmed, so " 57 " gives 57.
    const int n = s.value(u"NumRicevuta"_s).toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool scrivi(const Impostazioni& impostazioni, int numero, QString* errore)
{
    QSettings s = impostazioni.apri();
    const QVariant prima = s.value(u"NumRicevuta"_s);
    s.setValue(u"NumRicevuta"_s, QString::number(numero));
    // QSettings buffers writes; only after the sync does the status tell whether the file was
    // written.
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    // What this process reads next is what the file holds, not the number that was not saved.
    if (prima.isValid())
        s.setValue(u"NumRicevuta"_s, prima);
    else
        s.remove(u"NumRicevuta"_s);
    if (errore)
        *errore = u"Impossibile aggiornare il contatore delle ricevute nel file "_s +
                  s.fileName() +
                  u": controllare che la cartella esista e sia scrivibile e che il disco non "
                  "sia pieno."_s;
    return false;
}

} // namespace ContatoreRicevute
