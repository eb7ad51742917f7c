/*
 * Tests the main window's member list at two levels: the model that reads soci page by page, and
 * the window that adds the choices, the search box, the record buttons and the menus. Most tests
 * fill a fresh database with a few known members, act as a clerk would and compare the member
 * codes, row by row, with lists worked out by hand. The long lists are compared with an order
 * computed in this program, independently of the database's own sorting. Rows have to be in place
 * before the window starts or the model is opened, since later changes show only after a refresh.
 * Dialogs are scripted, and their record also proves that none appeared.
 */
#include "app/DemoSezione.h"
#include "app/GrigliaSoci.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "visa/Contratto.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// The firm is a QVariant so that a member with no firm (NULL) can be told from one whose firm is
// an empty text.
struct Socio
{
    int id;
    QVariant ditta;
    QString nome;
    bool attivo;
};

// Active in firm order: 30 (no firm), 5 (empty firm), 1, 7, 12, 3; ceased: 20, 25.
const Socio kSoci[] = {
    {1, u"Bianchi Costruzioni srl"_s, u"Bianchi Luca"_s, true},
    {3, u"ROSSI srl"_s, u"Zanardi Pietro"_s, true},
    {5, u""_s, u"Gialli Carla"_s, true},
    {7, u"rosa Fiori"_s, u"rossi Maria"_s, true},
    {12, u"Rossetti Impianti"_s, u"Rossetti Ugo"_s, true},
    {20, u"Zeta Trasporti"_s, u"Neri Paolo"_s, false},
    {25, u"Rossini sas"_s, u"Rossini Elda"_s, false},
    {30, QVariant(), u"Abate Ugo"_s, true},
};

// A null QVariant is stored as NULL. FlagVariato starts at 0 and TipoSocio at 1 for all rows; a
// test that needs another value updates the row afterwards.
void inserisci(const QSqlDatabase& db, int id, const QVariant& ditta, const QString& nome,
               bool attivo)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, Ditta, NomeCognome, FlagAttivo, FlagVariato, "
                "TipoSocio) values (:id, :ditta, :nome, :attivo, 0, 1)"_s,
                {{u":id"_s, id},
                 {u":ditta"_s, ditta},
                 {u":nome"_s, nome},
                 {u":attivo"_s, attivo ? 1 : 0}});
}

void riempi(const QSqlDatabase& db)
{
    for (const Socio& s : kSoci)
        inserisci(db, s.id, s.ditta, s.nome, s.attivo);
}

// Clicks a radio button by its position in the group. In RadioGroup1 the positions are firm, name,
// code; in RGStatoSoci active, not active, all. A failed QVERIFY here ends this helper, not the
// test that called it.
void scegli(TFSoci& f, const char* gruppo, int voce)
{
    auto* box = f.findChild<QGroupBox*>(QString::fromLatin1(gruppo));
    QVERIFY(box);
    const auto bottoni = box->findChildren<QRadioButton*>();
    QVERIFY(voce < bottoni.size());
    bottoni.at(voce)->click();
}

// Codes of the list in the grid's order, read through the model.
QList<qint64> codici(const TModelloSoci& m)
{
    QList<qint64> r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.codiceDiRiga(i);
    return r;
}

