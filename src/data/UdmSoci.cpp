/*
 * Opens, configures and closes the program's database connections, on an SQLite file or a
 * PostgreSQL server, and holds the statements that create the schema on either. A data-link file
 * in the workstation folder picks the engine; opening registers a named Qt connection, and the
 * accessors look it up by that name instead of keeping a handle. Opening failures come back as
 * false or an invalid handle, with a reason. The schema is written once in SQLite's dialect, and a
 * translator rewrites its create and alter statements just before they run on a server; the
 * spelling of column names is read from the same statements.
 */
#include "UdmSoci.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Postazione.h"
#include "Sql.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {
// Qt keeps connection names for the whole process, so each module takes fresh numbers: two
// instances never share or remove each other's connection. The counter is atomic so that modules
// built on different threads still get distinct names.
std::atomic<int> g_progressivo{0};

QString nuovoNome(const char16_t* base)
{
    return QString::fromUtf16(base) + QString::number(++g_progressivo);
}
} // namespace

// Only the folder and the two names are fixed here; nothing is opened. The folder is made absolute
// at once, so a later change of the current directory does not move the database.
TDMSoci::TDMSoci(const QString& cartella)
    : m_cartella(QDir(cartella).absolutePath()), m_nomeSoci(nuovoNome(u"ADOCnnSoci_")),
      m_nomeVariati(nuovoNome(u"ADOCnnVariati_"))
{
}

// Copies of soci() or variati(), and queries on them, must be gone before this runs: Qt cannot
// cleanly remove a connection that is still in use.
TDMSoci::~TDMSoci()
{
    chiudiVariati();
    chiudiSoci();
}

QString TDMSoci::percorso(const QString& nome) const
{
    return QDir(m_cartella).filePath(nome);
}

QString TDMSoci::fileDatabase(const QString& nomeUdl, QString* errore) const
{
    const auto link = Postazione::leggiUdl(percorso(nomeUdl), errore);
    if (!link)
        return {};
    if (link->suServer()) {
        if (errore)
            *errore = u"Il database della postazione è sul server ("_s + link->descrizione() +
                      u"), non in un file."_s;
        return {};
    }
    // A relative data source is taken from the workstation folder; an absolute one stays as it is.
    // The file need not exist for its path to be returned.
    return QDir(m_cartella).absoluteFilePath(link->dataSource);
}

bool TDMSoci::suServer() const
{
    // A data-link file that cannot be read counts as "not a server", and the reason is dropped; a
    // caller that needs it uses fileDatabase or apriSoci.
    const auto link = Postazione::leggiUdl(percorso(UdlSoci));
    return link && link->suServer();
}

QSqlDatabase TDMSoci::apriServer(const QString& nomeConnessione, const Postazione::DataLink& link,
                                 QString* errore)
{
    const auto fallito = [&](const QString& motivo) {
        if (errore)
            *errore = motivo;
        return QSqlDatabase();
    };
    // Checked before addDatabase, so this failure leaves no connection name registered and needs
    // no cleanup.
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s))
        return fallito(u"Il driver PostgreSQL non è installato su questo computer (pacchetto "
                       "libqt6sql6-psql): impossibile collegarsi al "_s +
                       link.descrizione() + u'.');
    QString err;
    {
        // The handle lives in this inner block so that it is destroyed before removeDatabase
        // below; removing a connection while a handle still refers to it makes Qt warn and leaves
        // that handle unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, nomeConnessione);
        db.setHostName(link.host);
        db.setDatabaseName(link.database);
        db.setUserName(link.utente);
        // Without a port in the data link, the driver's own default applies.
        if (!link.porta.isEmpty())
            db.setPort(link.porta.toInt());
        // Options go into libpq's connection string as they stand: only known keywords with
        // values the data-link parser checked (no quote, no semicolon) reach it.
        QStringList opzioni{u"connect_timeout=10"_s, u"application_name=corvalesi"_s};
        if (!link.sslMode.isEmpty())
            opzioni << u"sslmode="_s + link.sslMode;
        if (!link.servizio.isEmpty())
            opzioni << u"service="_s + link.servizio;
        db.setConnectOptions(opzioni.join(u';'));
        if (db.open()) {
            // A server that accepts the login can still fail here, when its catalogue cannot be
            // read or a setting is refused. Then err already holds the reason, and control falls
            // through to the common removal and message.
            if (impostaConnessione(db, &err))
                return db;
            db.close();
        } else {
            err = Sql::testoDriver(db.lastError()).trimmed();
        }
    }
    QSqlDatabase::removeDatabase(nomeConnessione);
    return fallito(u"Impossibile collegarsi al "_s + link.descrizione() + u": "_s + err);
}

