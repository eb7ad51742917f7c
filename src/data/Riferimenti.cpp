#include "Riferimenti.h"

#include "Csv.h"
#include "Dialetto.h"
#include "FileSicuro.h"
#include "RiferimentiDb.h"
#include "Sql.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <QStringDecoder>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
using Tabella = RiferimentiDb::Tabella;

// Replaces the rows of a table with those of its file, read and inserted line by line: a
// file of tens of thousands of lines is never held as rows, and each goes in through the
// engine's own statement, reused (the driver's conversions of every value would cost more
// than the inserts). Throws ErroreDb; the caller's transaction undoes what was written.
void caricaFile(const QSqlDatabase& db, const QString& percorso, Tabella t,
                const std::function<void()>& respiro)
{
    const QString tabella = RiferimentiDb::nome(t);
    const QString nomeFile = u"Il file di riferimento "_s + QDir::toNativeSeparators(percorso);
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreDb(nomeFile + u" manca o non è leggibile: "_s + f.errorString());
    QSet<QString> inTabella;
    const QSqlRecord rec = Dialetto::colonne(db, tabella);
    for (int i = 0; i < rec.count(); ++i)
        inTabella.insert(rec.fieldName(i).toLower());
    if (Dialetto::suServer(db))
        inTabella.remove(u"rowid"_s);
    if (inTabella.isEmpty())
        throw ErroreDb(u"La tabella "_s + tabella + u" manca nel database."_s);
    Dialetto::InserimentoRipetuto ins(db);
    const auto erroreDb = [&ins] {
        return ErroreDb(u"Errore nel caricamento delle tabelle di riferimento: "_s +
                        ins.ultimoErrore());
    };

    // The files are UTF-8: a file saved in another code page would load its accented
    // letters as replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString contenuto = utf8.decode(f.readAll());
    if (utf8.hasError())
        throw ErroreDb(nomeFile + u" non è in codifica UTF-8: le lettere accentate non sarebbero "
                                  u"lette correttamente."_s);

    RiferimentiDb(db).svuota(t);
    qsizetype colonne = 0;
    int riga = 0;
    int righeDati = 0;
    QString err;
    const bool letto = Csv::perRiga(
        contenuto,
        [&](const QStringList& campi) {
            ++riga;
            if (riga == 1) {
                // Column names come from the header, checked against the table's own; a
                // column named twice would leave another one empty.
                QSet<QString> visti;
                for (const QString& c : campi) {
                    const QString nome = c.trimmed().toLower();
                    if (!inTabella.contains(nome))
                        throw ErroreDb(nomeFile + u" contiene la colonna \""_s + c +
                                       u"\" che la tabella "_s + tabella + u" non ha."_s);
                    if (visti.contains(nome))
                        throw ErroreDb(nomeFile + u" contiene due volte la colonna \""_s + c +
                                       u"\"."_s);
                    visti.insert(nome);
                }
                colonne = campi.size();
                if (!ins.prepara(RiferimentiDb::inserimento(t, campi)))
                    throw erroreDb();
                return;
            }
            if (campi.size() == 1 && campi[0].isEmpty())
                return; // blank line
            if (campi.size() != colonne)
                throw ErroreDb(nomeFile + u" ha un numero di campi errato alla riga "_s +
                               QString::number(riga) + u'.');
            if (!ins.esegui(campi))
                throw erroreDb();
            if (++righeDati % 1024 == 0 && respiro)
                respiro();
        },
        &err);
    if (!letto || riga == 0)
        throw ErroreDb(nomeFile + u" non è valido: "_s + (err.isEmpty() ? u"è vuoto"_s : err));
    // A header alone would empty the table and count as a complete reload.
    if (righeDati == 0)
        throw ErroreDb(nomeFile + u" non contiene righe di dati."_s);
}

bool esportaTabella(const QSqlDatabase& db, Tabella t, const QString& percorso, QString* errore)
{
    QSqlQuery q = RiferimentiDb(db).tutte(t);
    const QList<int> colonne = Sql::colonneDati(q);
    QStringList intestazione;
    for (const int i : colonne)
        intestazione << Sql::nomeCampo(q, i);
    QString testo = Csv::riga(intestazione);
    while (q.next()) {
        QStringList campi;
        for (const int i : colonne)
            campi << Sql::campo(q, i).toString();
        testo += Csv::riga(campi);
    }
    return FileSicuro::scrivi(percorso, testo.toUtf8(), errore);
}
} // namespace

namespace Riferimenti {

void Sostituisci(const QSqlDatabase& db, const QString& cartella,
                 const std::function<void()>& respiro)
{
    caricaFile(db, QDir(cartella).filePath(FileAteco), Tabella::Ateco, respiro);
    caricaFile(db, QDir(cartella).filePath(FileIsa), Tabella::Isa, respiro);
}

bool Carica(const QSqlDatabase& db, const QString& cartella, QString* errore)
{
    try {
        Transazione t(db);
        Sostituisci(db, cartella);
        t.commit();
    } catch (const ErroreDb& e) {
        if (errore)
            *errore = e.testo();
        return false;
    }
    return true;
}

bool Esporta(const QSqlDatabase& db, const QString& cartella, QString* errore)
{
    QString err;
    try {
        if (!esportaTabella(db, Tabella::Ateco, QDir(cartella).filePath(FileAteco), &err) ||
            !esportaTabella(db, Tabella::Isa, QDir(cartella).filePath(FileIsa), &err)) {
            if (errore)
                *errore = err;
            return false;
        }
    } catch (const ErroreDb& e) {
        if (errore)
            *errore = e.testo();
        return false;
    }
    return true;
}

} // namespace Riferimenti