// The members `filtro` selects, as SQLite orders a NOCASE `colonna` then the code: empty
// (NULL) first, then A-Z folded and the rest by its codes. Sorted here, so that the order
// expected is the same whichever engine holds the rows.
std::vector<std::pair<qint64, QString>> inOrdine(const QSqlDatabase& db, const QString& filtro,
                                                 const QString& colonna)
{
    struct Riga
    {
        qint64 id;
        QVariant valore;
    };
    std::vector<Riga> righe;
    // Read with no "order by": the order is made below.
    QSqlQuery q = Sql::esegui(db, u"select IDSocio, "_s + colonna + u" from soci"_s + filtro);
    while (q.next())
        righe.push_back({q.value(0).toLongLong(), q.value(1)});
    // Lowers A to Z and nothing else, so 'R' (82) becomes 'r' (114) while 'È' stays as it is. A
    // full toLower would fold accented letters too and give another order.
    const auto piega = [](const QVariant& v) {
        QString t = v.toString();
        for (QChar& c : t)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        return t;
    };
    // Codes are compared as numbers; as text 10 would come before 9.
    const bool numerica = colonna == u"IDSocio"_s;
    std::stable_sort(righe.begin(), righe.end(), [&](const Riga& a, const Riga& b) {
        if (numerica)
            return a.id < b.id;
        // Separates a missing value from an empty one, which as strings would be equal. Two
        // missing values go on to the comparison below, come out equal and are ordered by code.
        if (a.valore.isNull() != b.valore.isNull())
            return a.valore.isNull();
        const int c = piega(a.valore).compare(piega(b.valore));
        // Equal names fall back on the code, so no two rows tie and there is one right order.
        return c != 0 ? c < 0 : a.id < b.id;
    });
    std::vector<std::pair<qint64, QString>> r;
    for (const Riga& x : righe)
        r.emplace_back(x.id, x.valore.isNull() ? QString() : x.valore.toString());
    return r;
}
} // namespace

