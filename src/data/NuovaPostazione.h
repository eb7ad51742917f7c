#pragma once

#include "Postazione.h"

#include <QString>

// Makes a new workstation folder: the data-link files, a fresh database at the current
// versions with the default parameters of a section (fee schedule of `anno`), the reference
// tables loaded from the reference files, the help texts. The folder must not exist or be
// empty. With `server`, the working database is that PostgreSQL database, which must be empty:
// the folder's data-link file names it (the head-office copy stays a file of the folder).
namespace NuovaPostazione {
enum class Esito { Ok, CartellaNonVuota, Errore };
Esito crea(const QString& cartella, int anno, QString* errore,
           const Postazione::DataLink* server = nullptr);
} // namespace NuovaPostazione