QSqlDatabase TDMSoci::apriFile(const QString& nomeConnessione, const QString& file, bool crea,
                               QString* errore)
{
    // SQLite creates a missing file when it opens it, so a wrong path would quietly yield an empty
    // database. Only a caller that passes `crea` may get a new file.
    if (!crea && !QFileInfo(file).isFile()) {
        if (errore)
            *errore = u"Il file del database non esiste: "_s + file;
        return {};
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, nomeConnessione);
    db.setDatabaseName(file);
    if (!db.open()) {
        if (errore)
            *errore = Sql::spiega(db.lastError(), file);
        // Assigning an empty handle releases this function's reference, which must happen before
        // the connection is removed by name.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConnessione);
        return {};
    }
    if (!impostaConnessione(db, errore)) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConnessione);
        return {};
    }
    return db;
}

QSqlDatabase TDMSoci::apriAltra(const QSqlDatabase& db, const QString& nome, bool solaLettura,
                                QString* errore)
{
    // A writable SQLite connection is opened like a first one, with every setting; the other three
    // cases (server read-only, server writable, SQLite read-only) clone the connection's
    // parameters below.
    if (!Dialetto::suServer(db) && !solaLettura)
        return apriFile(nome, db.databaseName(), false, errore);
    QString err;
    {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(db, nome);
        // Open options take effect only at open(), so they must be set between the cloning and the
        // opening.
        if (solaLettura && !Dialetto::suServer(db))
            c.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (!c.open()) {
            err = Dialetto::suServer(db) ? Sql::testoDriver(c.lastError()).trimmed()
                                         : Sql::spiega(c.lastError(), db.databaseName());
        } else if (Dialetto::suServer(db)) {
            // Two steps can fail here. impostaConnessione fills err itself; if err is still empty
            // afterwards, the read-only statement was the one that failed, and its error is taken
            // from the query.
            QSqlQuery q(c);
            if (impostaConnessione(c, &err) &&
                (!solaLettura ||
                 q.exec(u"set session characteristics as transaction read only"_s)))
                return c;
            if (err.isEmpty())
                err = Sql::testoDriver(q.lastError());
            c.close();
        } else {
            // The cache stays SQLite's small default: rows read once must not grow memory.
            OrdineTesti::Registra(c);
            return c;
        }
    }
    // Reached only on failure, once the handle and the query have gone out of scope, so the name
    // is free for another attempt.
    QSqlDatabase::removeDatabase(nome);
    if (errore)
        *errore = err;
    return {};
}

bool TDMSoci::impostaConnessione(const QSqlDatabase& db, QString* errore)
{
    // A file that is not a database opens lazily: read its catalogue to find out now.
    try {
        Dialetto::contaOggetti(db);
        Dialetto::impostaConnessione(db);
    } catch (const ErroreDb& e) {
        if (errore)
            *errore = e.testo();
        return false;
    }
    // Reached only after the catalogue was read and the settings were applied. On false the
    // connection is still open: the callers close it and remove its name.
    OrdineTesti::Registra(db);
    return true;
}

bool TDMSoci::apri(const QString& nome, const QString& udl, QString* errore)
{
    if (QSqlDatabase::contains(nome))
        QSqlDatabase::removeDatabase(nome);
    const auto link = Postazione::leggiUdl(percorso(udl), errore);
    if (!link)
        return false;
    // The returned handle is dropped after the check, but the connection stays registered under
    // `nome`; soci() and variati() find it there.
    if (link->suServer())
        return apriServer(nome, *link, errore).isValid();
    return apriFile(nome, QDir(m_cartella).absoluteFilePath(link->dataSource), false, errore)
        .isValid();
}

bool TDMSoci::apriSoci(QString* errore)
{
    chiudiSoci();
    if (!apri(m_nomeSoci, UdlSoci, errore))
        return false;
    // The grid's list of active members by code reads this index; databases made before it
    // get it at their first opening. A read-only file simply goes without.
    QSqlQuery q(soci());
    // The result is deliberately not checked: if the index cannot be made, the opening still
    // succeeds.
    q.exec(u"CREATE INDEX IF NOT EXISTS soci_attivo ON soci (FlagAttivo)"_s);
    try {
        OrdineTesti::CreaIndici(soci());
    } catch (const ErroreDb&) {
        // Read-only: the grid orders and searches without them, only slower.
    }
    return true;
}

