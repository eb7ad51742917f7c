/*
 * Turns the clerk's answer about unsaved changes into the editor's next step; Annulla only leaves
 * the switch, so it ends in Resta.
 */
#include "ChiusuraEditor.h"

#include "dialoghi/Dialoghi.h"

using namespace Qt::Literals::StringLiterals;

Chiusura ChiusuraEditor(Dialoghi& dialoghi, bool modificato)
{
    if (!modificato)
        return Chiusura::Chiudi;
    switch (dialoghi.domandaSiNoAnnulla(u"Salvare le modifiche?"_s, u"Attenzione !"_s)) {
    case Dialoghi::Risposta::Si:
        return Chiusura::Salva;
    case Dialoghi::Risposta::No:
        return Chiusura::Chiudi;
    case Dialoghi::Risposta::Annulla:
        break;
    }
    return Chiusura::Resta;
}
