/*
 * Opens the program's windows one at a time on demo data, shows each for real and measures its
 * controls. Each data row names a window; the test builds it with the arguments it needs, fills it
 * where an empty one would prove little, and hands it to a common check that shows it, can save a
 * picture and fails with the full list of layout faults. One workstation, one set of scripted
 * dialogs and one main window are built at the start and shared by all rows. On a screen of
 * another size nothing is built and the rows are skipped.
 */
#include "app/DemoSezione.h"
#include "app/GrigliaSoci.h"
#include "app/UImportaSoci.h"
#include "app/InvioSede.h"
#include "app/PrimoAvvio.h"
#include "app/UPacchettoSede.h"
#include "app/Uconfdatisez.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "members/UAnagrafica.h"
#include "members/UAtecoFin.h"
#include "members/ULibroSoci.h"
#include "members/USelListaAnag.h"
#include "members/Ucercasocio.h"
#include "receipts/RegoleRicevute.h"
#include "receipts/UListaRicev.h"
#include "receipts/UParRiepVisti.h"
#include "receipts/URicevute.h"
#include "receipts/USelRic.h"
#include "receipts/USenzaQuota.h"
#include "receipts/UVCAssWrk.h"
#include "statistics/UStatistiche.h"
#include "ui/About.h"
#include "visa/UManVisto.h"
#include "visa/USelSS.h"
#include "visa/UVerbale.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {
// The widgets a clerk reads or uses; the parts of compound widgets (a combo's line, a
// grid's headers) are their owner's business.
bool controllo(const QWidget* w)
{
    // The base classes take in their descendants: QAbstractButton covers push buttons, check boxes
    // and radio buttons, and QAbstractItemView covers tables, lists and trees.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QProgressBar*>(w);
}

// Climbs from the parent of w up to the window, which is not itself tested. The line inside a spin
// box finds the spin box above it and is left out; the spin box starts from its own parent and so
// is still measured.
bool parteDiUnComposto(const QWidget* w, const QWidget* finestra)
{
    for (const QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QMenuBar*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
            qobject_cast<const QTextEdit*>(p) || qobject_cast<const QLineEdit*>(p))
            return true;
    return false;
}

// A control inside a scroll area may lie beyond the window's edge and still be reached by
// scrolling, so difetti does not report it as outside.
bool scorre(const QWidget* w, const QWidget* finestra)
{
    for (const QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// Identifies a control in the failure text by class, object name and the first 40 characters of
// its caption. Controls without a caption, such as a line edit, show empty quotes.
QString nome(const QWidget* w)
{
    QString testo;
    if (auto* l = qobject_cast<const QLabel*>(w))
        testo = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        testo = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        testo = g->title();
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u" \""_s +
           testo.left(40) + u'"';
}

// What is wrong with the window's layout: controls outside the window, overlapping
// siblings, captions wider than their control.
QStringList difetti(QWidget& finestra)
{
    QStringList out;
    const QRect area = finestra.rect();
    // The available area leaves out what the desktop keeps for itself, such as a task bar, so a
    // window can be too tall here even if it fits the full screen.
    const QRect schermo = finestra.screen()->availableGeometry();
    if (finestra.width() > schermo.width() || finestra.height() > schermo.height())
        out << u"finestra %1x%2 più grande dello schermo"_s.arg(finestra.width())
                   .arg(finestra.height());
    QList<QWidget*> visti;
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        // isVisible is true only once the window has been shown, so the caller must show it first.
        // Controls on a hidden page are passed over, which also keeps pages stacked in the same
        // place from counting as overlapping.
        if (!w->isVisible() || w->isWindow() || !controllo(w) || parteDiUnComposto(w, &finestra))
            continue;
        visti << w;
        // geometry() is relative to the parent, so the corner is mapped to the window before it is
        // compared with the window's area.
        const QRect r(w->mapTo(&finestra, QPoint(0, 0)), w->size());
        if (!scorre(w, &finestra) && !area.contains(r))
            out << u"fuori dalla finestra: "_s + nome(w);
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            // A wrapping label grows downwards, so it is cut when its height is less than its text
            // needs at the present width. One that does not wrap is cut when it is narrower than
            // its minimum hint. Labels that show a picture are not judged.
            const bool taglia = l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                              : l->width() < l->minimumSizeHint().width();
            if (taglia)
                out << u"testo tagliato: "_s + nome(w);
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w);
            b && !b->text().isEmpty() &&
            (b->width() < b->minimumSizeHint().width() ||
             b->height() < b->minimumSizeHint().height()))
            out << u"testo tagliato: "_s + nome(w);
        // The 8 pixels are room beside the title: one 120 pixels wide needs a box of at least 128.
        if (auto* g = qobject_cast<QGroupBox*>(w);
            g && !g->title().isEmpty() &&
            g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 8)
            out << u"titolo tagliato: "_s + nome(w);
    }
    // Compares each pair once. Positions can be compared directly only under the same parent, and
    // this also keeps a group box from being reported against the controls inside it. Controls
    // that merely touch share no pixel and do not intersect.
    for (qsizetype i = 0; i < visti.size(); ++i)
        for (qsizetype j = i + 1; j < visti.size(); ++j)
            if (visti[i]->parentWidget() == visti[j]->parentWidget() &&
                visti[i]->geometry().intersects(visti[j]->geometry()))
                out << u"sovrapposti: "_s + nome(visti[i]) + u" / "_s + nome(visti[j]);
    return out;
}