void TDMSoci::chiudiSoci()
{
    if (QSqlDatabase::contains(m_nomeSoci)) {
        // The false argument keeps Qt from reopening a closed connection just to close it. The
        // temporary handle dies at the end of this statement, before the removal on the next one;
        // the contains() test makes a second call harmless.
        QSqlDatabase::database(m_nomeSoci, false).close();
        QSqlDatabase::removeDatabase(m_nomeSoci);
    }
}

QSqlDatabase TDMSoci::soci() const
{
    // Only looks the connection up, without opening it: before apriSoci, or after chiudiSoci, the
    // handle is invalid.
    return QSqlDatabase::database(m_nomeSoci, false);
}

bool TDMSoci::sociAperto() const
{
    return QSqlDatabase::contains(m_nomeSoci) && soci().isOpen();
}

bool TDMSoci::apriVariati(QString* errore)
{
    chiudiVariati();
    return apri(m_nomeVariati, UdlVariati, errore);
}

void TDMSoci::chiudiVariati()
{
    if (QSqlDatabase::contains(m_nomeVariati)) {
        QSqlDatabase::database(m_nomeVariati, false).close();
        QSqlDatabase::removeDatabase(m_nomeVariati);
    }
}

QSqlDatabase TDMSoci::variati() const
{
    return QSqlDatabase::database(m_nomeVariati, false);
}

