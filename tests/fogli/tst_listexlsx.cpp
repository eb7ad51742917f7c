#include "Attesi.h"
#include "Campione.h"
#include "common/LettoreXlsx.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "members/ListaAnagSoci.h"
#include "receipts/ListaRicev.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// How each column of a list must come back: t text, c code (text kept as text), n whole
// number, e amount, d date, b "Sì"/"No" (from "X"/"" or "True"/"False").
QString Differenza(const CellaXlsx& c, QChar tipo, const QVariant& atteso)
{
    const auto descrivi = [&] {
        return u"cella %1 \"%2\" formato \"%3\", attesa %4 \"%5\""_s.arg(
            c.tipo, c.valore.toString(), c.formato, tipo, atteso.toString());
    };
    QString testo = atteso.toString();
    if (atteso.typeId() != QMetaType::Double && testo.isEmpty() && tipo != u'b')
        return c.tipo.isEmpty() ? QString() : descrivi();
    switch (tipo.unicode()) {
    case u't':
        testo.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        return c.tipo == u"s"_s && c.valore.toString() == testo ? QString() : descrivi();
    case u'c':
        return c.tipo == u"s"_s && c.valore.toString() == testo && c.formato == u"@"_s
                   ? QString()
                   : descrivi();
    case u'n':
        return c.tipo == u"n"_s && c.valore.toDouble() == testo.toDouble() ? QString()
                                                                          : descrivi();
    case u'e':
        return c.tipo == u"n"_s && qAbs(c.valore.toDouble() - atteso.toDouble()) < 1e-9 &&
                       c.formato == u"#,##0.00"_s
                   ? QString()
                   : descrivi();
    case u'd':
        return c.tipo == u"d"_s &&
                       QDateTime::fromString(c.valore.toString(), Qt::ISODate).date() ==
                           QDate::fromString(testo, u"dd/MM/yyyy"_s) &&
                       c.formato.toLower() == u"dd/mm/yyyy"_s
                   ? QString()
                   : descrivi();
    case u'b': {
        const bool si = testo == u"X"_s || testo == u"True"_s;
        return c.tipo == u"s"_s && c.valore.toString() == (si ? u"Sì"_s : u"No"_s) ? QString()
                                                                                  : descrivi();
    }
    }
    return descrivi();
}
} // namespace

// The spreadsheet files of both lists read back by openpyxl, cell by cell with their types,
// against the database.
class TestListeXlsx : public QObject
{
    Q_OBJECT
private slots:
    void liste()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Campione::Riempi(p.db());
        QTemporaryDir dir;
        const QDateTime quando(QDate(2026, 12, 14), QTime(9, 30));
        const QString sezione = u"Sezione di Latina – Città"_s;
        const QString soci = dir.filePath(ListaAnag::NomeFileXlsx);
        const QString ricevute = dir.filePath(u"ricevute_2025.xlsx"_s);
        ListaAnag::ScriviXlsx(p.db(), ListaAnag::CostruisciQuery({}),
                              ListaAnag::CaricaTesti(p.db(), u"TIPOLSA"_s),
                              ListaAnag::CaricaTesti(p.db(), u"TIPATTSA"_s), soci, sezione,
                              quando);
        ListaRicev::ScriviXlsx(p.db(), u"2025"_s, ListaRicev::Ordine::Codice, ricevute, sezione,
                               quando);

        // Kept for a look in a spreadsheet when asked, as the window pictures are.
        if (const QString copia = qEnvironmentVariable("CORVALESI_SCHERMATE"); !copia.isEmpty())
            for (const QString& f : {soci, ricevute})
                QFile::copy(f, copia + u'/' + QFileInfo(f).fileName());

        const struct
        {
            QString file;
            QString foglio;
            QString titolo;
            QStringList intestazione;
            QString tipi;
            QList<QVariantList> righe;
        } liste[] = {
            {soci, u"Associati"_s, u"Lista anagrafica associati"_s,
             ListaAnag::IntestazioneExport.split(u'\t'), u"nttttdtttttcccttctdbdbnndt"_s,
             Attesi::Soci(p.db())},
            {ricevute, u"Ricevute 2025"_s, u"Lista ricevute 2025"_s, ListaRicev::Titoli,
             u"nttcccndeeeeeenetenbb"_s, Attesi::Ricevute(p.db(), u"2025"_s)},
        };
        for (const auto& l : liste) {
            FileXlsx x;
            QString errore;
            QVERIFY2(LeggiXlsx(l.file, x, &errore), qPrintable(errore));
            QCOMPARE(x.proprieta[u"titolo"_s].toString(), l.titolo);
            QCOMPARE(x.proprieta[u"oggetto"_s].toString(), sezione);
            // Kept in UTC.
            QDateTime creato =
                QDateTime::fromString(x.proprieta[u"creato"_s].toString(), Qt::ISODate);
            creato.setTimeSpec(Qt::UTC);
            QCOMPARE(creato, quando.toUTC());
            QCOMPARE(x.fogli.size(), 1);
            const FoglioLetto& f = x.fogli[0];
            QCOMPARE(f.nome, l.foglio);
            QCOMPARE(f.blocco, u"A2"_s); // the header row stays in view
            QCOMPARE(f.righe.size(), l.righe.size() + 1);
            QCOMPARE(f.righe[0].size(), l.intestazione.size());
            QCOMPARE(l.tipi.size(), l.intestazione.size());
            for (int c = 0; c < l.intestazione.size(); ++c) {
                QCOMPARE(f.righe[0][c].valore.toString(), l.intestazione[c]);
                QVERIFY(f.righe[0][c].grassetto);
                // Wide enough for its heading, and for a whole date.
                const QString lettera = QString(QChar(u'A' + c % 26));
                const QString nome = c < 26 ? lettera : u"A"_s + lettera;
                const double larghezza = f.larghezze[nome].toDouble();
                QVERIFY2(larghezza >= l.intestazione[c].size() &&
                             (l.tipi[c] != u'd' || larghezza >= 10),
                         qPrintable(nome));
            }
            for (int r = 0; r < l.righe.size(); ++r)
                for (int c = 0; c < l.intestazione.size(); ++c) {
                    const QString d = Differenza(f.righe[r + 1][c], l.tipi[c], l.righe[r][c]);
                    QVERIFY2(d.isEmpty(), qPrintable(u"%1, riga %2, %3: %4"_s.arg(
                                              f.nome, QString::number(r + 2), l.intestazione[c], d)));
                }
        }
    }
};

CORVALESI_REGISTRA_TEST(TestListeXlsx)
#include "tst_listexlsx.moc"
