#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

struct TDatiSys;

// Splits a text into a first line of at most `larghezza` characters and the rest, breaking
// at the last blank within the width (the blank is dropped), or hard at the width.
struct TestoDiviso
{
    QString primo;
    QString resto;
};
TestoDiviso DividiTesto(const QString& testo, int larghezza);

// A date as typed in a date field: eight digits ddmmyyyy, or empty (valid).
bool DataValida(const QString& testo);
// The date of such a text; invalid for an empty or malformed text.
QDate DataDaTesto(const QString& testo);
// The eight digits of a date ("%.2d%.2d%.4d"), empty for an invalid date.
QString TestoDaData(const QDate& data);

// The seat address of association `codice` on a document dated `data`. Another code leaves
// `indirizzo` as it was.
void IndirizzoAssociazione(const TDatiSys& dati, const QString& codice, const QDate& data,
                           QString& indirizzo);
// The one-line former seat address printed on documents dated before a move.
extern const QString IndirizzoPrecedente;

template <typename T> T ScegliValore(bool flag, const T& a, const T& b)
{
    return flag ? a : b;
}

// Appends "yyyy-mm-dd hh:nn:ss - " + line + CR LF (UTF-8) to the file, creating its folder;
// `nuovo` starts the file afresh. Returns false when the file cannot be written.
bool ScriviLog(const QString& nomeFile, const QString& riga, bool nuovo);
// Several lines, each as ScriviLog writes one, with a single opening of the file.
bool ScriviLog(const QString& nomeFile, const QStringList& righe, bool nuovo);

// Description of an ATECO 2007 leaf code; nothing for an unknown or empty code.
std::optional<QString> DescrizioneAteco(const QSqlDatabase& db, const QString& codice);

// Text of the parameter TIPOLSA<n> / TIPATTSA<n>; empty when missing.
QString TestoTipoLsa(const QSqlDatabase& db, int n);
QString TestoTipoAttSa(const QSqlDatabase& db, int n);