namespace {
// Kept apart from kSchema, which includes it too, so that a reload of the ISA table and a new
// database use the same definition.
const char16_t kTabellaIsa[] =
    u"CREATE TABLE ISA (Anno integer, Categoria text(20) COLLATE NOCASE, CodiceISA text(5) "
    u"COLLATE NOCASE, DescISA text(255) COLLATE NOCASE, CodiceATECO text(8) COLLATE NOCASE )";
const char16_t* const kIndiciIsa[] = {
    u"CREATE INDEX ANNOATECO ON ISA (ANNO,CODICEATECO,CODICEISA)",
    u"CREATE INDEX ANNOISA ON ISA (ANNO,CODICEISA,CODICEATECO)",
};

// Text columns compare without regard to case; yes/no columns are 0/1; dates are
// YYYY-MM-DD text; Currency columns hold ten-thousandths of a euro as integers.
const char16_t* const kSchema[] = {
    uR"(CREATE TABLE soci (
  IDSocio INTEGER PRIMARY KEY,
  IDAssociaz TEXT(7) COLLATE NOCASE,
  IDSezione TEXT(20) COLLATE NOCASE,
  NomeCognome TEXT(50) COLLATE NOCASE,
  NatoA TEXT(50) COLLATE NOCASE,
  NatoIl TEXT,
  Ditta TEXT(80) COLLATE NOCASE,
  Comune TEXT(45) COLLATE NOCASE,
  Prov TEXT(4) COLLATE NOCASE,
  Via TEXT(50) COLLATE NOCASE,
  Num TEXT(15) COLLATE NOCASE,
  CAP TEXT(5) COLLATE NOCASE,
  CodFisc TEXT(16) COLLATE NOCASE,
  PIva TEXT(11) COLLATE NOCASE,
  CodISTAT TEXT(7) COLLATE NOCASE,
  AtecoFIN TEXT(7) COLLATE NOCASE,
  Ateco2007 TEXT(8) COLLATE NOCASE,
  Attivita INTEGER,
  TipoSocio INTEGER,
  DataAdesione TEXT,
  DataUltAgg TEXT,
  DataCess TEXT,
  FlagAttivo INTEGER DEFAULT 0,
  FlagPrivato INTEGER DEFAULT 0,
  FlagVariato INTEGER DEFAULT 0,
  IdDittaRif INTEGER,
  ProgrLibro INTEGER,
  DataStampa TEXT,
  Note TEXT COLLATE NOCASE,
  ConsensoPrivacy INTEGER DEFAULT 0))",
    u"CREATE INDEX soci_attivo_ditta ON soci (FlagAttivo, Ditta)",
    u"CREATE INDEX soci_attivo_nome ON soci (FlagAttivo, NomeCognome)",
    u"CREATE INDEX soci_ditta ON soci (Ditta)",
    u"CREATE INDEX soci_nome ON soci (NomeCognome)",
    u"CREATE INDEX soci_codfisc ON soci (CodFisc)",
    u"CREATE INDEX soci_piva ON soci (PIva)",
    u"CREATE INDEX soci_attivo ON soci (FlagAttivo)",
    uR"(CREATE TABLE parametri (
  PName TEXT(255) COLLATE NOCASE NOT NULL UNIQUE,
  PType TEXT(255) COLLATE NOCASE,
  PValue TEXT(255)))",
    uR"(CREATE TABLE ateco2007 (
  Codice TEXT(255) COLLATE NOCASE,
  Descrizione TEXT(255) COLLATE NOCASE,
  Sezione TEXT(255) COLLATE NOCASE,
  Divisione TEXT(255) COLLATE NOCASE,
  Gruppo TEXT(255) COLLATE NOCASE,
  Classe TEXT(255) COLLATE NOCASE,
  Categoria TEXT(255) COLLATE NOCASE,
  SottoCategoria TEXT(255) COLLATE NOCASE))",
    u"CREATE INDEX ateco2007_codice ON ateco2007 (Codice)",
    u"CREATE INDEX ateco2007_sottocategoria ON ateco2007 (SottoCategoria)",
    kTabellaIsa,
    kIndiciIsa[0],
    kIndiciIsa[1],
    uR"(CREATE TABLE ricevute (
  idsocio INTEGER,
  NumRicev TEXT(6) COLLATE NOCASE,
  Anno TEXT(4) COLLATE NOCASE,
  Dataricev TEXT,
  quotaass INTEGER,
  quotaint INTEGER,
  quotasupp INTEGER,
  quotaASL INTEGER,
  quotastraord INTEGER,
  quotavisto INTEGER,
  NumSoci INTEGER,
  quotaassev INTEGER,
  Altro TEXT(40) COLLATE NOCASE,
  quotaaltro INTEGER,
  AssevVolume INTEGER,
  VCUnico INTEGER DEFAULT 0,
  FlagVariato INTEGER DEFAULT 0,
  IDSezione TEXT(20) COLLATE NOCASE))",
    u"CREATE INDEX ricevute_socio ON ricevute (idsocio, Anno, NumRicev)",
    u"CREATE INDEX ricevute_anno ON ricevute (Anno)",
    uR"(CREATE TABLE visticonf (
  idsocio INTEGER,
  anno TEXT(4) COLLATE NOCASE,
  idsezione TEXT(20) COLLATE NOCASE,
  Contr_stampato INTEGER DEFAULT 0,
  contr_prn_date TEXT,
  flagvariato INTEGER DEFAULT 0,
  it_acuradi TEXT(255) COLLATE NOCASE,
  annotazioni TEXT COLLATE NOCASE,
  Luogo TEXT(255) COLLATE NOCASE,
  DataStampa TEXT,
  rgVisto INTEGER,
  PrimaAnnD1 TEXT, PrimaAnnD2 TEXT, PrimaAnnD3 TEXT,
  UltimaAnnD1 TEXT, UltimaAnnD2 TEXT, UltimaAnnD3 TEXT,
  AggiornD1 TEXT, AggiornD2 TEXT, AggiornD3 TEXT,
  lgregvidim INTEGER DEFAULT 0,
  lgregvidimsempl INTEGER DEFAULT 0,
  daticontannotati INTEGER DEFAULT 0,
  librocespiti INTEGER DEFAULT 0,
  annolibroinventari TEXT(4) COLLATE NOCASE,
  libroionventari INTEGER DEFAULT 0,
  libroinventarisempl INTEGER DEFAULT 0,
  criteriorimanenze INTEGER,
  corrdich INTEGER DEFAULT 0,
  corrscritt INTEGER DEFAULT 0,
  sidocritacc INTEGER DEFAULT 0, assdocritacc INTEGER DEFAULT 0,
  sidocpagonded INTEGER DEFAULT 0, assdocpagonded INTEGER DEFAULT 0,
  siattversacc INTEGER DEFAULT 0, Assattversacc INTEGER DEFAULT 0,
  siDichunico INTEGER DEFAULT 0, assDichunico INTEGER DEFAULT 0,
  sicopiaricevpost INTEGER DEFAULT 0, asscopiaricevpost INTEGER DEFAULT 0,
  Ammritacc INTEGER DEFAULT 0,
  detrazcalc INTEGER DEFAULT 0,
  deduzredd INTEGER DEFAULT 0,
  detraznoecc INTEGER DEFAULT 0,
  crednoecc INTEGER DEFAULT 0,
  rgss INTEGER,
  codistat TEXT(255) COLLATE NOCASE,
  codss TEXT(255) COLLATE NOCASE,
  rgcongrua INTEGER,
  rgcoerente INTEGER,
  rgadeguamento INTEGER,
  CostVend INTEGER DEFAULT 0,
  ElencoSpese INTEGER DEFAULT 0,
  BeniStrumentali INTEGER DEFAULT 0,
  DatiContExtracont INTEGER DEFAULT 0,
  RicaviCongrui INTEGER DEFAULT 0,
  mem_rnc_causogg TEXT COLLATE NOCASE,
  mem_rnc_cauogg TEXT COLLATE NOCASE,
  CoerEcon INTEGER DEFAULT 0,
  mem_nce_causogg TEXT COLLATE NOCASE,
  mem_nce_cauogg TEXT COLLATE NOCASE,
  RelAlleg TEXT(50) COLLATE NOCASE,
  calcss INTEGER DEFAULT 0,
  attmancrispss INTEGER DEFAULT 0))",
    u"CREATE INDEX visticonf_socio ON visticonf (idsocio, idsezione, anno)",
};
} // namespace

