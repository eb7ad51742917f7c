#include "CopiaTabelle.h"

#include "Dialetto.h"
#include "RicevuteDb.h"
#include "SociDb.h"
#include "Sql.h"
#include "UdmSoci.h"
#include "VistiDb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace CopiaTabelle {

namespace {
struct Tabella
{
    QString nome;
    QString chiave; // the order rows are copied in
};

// The tables without a key of their own keep their rows' order through the row number.
const QList<Tabella>& elenco()
{
    static const QList<Tabella> t{
        {u"parametri"_s, u"PName"_s},          {u"soci"_s, u"IDSocio"_s},
        {u"ricevute"_s, u"idsocio, Anno, NumRicev"_s}, {u"visticonf"_s, u"rowid"_s},
        {u"ateco2007"_s, u"rowid"_s},           {u"ISA"_s, u"rowid"_s},
    };
    return t;
}

// The table's data columns as the database names them.
QStringList colonne(const QSqlDatabase& db, const QString& tabella)
{
    QSqlQuery q = Sql::esegui(db, u"select * from "_s + tabella + u" where 1 = 0"_s);
    QStringList c;
    for (const int i : Sql::colonneDati(q))
        c << q.record().fieldName(i);
    return c;
}

Impronta impronta(const QSqlDatabase& db, const QString& tabella, const QStringList& cols)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(u"select "_s + cols.join(u", "_s) + u" from "_s + tabella))
        throw ErroreDb(Sql::errore(q));
    Sql::esegui(q);
    QList<QByteArray> righe;
    while (q.next()) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                h.addData(QByteArrayView("\0", 1));
                continue;
            }
            const QByteArray t = v.toString().toUtf8();
            const qint64 n = t.size();
            h.addData(QByteArrayView("\1", 1));
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
            h.addData(t);
        }
        righe << h.result();
    }
    if (q.lastError().isValid())
        throw ErroreDb(Sql::errore(q));
    std::sort(righe.begin(), righe.end());
    QCryptographicHash tutto(QCryptographicHash::Sha256);
    for (const QByteArray& r : righe)
        tutto.addData(r);
    return {righe.size(), tutto.result()};
}

void copiaRighe(const QSqlDatabase& da, const QSqlDatabase& a, const Tabella& t,
                const QStringList& cols)
{
    const auto fallito = [&](const QString& motivo) {
        return ErroreDb(u"Impossibile copiare la tabella "_s + t.nome + u": "_s + motivo);
    };
    QSqlQuery sorgente(da);
    sorgente.setForwardOnly(true);
    if (!sorgente.prepare(u"select "_s + cols.join(u", "_s) + u" from "_s + t.nome +
                          u" order by "_s + t.chiave) ||
        !sorgente.exec())
        throw fallito(Sql::errore(sorgente));
    QStringList segnaposto;
    for (qsizetype i = 0; i < cols.size(); ++i)
        segnaposto << u"?"_s;
    QSqlQuery ins(a);
    if (!ins.prepare(u"insert into "_s + t.nome + u" ("_s + cols.join(u", "_s) + u") values ("_s +
                     segnaposto.join(u", "_s) + u')'))
        throw fallito(Sql::errore(ins));
    while (sorgente.next()) {
        for (int i = 0; i < cols.size(); ++i)
            ins.bindValue(i, sorgente.value(i));
        if (!ins.exec())
            throw fallito(Sql::errore(ins));
    }
    if (sorgente.lastError().isValid())
        throw fallito(Sql::errore(sorgente));
}
} // namespace

const QStringList& Tabelle()
{
    static const QStringList t = [] {
        QStringList n;
        for (const Tabella& x : elenco())
            n << x.nome;
        return n;
    }();
    return t;
}

Impronta Calcola(const QSqlDatabase& db, const QString& tabella)
{
    return impronta(db, tabella, colonne(db, tabella));
}

Istantanea::Istantanea(const QSqlDatabase& db) : m_db(db)
{
    Dialetto::iniziaIstantanea(db);
}

Istantanea::~Istantanea()
{
    m_db.rollback();
}

