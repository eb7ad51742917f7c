#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Parametri.h"
#include "data/Sql.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Riga
{
    bool esiste = false;
    QString nome, tipo, valore;
};

Riga riga(const QSqlDatabase& db, const QString& chiave)
{
    QSqlQuery q = Sql::esegui(db, u"select PName, PType, PValue from parametri where PName=:n"_s,
                              {{u":n"_s, chiave}});
    if (!q.next())
        return {};
    return {true, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

int righe(const QSqlDatabase& db)
{
    return Sql::valore(db, u"select count(*) from parametri"_s).toInt();
}
} // namespace

class TestParametri : public QObject
{
    Q_OBJECT
private slots:
    // One workstation for the class; each case runs in a transaction rolled back afterwards,
    // so every case starts from a new workstation's rows.
    void initTestCase()
    {
        m_p = std::make_unique<PostazioneTest>();
        QVERIFY2(m_p->ok(), qPrintable(m_p->errore()));
    }
    void init() { m_t = std::make_unique<Transazione>(m_p->db()); }
    void cleanup() { m_t.reset(); }
    void cleanupTestCase() { m_p.reset(); }

    // A missing key read with a default is created with upper-cased key and type and the
    // default's text; the default is returned, and a second read gives the stored text.
    void letturaConPredefinitoCreaLaChiave_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("predefinito");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("tipoSalvato");
        QTest::newRow("testo") << u"FtpHost"_s << u"String"_s << QVariant(u"ftp.esempio.it"_s)
                               << u"ftp.esempio.it"_s << u"STRING"_s;
        QTest::newRow("testo vuoto")
            << u"ProvaVuota"_s << u"STRING"_s << QVariant(u""_s) << u""_s << u"STRING"_s;
        QTest::newRow("spazi non tolti") << u"ProvaSpazi"_s << u"string"_s << QVariant(u"  a b  "_s)
                                         << u"  a b  "_s << u"STRING"_s;
        QTest::newRow("intero") << u"ProvaVersione"_s << u"Integer"_s << QVariant(275) << u"275"_s
                                << u"INTEGER"_s;
        QTest::newRow("intero negativo")
            << u"ProvaNeg"_s << u"Integer"_s << QVariant(-12) << u"-12"_s << u"INTEGER"_s;
    }
    void letturaConPredefinitoCreaLaChiave()
    {
        QFETCH(QString, chiave);
        QFETCH(QString, tipo);
        QFETCH(QVariant, predefinito);
        QFETCH(QString, testo);
        QFETCH(QString, tipoSalvato);
        Parametri par(m_p->db());
        const QVariant letto = par.ReaddbParam(chiave, tipo, predefinito);
        QCOMPARE(letto, predefinito);
        const Riga r = riga(m_p->db(), chiave.toUpper());
        QVERIFY(r.esiste);
        QCOMPARE(r.nome, chiave.toUpper()); // stored upper-cased, not merely matched
        QCOMPARE(r.tipo, tipoSalvato);
        QCOMPARE(r.valore, testo);
        QCOMPARE(par.ReaddbParam(chiave, tipo, u"altro"_s).toString(), testo);
    }

    // Without a default a missing key gives nothing and writes nothing; a key holding the text
    // ERR reads as missing there, as it always has, while a read with a default or as a date
    // finds the row.
    void letturaSenzaPredefinito()
    {
        Parametri par(m_p->db());
        const int prima = righe(m_p->db());
        QVERIFY(!par.ReaddbParam(u"ChiaveCheNonEsiste"_s, u"STRING"_s));
        QVERIFY(par.ReaddbParam(u"ChiaveCheNonEsiste"_s, u"STRING"_s, QVariant()).isNull());
        QCOMPARE(righe(m_p->db()), prima);
        QVERIFY(!riga(m_p->db(), u"CHIAVECHENONESISTE"_s).esiste);

        QVERIFY(par.WritedbParam(u"ProvaErr"_s, u"STRING"_s, u"ERR"_s));
        QVERIFY(!par.ReaddbParam(u"ProvaErr"_s, u"STRING"_s));
        QCOMPARE(par.ReaddbParam(u"ProvaErr"_s, u"STRING"_s, u"altro"_s).toString(), u"ERR"_s);
        const auto data = par.ReaddbParam(u"ProvaErr"_s, u"DATE"_s);
        QVERIFY(data);
        QVERIFY(!data->toDate().isValid());
        QCOMPARE(par.ReaddbParam(u"AnnoSoc"_s, u"STRING"_s).value_or(QVariant()),
                 QVariant(u"2026"_s));
    }

    // Writing over an existing key: the type word must match the stored one, letter case of
    // the given word aside.
    void scritturaControllaIlTipo_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<bool>("esito");
        QTest::addColumn<QString>("atteso");
        // DBVERSION is stored as INTEGER 611, ANNOSOC as STRING by a new workstation.
        QTest::newRow("Integer su INTEGER")
            << u"DbVersion"_s << u"Integer"_s << QVariant(612) << true << u"612"_s;
        QTest::newRow("INTEGER su INTEGER")
            << u"DBVERSION"_s << u"INTEGER"_s << QVariant(700) << true << u"700"_s;
        QTest::newRow("STRING su INTEGER")
            << u"DBVERSION"_s << u"STRING"_s << QVariant(u"x"_s) << false << u"611"_s;
        QTest::newRow("DATE su STRING")
            << u"AnnoSoc"_s << u"DATE"_s << QVariant(QDate(2020, 1, 1)) << false << u"2026"_s;
        QTest::newRow("string su STRING")
            << u"annosoc"_s << u"string"_s << QVariant(u"2027"_s) << true << u"2027"_s;
    }
    void scritturaControllaIlTipo()
    {
        QFETCH(QString, chiave);
        QFETCH(QString, tipo);
        QFETCH(QVariant, valore);
        QFETCH(bool, esito);
        QFETCH(QString, atteso);
        Parametri par(m_p->db());
        const Riga prima = riga(m_p->db(), chiave.toUpper());
        QVERIFY(prima.esiste);
        QCOMPARE(par.WritedbParam(chiave, tipo, valore), esito);
        const Riga dopo = riga(m_p->db(), chiave.toUpper());
        QCOMPARE(dopo.valore, atteso);
        QCOMPARE(dopo.tipo, prima.tipo); // the type word never changes
    }

    void dataSalvataGiornoMeseAnnoERiletta()
    {
        Parametri par(m_p->db());
        const QDate d(2009, 6, 11);
        QCOMPARE(par.ReaddbParam(u"DataProva"_s, u"DATE"_s, d), QVariant(d));
        QCOMPARE(riga(m_p->db(), u"DATAPROVA"_s).valore, u"11/06/2009"_s);
        QCOMPARE(riga(m_p->db(), u"DATAPROVA"_s).tipo, u"DATE"_s);
        QCOMPARE(par.ReaddbParam(u"dataprova"_s, u"date"_s).value_or(QVariant()), QVariant(d));
        // A time part after the date is not kept; the stored type plays no part in reading.
        QVERIFY(par.WritedbParam(u"OraProva"_s, u"DATETIME"_s, u"07/03/2019 14:05:09"_s));
        QCOMPARE(par.ReaddbParam(u"OraProva"_s, u"DateTime"_s).value_or(QVariant()),
                 QVariant(QDate(2019, 3, 7)));
        QCOMPARE(par.ReaddbParam(u"DataProva"_s, u"STRING"_s).value_or(QVariant()),
                 QVariant(u"11/06/2009"_s));
    }

    // Dates written by hand in a parameter file, with or without leading zeros.
    void dataSenzaZeriIniziali_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("attesa");
        QTest::newRow("senza zeri") << u"1/6/2009"_s << QDate(2009, 6, 1);
        QTest::newRow("solo il giorno senza zero") << u"1/06/2009"_s << QDate(2009, 6, 1);
        QTest::newRow("con zeri") << u"01/06/2009"_s << QDate(2009, 6, 1);
        QTest::newRow("con l'ora") << u"7/3/2019 14:05:09"_s << QDate(2019, 3, 7);
        QTest::newRow("non una data") << u"31/2/2009"_s << QDate();
    }
    void dataSenzaZeriIniziali()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, attesa);
        Parametri par(m_p->db());
        QVERIFY(par.WritedbParam(u"DataMano"_s, u"DATE"_s, testo));
        QCOMPARE(par.ReaddbParam(u"DataMano"_s, u"DATE"_s).value_or(QVariant()), QVariant(attesa));
    }

    void chiaveInMaiuscoloMinuscoloTrovaLaRiga()
    {
        Parametri par(m_p->db());
        Sql::esegui(m_p->db(), u"insert into parametri (PName, PType, PValue) values "
                               "('FTPHOST', 'STRING', 'ftp.sede.it')"_s);
        const int prima = righe(m_p->db());
        QCOMPARE(par.ReaddbParam(u"FtpHost"_s, u"String"_s, u""_s).toString(), u"ftp.sede.it"_s);
        QVERIFY(par.WritedbParam(u"fTpHoSt"_s, u"String"_s, u"ftp.nuovo.it"_s));
        QCOMPARE(righe(m_p->db()), prima); // one row per key
        QCOMPARE(riga(m_p->db(), u"FTPHOST"_s).valore, u"ftp.nuovo.it"_s);
    }

    // Keys by prefix: any case of the stored key, in key order; a wildcard character in the
    // prefix is an ordinary character.
    void chiaviPerPrefisso()
    {
        Parametri par(m_p->db());
        Sql::esegui(m_p->db(), u"insert into parametri (PName, PType, PValue) values "
                               "('PROVAPRE2', 'STRING', 'due'), ('provapre1', 'STRING', 'uno'), "
                               "('PROVAPREX', 'INTEGER', '7'), ('PROVAP_RE', 'STRING', 'no')"_s);
        const QList<Parametri::Voce> voci = par.conPrefisso(u"ProvaPre"_s);
        QStringList letti;
        for (const auto& v : voci)
            letti << v.nome + u'=' + v.tipo + u'=' + v.valore;
        QCOMPARE(letti, (QStringList{u"provapre1=STRING=uno"_s, u"PROVAPRE2=STRING=due"_s,
                                     u"PROVAPREX=INTEGER=7"_s}));
        QVERIFY(par.conPrefisso(u"PROVA%"_s).isEmpty());
        QVERIFY(par.conPrefisso(u"PROVAP_"_s).size() == 1);
        QCOMPARE(par.testo(u"provaprex"_s).value_or(u"?"_s), u"7"_s);
        QVERIFY(!par.testo(u"PROVAPREY"_s));
    }

    // The writes that do not check the type word: a text replaced only where the key is, a
    // key added only where it is not (the stored type and text stay), a key removed only
    // with its own type word.
    void scrittureSenzaControlloDelTipo()
    {
        Parametri par(m_p->db());
        Sql::esegui(m_p->db(), u"insert into parametri (PName, PType, PValue) values "
                               "('PROVAINT', 'INTEGER', '7'), ('PROVATESTO', 'STRING', 'a')"_s);
        const int prima = righe(m_p->db());

        par.aggiornaTesto(u"provaint"_s, u"8"_s);
        par.aggiornaTesto(u"PROVAMANCA"_s, u"x"_s);
        QCOMPARE(riga(m_p->db(), u"PROVAINT"_s).valore, u"8"_s);
        QCOMPARE(riga(m_p->db(), u"PROVAINT"_s).tipo, u"INTEGER"_s);
        QVERIFY(!riga(m_p->db(), u"PROVAMANCA"_s).esiste);

        par.scriviSeManca(u"ProvaTesto"_s, u"Integer"_s, u"b"_s);
        par.scriviSeManca(u"ProvaNuova"_s, u"String"_s, u"c"_s);
        const Riga vecchia = riga(m_p->db(), u"PROVATESTO"_s);
        QCOMPARE(vecchia.tipo + u'=' + vecchia.valore, u"STRING=a"_s);
        const Riga nuova = riga(m_p->db(), u"PROVANUOVA"_s);
        QCOMPARE(nuova.nome + u'=' + nuova.tipo + u'=' + nuova.valore, u"PROVANUOVA=STRING=c"_s);
        QCOMPARE(righe(m_p->db()), prima + 1);

        par.elimina(u"PROVATESTO"_s, u"INTEGER"_s);
        QVERIFY(riga(m_p->db(), u"PROVATESTO"_s).esiste);
        par.elimina(u"provatesto"_s, u"string"_s);
        QVERIFY(!riga(m_p->db(), u"PROVATESTO"_s).esiste);
    }

private:
    std::unique_ptr<PostazioneTest> m_p;
    std::unique_ptr<Transazione> m_t;
};

CORVALESI_REGISTRA_TEST(TestParametri)
#include "tst_parametri.moc"
