#include "NuovaPostazione.h"

#include "Csv.h"
#include "FileInstallati.h"
#include "Postazione.h"
#include "Riferimenti.h"
#include "Sql.h"
#include "UdmSoci.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {
bool caricaParametri(const QSqlDatabase& db, const QString& file, int anno, QString* errore)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = u"Impossibile leggere i parametri predefiniti "_s + file;
        return false;
    }
    QList<QStringList> righe;
    if (!Csv::leggi(QString::fromUtf8(f.readAll()), righe, errore))
        return false;
    const QString a = QString::number(anno);
    Transazione t(db);
    QSqlQuery q =
        Sql::prepara(db, u"insert into parametri (PName, PType, PValue) values (:n, :t, :v)"_s);
    for (qsizetype i = 1; i < righe.size(); ++i) {
        const QStringList& r = righe[i];
        if (r.size() < 3)
            continue;
        q.bindValue(u":n"_s, QString(r[0]).replace(u"{ANNO}"_s, a).toUpper());
        q.bindValue(u":t"_s, r[1].toUpper());
        q.bindValue(u":v"_s, QString(r[2]).replace(u"{ANNO}"_s, a));
        Sql::esegui(q);
    }
    t.commit();
    return true;
}
} // namespace

namespace NuovaPostazione {

Esito crea(const QString& cartella, int anno, QString* errore)
{
    QString err;
    QDir dir(cartella);
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (errore)
            *errore = u"La cartella "_s + QDir::toNativeSeparators(dir.absolutePath()) +
                      u" esiste già e non è vuota: scegliere una cartella nuova o vuota."_s;
        return Esito::CartellaNonVuota;
    }
    if (!QDir().mkpath(dir.absolutePath())) {
        if (errore)
            *errore = u"Impossibile creare la cartella "_s + dir.absolutePath();
        return Esito::Errore;
    }
    const QString risorse = Postazione::cartellaRisorse();
    const auto fallito = [&](const QString& m) {
        if (errore)
            *errore = m;
        return Esito::Errore;
    };

    if (!Postazione::scriviUdl(dir.filePath(TDMSoci::UdlSoci), TDMSoci::DbSoci, &err) ||
        !Postazione::scriviUdl(dir.filePath(TDMSoci::UdlVariati), TDMSoci::DbVariati, &err))
        return fallito(u"Impossibile scrivere i file di collegamento: "_s + err);

    for (const FileInstallati::File& f : FileInstallati::Elenco(risorse, dir.absolutePath()))
        if (!FileInstallati::Copia(f.installato, f.postazione, &err))
            return fallito(err);

    const QString nomeConn = u"nuova_postazione_"_s + QString::number(quintptr(&err));
    {
        QSqlDatabase db = TDMSoci::apriFile(nomeConn, dir.filePath(TDMSoci::DbSoci), true, &err);
        if (!db.isValid())
            return fallito(u"Impossibile creare il database: "_s + err);
        bool ok = true;
        try {
            CreaSchema(db);
            ok = caricaParametri(db, risorse + u"/parametri-predefiniti.csv"_s, anno, &err) &&
                 Riferimenti::Carica(db, dir.absolutePath(), &err);
        } catch (const ErroreDb& e) {
            ok = false;
            err = e.testo();
        }
        db.close();
        if (!ok) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nomeConn);
            return fallito(u"Impossibile preparare il database: "_s + err);
        }
    }
    QSqlDatabase::removeDatabase(nomeConn);
    return Esito::Ok;
}

} // namespace NuovaPostazione