// The lowest code among the active members that meet the condition, so the same data gives the
// same member at each run. With no match min() is NULL and the result is 0. The condition goes
// into the SQL as it is written.
int unSocio(const QSqlDatabase& db, const QString& condizione)
{
    return Sql::valore(db,
                       u"select min(IDSocio) from soci where FlagAttivo=1 and "_s + condizione)
        .toInt();
}
} // namespace

// Every window opened on a 1366x768 screen (run with a screen of that size, at scale 1 and
// at scale 2 on a high-density screen: see tests/CMakeLists.txt) lays out whole.
class TestFinestre : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostazioneTest> m_p;
    // Members are destroyed in reverse order, so the dialogs and the workstation outlive the main
    // window that uses them.
    DialoghiScriptati m_d;
    std::unique_ptr<TFSoci> m_soci;
    // While this is false m_p and m_soci are empty, so a test must look at it before using either.
    bool m_schermoGiusto = false;

    // Not a slot, so QTest does not run it as a test. A failed QVERIFY leaves just this function,
    // which is why each caller has it as the last step of its branch.
    void verifica(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(20);
        // When the variable names a folder, a picture is saved there before the layout is judged,
        // so a failing window has one too. The name joins the data row and the scale:
        // FSoci_x1.png, or FSoci_x2.png at scale 2.
        const QString cartella = qEnvironmentVariable("CORVALESI_SCHERMATE");
        if (!cartella.isEmpty())
            w.grab().save(cartella + u'/' + QString::fromLatin1(QTest::currentDataTag()) + u"_x"_s +
                          qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s) + u".png"_s);
        const QStringList d = difetti(w);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(u'\n')));
        w.hide();
    }

