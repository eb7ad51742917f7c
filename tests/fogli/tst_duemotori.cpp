#include "Campione.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Riferimenti.h"
#include "data/SociSenzaQuota.h"
#include "data/Statistiche.h"
#include "members/ListaAnagSoci.h"
#include "receipts/ListaRicev.h"
#include "receipts/StampaSenzaQuota.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Besides the sample: names the orders must place alike on both engines (letter case,
// accented capitals, empty and missing names, names equal but for case), and empty values
// of every kind, numbers included.
void Aggiungi(const QSqlDatabase& db)
{
    struct Socio
    {
        int id;
        QVariant ditta, nome, comune, piva;
        int attivo;
    };
    const Socio soci[] = {
        {10, u"àncora Viaggi"_s, u"zanetti Ugo"_s, u"forlì"_s, QVariant(), 1},
        {11, QVariant(), u"Álvaro Bruni"_s, QVariant(), u"00999888777"_s, 1},
        {12, u""_s, QVariant(), u"Latina"_s, u""_s, 0},
        {13, u"ZETA srl"_s, u"Ècole Ugo"_s, u"FORLÌ"_s, u"12345678901"_s, 1},
        {14, u"Zeta SRL"_s, u"ecole ugo"_s, u"Latina"_s, u"12345678901"_s, 1},
        {15, u"Ancona sas"_s, u"Bruni Álvaro"_s, u"latina"_s, u"02222222222"_s, 0},
    };
    for (const Socio& s : soci)
        Sql::esegui(db,
                    u"insert into soci (IDSocio, Ditta, NomeCognome, Comune, PIva, TipoSocio, "
                    u"FlagAttivo, DataAdesione) values (:id, :ditta, :nome, :comune, :piva, "
                    u"1, :attivo, '2021-05-06')"_s,
                    {{u":id"_s, s.id},
                     {u":ditta"_s, s.ditta},
                     {u":nome"_s, s.nome},
                     {u":comune"_s, s.comune},
                     {u":piva"_s, s.piva},
                     {u":attivo"_s, s.attivo}});
    int numero = 20;
    for (const int id : {10, 11, 12, 13, 14, 15, 14}) {
        RecRicevuta r;
        r.idsocio = id;
        r.NumRicev = QString::number(++numero);
        r.Anno = u"2025"_s;
        r.Dataricev = id == 12 ? QDate() : QDate(2025, id - 9, 15);
        r.quotaass = Importo::daCentesimi(id == 11 ? 0 : 1000 * id);
        r.IDSezione = u"LT01"_s;
        ArchivioRicevute::inserisci(db, r);
    }
}

QByteArray Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(illeggibile)");
}

// The entries of a spreadsheet file and their contents: the archive's own times differ from
// one writing to the next.
QByteArray Voci(const QString& xlsx)
{
    QProcess p;
    p.start(u"python3"_s,
            {u"-c"_s, u"import sys, zipfile\n"
                      u"z = zipfile.ZipFile(sys.argv[1])\n"
                      u"for n in z.namelist():\n"
                      u"    sys.stdout.buffer.write(n.encode() + b'\\n' + z.read(n) + b'\\n')\n"_s,
             xlsx});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "(archivio non leggibile) " + p.readAllStandardError();
    return p.readAllStandardOutput();
}

// Where two texts part, for the message.
QString Divergenza(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype da = qMax<qsizetype>(0, i - 60);
    return u"dal byte %1:\nSQLite: %2\nserver: %3"_s.arg(i).arg(
        QString::fromLatin1(a.mid(da, 160).toPercentEncoding(" \t=;,\"<>/")),
        QString::fromLatin1(b.mid(da, 160).toPercentEncoding(" \t=;,\"<>/")));
}

Importo Bollo(int, Importo qa, Importo contributi, Importo partite, const QDate&)
{
    return contributi + partite - qa > Importo::daCentesimi(7747) ? Importo::daCentesimi(200)
                                                                  : Importo();
}

enum class Esportazione
{
    ListaSoci,
    ListaSociXlsx,
    Ricevute,
    RicevuteXlsx,
    SenzaQuota,
    Statistiche,
    Riferimenti
};
} // namespace