class TestGrigliaSoci : public QObject
{
    Q_OBJECT
private slots:
    // The window's two choices: the members listed, in their order, and the search label.
    void sceltaDellaFinestra_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QList<qint64>>("attesi");
        QTest::addColumn<QString>("etichetta");
        const QString ditta = u"Ricerca Ditta"_s;
        const QString nome = u"Ricerca Nome"_s;
        const QString codice = u"Ricerca Cod.Socio"_s;
        using L = QList<qint64>;
        QTest::newRow("Attivi, Ditta") << 0 << 0 << L{30, 5, 1, 7, 12, 3} << ditta;
        // By name, "Rossetti Ugo" comes before "rossi Maria" because case is ignored and 'e'
        // precedes 'i'.
        QTest::newRow("Attivi, Nome") << 1 << 0 << L{30, 1, 5, 12, 7, 3} << nome;
        QTest::newRow("Attivi, Codice") << 2 << 0 << L{1, 3, 5, 7, 12, 30} << codice;
        QTest::newRow("Non Attivi, Ditta") << 0 << 1 << L{25, 20} << ditta;
        QTest::newRow("Non Attivi, Nome") << 1 << 1 << L{20, 25} << nome;
        QTest::newRow("Non Attivi, Codice") << 2 << 1 << L{20, 25} << codice;
        // "ROSSI srl" (3) precedes "Rossini sas" (25): after "rossi" a blank sorts before a
        // letter. The ceased members take their places among the active ones instead of following
        // them.
        QTest::newRow("Tutti, Ditta") << 0 << 2 << L{30, 5, 1, 7, 12, 3, 25, 20} << ditta;
        QTest::newRow("Tutti, Nome") << 1 << 2 << L{30, 1, 5, 20, 12, 7, 25, 3} << nome;
        QTest::newRow("Tutti, Codice") << 2 << 2 << L{1, 3, 5, 7, 12, 20, 25, 30} << codice;
    }
    void sceltaDellaFinestra()
    {
        QFETCH(int, ordine);
        QFETCH(int, stato);
        QFETCH(QList<qint64>, attesi);
        QFETCH(QString, etichetta);
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        // Before any choice the window lists the active members by firm.
        QCOMPARE(codici(f.modello()), (QList<qint64>{30, 5, 1, 7, 12, 3}));
        QCOMPARE(f.findChild<QLabel*>(u"LbCerca"_s)->text(), u"Ricerca Ditta"_s);
        scegli(f, "RGStatoSoci", stato);
        scegli(f, "RadioGroup1", ordine);
        QCOMPARE(codici(f.modello()), attesi);
        QCOMPARE(f.findChild<QLabel*>(u"LbCerca"_s)->text(), etichetta);
        // After the choices the first row is current.
        QCOMPARE(f.griglia()->currentIndex().row(), 0);
        QVERIFY(d.eventi.isEmpty());
    }

    // The same order tested on the model alone, with the query from ComponiQuerySoci and no
    // window, so a failure here points to the query or the model.
    void ordineDelleRighe_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QList<qint64>>("attesi");
        QTest::newRow("attivi per ditta") << 0 << 0 << QList<qint64>{30, 5, 1, 7, 12, 3};
        QTest::newRow("attivi per nome") << 1 << 0 << QList<qint64>{30, 1, 5, 12, 7, 3};
        QTest::newRow("non attivi per codice") << 2 << 1 << QList<qint64>{20, 25};
        QTest::newRow("tutti per ditta") << 0 << 2 << QList<qint64>{30, 5, 1, 7, 12, 3, 25, 20};
    }
    void ordineDelleRighe()
    {
        QFETCH(int, ordine);
        QFETCH(int, stato);
        QFETCH(QList<qint64>, attesi);
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        TModelloSoci m;
        m.apri(p.db(), ComponiQuerySoci(OrdineSoci(ordine), StatoSoci(stato)));
        QCOMPARE(codici(m), attesi);
        // rigaDiCodice must undo codiceDiRiga: for each row the code leads back to the row. A code
        // not in the list gives -1.
        for (int i = 0; i < attesi.size(); ++i)
            QCOMPARE(m.rigaDiCodice(attesi.at(i)), i);
        QCOMPARE(m.rigaDiCodice(999), -1);
    }

    // Accented capitals count as their plain small letters in the order and the search.
    void lettereAccentate_data()
    {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<qint64>("atteso");
        QTest::newRow("caffè") << u"caffè"_s << qint64(52);
        QTest::newRow("CAFFE") << u"CAFFE"_s << qint64(52);
        // "àn" fits both "Ancona" and "Àncora", and the first in the list wins: 53, since 'n'
        // precedes 'r' in the fifth letter. The longer "àncora" leaves out Ancona and reaches 50.
        QTest::newRow("àn") << u"àn"_s << qint64(53);
        QTest::newRow("àncora") << u"àncora"_s << qint64(50);
        QTest::newRow("élite") << u"élite"_s << qint64(54);
    }
    void lettereAccentate()
    {
        QFETCH(QString, tasti);
        QFETCH(qint64, atteso);
        PostazioneTest p;
        QVERIFY(p.ok());
        inserisci(p.db(), 50, u"Àncora Viaggi"_s, u"Uno"_s, true);
        inserisci(p.db(), 51, u"Zeta Srl"_s, u"Due"_s, true);
        inserisci(p.db(), 52, u"CAFFÈ ROSSI SNC"_s, u"Tre"_s, true);
        inserisci(p.db(), 53, u"Ancona Sas"_s, u"Quattro"_s, true);
        inserisci(p.db(), 54, u"ËLITE moda"_s, u"Cinque"_s, true);
        TModelloSoci m;
        m.apri(p.db(), ComponiQuerySoci(OrdineSoci::Ditta, StatoSoci::Attivi));
        // Read without accents and case the firms are ancona, ancora, caffe, elite, zeta. By plain
        // character codes Àncora and Ëlite would come after Zeta.
        QCOMPARE(codici(m), (QList<qint64>{53, 50, 52, 54, 51}));
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        auto* cerca = f.findChild<QLineEdit*>(u"RiCerca"_s);
        cerca->setText(tasti); // accented keys are not in QTest's key table
        // The search runs when a key is released; setText alone does not start it. Which key is
        // sent does not matter here, as a release adds no text.
        QTest::keyRelease(cerca, Qt::Key_A);
        QCOMPARE(f.codiceCorrente(), atteso);
    }

    void colonne()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        // Member 7 now has both flags set while 20, which is ceased, has neither, so the two rows
        // show both forms of each flag column.
        Sql::eseguiDiretto(p.db(), u"update soci set FlagVariato=1 where IDSocio=7"_s);
        TModelloSoci m;
        m.apri(p.db(), ComponiQuerySoci(OrdineSoci::Ditta, StatoSoci::Tutti));
        QCOMPARE(m.columnCount(), 12);
        const int r7 = m.rigaDiCodice(7);
        const int r20 = m.rigaDiCodice(20);
        // A flag of 1 is shown as a star and 0 as an empty text, not as the number.
        QCOMPARE(m.data(m.index(r7, TModelloSoci::CFlagAttivo)).toString(), u"*"_s);
        QCOMPARE(m.data(m.index(r7, TModelloSoci::CFlagVariato)).toString(), u"*"_s);
        QCOMPARE(m.data(m.index(r20, TModelloSoci::CFlagAttivo)).toString(), QString());
        QCOMPARE(m.data(m.index(r20, TModelloSoci::CFlagVariato)).toString(), QString());
        // Case is ignored for sorting but the text is shown as stored.
        QCOMPARE(m.data(m.index(r7, TModelloSoci::CDitta)).toString(), u"rosa Fiori"_s);
        QCOMPARE(m.headerData(TModelloSoci::CIDSocio, Qt::Horizontal).toString(), u"CodAssoc."_s);
        QCOMPARE(m.headerData(TModelloSoci::CFlagVariato, Qt::Horizontal).toString(),
                 u"Da sped."_s);
        QCOMPARE(m.headerData(TModelloSoci::CDitta, Qt::Horizontal).toString(),
                 u"Ragione Sociale"_s);
        QVERIFY(!(m.flags(m.index(r7, TModelloSoci::CDitta)) & Qt::ItemIsEditable));
    }

    void ricerca_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<qint64>("atteso"); // current member afterwards
        // Typing goes one key at a time, so each prefix is searched in turn. By firm, "r" and
        // "ros" stop at "rosa Fiori" (7), "ross" moves on to "Rossetti Impianti" (12) and "rossi"
        // to "ROSSI srl" (3).
        QTest::newRow("r") << 0 << 0 << u"r"_s << qint64(7);
        QTest::newRow("ros") << 0 << 0 << u"ros"_s << qint64(7);
        QTest::newRow("ross") << 0 << 0 << u"ross"_s << qint64(12);
        QTest::newRow("RoSSi") << 0 << 0 << u"RoSSi"_s << qint64(3);
        // Blanks before the text are ignored, and so is case.
        QTest::newRow("blank e maiuscole") << 0 << 0 << u"  BIAN"_s << qint64(1);
        // The member found at "rossi srl" stays current when the further " x" matches nothing.
        QTest::newRow("nessuna: resta") << 0 << 0 << u"rossi srl x"_s << qint64(3);
        // Zeta Trasporti is ceased and so not in this list; with no match the first row, 30, stays
        // current.
        QTest::newRow("cessato non in lista") << 0 << 0 << u"zeta"_s << qint64(30);
        QTest::newRow("cessato in tutti") << 0 << 2 << u"zeta"_s << qint64(20);
        QTest::newRow("nome") << 1 << 0 << u"ROSSI"_s << qint64(7);
        QTest::newRow("nome ross") << 1 << 0 << u"rosse"_s << qint64(12);
        QTest::newRow("codice 12") << 2 << 0 << u"12"_s << qint64(12);
        // The move to 12 happens when "12" is complete; the letter typed after it finds nothing
        // and leaves the row alone.
        QTest::newRow("codice 12a") << 2 << 0 << u"12a"_s << qint64(12);
        // No member has code 2, so the first row, 1, stays current: a code has to match whole, and
        // the nearest one is not taken.
        QTest::newRow("codice 2") << 2 << 0 << u"2"_s << qint64(1);
        QTest::newRow("codice cessato") << 2 << 0 << u"20"_s << qint64(1);
        QTest::newRow("codice cessato in tutti") << 2 << 2 << u"20"_s << qint64(20);
    }
    void ricerca()
    {
        QFETCH(int, ordine);
        QFETCH(int, stato);
        QFETCH(QString, tasti);
        QFETCH(qint64, atteso);
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        scegli(f, "RGStatoSoci", stato);
        scegli(f, "RadioGroup1", ordine);
        auto* cerca = f.findChild<QLineEdit*>(u"RiCerca"_s);
        // keyClicks presses and releases each key, so there is one search per character, as with a
        // clerk at the keyboard.
        QTest::keyClicks(cerca, tasti);
        QCOMPARE(f.codiceCorrente(), atteso);
        // The current code, the grid's row and the model's own lookup must agree.
        QCOMPARE(f.griglia()->currentIndex().row(), f.modello().rigaDiCodice(atteso));
        QVERIFY(d.eventi.isEmpty());
    }

    void ricercaCodiceConLettera()
    {
        // "12a" typed at once does nothing; "12" alone moves to member 12.
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        scegli(f, "RadioGroup1", 2);
        auto* cerca = f.findChild<QLineEdit*>(u"RiCerca"_s);
        // In code order the first row is member 1.
        const qint64 prima = f.codiceCorrente();
        // The text is set whole and followed by one release, so "12" is never searched on its own,
        // unlike the "codice 12a" row of ricerca.
        cerca->setText(u"12a"_s);
        QTest::keyRelease(cerca, Qt::Key_A);
        QCOMPARE(f.codiceCorrente(), prima);
        cerca->setText(u"12"_s);
        QTest::keyRelease(cerca, Qt::Key_2);
        QCOMPARE(f.codiceCorrente(), qint64(12));

        // Changing a choice keeps the text and does not search again.
        scegli(f, "RadioGroup1", 0);
        QCOMPARE(cerca->text(), u"12"_s);
        // The new order starts again from its first row, whatever the text still in the box.
        QCOMPARE(f.griglia()->currentIndex().row(), 0);
        QTest::mouseClick(f.findChild<QPushButton*>(u"ClearRic"_s), Qt::LeftButton);
        QVERIFY(cerca->text().isEmpty());
    }

    void navigatore()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        auto* primo = f.findChild<QToolButton*>(u"nbFirst"_s);
        auto* prec = f.findChild<QToolButton*>(u"nbPrior"_s);
        auto* succ = f.findChild<QToolButton*>(u"nbNext"_s);
        auto* ultimo = f.findChild<QToolButton*>(u"nbLast"_s);
        QCOMPARE(primo->toolTip(), u"Primo Record"_s);
        QCOMPARE(prec->toolTip(), u"Record Precedente"_s);
        QCOMPARE(succ->toolTip(), u"Record Successivo"_s);
        QCOMPARE(ultimo->toolTip(), u"Ultimo Record"_s);
        // The list opens on its first row, so there is nothing to go back to.
        QVERIFY(!primo->isEnabled());
        QTest::mouseClick(succ, Qt::LeftButton);
        // The moves follow 30, 5, 1, 7, 12, 3: next from 30 is 5, the last is 3, the one before it
        // 12.
        QCOMPARE(f.codiceCorrente(), qint64(5));
        QTest::mouseClick(ultimo, Qt::LeftButton);
        QCOMPARE(f.codiceCorrente(), qint64(3));
        QVERIFY(!succ->isEnabled() && !ultimo->isEnabled());
        QTest::mouseClick(prec, Qt::LeftButton);
        QCOMPARE(f.codiceCorrente(), qint64(12));
        QTest::mouseClick(primo, Qt::LeftButton);
        QCOMPARE(f.codiceCorrente(), qint64(30));

        // A click on the choices already made keeps the current row.
        QTest::mouseClick(succ, Qt::LeftButton);
        // A real change of choice goes back to the first row; clicking the button already chosen
        // must not, so member 5 stays current.
        scegli(f, "RadioGroup1", 0);
        scegli(f, "RGStatoSoci", 0);
        QCOMPARE(f.codiceCorrente(), qint64(5));
    }

    void aggiornaTieneIlSocio()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        riempi(p.db());
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        QVERIFY(f.vaiASocio(12));
        // Member 12 is in row 4 of 30, 5, 1, 7, 12, 3, counting from 0.
        const int prima = f.griglia()->currentIndex().row();
        // The row is added directly in the database, so the window learns of it from
        // AggiornaLista. Acme goes before Bianchi, giving 30, 5, 40, 1, 7, 12, 3: member 12 moves
        // from row 4 to row 5.
        inserisci(p.db(), 40, u"Acme"_s, u"Zoppi"_s, true);
        f.AggiornaLista();
        QCOMPARE(f.codiceCorrente(), qint64(12));
        QCOMPARE(f.griglia()->currentIndex().row(), prima + 1);
        QCOMPARE(f.modello().rowCount(), 7);
        QCOMPARE(f.socioCorrente().value(u"Ditta"_s).toString(), u"Rossetti Impianti"_s);

        // A member that left the list: the current row stays where it was.
        Sql::eseguiDiretto(p.db(), u"update soci set FlagAttivo=0 where IDSocio=12"_s);
        f.AggiornaLista();
        // The list is now 30, 5, 40, 1, 7, 3. Row 5 stays current and holds member 3, which
        // followed the one that left.
        QCOMPARE(f.griglia()->currentIndex().row(), prima + 1);
        QCOMPARE(f.codiceCorrente(), qint64(3));
        // A member named by the caller becomes current.
        f.AggiornaLista(40);
        QCOMPARE(f.codiceCorrente(), qint64(40));
        QVERIFY(d.eventi.isEmpty());
    }

    void listaLungaAPagine()
    {
        // More rows than several pages, many with equal firm names: every row appears once,
        // in the order of the firm name then the code, and each is found again by its code.
        PostazioneTest p;
        QVERIFY(p.ok());
        {
            // One transaction for the 700 inserts spares a commit for each. The block closes it
            // before the rows are read back.
            Transazione t(p.db());
            // The firm repeats every 40 codes, so each name has up to 18 members; the multiples of
            // 97 have no firm, and the multiples of 3 are ceased, which leaves 467 active rows.
            for (int i = 1; i <= 700; ++i)
                inserisci(p.db(), i, i % 97 == 0 ? QVariant() : QVariant(u"Ditta %1"_s.arg(i % 40)),
                          u"Nome %1"_s.arg(i), i % 3 != 0);
            t.commit();
        }
        QList<qint64> attesi;
        QStringList ditte;
        for (const auto& [id, ditta] : inOrdine(p.db(), u" where FlagAttivo=1"_s, u"Ditta"_s)) {
            attesi << id;
            ditte << ditta;
        }
        TModelloSoci m;
        m.apri(p.db(), ComponiQuerySoci(OrdineSoci::Ditta, StatoSoci::Attivi));
        QCOMPARE(m.rowCount(), int(attesi.size()));
        // The first rows read are the last of the list, and the steps go backwards, before codici
        // reads all of them forwards.
        for (int i = attesi.size() - 1; i >= 0; i -= 3)
            QCOMPARE(m.codiceDiRiga(i), attesi.at(i));
        QCOMPARE(codici(m), attesi);
        for (int i = 0; i < attesi.size(); i += 7)
            QCOMPARE(m.rigaDiCodice(attesi.at(i)), i);
        // "Ditta 3" belongs to codes 3, 43, 83 and so on. Member 3 is ceased, being a multiple of
        // 3, so the first in the list is 43.
        QCOMPARE(m.rigaDiRicerca(u"ditta 3"_s), int(attesi.indexOf(43)));
        // Keys typed, erased and retyped: each search counts from the one before.
        for (const QString& t : {u"d"_s, u"di"_s, u"ditta 3"_s, u"ditta 39"_s, u"ditta 3"_s,
                                 u"ditta"_s, u"x"_s, u"ditta 1"_s, u"ditta 10"_s, u"DITTA 2"_s}) {
            qsizetype attesa = -1;
            // The expected row is found by a plain scan from the top, which stops at the first
            // firm that starts with the text.
            for (qsizetype i = 0; i < ditte.size() && attesa < 0; ++i)
                if (ditte.at(i).startsWith(t, Qt::CaseInsensitive))
                    attesa = i;
            QCOMPARE(m.rigaDiRicerca(t), int(attesa));
        }
    }

    void righeDaPosizioniNote_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::addColumn<int>("stato");
        // Three orders by two states, active and all, make six runs.
        for (int o : {0, 1, 2})
            for (int st : {0, 2})
                QTest::addRow("ordine %d stato %d", o, st) << o << st;
    }

    void righeDaPosizioniNote()
    {
        // Pages are read from the start, from the end or from a row already placed (a page
        // read, a search, a code): whichever way, every row is the one of the column's order,
        // also across empty names, equal names and mixed letter case.
        QFETCH(int, ordine);
        QFETCH(int, stato);
        const auto o = OrdineSoci(ordine);
        PostazioneTest p;
        QVERIFY(p.ok());
        {
            Transazione t(p.db());
            for (int i = 1; i <= 900; ++i) {
                // Odd codes get "Ditta" and even ones "DITTA", with different cycles, so equal
                // names occur in both spellings: member 5 has "Ditta 5" and member 74 "DITTA 5",
                // and 5 comes first by code. Every sixth member has no firm at all.
                const QVariant ditta = i % 6 == 0   ? QVariant()
                                       : i % 50 == 0 ? QVariant(QString())
                                       : i % 2       ? QVariant(u"Ditta %1"_s.arg(i % 37))
                                                     : QVariant(u"DITTA %1"_s.arg(i % 23));
                inserisci(p.db(), i, ditta, i % 5 == 0 ? u"Nome"_s : u"nome %1"_s.arg(i % 91),
                          i % 4 != 0);
            }
            t.commit();
        }
        const QuerySoci qs = ComponiQuerySoci(o, StatoSoci(stato));
        // Filter and column repeat in plain SQL what ComponiQuerySoci is asked for, and have to
        // change together with it.
        const QString filtro = StatoSoci(stato) == StatoSoci::Attivi      ? u" where FlagAttivo=1"_s
                               : StatoSoci(stato) == StatoSoci::NonAttivi ? u" where FlagAttivo=0"_s
                                                                          : QString();
        const QString colonna = o == OrdineSoci::Ditta  ? u"Ditta"_s
                                : o == OrdineSoci::Nome ? u"NomeCognome"_s
                                                        : u"IDSocio"_s;
        QList<qint64> attesi;
        for (const auto& riga : inOrdine(p.db(), filtro, colonna))
            attesi << riga.first;
        const int n = int(attesi.size());

        // Each round starts with a new model, so no page read in one round helps the next. Round 0
        // goes straight to the jumps, round 1 first reads the last row and searches, round 2 first
        // places two rows by their codes.
        for (int giro = 0; giro < 3; ++giro) {
            TModelloSoci m;
            m.apri(p.db(), qs);
            QCOMPARE(m.rowCount(), n);
            if (giro == 1) {
                QCOMPARE(m.codiceDiRiga(n - 1), attesi.last());
                // Member 450 is not a multiple of 4, so it is active and is found in both states.
                const QString testo = o == OrdineSoci::Codice ? u"450"_s : u"ditta 2"_s;
                QVERIFY(m.rigaDiRicerca(o == OrdineSoci::Nome ? u"nome 5"_s : testo) > 0);
            } else if (giro == 2) {
                QCOMPARE(m.rigaDiCodice(attesi.at(n / 2)), n / 2);
                QCOMPARE(m.rigaDiCodice(attesi.at(n - 40)), n - 40);
            }
            // Rows visited in a jumping order, so that pages are first read from many places.
            for (int k = 0; k < n; ++k) {
                // 331 is prime and divides neither 675, the number of active rows, nor 900, so k
                // from 0 to n - 1 visits each row once. With 675 rows round 0 goes 0, 331, 662,
                // 318; the later rounds start 97 and 194 rows on.
                const int i = int((qint64(k) * 331 + giro * 97) % n);
                QCOMPARE(m.codiceDiRiga(i), attesi.at(i));
            }
        }
    }

    void asseverazioniDallaScheda()
    {
        // From the grid through the member window to "Asseverazioni": the visa window opens
        // on that member with the state of its contract.
        const QDate oggi = QDate::currentDate();
        // Year and demo data both follow today's date, so the contract is judged as of the day of
        // the run.
        PostazioneTest p(oggi.year());
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DemoSezione::Popola(p.db(), oggi.year(), oggi);
        // Picks, among the active members of type 6 with a printed contract, the one printed last.
        // If there is none the value is 0 and the check below stops the test.
        const int id = Sql::valore(p.db(), u"select s.IDSocio from soci s join visticonf v on "
                                           "v.idsocio=s.IDSocio where s.TipoSocio=6 and "
                                           "s.FlagAttivo=1 and v.Contr_stampato=1 order by "
                                           "v.contr_prn_date desc limit 1"_s)
                           .toInt();
        QVERIFY(id > 0);
        DialoghiScriptati d;
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        QVERIFY(f.vaiASocio(id));
        QStringList finestre;
        QString socio, stato;
        bool verbaleAttivo = false;
        // Called in place of running each modal window. For the member window it clicks VCbtn,
        // which opens the visa window and so enters this function again before the first call has
        // returned; the names are therefore in opening order.
        d.gestoreModale = [&](QDialog& w) {
            finestre << w.objectName();
            if (w.objectName() == u"FManVisto"_s) {
                w.show(); // the state is read when the window is first shown
                socio = w.findChild<QLabel*>(u"lblSocio"_s)->text();
                stato = w.findChild<QLabel*>(u"Label2"_s)->text();
                verbaleAttivo = w.findChild<QPushButton*>(u"BtnVistoVerbale"_s)->isEnabled();
                w.reject();
            } else {
                w.findChild<QPushButton*>(u"VCbtn"_s)->click();
            }
            return int(QDialog::Rejected);
        };
        f.Modificalo();
        QCOMPARE(finestre, (QStringList{u"FAnagrafica"_s, u"FManVisto"_s}));
        // The code at the end of the label proves that the visa window opened on the member chosen
        // in the grid.
        QVERIFY2(socio.endsWith(u"(cod. "_s + QString::number(id) + u')'), qPrintable(socio));
        QVERIFY(!stato.isEmpty() && stato != TestiContratto::NonValido);
        QVERIFY(verbaleAttivo);
        QVERIFY2(d.testi(u"errore"_s).isEmpty() && d.testi(u"messaggio"_s).isEmpty(),
                 qPrintable(d.tutti().join(u'|')));
    }

    void chiusura()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati d;
        // The answers are used in order: no to the menu's question, yes to the one asked by
        // close().
        d.risposte = {false, true};
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        f.show();
        QAction* esci = f.findChild<QAction*>(u"Esci1"_s);
        QVERIFY(esci);
        QCOMPARE(esci->text(), u"&Esci"_s);
        esci->trigger();
        // Refused, the window stays open, and the one question has been recorded.
        QVERIFY(f.isVisible());
        QCOMPARE(d.eventi.size(), 1);
        QCOMPARE(d.eventi.at(0).tipo, u"domanda"_s);
        QCOMPARE(d.eventi.at(0).testo, u"Vuoi USCIRE dall'applicativo?"_s);
        QCOMPARE(d.eventi.at(0).titolo, u"Attenzione !"_s);
        // Closing the window asks the same way as the menu; this time the answer is yes, and the
        // record holds two questions.
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
        QCOMPARE(d.eventi.size(), 2);

        // The end asked for by the program itself asks nothing.
        f.show();
        // The record is emptied first, so that any question asked by the next call would show.
        d.azzera();
        f.chiudiSenzaChiedere();
        QVERIFY(!f.isVisible());
        QVERIFY(d.eventi.isEmpty());
    }

    void menuEAiuto()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati d;
        QStringList aperte;
        // Records the window's name and returns at once, so no modal window waits for a user.
        d.gestoreModale = [&aperte](QDialog& w) {
            aperte << w.objectName();
            return 0;
        };
        TFSoci f(p.dm(), d, p.impostazioni());
        QVERIFY(f.avvia());
        f.findChild<QAction*>(u"Help2"_s)->trigger();
        f.findChild<QAction*>(u"About1"_s)->trigger();
        // Either the help box opened twice or the missing help text was reported twice.
        QCOMPARE(aperte.size() + d.testi(u"messaggio"_s).size(), 2);
    }
};
CORVALESI_REGISTRA_TEST(TestGrigliaSoci)
#include "tst_grigliasoci.moc"