private slots:
    void initTestCase()
    {
        // Skipping here would stop the test classes run after this one.
        m_schermoGiusto = QGuiApplication::primaryScreen()->size() == QSize(1366, 768);
        if (!m_schermoGiusto)
            return;
        // Done before the first window is built, so that nothing stored under this key by an
        // earlier run can affect the windows measured here.
        QSettings(u"SOVERANI"_s, u"TERMADA"_s).remove(u"Finestre"_s);
        m_p = std::make_unique<PostazioneTest>();
        QVERIFY(m_p->ok());
        // A fixed year and day keep the demo data from depending on the date of the run.
        DemoSezione::Popola(m_p->db(), 2026, QDate(2026, 3, 10));
        m_soci = std::make_unique<TFSoci>(m_p->dm(), m_d, m_p->impostazioni());
        QVERIFY(m_soci->avvia());
    }

    // The row's name is also its tag, used for the picture. A name added here needs a branch in
    // disposizione, where the window is built.
    void disposizione_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const char* n :
             {"FSoci", "FAnagrafica_ditta", "FAnagrafica_privato", "FAtecoFin", "FCercaSocio",
              "FListaAnagSoci", "FLibroSoci", "TFSelRic", "TFRicevute", "FListaRicev",
              "FParRiepVisti", "TFVCAssWrk", "FManVisto", "FVerbale", "FSelSS", "FConfig",
              "AboutBox", "FPacchettoSede", "FPrimoAvvio", "FImportaSoci", "FSenzaQuota",
              "FStatistiche"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void disposizione()
    {
        QFETCH(QString, finestra);
        if (!m_schermoGiusto)
            QSKIP("serve uno schermo di 1366x768 (vedi tests/CMakeLists.txt)");
        TDMSoci& dm = m_p->dm();
        // A reference: the windows below work on the main window's own data, not on a copy.
        TDatiSys& dati = m_soci->DatiSys;
        // One member of type 6 serves all the branches that need a member, and the literal 6
        // passed further down must agree with this condition.
        const int cst = unSocio(m_p->db(), u"TipoSocio=6"_s);
        TFAnagrafica anagrafica(dm, m_d, dati);
        QVERIFY(anagrafica.CaricaSocio(cst));
        const DatiSocio socio = anagrafica.Dati();
        if (finestra == u"FSoci"_s) {
            verifica(*m_soci);
        } else if (finestra.startsWith(u"FAnagrafica"_s)) {
            // The "ditta" row keeps the member already loaded; the "privato" row loads a private
            // person in its place.
            if (finestra.endsWith(u"privato"_s))
                QVERIFY(anagrafica.CaricaSocio(unSocio(m_p->db(), u"FlagPrivato=1"_s)));
            verifica(anagrafica);
        } else if (finestra == u"FAtecoFin"_s) {
            TFAtecoFin w(m_p->db(), m_d);
            w.codAteco = u"47.11.10"_s;
            verifica(w);
        } else if (finestra == u"FCercaSocio"_s) {
            TFCercaSocio w(m_p->db(), m_d);
            verifica(w);
        } else if (finestra == u"FListaAnagSoci"_s) {
            TFListaAnagSoci w(dm, m_d, dati);
            verifica(w);
        } else if (finestra == u"FLibroSoci"_s) {
            TFLibroSoci w(dm, m_d, dati);
            verifica(w);
        } else if (finestra == u"TFSelRic"_s) {
            TFSelRic w(dm, m_d, dati, m_p->impostazioni());
            w.impostaSocio({socio.codSocio, socio.ditta, 6});
            verifica(w);
        } else if (finestra == u"TFRicevute"_s) {
            TFRicevute w(dm, m_d, dati, m_p->impostazioni());
            w.CodSocio = socio.codSocio;
            w.RagSocSocio = socio.ditta;
            w.TipoSocio = 6;
            w.NuovaRic = true;
            w.AzzeraRicevuta();
            w.ImpostaNumero(u"123456"_s);
            w.ImpostaQuotaAss(true);
            verifica(w);
        } else if (finestra == u"FListaRicev"_s) {
            TFListaRicev w(dm, m_d);
            verifica(w);
        } else if (finestra == u"FParRiepVisti"_s) {
            TFParRiepVisti w(dm, m_d, dati);
            verifica(w);
        } else if (finestra == u"TFVCAssWrk"_s) {
            TFVCAssWrk w(dati, m_d);
            verifica(w);
        } else if (finestra == u"FManVisto"_s) {
            TFManVisto w(dm, m_d, dati, socio);
            verifica(w);
        } else if (finestra == u"FVerbale"_s) {
            TFVerbale w(dm, m_d, dati, socio);
            verifica(w);
        } else if (finestra == u"FSelSS"_s) {
            TFSelSS w(m_p->db(), m_d, socio.ateco);
            verifica(w);
        } else if (finestra == u"FConfig"_s) {
            // Declared before the window so that it is destroyed after it.
            Parametri par(m_p->db());
            TFConfig w(dati, par, m_d, m_p->cartella());
            verifica(w);
        } else if (finestra == u"AboutBox"_s) {
            TAboutBox w;
            w.modoAbout(dati);
            QFile f(m_p->cartella() + u"/help/About.txt"_s);
            QVERIFY(f.open(QIODevice::ReadOnly));
            w.caricaTesto(QString::fromUtf8(f.readAll()));
            verifica(w);
        } else if (finestra == u"FPacchettoSede"_s) {
            InvioSede invio(m_d);
            TFPacchettoSede w(invio);
            verifica(w);
        } else if (finestra == u"FPrimoAvvio"_s) {
            TFPrimoAvvio w(m_p->cartella());
            verifica(w);
        } else if (finestra == u"FImportaSoci"_s) {
            // A file with a long name and one refused row, checked: every part of the window
            // is filled.
            const QString file = m_p->cartella() +
                                 u"/associati della sezione esportati dal vecchio programma.csv"_s;
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The row is refused on its number at least: by the Partita IVA rule the first ten
            // digits give 25 + 22 = 47, which calls for 3 as the eleventh, and here it is 1.
            f.write("Tipo;Ragione sociale;Partita IVA;Colore\r\n1;Alfa S.r.l.;12345678901;verde\r\n");
            f.close();
            TFImportaSoci w(dm, m_d, dati);
            QVERIFY(w.ApriFile(file));
            QVERIFY(w.Controlla());
            verifica(w);
        } else if (finestra == u"FSenzaQuota"_s) {
            TFSenzaQuota w(dm, m_d, dati);
            verifica(w);
        } else if (finestra == u"FStatistiche"_s) {
            // The window calls a function of five arguments; the lambda passes them on to
            // CalcolaBollo and fixes the sixth at false.
            TFStatistiche w(dm, m_d, dati,
                            [](int anno, Importo qa, Importo contributi, Importo partite,
                               const QDate& data) {
                                return CalcolaBollo(anno, qa, contributi, partite, data, false);
                            });
            verifica(w);
        }
    }

    void cleanupTestCase()
    {
        // The main window was built on the workstation's data module, so it goes first. Both
        // resets do nothing when the screen was of another size.
        m_soci.reset();
        m_p.reset();
    }
};
CORVALESI_REGISTRA_TEST(TestFinestre)
#include "tst_finestre.moc"
