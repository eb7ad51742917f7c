#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Dialoghi;
class Parametri;

// Parameter files from the head office: a header line beginning "[VELMORAN_PARAMETERS_",
// comments beginning ";", then one record per line, "operation$key$type$value", in the
// Windows-1252 code page. Each record inserts ("I"), updates ("U") or deletes ("D") one row
// of `parametri`.
namespace ImportaParametri {

inline const QString Intestazione = QStringLiteral("[VELMORAN_PARAMETERS_");

struct RecordParametro
{
    QString operazione;
    QString chiave;
    QString tipo;
    QString valore;
};

// The record of a line, or nothing when it is invalid (unknown operation or type, empty key).
std::optional<RecordParametro> AnalizzaRiga(const QString& riga);

// The lines of a file's text: CR LF (or LF) ends a line; a final line break ends the last
// line rather than starting an empty one.
QStringList Righe(const QString& testo);

enum class EsitoRiga
{
    Applicata,
    NonValida,   // nothing applied
    TipoDiverso, // the key is stored with another type word: left alone, the import goes on
};

// Applies one line.
EsitoRiga ImportaRigaParametro(Parametri& parametri, const QString& riga);

// What an import met besides its result, for the caller to tell the user.
struct Resoconto
{
    QString erroreDb;    // the driver's text of a fault that rolled every record back
    int tipiDiversi = 0; // records whose key is stored with another type word
};

// Imports a whole file in one transaction. False when the header is missing (nothing
// applied), when the file cannot be read, or when any record was invalid (the valid ones are
// applied all the same). A database error rolls every record back: false, with the driver's
// text in the account. `avanzamento` hears (lines done, lines in all) as the work goes on.
bool ImportaFileParametri(Parametri& parametri, const QSqlDatabase& db, const QString& percorso,
                          Resoconto* resoconto = nullptr,
                          const std::function<void(qint64, qint64)>& avanzamento = {});

// The menu command: asks, lets the user choose the file (unless `file` names one, as when
// the program is opened on a file), imports it and reports. True after a successful import:
// the program must then end without asking.
bool Esegui(Parametri& parametri, const QSqlDatabase& db, Dialoghi& dialoghi,
            const QString& cartella, const QString& file = {});

} // namespace ImportaParametri
