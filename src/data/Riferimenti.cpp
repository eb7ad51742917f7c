#include "Riferimenti.h"

#include "Csv.h"
#include "Sql.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>
#include <memory>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {
using Riferimenti::FileLetto;

bool leggiFile(const QString& percorso, const QString& tabella, const QStringList& colonne,
               FileLetto& out, QString* errore)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = u"Il file di riferimento "_s + QDir::toNativeSeparators(percorso) +
                  u" manca o non è leggibile: "_s + f.errorString();
        return false;
    }
    QList<QStringList> righe;
    QString err;
    if (!Csv::leggi(QString::fromUtf8(f.readAll()), righe, &err) || righe.isEmpty()) {
        *errore = u"Il file di riferimento "_s + QDir::toNativeSeparators(percorso) +
                  u" non è valido: "_s + (err.isEmpty() ? u"è vuoto"_s : err);
        return false;
    }
    QSet<QString> inTabella;
    for (const QString& c : colonne)
        inTabella.insert(c.toLower());
    out.colonne = righe.takeFirst();
    for (const QString& c : std::as_const(out.colonne)) {
        if (!inTabella.contains(c.trimmed().toLower())) {
            *errore = u"Il file di riferimento "_s + QDir::toNativeSeparators(percorso) +
                      u" contiene la colonna \""_s + c + u"\" che la tabella "_s + tabella +
                      u" non ha."_s;
            return false;
        }
    }
    for (int n = 0; n < righe.size(); ++n) {
        if (righe[n].size() == 1 && righe[n][0].isEmpty())
            continue; // blank line
        if (righe[n].size() != out.colonne.size()) {
            *errore = u"Il file di riferimento "_s + QDir::toNativeSeparators(percorso) +
                      u" ha un numero di campi errato alla riga "_s + QString::number(n + 2) +
                      u'.';
            return false;
        }
        out.righe << righe[n];
    }
    return true;
}

// The connection's own SQLite handle, when the driver is SQLite's.
sqlite3* nativo(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

void sostituisci(const QSqlDatabase& db, const QString& tabella, const FileLetto& f)
{
    Sql::eseguiDiretto(db, u"delete from "_s + tabella);
    QStringList segnaposto;
    for (int i = 0; i < f.colonne.size(); ++i)
        segnaposto << u"?"_s;
    // Column names come from the header and were checked against the table's own.
    const QString sql = u"insert into "_s + tabella + u" ("_s + f.colonne.join(u',') +
                        u") values ("_s + segnaposto.join(u',') + u')';

    // Tens of thousands of rows: through SQLite's own statement, reused, the driver's
    // conversions of every value would cost more than the inserts themselves.
    sqlite3* h = nativo(db);
    if (!h)
        throw ErroreDb(u"Il database non è un database SQLite."_s);
    sqlite3_stmt* st = nullptr;
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v2(h, testo.constData(), int(testo.size()), &st, nullptr) != SQLITE_OK)
        throw ErroreDb(QString::fromUtf8(sqlite3_errmsg(h)));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> chiudi(st, sqlite3_finalize);
    for (const QStringList& r : f.righe) {
        for (int i = 0; i < r.size(); ++i) {
            if (r[i].isEmpty()) {
                sqlite3_bind_null(st, i + 1);
            } else {
                const QByteArray v = r[i].toUtf8();
                sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw ErroreDb(QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_reset(st);
    }
}

bool esportaTabella(const QSqlDatabase& db, const QString& tabella, const QString& percorso,
                    QString* errore)
{
    QSqlQuery q = Sql::esegui(db, u"select * from "_s + tabella + u" order by rowid"_s);
    const QSqlRecord rec = q.record();
    QStringList intestazione;
    for (int i = 0; i < rec.count(); ++i)
        intestazione << rec.fieldName(i);
    QString testo = Csv::riga(intestazione);
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < rec.count(); ++i)
            campi << q.value(i).toString();
        testo += Csv::riga(campi);
    }
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(testo.toUtf8()) < 0 || !f.commit()) {
        *errore = u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(percorso) +
                  u": "_s + f.errorString();
        return false;
    }
    return true;
}
} // namespace

namespace Riferimenti {

QStringList Colonne(const QSqlDatabase& db, const QString& tabella)
{
    QStringList colonne;
    const QSqlRecord rec = db.record(tabella);
    for (int i = 0; i < rec.count(); ++i)
        colonne << rec.fieldName(i);
    return colonne;
}

bool Leggi(const QString& cartella, const QStringList& colonneAteco,
           const QStringList& colonneIsa, FileLetto& ateco, FileLetto& isa, QString* errore)
{
    QString err;
    if (!leggiFile(QDir(cartella).filePath(FileAteco), u"ateco2007"_s, colonneAteco, ateco,
                   &err) ||
        !leggiFile(QDir(cartella).filePath(FileIsa), u"ISA"_s, colonneIsa, isa, &err)) {
        if (errore)
            *errore = err;
        return false;
    }
    return true;
}

void Sostituisci(const QSqlDatabase& db, const FileLetto& ateco, const FileLetto& isa)
{
    sostituisci(db, u"ateco2007"_s, ateco);
    sostituisci(db, u"ISA"_s, isa);
}

bool Carica(const QSqlDatabase& db, const QString& cartella, QString* errore)
{
    FileLetto ateco, isa;
    if (!Leggi(cartella, Colonne(db, u"ateco2007"_s), Colonne(db, u"ISA"_s), ateco, isa,
               errore))
        return false;
    try {
        Transazione t(db);
        Sostituisci(db, ateco, isa);
        t.commit();
    } catch (const ErroreDb& e) {
        if (errore)
            *errore = u"Errore nel caricamento delle tabelle di riferimento: "_s + e.testo();
        return false;
    }
    return true;
}

bool Esporta(const QSqlDatabase& db, const QString& cartella, QString* errore)
{
    QString err;
    try {
        if (!esportaTabella(db, u"ateco2007"_s, QDir(cartella).filePath(FileAteco), &err) ||
            !esportaTabella(db, u"ISA"_s, QDir(cartella).filePath(FileIsa), &err)) {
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