QList<std::pair<QString, qint64>> Copia(const QSqlDatabase& da, const QSqlDatabase& a,
                                        const std::function<void(const QString&)>& avanzamento)
{
    QList<std::pair<QString, qint64>> righe;
    // Two sections never mix: the copy goes only where nothing is yet.
    if (Dialetto::contaOggetti(a) > 0)
        throw ErroreDb(u"Il database di destinazione non è vuoto: la copia va fatta in un "
                       u"database nuovo."_s);
    Transazione t(a);
    CreaSchemaSenzaTransazione(a);
    QHash<QString, QStringList> colonneDi;
    for (const Tabella& x : elenco()) {
        if (avanzamento)
            avanzamento(x.nome);
        colonneDi.insert(x.nome, colonne(a, x.nome));
        copiaRighe(da, a, x, colonneDi.value(x.nome));
    }
    for (const Tabella& x : elenco()) {
        const Impronta originale = impronta(da, x.nome, colonneDi.value(x.nome));
        const Impronta copia = impronta(a, x.nome, colonneDi.value(x.nome));
        if (originale.righe != copia.righe)
            throw ErroreDb(u"La copia della tabella "_s + x.nome +
                           u" non corrisponde all'originale: "_s +
                           QString::number(originale.righe) + u" righe nell'originale, "_s +
                           QString::number(copia.righe) + u" nella copia."_s);
        if (originale.sha != copia.sha)
            throw ErroreDb(u"La copia della tabella "_s + x.nome +
                           u" non corrisponde all'originale: il contenuto delle righe è "
                           u"diverso."_s);
        righe.append({x.nome, copia.righe});
    }
    t.commit();
    return righe;
}

void TogliTabelle(const QSqlDatabase& db)
{
    Transazione t(db);
    for (const Tabella& x : elenco())
        Sql::eseguiDiretto(db, u"drop table if exists "_s + x.nome);
    t.commit();
}

// ---------------------------------------------------------------------------------------

namespace {
// The tables with change marks.
const QString kVariati[] = {u"soci"_s, u"ricevute"_s, u"visticonf"_s};

std::atomic<int> g_progressivo{0};

// An array of the server's, written as its text form.
QString arrayTesto(const QStringList& valori)
{
    QStringList v;
    for (const QString& x : valori)
        v << u'"' + x + u'"';
    return u'{' + v.join(u',') + u'}';
}
} // namespace

void CopiaSede::scrivi(const QSqlDatabase& db, const QString& file)
{
    m_luoghi.clear();
    m_versioni.clear();
    m_perVersione = Dialetto::suServer(db);
    if (!m_perVersione) {
        // The program's one connection writes the file: a compact snapshot of it does.
        try {
            Dialetto::compattaIn(db, file);
        } catch (const ErroreDb&) {
            QFile::remove(file);
            throw;
        }
        return;
    }
    const Istantanea istantanea(db);
    // A row is identified by its place (ctid) and version (xmin): both change when the row
    // is saved again, so the marks cleared later are those of the rows as copied.
    for (const QString& t : kVariati) {
        QSqlQuery q = Sql::esegui(db, u"select ctid::text, xmin::text from "_s + t +
                                          u" where flagvariato <> 0"_s);
        while (q.next()) {
            m_luoghi[t] << q.value(0).toString();
            m_versioni[t] << q.value(0).toString() + u' ' + q.value(1).toString();
        }
    }
    const QString nome = u"copia_sede_"_s + QString::number(++g_progressivo);
    QString errore;
    {
        QSqlDatabase copia = TDMSoci::apriFile(nome, file, true, &errore);
        if (!copia.isValid())
            throw ErroreDb(errore);
        try {
            Copia(db, copia);
        } catch (const ErroreDb& e) {
            errore = e.testo();
        }
        copia.close();
    }
    QSqlDatabase::removeDatabase(nome);
    if (!errore.isEmpty()) {
        QFile::remove(file);
        QFile::remove(file + u"-journal"_s);
        throw ErroreDb(errore);
    }
}

void CopiaSede::azzeraVariati(const QSqlDatabase& db) const
{
    if (!m_perVersione) {
        SociDb(db).azzeraVariati();
        RicevuteDb(db).azzeraVariati();
        VistiDb(db).azzeraVariati();
        return;
    }
    for (const QString& t : kVariati) {
        if (m_luoghi.value(t).isEmpty())
            continue;
        Sql::esegui(db,
                    u"update "_s + t +
                        u" set flagvariato = 0 where ctid = any(cast(:luoghi as tid[])) and "
                        u"ctid::text || ' ' || xmin::text = any(cast(:versioni as text[]))"_s,
                    {{u":luoghi"_s, arrayTesto(m_luoghi.value(t))},
                     {u":versioni"_s, arrayTesto(m_versioni.value(t))}});
    }
}

} // namespace CopiaTabelle
