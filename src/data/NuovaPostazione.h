#pragma once

#include <QString>

// Makes a new workstation folder: the data-link files, a fresh database at the current
// versions with the default parameters of a section (fee schedule of `anno`), the reference
// tables loaded from the reference files, the help texts. The folder must not exist or be
// empty.
namespace NuovaPostazione {
enum class Esito { Ok, CartellaNonVuota, Errore };
Esito crea(const QString& cartella, int anno, QString* errore);
} // namespace NuovaPostazione