// The same table on a server: integers of 64 bits as SQLite's, text without a length (SQLite
// keeps longer text whole, so must the server). Text that SQLite compares without regard to
// case has the server's collation `nocase` (equal without regard to case: =, unique keys,
// grouping); other text compares by its characters' codes. Order and ranges of text go
// through the dialect (OrdineTesti::Chiave, Dialetto::ordine), which orders as SQLite does.
QString perMotore(const QSqlDatabase& db, const char16_t* ddl)
{
    QString sql = QString::fromUtf16(ddl);
    // Index statements name no types, so they pass through unchanged on either engine; on SQLite
    // every statement does.
    if (!Dialetto::suServer(db) || sql.startsWith(u"CREATE INDEX"_s, Qt::CaseInsensitive))
        return sql;
    static const QRegularExpression testo(u"\\bTEXT\\b(\\(\\d+\\))?(\\s+COLLATE\\s+NOCASE\\b)?"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression intero(u"\\bINTEGER\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    QString risultato;
    qsizetype da = 0;
    // Copies the text between matches and replaces each type: "Ditta TEXT(80) COLLATE NOCASE"
    // becomes "Ditta TEXT COLLATE nocase", and "NatoIl TEXT" becomes "NatoIl TEXT COLLATE "C"".
    for (auto it = testo.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        risultato += QStringView(sql).mid(da, m.capturedStart() - da);
        // Group 2 is the COLLATE NOCASE suffix; a zero length means the column had none and
        // compares by character codes.
        risultato += m.capturedLength(2) > 0 ? u"TEXT COLLATE nocase"_s : u"TEXT COLLATE \"C\""_s;
        da = m.capturedEnd();
    }
    // Adds what follows the last match; a statement without text columns is copied whole here.
    risultato += QStringView(sql).mid(da);
    risultato.replace(intero, u"BIGINT"_s);
    // The tables without a key: SQLite's row number, which the statements name them by.
    static const QRegularExpression senzaChiave(u"^CREATE TABLE (visticonf|ateco2007|ISA) "_s,
                                                QRegularExpression::CaseInsensitiveOption);
    if (senzaChiave.match(risultato).hasMatch()) {
        // The last parenthesis closes the column list, since those of defaults and lengths come
        // earlier. The identity is BY DEFAULT, so a statement may still supply its own rowid.
        const qsizetype chiusa = risultato.lastIndexOf(u')');
        risultato.insert(chiusa, u", rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"_s);
    }
    return risultato;
}

QString NomeNelloSchema(const QString& nome)
{
    // Built once, at the first call, by reading the schema's own statements: a column added to
    // kSchema is known here without a second list. Keys are in small letters, values as spelled.
    static const QHash<QString, QString> nomi = [] {
        QHash<QString, QString> n;
        static const QRegularExpression tabella(u"^CREATE TABLE (\\w+)"_s);
        // Takes a word as a column only when TEXT or INTEGER follows it, and it stands at the
        // start of a line or after a parenthesis or comma, so lines that declare several columns
        // are read too. Case is ignored because the ISA statement writes its types in small
        // letters.
        static const QRegularExpression colonna(u"(?:^|[(,])\\s*(\\w+)\\s+(?:TEXT|INTEGER)\\b"_s,
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::MultilineOption);
        const auto aggiungi = [&n](const char16_t* ddl) {
            const QString sql = QString::fromUtf16(ddl);
            const auto t = tabella.match(sql);
            if (!t.hasMatch())
                return;
            // A name in two tables keeps the first table's spelling (soci's IDSocio over
            // ricevute's idsocio): a statement that shows another aliases it in quotes.
            if (!n.contains(t.captured(1).toLower()))
                n.insert(t.captured(1).toLower(), t.captured(1));
            for (auto it = colonna.globalMatch(sql); it.hasNext();) {
                const QString c = it.next().captured(1);
                if (!n.contains(c.toLower()))
                    n.insert(c.toLower(), c);
            }
        };
        for (const char16_t* ddl : kSchema)
            aggiungi(ddl);
        aggiungi(u"CREATE TABLE soci (ConsensoPrivacy INTEGER)");
        return n;
    }();
    // For example "nomecognome" gives "NomeCognome", while a computed column's alias that is not
    // in the schema comes back unchanged.
    return nomi.value(nome.toLower(), nome);
}

void CreaTabellaIsa(const QSqlDatabase& db)
{
    Sql::eseguiDiretto(db, perMotore(db, kTabellaIsa));
}

void CreaIndiciIsa(const QSqlDatabase& db, const std::function<void()>& dopoOgni)
{
    for (const char16_t* indice : kIndiciIsa) {
        // The statements have no "if not exists": the ISA table must be there and must not have
        // these indexes yet.
        Sql::eseguiDiretto(db, perMotore(db, indice));
        if (dopoOgni)
            dopoOgni();
    }
}

void AggiungiConsensoPrivacy(const QSqlDatabase& db)
{
    // Goes through perMotore so that a server gets BIGINT, the same type the column has in a newly
    // created schema.
    Sql::eseguiDiretto(
        db, perMotore(db, u"alter table soci add column ConsensoPrivacy INTEGER DEFAULT 0"));
}

void TogliTabelleStudi(const QSqlDatabase& db)
{
    // "if exists" lets an upgrade run on databases that have only some of these tables. ISA must
    // go before CreaTabellaIsa, whose plain CREATE TABLE fails if the table is there.
    for (const QString& tabella : {u"ConvAteco2007"_s, u"studisettore"_s, u"ISA"_s})
        Sql::eseguiDiretto(db, u"drop table if exists "_s + tabella);
}

void CreaSchema(const QSqlDatabase& db)
{
    Transazione t(db);
    CreaSchemaSenzaTransazione(db);
    // Reached only when every statement went through; an exception on the way leaves the function
    // before the commit.
    t.commit();
}

namespace {
bool eIndice(const char16_t* sql)
{
    return QStringView(sql).startsWith(u"CREATE INDEX"_s, Qt::CaseInsensitive);
}
} // namespace

void CreaSchemaSenzaTransazione(const QSqlDatabase& db, bool indici)
{
    if (Dialetto::suServer(db))
        OrdineTesti::CreaFunzioni(db);
    // Statements run in the order of kSchema, where each table comes before its own indexes; a new
    // index must be placed after its table.
    for (const char16_t* sql : kSchema)
        if (indici || !eIndice(sql))
            Sql::eseguiDiretto(db, perMotore(db, sql));
    // These are the indexes for the program's text order. On SQLite they are not made here but by
    // apriSoci, when the file is opened as the working database.
    if (indici && Dialetto::suServer(db))
        OrdineTesti::CreaIndici(db);
}

void CreaIndiciSchema(const QSqlDatabase& db)
{
    // Completes CreaSchemaSenzaTransazione called with `indici` false, picking from the same list
    // exactly the statements skipped there. After a call that already made the indexes, the first
    // CREATE INDEX would fail because its name is taken.
    for (const char16_t* sql : kSchema)
        if (eIndice(sql))
            Sql::eseguiDiretto(db, perMotore(db, sql));
    if (Dialetto::suServer(db))
        OrdineTesti::CreaIndici(db);
}
