/*
 * Feeds member sheets to the import and checks what it decides for each row, what it writes, and
 * what it makes of the same data a second time. The path is the one the program takes: bytes are
 * read into a sheet, the first row gives the column map, Controlla judges the rows against the
 * database, and Scrivi stores the result. Controlla has to see the database as it stands, so
 * existing members are inserted before the check, and a repeat check comes after the write. Check
 * characters and the ATECO code are computed or looked up rather than typed in.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CodiciFiscali.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "members/ImportaSoci.h"
#include "members/ListaAnagSoci.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ImportaSoci;

namespace {
// A valid VAT number from its first ten digits.
QString piva(const QString& dieci)
{
    // For 1234567890 the check digit is 3, which gives 12345678903; the fixed 12345678901 used
    // further down is therefore wrong on purpose.
    return dieci + CifraControlloPartitaIva(dieci);
}
// A valid personal fiscal code from its first fifteen characters.
QString cf(const QString& quindici)
{
    return quindici + CarattereControlloCodiceFiscale(quindici);
}

// Takes the first non-empty code from the database's own table, so the rows below stay valid
// whatever edition of the table is loaded. The result is empty if the table has no such code.
QString ateco(const QSqlDatabase& db)
{
    return Sql::valore(db, u"select SottoCategoria from ateco2007 where SottoCategoria<>'' "
                           u"order by SottoCategoria limit 1"_s)
        .toString();
}

// Outcome of each row: "nuovo", "aggiorna N", "invariato N" or "rifiutata: reasons", with
// "+nota" when a code was mended.
QStringList esiti(const Verifica& v)
{
    QStringList r;
    for (const EsitoRiga& e : v.righe) {
        QString t;
        switch (e.esito) {
        case Esito::Nuovo:
            t = u"nuovo"_s;
            break;
        case Esito::Aggiornamento:
            t = u"aggiorna "_s + QString::number(e.idSocio);
            break;
        case Esito::Invariato:
            t = u"invariato "_s + QString::number(e.idSocio);
            break;
        case Esito::Rifiutato:
            t = u"rifiutata: "_s + e.motivi.join(u"; "_s);
            break;
        }
        // The mark is added whatever the outcome, so a rejected or unchanged row with a note would
        // show it too.
        if (!e.note.isEmpty())
            t += u" +nota"_s;
        r << t;
    }
    return r;
}

// A sheet that can't be read gives an empty Verifica. Its list of outcomes is then empty and the
// caller's comparison fails, instead of the test stopping here.
Verifica controlla(const QSqlDatabase& db, const QByteArray& dati)
{
    const auto f = FoglioCsv::Leggi(dati);
    if (!f)
        return {};
    return Controlla(db, *f, Mappa(f->righe.first()));
}
} // namespace

class TestImportaSoci : public QObject
{
    Q_OBJECT
private slots:
    void mappaIntestazioni()
    {
        // The export's own heading line is the input, and positions are looked up by heading text,
        // so moving a column in the export does not break the test. The map runs parallel to the
        // headings.
        const QStringList export_ = ListaAnag::IntestazioneExport.split(u'\t');
        const QList<Campo> m = Mappa(export_);
        QCOMPARE(m.value(export_.indexOf(u"Ragione Sociale"_s)), Campo::Ditta);
        QCOMPARE(m.value(export_.indexOf(u"Cod.Fisc."_s)), Campo::CodFisc);
        QCOMPARE(m.value(export_.indexOf(u"P.IVA"_s)), Campo::PIva);
        QCOMPARE(m.value(export_.indexOf(u"Attività"_s)), Campo::Attivita);
        QCOMPARE(m.value(export_.indexOf(u"Data Ad."_s)), Campo::DataAdesione);
        QCOMPARE(m.value(export_.indexOf(u"Desc.ATECO"_s)), Campo::Ignora);
        // Map lines have the form heading=field. The accepted text shows that a line starting with
        // # is skipped and that field names match in any case ("codfisc").
        QList<Campo> mappa = Mappa({u"Rag"_s, u"Cod"_s});
        QString errore;
        QVERIFY(ApplicaMappa(u"Rag=Ditta\n# commento\nCod=codfisc\n"_s, {u"Rag"_s, u"Cod"_s}, mappa,
                             &errore));
        QCOMPARE(mappa, (QList<Campo>{Campo::Ditta, Campo::CodFisc}));
        // An unknown field name makes the call fail, and the message counts map lines from 1 and
        // quotes the offending one.
        QVERIFY(!ApplicaMappa(u"Rag=Colore\n"_s, {u"Rag"_s}, mappa, &errore));
        QCOMPARE(errore, u"riga 1 della mappa non valida: Rag=Colore"_s);
    }

    // The same rows written as spreadsheets write them: the outcome of each row does not
    // depend on the separator, the encoding or the quoting.
    void esitoPerRiga_data()
    {
        QTest::addColumn<QString>("separatore");
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<bool>("virgolette");
        QTest::newRow("punto e virgola, UTF-8") << u";"_s << false << false;
        QTest::newRow("virgola, virgolette ovunque") << u","_s << false << true;
        QTest::newRow("tabulazione, Windows-1252") << u"\t"_s << true << false;
    }
    void esitoPerRiga()
    {
        QFETCH(QString, separatore);
        QFETCH(bool, ansi);
        QFETCH(bool, virgolette);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        const QString codice = ateco(db);
        const QString pivaEsistente = piva(u"1234567890"_s);
        // Member 7 carries the VAT number in both code columns, with no address or dates, so the
        // sheet row that matches it still has something to change and comes out as "aggiorna 7".
        Sql::esegui(db, u"insert into soci (IDSocio, TipoSocio, Ditta, PIva, CodFisc, FlagAttivo) "
                        u"values (7, 1, 'Vecchia Ditta', :p, :p, 1)"_s,
                    {{u":p"_s, pivaEsistente}});
        // Starts with 0, so mid(1) yields the ten digits left when a spreadsheet treats the code
        // as a number.
        const QString pivaZero = piva(u"0987654321"_s);
        // The cells of the rows below follow this order by position; a column added here needs a
        // cell in the same place in each full row.
        const QStringList intestazione = {u"Tipo"_s, u"Ragione sociale"_s, u"Nominativo"_s,
                                          u"Nato a"_s, u"Nato il"_s, u"Codice fiscale"_s,
                                          u"Partita IVA"_s, u"ATECO"_s, u"Indirizzo"_s, u"Num"_s,
                                          u"CAP"_s, u"Comune"_s, u"Prov"_s, u"Data adesione"_s,
                                          u"Attività"_s, u"Note"_s};
        const QString alfa = piva(u"1111111111"_s);
        // Position n in this list is v.righe[n] and entry n of the expected outcomes, so a new row
        // belongs at the end or shifts both. In the "missing street" row the fiscal code also ends
        // in 0 instead of its check digit 5, yet the street is the one reason expected. The last
        // row stops after two cells.
        const QList<QStringList> righe = {
            // new firm, a note with the separator and a line break
            {u"1"_s, u"Forlì Ferramenta; & C."_s, u"Nicolò Rossi"_s, u"Forlì"_s, u"5/3/52"_s, alfa,
             alfa, codice, u"Via Roma"_s, u"1"_s, u"47121"_s, u"Forlì"_s, u"FC"_s, u"10/01/2017"_s,
             u"Artigianato"_s, u"prima\nseconda"_s},
            // VAT number and CAP that lost their leading zero
            {u"Ditta individuale"_s, u"Beta"_s, u"Anna Bianchi"_s, u"Roma"_s, u"1960-02-01"_s,
             pivaZero.mid(1), u"=\""_s + pivaZero.mid(1) + u'"', codice, u"Via Po"_s, u"2"_s,
             u"4100"_s, u"Latina"_s, u"LT"_s, u"10/01/2017"_s, u"5"_s, QString()},
            // missing street
            {u"1"_s, u"Gamma"_s, u"Ugo Verdi"_s, u"Roma"_s, u"01/02/1960"_s, alfa.left(10) + u"0"_s,
             QString(), codice, QString(), u"3"_s, u"00100"_s, u"Roma"_s, u"RM"_s, u"10/01/2017"_s,
             u"1"_s, QString()},
            // wrong VAT check digit
            {u"1"_s, u"Delta"_s, u"Ugo Verdi"_s, u"Roma"_s, u"01/02/1960"_s,
             cf(u"VRDGUO60B01H501"_s), u"12345678901"_s, codice, u"Via Po"_s, u"3"_s, u"00100"_s, u"Roma"_s, u"RM"_s,
             u"10/01/2017"_s, u"1"_s, QString()},
            // the first row again
            {u"1"_s, u"Alfa bis"_s, u"Nicolò Rossi"_s, u"Forlì"_s, u"5/3/52"_s, alfa, alfa, codice,
             u"Via Roma"_s, u"1"_s, u"47121"_s, u"Forlì"_s, u"FC"_s, u"10/01/2017"_s, u"1"_s,
             QString()},
            // already a member (same VAT number)
            {u"1"_s, u"Vecchia Ditta"_s, u"Mario Neri"_s, u"Roma"_s, u"01/02/1960"_s,
             pivaEsistente, pivaEsistente, codice, u"Via Po"_s, u"4"_s, u"00100"_s, u"Roma"_s,
             u"RM"_s, u"10/01/2017"_s, u"1"_s, QString()},
            // unknown ATECO code, unreadable date, unknown type
            {u"1"_s, u"Epsilon"_s, u"Ugo Verdi"_s, u"Roma"_s, u"01/02/1960"_s,
             piva(u"2222222222"_s), piva(u"2222222222"_s), u"99.99.99"_s, u"Via Po"_s, u"3"_s,
             u"00100"_s, u"Roma"_s, u"RM"_s, u"10/01/2017"_s, u"1"_s, QString()},
            {u"1"_s, u"Zeta"_s, u"Ugo Verdi"_s, u"Roma"_s, u"31/02/1960"_s, QString(),
             piva(u"3333333333"_s), codice, u"Via Po"_s, u"3"_s, u"00100"_s, u"Roma"_s, u"RM"_s,
             u"10/01/2017"_s, u"1"_s, QString()},
            {u"Cooperativa"_s, u"Eta"_s},
        };
        QString testo;
        // Writes one cell as a spreadsheet would. The cell is taken by value because replace()
        // changes it in place. Quotes inside a quoted cell are doubled, so ="987" becomes
        // "=""987""". A cell that has quotes but neither separator nor line break stays bare
        // unless quoting is on for the whole sheet.
        const auto campo = [&](QString c) -> QString {
            if (!virgolette && !c.contains(separatore) && !c.contains(u'\n'))
                return c;
            return u'"' + c.replace(u'"', u"\"\""_s) + u'"';
        };
        for (const QStringList& r : QList<QStringList>{intestazione} + righe) {
            QStringList c;
            for (const QString& x : r)
                c << campo(x);
            // Rows end in CR LF while the break inside the note is a bare LF, so the reader must
            // tell them apart by the quoting.
            testo += c.join(separatore) + u"\r\n"_s;
        }
        const QByteArray dati = ansi ? TestoAnsi::codifica(testo) : testo.toUtf8();
        const Verifica v = controlla(db, dati);
        // The wording for the wrong VAT number is taken from CheckPartitaIva itself, so the test
        // follows that text if it changes. "riga 2" is the first data row, because the heading is
        // row 1.
        QCOMPARE(esiti(v), (QStringList{
                               u"nuovo"_s,
                               u"nuovo +nota"_s,
                               u"rifiutata: Via non inserita"_s,
                               CheckPartitaIva(u"12345678901"_s).messaggio.prepend(u"rifiutata: "_s),
                               u"rifiutata: stesso codice della riga 2"_s,
                               u"aggiorna 7"_s,
                               u"rifiutata: Codice ATECO non impostato o errato, verificare.."_s,
                               u"rifiutata: Data di nascita non valida: \"31/02/1960\""_s,
                               u"rifiutata: Tipologia Associato non riconosciuta: \"Cooperativa\""_s,
                           }));
        QCOMPARE(v.righe[0].scheda.campi.EdDittaNP, u"Forlì Ferramenta; & C."_s);
        QCOMPARE(v.righe[0].scheda.campi.MemNoteNP, u"prima\nseconda"_s);
        // The date 5/3/52 is stored as bare digits, day and month padded to two and the year
        // completed to 1952.
        QCOMPARE(v.righe[0].scheda.campi.MaskEdNatoNP, u"05031952"_s);
        // The lost zeros are back: ten digits became eleven again and 4100 became 04100. These
        // repairs are what gives this row its "+nota".
        QCOMPARE(v.righe[1].scheda.campi.EdPivaNP, pivaZero);
        QCOMPARE(v.righe[1].scheda.campi.EdCapNP, u"04100"_s);
        QCOMPARE(v.righe[1].linea, 4);
    }

    void scritturaERipetizione()
    {
        // Written in one go with the change mark; the same file a second time changes
        // nothing; the program's own export comes back as the same members.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        const QString codice = ateco(db);
        QString testo = u"TipoSocio;Ditta;NomeCognome;NatoA;NatoIl;CodFisc;PIva;Ateco2007;Via;Num;"
                        u"CAP;Comune;Prov;DataAdesione;Attivita;ConsensoPrivacy\r\n"_s;
        // The last digit before the check digit changes with i, so the three firms have different
        // codes and none is rejected as a duplicate.
        for (int i = 1; i <= 3; ++i) {
            const QString pv = piva(u"555555555"_s + QString::number(i));
            testo += u"1;Ditta "_s + QString::number(i) + u";Titolare;Roma;01/01/1970;"_s + pv +
                     u';' + pv + u';' + codice + u";Via Po;1;00100;Roma;RM;01/06/2020;1;X\r\n"_s;
        }
        const Verifica prima = controlla(db, testo.toUtf8());
        QCOMPARE(prima.conta(Esito::Nuovo), 3);
        TDatiSys dati;
        // Scrivi is expected to store this section code as IDSezione, which the count below looks
        // for.
        dati.CodSez = u"LT01"_s;
        QCOMPARE(Scrivi(db, prima, dati), 3);
        QCOMPARE(Sql::valore(db, u"select count(*) from soci where FlagVariato<>0 and "
                                 u"IDSezione='LT01' and ConsensoPrivacy<>0"_s)
                     .toInt(),
                 3);
        // A second check after the write finds the members by their codes and, with equal data,
        // reports them as unchanged under the numbers they were given.
        QCOMPARE(esiti(controlla(db, testo.toUtf8())),
                 (QStringList{u"invariato 1"_s, u"invariato 2"_s, u"invariato 3"_s}));

        const QString esportato = ListaAnag::TestoExport(
            db, ListaAnag::CostruisciQuery({}), ListaAnag::CaricaTesti(db, u"TIPOLSA"_s),
            ListaAnag::CaricaTesti(db, u"TIPATTSA"_s));
        // The export writes codes as ="...", dates as dd/mm/yyyy and types as descriptive text, so
        // an unchanged result shows that the import can undo all three.
        QCOMPARE(esiti(controlla(db, TestoAnsi::codifica(esportato))),
                 (QStringList{u"invariato 1"_s, u"invariato 2"_s, u"invariato 3"_s}));
    }
};
CORVALESI_REGISTRA_TEST(TestImportaSoci)
#include "tst_importasoci.moc"
