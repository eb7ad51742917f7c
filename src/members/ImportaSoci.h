#pragma once

#include "RegoleSocio.h"
#include "data/FoglioCsv.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TDatiSys;

// Members brought in from a spreadsheet: its columns matched to the member's fields, every
// row checked with the member window's own rules before anything is written, then the new
// and changed members written in one transaction.
namespace ImportaSoci {

enum class Campo
{
    Ignora,
    TipoSocio,
    Ditta,
    NomeCognome,
    NatoA,
    NatoIl,
    CodFisc,
    PIva,
    Ateco2007,
    Via,
    Num,
    CAP,
    Comune,
    Prov,
    DataAdesione,
    Attivita,
    IdDittaRif,
    Note,
    ConsensoPrivacy
};
QString NomeCampo(Campo campo);
// The field a column heading names (the program's own member-list export included).
Campo CampoDaIntestazione(const QString& intestazione);
QList<Campo> Mappa(const QStringList& intestazione);
// A saved mapping: one line per column, "heading=field" ("field" as NomeCampo, or "Ignora").
// Columns it does not name keep their automatic match. False with the reason on a bad line.
bool ApplicaMappa(const QString& testo, const QStringList& intestazione, QList<Campo>& mappa,
                  QString* errore);
QString TestoMappa(const QStringList& intestazione, const QList<Campo>& mappa);

enum class Esito
{
    Nuovo,
    Aggiornamento, // of member idSocio: same fiscal code or VAT number
    Invariato,     // member idSocio already holds exactly these values
    Rifiutato
};

struct EsitoRiga
{
    int linea = 0; // line of the file
    Esito esito = Esito::Rifiutato;
    int idSocio = 0;
    QStringList motivi; // why refused, in the member window's words
    QStringList note;   // what was mended (a leading zero given back)
    SchedaSocio scheda;
};

struct Verifica
{
    QList<EsitoRiga> righe;
    int conta(Esito esito) const;
    // One line per row and the counts, as the clerk reads them (and can save).
    QString rapporto() const;
};

// Checks every data row (the first row is the header). Reads the database, writes nothing.
Verifica Controlla(const QSqlDatabase& db, const FoglioCsv::Foglio& foglio,
                   const QList<Campo>& mappa);
// Writes the new and changed members in one transaction (all or nothing; throws ErroreDb);
// refused and unchanged rows are skipped. Returns the rows written.
int Scrivi(const QSqlDatabase& db, const Verifica& verifica, const TDatiSys& dati);

} // namespace ImportaSoci
