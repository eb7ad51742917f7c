#include "UdmSoci.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Postazione.h"
#include "Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {
std::atomic<int> g_progressivo{0};

QString nuovoNome(const char16_t* base)
{
    return QString::fromUtf16(base) + QString::number(++g_progressivo);
}
} // namespace

TDMSoci::TDMSoci(const QString& cartella)
    : m_cartella(QDir(cartella).absolutePath()), m_nomeSoci(nuovoNome(u"ADOCnnSoci_")),
      m_nomeVariati(nuovoNome(u"ADOCnnVariati_"))
{
}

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
    return QDir(m_cartella).absoluteFilePath(link->dataSource);
}

QSqlDatabase TDMSoci::apriFile(const QString& nomeConnessione, const QString& file, bool crea,
                               QString* errore)
{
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
    OrdineTesti::Registra(db);
    return true;
}

bool TDMSoci::apri(const QString& nome, const QString& udl, QString* errore)
{
    if (QSqlDatabase::contains(nome))
        QSqlDatabase::removeDatabase(nome);
    const QString file = fileDatabase(udl, errore);
    if (file.isEmpty())
        return false;
    return apriFile(nome, file, false, errore).isValid();
}

bool TDMSoci::apriSoci(QString* errore)
{
    chiudiSoci();
    if (!apri(m_nomeSoci, UdlSoci, errore))
        return false;
    // The grid's list of active members by code reads this index; databases made before it
    // get it at their first opening. A read-only file simply goes without.
    QSqlQuery q(soci());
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
        QSqlDatabase::database(m_nomeSoci, false).close();
        QSqlDatabase::removeDatabase(m_nomeSoci);
    }
}

QSqlDatabase TDMSoci::soci() const
{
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

void CreaTabellaIsa(const QSqlDatabase& db)
{
    Sql::eseguiDiretto(db, QString::fromUtf16(kTabellaIsa));
}

void CreaIndiciIsa(const QSqlDatabase& db, const std::function<void()>& dopoOgni)
{
    for (const char16_t* indice : kIndiciIsa) {
        Sql::eseguiDiretto(db, QString::fromUtf16(indice));
        if (dopoOgni)
            dopoOgni();
    }
}

void AggiungiConsensoPrivacy(const QSqlDatabase& db)
{
    Sql::eseguiDiretto(db, u"alter table soci add column ConsensoPrivacy INTEGER DEFAULT 0"_s);
}

void TogliTabelleStudi(const QSqlDatabase& db)
{
    for (const QString& tabella : {u"ConvAteco2007"_s, u"studisettore"_s, u"ISA"_s})
        Sql::eseguiDiretto(db, u"drop table if exists "_s + tabella);
}

void CreaSchema(const QSqlDatabase& db)
{
    Transazione t(db);
    for (const char16_t* sql : kSchema)
        Sql::eseguiDiretto(db, QString::fromUtf16(sql));
    t.commit();
}