// The same section on SQLite's file and on the server gives every export byte for byte the
// same: rows, their order, empty values, names of the columns.
class TestDueMotori : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostazioneTest> m_file, m_server;

    // Writes the export in each choice its window offers into `cartella`; the files' names.
    static QStringList Scrivi(Esportazione e, const QSqlDatabase& db, const QString& cartella)
    {
        QStringList scritti;
        const auto file = [&](const QString& nome) -> QString {
            scritti << nome;
            return cartella + u'/' + nome;
        };
        const QDateTime quando(QDate(2026, 12, 14), QTime(9, 30));
        const QString sezione = u"Sezione di prova"_s;
        using namespace ListaAnag;
        switch (e) {
        case Esportazione::ListaSoci:
        case Esportazione::ListaSociXlsx:
            for (Stato st : {Stato::Tutti, Stato::Attivi, Stato::Cessati})
                for (Ordine o : {Ordine::Codice, Ordine::Ditta, Ordine::RapprLegale}) {
                    const QString nome = u"soci_%1_%2"_s.arg(int(st)).arg(int(o));
                    const Query q =
                        CostruisciQuery({st, Tipologia::Tutti, u"01012000"_s, u"31122025"_s, o});
                    const auto tipi = CaricaTesti(db, u"TIPOLSA"_s);
                    const auto attivita = CaricaTesti(db, u"TIPATTSA"_s);
                    if (e == Esportazione::ListaSoci)
                        EsportaFile(db, q, tipi, attivita, file(nome + u".xls"_s));
                    else
                        ScriviXlsx(db, q, tipi, attivita, file(nome + u".xlsx"_s), sezione,
                                   quando);
                }
            break;
        case Esportazione::Ricevute:
        case Esportazione::RicevuteXlsx:
            for (auto o : {ListaRicev::Ordine::Codice, ListaRicev::Ordine::Ditta,
                           ListaRicev::Ordine::PartitaIva}) {
                const QString nome = u"ricevute_%1"_s.arg(int(o));
                if (e == Esportazione::Ricevute)
                    ListaRicev::Esporta(db, u"2025"_s, o, file(nome + u".xls"_s));
                else
                    ListaRicev::ScriviXlsx(db, u"2025"_s, o, file(nome + u".xlsx"_s), sezione,
                                           quando);
            }
            break;
        case Esportazione::SenzaQuota:
            // The three orders, and one town typed in another case.
            for (auto [o, comune] : {std::pair{SenzaQuota::Ordine::Codice, QString()},
                                     std::pair{SenzaQuota::Ordine::Ditta, QString()},
                                     std::pair{SenzaQuota::Ordine::Comune, QString()},
                                     std::pair{SenzaQuota::Ordine::Ditta, u"Forlì"_s}}) {
                const SenzaQuota::Filtri f{.anno = u"2026"_s, .ancheAnnoPrecedente = true,
                                           .comune = comune, .ordine = o};
                const auto righe = SenzaQuota::Elenco(db, f);
                const SenzaQuota::QuoteAnno anno{u"2026"_s, {}}, prec{u"2025"_s, {}};
                const QString nome = u"senzaquota_%1%2"_s.arg(int(o)).arg(comune);
                QFile out(file(nome + u".xls"_s));
                if (out.open(QIODevice::WriteOnly))
                    out.write(SenzaQuota::TestoExport(righe, anno, prec).toUtf8());
                SenzaQuota::ScriviXlsx(righe, anno, prec, SenzaQuota::TitoliDi(f), sezione,
                                       quando, file(nome + u".xlsx"_s));
            }
            break;
        case Esportazione::Statistiche: {
            const Statistiche::Tabella tabelle[] = {
                Statistiche::SociPerTipo(db),
                Statistiche::SociPerComune(db),
                Statistiche::AdesioniCessazioni(db, 2025),
                Statistiche::RiscossioniPerMese(db, u"2025"_s, &Bollo),
                Statistiche::VistiPerAnno(db, 2025),
            };
            QFile out(file(u"statistiche.xls"_s));
            if (out.open(QIODevice::WriteOnly))
                for (const auto& t : tabelle)
                    out.write(t.TestoTsv().toUtf8());
            break;
        }
        case Esportazione::Riferimenti: {
            QString errore;
            if (!Riferimenti::Esporta(db, cartella, &errore))
                qWarning("%s", qPrintable(errore));
            scritti << Riferimenti::FileAteco << Riferimenti::FileIsa;
            break;
        }
        }
        return scritti;
    }

private slots:
    void init()
    {
        // Skipped here rather than in initTestCase, which would stop the classes after this.
        if (!PostazioneTest::suServer())
            QSKIP("confronta il file SQLite con il server: solo con CORVALESI_TEST_MOTORE=postgres");
        if (m_file)
            return;
        m_file = std::make_unique<PostazioneTest>(2026, PostazioneTest::Motore::File);
        m_server = std::make_unique<PostazioneTest>(2026, PostazioneTest::Motore::Server);
        for (PostazioneTest* p : {m_file.get(), m_server.get()}) {
            QVERIFY2(p->ok(), qPrintable(p->errore()));
            Campione::Riempi(p->db());
            Aggiungi(p->db());
        }
    }

    void cleanupTestCase()
    {
        m_file.reset();
        m_server.reset();
    }

    void stessiByte_data()
    {
        QTest::addColumn<int>("esportazione");
        QTest::newRow("lista anagrafica") << int(Esportazione::ListaSoci);
        QTest::newRow("lista anagrafica .xlsx") << int(Esportazione::ListaSociXlsx);
        QTest::newRow("lista ricevute") << int(Esportazione::Ricevute);
        QTest::newRow("lista ricevute .xlsx") << int(Esportazione::RicevuteXlsx);
        QTest::newRow("associati senza quota") << int(Esportazione::SenzaQuota);
        QTest::newRow("statistiche") << int(Esportazione::Statistiche);
        QTest::newRow("tabelle di riferimento") << int(Esportazione::Riferimenti);
    }
    void stessiByte()
    {
        QFETCH(int, esportazione);
        const auto e = Esportazione(esportazione);
        QTemporaryDir file, server;
        QStringList nomi;
        try {
            nomi = Scrivi(e, m_file->db(), file.path());
            QCOMPARE(Scrivi(e, m_server->db(), server.path()), nomi);
        } catch (const ErroreDb& err) {
            QFAIL(qPrintable(err.testo()));
        }
        QVERIFY(!nomi.isEmpty());
        for (const QString& n : nomi) {
            const bool xlsx = n.endsWith(u".xlsx"_s);
            const QByteArray a = xlsx ? Voci(file.filePath(n)) : Leggi(file.filePath(n));
            const QByteArray b = xlsx ? Voci(server.filePath(n)) : Leggi(server.filePath(n));
            // The header and a row at least.
            QVERIFY2(a.count('\n') >= 2, qPrintable(n));
            QVERIFY2(a == b, qPrintable(n + u", "_s + Divergenza(a, b)));
        }
    }
};

CORVALESI_REGISTRA_TEST(TestDueMotori)
#include "tst_duemotori.moc"
