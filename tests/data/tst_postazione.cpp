#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPostazione : public QObject
{
    Q_OBJECT
private slots:
    void nuovaPostazioneCaricaRiferimenti()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from ateco2007"_s).toInt(), 3157);
        QCOMPARE(Sql::valore(p.db(), u"select PValue from parametri where PName='DBVERSION'"_s)
                     .toString(),
                 u"611"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestPostazione)
#include "tst_postazione.moc"
