#include "common/Registro.h"
#include "ui/LimiteCampo.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestLimiteCampo : public QObject
{
    Q_OBJECT
private slots:
    // What the program writes stays whole; what the clerk types never makes the field longer
    // than the limit or than the text it was given.
    void soloLaDigitazioneELimitata_data()
    {
        QTest::addColumn<QString>("caricato");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("vuoto, oltre il limite") << QString() << u"123456"_s << u"1234"_s;
        QTest::newRow("lungo, intero") << u"40575"_s << QString() << u"40575"_s;
        QTest::newRow("lungo, non cresce") << u"40575"_s << u"9"_s << u"40575"_s;
        QTest::newRow("lungo, tolto e ridigitato")
            << u"40575"_s << u"\b\b12"_s << u"40512"_s;
    }
    void soloLaDigitazioneELimitata()
    {
        QFETCH(QString, caricato);
        QFETCH(QString, tasti);
        QFETCH(QString, atteso);
        QLineEdit e;
        LimitaDigitazione(&e, 4);
        ScriviCampo(&e, caricato);
        QCOMPARE(e.text(), caricato);
        e.end(false);
        for (QChar c : tasti) {
            if (c == u'\b')
                QTest::keyClick(&e, Qt::Key_Backspace);
            else
                QTest::keyClicks(&e, QString(c));
        }
        QCOMPARE(e.text(), atteso);
        // The next text the program writes brings the limit back.
        ScriviCampo(&e, {});
        QTest::keyClicks(&e, u"123456"_s);
        QCOMPARE(e.text(), u"1234"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestLimiteCampo)
#include "tst_limitecampo.moc"
