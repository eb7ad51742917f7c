#include "common/Registro.h"
#include "data/Impostazioni.h"
#include "ui/DialoghiQt.h"
#include "ui/Finestra.h"
#include "ui/SolaLettura.h"

#include "data/Impostazioni.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
QRect schermo()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A grid window as the program's windows are: remembered under one key.
struct Griglia
{
    QTableWidget w{3, 4};
    explicit Griglia(QSize predefinita = {300, 200})
    {
        Finestra::Ricorda(&w, u"Prova"_s, predefinita, {w.horizontalHeader()});
        w.show();
    }
};
} // namespace

class TestFinestra : public QObject
{
    Q_OBJECT
private slots:
    void init() { QSettings(u"SOVERANI"_s, u"TERMADA"_s).remove(u"Finestre"_s); }

    // Size, position and column widths come back in the next run; a position that lies off
    // every screen (a monitor since unplugged) does not.
    void geometriaRicordata_data()
    {
        QTest::addColumn<QPoint>("posizione");
        QTest::addColumn<bool>("ripresa");
        QTest::newRow("sullo schermo") << QPoint(40, 30) << true;
        QTest::newRow("fuori da ogni schermo") << QPoint(-5000, 4000) << false;
    }
    void geometriaRicordata()
    {
        QFETCH(QPoint, posizione);
        QFETCH(bool, ripresa);
        {
            Griglia prima;
            prima.w.resize(350, 250);
            prima.w.move(posizione);
            prima.w.horizontalHeader()->resizeSection(2, 177);
            prima.w.hide();
        }
        Griglia dopo;
        QCOMPARE(dopo.w.size(), QSize(350, 250));
        QCOMPARE(dopo.w.horizontalHeader()->sectionSize(2), 177);
        if (ripresa)
            QCOMPARE(dopo.w.pos(), posizione);
        else
            QVERIFY(schermo().contains(dopo.w.pos()));
    }

    // Settings given at start-up take the geometry; the user's own stay untouched.
    void impostazioniDate()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"impostazioni.ini"_s);
        Finestra::UsaImpostazioni(Impostazioni::file(file));
        {
            Griglia g;
            g.w.resize(333, 222);
            g.w.hide();
        }
        Finestra::UsaImpostazioni(Impostazioni::utente());
        QCOMPARE(
            QSettings(file, QSettings::IniFormat).value(u"Finestre/Prova/dimensione"_s).toSize(),
            QSize(333, 222));
        QVERIFY(!QSettings(u"SOVERANI"_s, u"TERMADA"_s).contains(u"Finestre/Prova/dimensione"_s));
    }

    // The first opening: never larger than the screen, never smaller than the layout needs.
    void dimensioneIniziale()
    {
        {
            Griglia grande(QSize(20000, 20000));
            QVERIFY(grande.w.width() <= schermo().width());
            QVERIFY(grande.w.height() <= schermo().height());
            grande.w.hide();
        }
        init();
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* e = new QLineEdit(&w);
        e->setMinimumWidth(260);
        l->addWidget(e);
        Finestra::Ricorda(&w, u"Piccola"_s, QSize(50, 10));
        w.show();
        QVERIFY(w.width() >= w.minimumSizeHint().width());
        QVERIFY(w.height() >= w.minimumSizeHint().height());
    }

    // Every push button can be pressed with Alt+letter; letters already taken stay theirs.
    void mnemonici()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        QList<QPushButton*> b;
        for (const QString& t :
             {u"&Esci"_s, u"Salva"_s, u"Stampa"_s, u"Salva && Stampa"_s, u"123"_s}) {
            b << new QPushButton(t, &w);
            l->addWidget(b.last());
        }
        Finestra::Ricorda(&w, u"Mnemonici"_s, QSize());
        w.show();
        QStringList testi;
        for (const QPushButton* p : b)
            testi << p->text();
        QCOMPARE(testi, (QStringList{u"&Esci"_s, u"&Salva"_s, u"S&tampa"_s, u"S&alva && Stampa"_s,
                                     u"123"_s}));
    }

    void campoDiSolaLettura()
    {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* modificabile = new QLineEdit(&w);
        auto* campo = new QLineEdit(&w);
        auto* suggerito = new QLineEdit(&w);
        suggerito->setToolTip(u"Codice univoco"_s);
        for (QLineEdit* e : {modificabile, campo, suggerito})
            l->addWidget(e);
        ImpostaSolaLettura(campo);
        ImpostaSolaLettura(suggerito);
        w.show();
        QVERIFY(campo->isReadOnly());
        QVERIFY(!(campo->focusPolicy() & Qt::TabFocus));
        QVERIFY(campo->palette().color(QPalette::Base) !=
                modificabile->palette().color(QPalette::Base));
        QCOMPARE(campo->palette().color(QPalette::Base), w.palette().color(QPalette::Window));

        // A long text shows its start, and the whole text in the tooltip.
        const QString lungo = u"Commercio al dettaglio di prodotti surgelati "_s.repeated(4);
        campo->setText(lungo);
        QCOMPARE(campo->cursorPosition(), 0);
        QCOMPARE(campo->toolTip(), lungo);
        suggerito->setText(lungo);
        QCOMPARE(suggerito->toolTip(), u"Codice univoco"_s);

        ImpostaSolaLettura(campo, false);
        QVERIFY(!campo->isReadOnly());
        QCOMPARE(campo->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(campo->palette().color(QPalette::Base),
                 modificabile->palette().color(QPalette::Base));
    }

    // A box shown in the middle of work that has the busy cursor on shows the arrow while it
    // waits for the clerk, and the busy cursor comes back after it.
    void cursoreNormaleSulleFinestre()
    {
        DialoghiQt d;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Qt::CursorShape mentre = Qt::WaitCursor;
        bool chiusa = false;
        QTimer chiudi;
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                mentre = QApplication::overrideCursor()->shape();
                box->close();
                chiusa = true;
            }
        });
        chiudi.start(20);
        d.messaggio(u"Operazione completata"_s);
        chiudi.stop();
        QVERIFY(chiusa);
        QCOMPARE(mentre, Qt::ArrowCursor);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
    }
};
CORVALESI_REGISTRA_TEST(TestFinestra)
#include "tst_finestra.moc"
