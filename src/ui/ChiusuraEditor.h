#pragma once

class Dialoghi;

// What Esc and the close box of an editor do with unsaved changes.
enum class Chiusura
{
    Chiudi, // nothing changed, or the clerk chose not to save: close at once
    Salva,  // save first; the window closes when the save succeeds
    Resta,  // the clerk went back to the window
};

// Closes at once when nothing changed; else asks "Salvare le modifiche?" (Sì / No / Annulla).
Chiusura ChiusuraEditor(Dialoghi& dialoghi, bool modificato);
