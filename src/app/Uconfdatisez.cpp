/*
 * Shows the workstation's configuration in a dialog and saves it to the parameters, to the system
 * data in memory and to the safety copies' settings. Two tables of member pointers tie database
 * keys, system data and edit boxes to ConfigurazioneSezione, so loading, reading back and saving
 * are loops over them. The constructor builds the widgets and then calls riempi, which finds them
 * by objectName and takes the snapshot that modificato compares with on closing. Salva checks the
 * copies' folder, saves the database values, writes the copies' settings, and closes the window
 * only if all of that succeeds.
 */
#include "Uconfdatisez.h"

#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/SociSenzaQuota.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "dialoghi/Dialoghi.h"
#include "ui/ChiusuraEditor.h"
#include "ui/Finestra.h"
#include "ui/LimiteCampo.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Type word passed with each key; a key already stored under another one makes WritedbParam return
// false, and the whole save is refused.
const QString kStringa = u"STRING"_s;

// The editable fields: member of the value, field of the system data, parameter key, in the
// order the keys are written.
struct CampoConfig
{
    QString ConfigurazioneSezione::*valore;
    QString TDatiSys::*dato;
    const char16_t* chiave;
};
const CampoConfig kCampi[] = {
    {&ConfigurazioneSezione::IndirCed, &TDatiSys::IndirCed, u"INDIRCED"},
    {&ConfigurazioneSezione::CapCed, &TDatiSys::CapCed, u"CAPCED"},
    {&ConfigurazioneSezione::CittaCed, &TDatiSys::CittaCed, u"CITTACED"},
    {&ConfigurazioneSezione::provCed, &TDatiSys::provCed, u"PROVCED"},
    {&ConfigurazioneSezione::CdfCed, &TDatiSys::CdfCed, u"CDFCED"},
    {&ConfigurazioneSezione::PivaCed, &TDatiSys::PivaCed, u"PIVACED"},
    {&ConfigurazioneSezione::TelCed, &TDatiSys::TelCed, u"TELCED"},
    {&ConfigurazioneSezione::FaxCed, &TDatiSys::FaxCed, u"FAXCED"},
    {&ConfigurazioneSezione::IndirCst, &TDatiSys::IndirCst, u"INDIRCST"},
    {&ConfigurazioneSezione::CapCst, &TDatiSys::CapCst, u"CAPCST"},
    {&ConfigurazioneSezione::CittaCst, &TDatiSys::CittaCst, u"CITTACST"},
    {&ConfigurazioneSezione::ProvCst, &TDatiSys::ProvCst, u"PROVCST"},
    {&ConfigurazioneSezione::CdfCst, &TDatiSys::CdfCst, u"CDFCST"},
    {&ConfigurazioneSezione::PivaCst, &TDatiSys::PivaCst, u"PIVACST"},
    {&ConfigurazioneSezione::TelCst, &TDatiSys::TelCst, u"TELCST"},
    {&ConfigurazioneSezione::FaxCst, &TDatiSys::FaxCst, u"FAXCST"},
};
// Eight fields for each of the two offices. A new field needs a row in kCaselle too: valori()
// fills only what that table lists, so a field found only here would be saved as empty.
static_assert(std::size(kCampi) == 16);

// The edit box of each field, by objectName.
struct Casella
{
    // Must match, letter case included, the objectName given in the constructor (EDCdfSez but
    // EdCdfCst): valori() uses the box it finds without testing for null.
    const char16_t* nome;
    QString ConfigurazioneSezione::*valore;
};
const Casella kCaselle[] = {
    {u"EdIndirSez", &ConfigurazioneSezione::IndirCed},
    {u"EdCAPSez", &ConfigurazioneSezione::CapCed},
    {u"EdProvSez", &ConfigurazioneSezione::provCed},
    {u"EdCittaSez", &ConfigurazioneSezione::CittaCed},
    {u"EDCdfSez", &ConfigurazioneSezione::CdfCed},
    {u"EDPivaSez", &ConfigurazioneSezione::PivaCed},
    {u"EdFaxSez", &ConfigurazioneSezione::FaxCed},
    {u"EdTelSez", &ConfigurazioneSezione::TelCed},
    {u"EdIndirCst", &ConfigurazioneSezione::IndirCst},
    {u"EdCapCst", &ConfigurazioneSezione::CapCst},
    {u"EdProvCst", &ConfigurazioneSezione::ProvCst},
    {u"EdCittaCst", &ConfigurazioneSezione::CittaCst},
    {u"EdCdfCst", &ConfigurazioneSezione::CdfCst},
    {u"EdPIvaCst", &ConfigurazioneSezione::PivaCst},
    {u"EdFaxCst", &ConfigurazioneSezione::FaxCst},
    {u"EDTelCst", &ConfigurazioneSezione::TelCst},
};

// Accepts only the digits '0' to '9', not those of other scripts, which is also what makes
// comparing years as text valid. "20" fails on length, "20a4" on its third character.
bool quattroCifre(const QString& t)
{
    if (t.size() != 4)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

// Refusals come back as messages, while an ErroreDb raised during the writes passes to the caller
// with `dati` still unchanged.
QStringList SalvaConfigurazione(const ConfigurazioneSezione& valori, TDatiSys& dati,
                                Parametri& parametri)
{
    if (!quattroCifre(valori.Anno))
        return {u"L'anno di competenza deve essere di quattro cifre."_s};
    // Four digits: comparing as text is comparing the years.
    if (valori.Anno < u"2002"_s)
        return {u"Non è consentito immettere anni precedenti al 2002 ! "_s};
    // Two messages, shown one after the other: the reason first, then the consequence.
    const QStringList tipoDiverso = {Parametri::ErroreTipo,
                                     u"La configurazione non è stata salvata."_s};
    // All the keys in one transaction, the system data only after the commit: a locked or
    // full database leaves both the table and the printouts as they were.
    {
        // The braces end the transaction before `dati` is touched. A return from inside them
        // leaves without reaching the commit.
        Transazione t(parametri.db());
        for (const CampoConfig& c : kCampi)
            if (!parametri.WritedbParam(QString::fromUtf16(c.chiave), kStringa,
                                        (valori.*c.valore).trimmed()))
                return tipoDiverso;
        // No trimming is needed here: the check above admits nothing but four digits.
        if (!parametri.WritedbParam(u"ANNOSOC"_s, kStringa, valori.Anno))
            return tipoDiverso;
        // Without a value the stored letter is left alone. The dialog's valori() always supplies
        // one, so this matters to callers that build the value themselves.
        if (valori.TestoSollecito) {
            // An emptied text goes back to the default: a letter always says something.
            const QString testo = valori.TestoSollecito->trimmed();
            // A text of blanks only is trimmed to nothing, so it too is replaced by the default.
            if (!parametri.WritedbParam(SenzaQuota::ChiaveTestoSollecito, kStringa,
                                        testo.isEmpty() ? SenzaQuota::TestoSollecitoPredefinito
                                                        : testo))
                return tipoDiverso;
        }
        t.commit();
    }
    // Trimmed exactly as written above, so memory and table hold the same text.
    for (const CampoConfig& c : kCampi)
        dati.*c.dato = (valori.*c.valore).trimmed();
    // The year must be set before CaricaQuote, which receives `dati` and loads the fees for that
    // year.
    dati.AnnoSoc = valori.Anno;
    CaricaQuote(parametri, dati);
    return {};
}

TFConfig::TFConfig(TDatiSys& dati, Parametri& parametri, Dialoghi& dialoghi,
                   const QString& cartellaPostazione, QWidget* parent)
    : QDialog(parent), m_dati(dati), m_parametri(parametri), m_dialoghi(dialoghi),
      m_cartellaPostazione(cartellaPostazione)
{
    setObjectName(u"FConfig"_s);
    setWindowTitle(u"Configurazione Stazione di lavoro"_s);
    auto* principale = new QVBoxLayout(this);

    // Working year and the CAF's delegate.
    auto* alto = new QHBoxLayout;
    alto->addWidget(new QLabel(u"Anno di competenza"_s, this));
    m_anno = new QLineEdit(this);
    m_anno->setObjectName(u"MSKEdAnno"_s);
    // "0" in a mask allows a digit without requiring it, and text() leaves out the "_" blanks: a
    // half-typed year reads as "20", two characters long.
    m_anno->setInputMask(u"0000;_"_s);
    m_anno->setStyleSheet(u"background-color: #0000ff; color: white;"_s);
    m_anno->setFixedWidth(m_anno->fontMetrics().horizontalAdvance(u"00000000"_s));
    // Lets eventFilter see the box lose focus while the year is incomplete.
    m_anno->installEventFilter(this);
    alto->addWidget(m_anno);
    alto->addSpacing(24);
    alto->addWidget(new QLabel(u"Delegato CAF:"_s, this));
    alto->addWidget(etichetta(u"DelegCAF"_s), 1);
    principale->addLayout(alto);

    // Association of origin, read-only.
    auto* gAss = new QGroupBox(u"Associazione di provenienza"_s, this);
    auto* lAss = new QGridLayout(gAss);
    lAss->addWidget(etichetta(u"Label1"_s), 0, 0, 1, 4);
    lAss->addWidget(etichetta(u"Label2"_s), 1, 0, 1, 4);
    lAss->addWidget(etichetta(u"Label3"_s), 2, 0, 1, 4);
    lAss->addWidget(etichetta(u"Label6"_s), 3, 0, 1, 2);
    lAss->addWidget(etichetta(u"Label7"_s), 3, 2, 1, 2);
    lAss->addWidget(new QLabel(u"Tel."_s, gAss), 4, 0);
    lAss->addWidget(etichetta(u"Label8"_s), 4, 1);
    lAss->addWidget(new QLabel(u"Fax"_s, gAss), 4, 2);
    lAss->addWidget(etichetta(u"Label9"_s), 4, 3);
    lAss->setColumnStretch(1, 1);
    lAss->setColumnStretch(3, 1);
    principale->addWidget(gAss);

    // Section and service centre: code and name read-only, address editable.
    const auto gruppo = [this](const QString& titolo, const QString& codice, const QString& nome1,
                               const QString& nome2, const QStringList& caselle) {
        // `caselle` holds eight names in a fixed order: address, CAP, province, city, fiscal code,
        // VAT number, fax, telephone. The last two are placed crosswise, telephone (7) before fax
        // (6), so both calls must keep fax ahead of telephone. The boxes are created as children
        // of the dialog and move under the group when laid out; findChild searches all levels, so
        // they are still found by name.
        auto* g = new QGroupBox(titolo, this);
        auto* l = new QGridLayout(g);
        l->addWidget(etichetta(codice), 0, 0, 1, 6);
        l->addWidget(etichetta(nome1), 1, 0, 1, 6);
        l->addWidget(etichetta(nome2), 2, 0, 1, 6);
        l->addWidget(new QLabel(u"Indirizzo:"_s, g), 3, 0);
        l->addWidget(campo(caselle[0]), 3, 1, 1, 5);
        l->addWidget(new QLabel(u"CAP"_s, g), 4, 0);
        l->addWidget(campo(caselle[1], 5), 4, 1);
        l->addWidget(new QLabel(u"Prov."_s, g), 4, 2);
        l->addWidget(campo(caselle[2], 4), 4, 3);
        l->addWidget(new QLabel(u"Città:"_s, g), 4, 4);
        l->addWidget(campo(caselle[3]), 4, 5);
        l->addWidget(new QLabel(u"Cod.Fisc:"_s, g), 5, 0);
        l->addWidget(campo(caselle[4], 16), 5, 1, 1, 3);
        l->addWidget(new QLabel(u"Partita IVA"_s, g), 5, 4);
        l->addWidget(campo(caselle[5], 11), 5, 5);
        l->addWidget(new QLabel(u"Tel."_s, g), 6, 0);
        l->addWidget(campo(caselle[7]), 6, 1, 1, 3);
        l->addWidget(new QLabel(u"Fax"_s, g), 6, 4);
        l->addWidget(campo(caselle[6]), 6, 5);
        l->setColumnStretch(5, 1);
        return g;
    };
    // Side by side, so that the window with the letter's text still fits a 768-pixel screen.
    auto* sedi = new QHBoxLayout;
    sedi->addWidget(gruppo(u"Dati Sezione"_s, u"Label11"_s, u"Label12"_s, u"Label31"_s,
                           {u"EdIndirSez"_s, u"EdCAPSez"_s, u"EdProvSez"_s, u"EdCittaSez"_s,
                            u"EDCdfSez"_s, u"EDPivaSez"_s, u"EdFaxSez"_s, u"EdTelSez"_s}),
                    1);
    sedi->addWidget(gruppo(u"Dati C.S.T."_s, u"Label21"_s, u"Label22"_s, u"Label32"_s,
                           {u"EdIndirCst"_s, u"EdCapCst"_s, u"EdProvCst"_s, u"EdCittaCst"_s,
                            u"EdCdfCst"_s, u"EdPIvaCst"_s, u"EdFaxCst"_s, u"EDTelCst"_s}),
                    1);
    principale->addLayout(sedi);

    // Where the safety copies go (settings of the workstation folder, not of the database)
    // and how many automatic ones stay.
    const CopiaSicurezza::Impostazioni copie = CopiaSicurezza::LeggiImpostazioni(m_cartellaPostazione);
    auto* gCopie = new QGroupBox(u"Copie di sicurezza"_s, this);
    auto* lCopie = new QGridLayout(gCopie);
    lCopie->addWidget(new QLabel(u"Cartella:"_s, gCopie), 0, 0);
    m_cartellaCopie = campo(u"EdCartellaCopie"_s);
    // Shows, while the box is empty, the folder that default settings lead to.
    m_cartellaCopie->setPlaceholderText(
        QDir::toNativeSeparators(CopiaSicurezza::CartellaCopie(m_cartellaPostazione, {})));
    // Native separators are for display only; Salva converts them back before checking and storing
    // the path.
    m_cartellaCopie->setText(QDir::toNativeSeparators(copie.destinazione));
    lCopie->addWidget(m_cartellaCopie, 0, 1, 1, 2);
    auto* sfoglia = new QPushButton(u"Sfoglia…"_s, gCopie);
    sfoglia->setObjectName(u"BtnSfogliaCopie"_s);
    // Otherwise Enter could open the folder chooser instead of pressing Salva.
    sfoglia->setAutoDefault(false);
    connect(sfoglia, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, u"Cartella delle copie di sicurezza"_s,
                                                            m_cartellaCopie->text());
        // Cancelling the chooser returns an empty string, which must not wipe the folder already
        // there.
        if (!d.isEmpty())
            m_cartellaCopie->setText(QDir::toNativeSeparators(d));
    });
    lCopie->addWidget(sfoglia, 0, 3);
    lCopie->addWidget(new QLabel(u"Copie automatiche da conservare:"_s, gCopie), 1, 0, 1, 2);
    m_conservaCopie = new QSpinBox(gCopie);
    m_conservaCopie->setObjectName(u"SpConservaCopie"_s);
    // At least one automatic copy is kept. A stored value outside the range is brought to the
    // nearest limit, so 0 shows as 1, and since the snapshot is taken later this does not count as
    // an edit.
    m_conservaCopie->setRange(1, 999);
    m_conservaCopie->setValue(copie.conserva);
    lCopie->addWidget(m_conservaCopie, 1, 2);
    lCopie->setColumnStretch(1, 1);
    // A database on a server is kept by the server's backups: nothing here would apply.
    if (!CopiaSicurezza::DelFile(m_parametri.db())) {
        // The search also finds the folder box, which joined the group when it was laid out. The
        // note is created after this loop, so it is not greyed out with the rest.
        for (QWidget* w : gCopie->findChildren<QWidget*>())
            w->setEnabled(false);
        auto* suServer = new QLabel(CopiaSicurezza::TestoSuServer, gCopie);
        suServer->setObjectName(u"LblCopieSulServer"_s);
        suServer->setWordWrap(true);
        lCopie->addWidget(suServer, 2, 0, 1, 4);
    }
    auto* gSoll = new QGroupBox(u"Lettera di sollecito quota associativa"_s, this);
    auto* lSoll = new QVBoxLayout(gSoll);
    m_sollecito = new QPlainTextEdit(gSoll);
    m_sollecito->setObjectName(u"MemTestoSollecito"_s);
    // Tab moves on to the next control, as in the other boxes, instead of being typed into the
    // letter.
    m_sollecito->setTabChangesFocus(true);
    // Room for six lines plus 12 pixels: with a line spacing of 16 the box is 6 × 16 + 12 = 108
    // pixels high.
    m_sollecito->setFixedHeight(m_sollecito->fontMetrics().lineSpacing() * 6 + 12);
    lSoll->addWidget(m_sollecito);
    lSoll->addWidget(
        new QLabel(u"[Anno] e [Ditta] diventano l'anno e il nome dell'associato."_s, gSoll));
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(gCopie, 1);
    sotto->addWidget(gSoll, 1);
    principale->addLayout(sotto);

    auto* basso = new QHBoxLayout;
    basso->addStretch();
    auto* salva = new QPushButton(u"Salva"_s, this);
    salva->setObjectName(u"BtnSalva"_s);
    salva->setDefault(true);
    connect(salva, &QPushButton::clicked, this, &TFConfig::Salva);
    basso->addWidget(salva);
    principale->addLayout(basso);

    // Must follow the creation of all the widgets: riempi looks them up by name and records their
    // contents as the starting state.
    riempi();
    Finestra::Ricorda(this, objectName(), QSize(560, 0));
}

// A `lunghezza` of 0 sets no limit on typing. The objectName is what links the box to its row in
// kCaselle.
QLineEdit* TFConfig::campo(const QString& nome, int lunghezza)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    if (lunghezza > 0)
        LimitaDigitazione(e, lunghezza);
    return e;
}

QLabel* TFConfig::etichetta(const QString& nome)
{
    auto* l = new QLabel(this);
    l->setObjectName(nome);
    // The texts come from the data: left to detect the format, a label could take a name
    // containing something like "<b>" for markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void TFConfig::riempi()
{
    const TDatiSys& d = m_dati;
    m_anno->setText(d.AnnoSoc);
    const auto testo = [this](const char16_t* nome, const QString& t) {
        if (auto* l = findChild<QLabel*>(QString::fromUtf16(nome)))
            l->setText(t);
    };
    testo(u"DelegCAF", d.DelegCaf);
    testo(u"Label1", d.Associaz);
    testo(u"Label2", d.DescLungaNew);
    testo(u"Label3", d.Sede);
    testo(u"Label6", d.CodFisc);
    testo(u"Label7", d.PartIva);
    testo(u"Label8", d.NumTel);
    testo(u"Label9", d.NumFax);
    testo(u"Label11", d.CodSez);
    // A long name is spread over two labels, the first part on one row and the rest on the row
    // below.
    const TestoDiviso sez = DividiTesto(d.NominativoSez, 41);
    testo(u"Label12", sez.primo);
    testo(u"Label31", sez.resto);
    testo(u"Label21", d.CodCst);
    const TestoDiviso cst = DividiTesto(d.NominativoCst, 41);
    testo(u"Label22", cst.primo);
    testo(u"Label32", cst.resto);

    // The value is a go-between: kCampi copies the system data into it and kCaselle copies it into
    // the boxes. Its year stays empty, as the year box is filled directly above.
    ConfigurazioneSezione v;
    for (const CampoConfig& c : kCampi)
        v.*c.valore = d.*c.dato;
    for (const Casella& c : kCaselle)
        ScriviCampo(findChild<QLineEdit*>(QString::fromUtf16(c.nome)), v.*c.valore);
    try {
        m_sollecito->setPlainText(SenzaQuota::TestoSollecito(m_parametri));
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
    // Read back from the widgets rather than from m_dati, so that whatever the mask or a box
    // changes while being filled is not mistaken for an edit by the user.
    m_caricati = valori();
    m_copieCaricate = {m_cartellaCopie->text(), m_conservaCopie->value()};
}

// Compares the raw contents, before any trimming, so even a trailing space counts as a change. The
// copies' settings are compared apart because they are not part of ConfigurazioneSezione.
bool TFConfig::modificato() const
{
    return valori() != m_caricati ||
           std::pair(m_cartellaCopie->text(), m_conservaCopie->value()) != m_copieCaricate;
}

void TFConfig::reject()
{
    switch (ChiusuraEditor(m_dialoghi, modificato())) {
    case Chiusura::Chiudi:
        QDialog::reject();
        break;
    case Chiusura::Salva:
        // The window closes here only through the accept() at the end of Salva. When the save is
        // refused or fails it stays open with what was typed.
        Salva();
        break;
    case Chiusura::Resta:
        break;
    }
}

// Returns the boxes as they stand, untrimmed and unchecked; SalvaConfigurazione does both. Each
// call builds a new value from the widgets, so it can be used at any time after the constructor.
ConfigurazioneSezione TFConfig::valori() const
{
    ConfigurazioneSezione v;
    v.Anno = m_anno->text();
    for (const Casella& c : kCaselle)
        v.*c.valore = findChild<QLineEdit*>(QString::fromUtf16(c.nome))->text();
    v.TestoSollecito = m_sollecito->toPlainText();
    return v;
}

bool TFConfig::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The masked year keeps the focus until its four digits are there, as a masked box
    // validates on leaving; closing the window is not held up. The mask's digits are
    // optional ("0000"), so the mask alone accepts "20": the length is what counts.
    if (oggetto == m_anno && evento->type() == QEvent::FocusOut && m_anno->text().size() != 4) {
        // Only leaving by Tab, Shift+Tab or mouse brings the focus back; losing it for another
        // reason, such as switching to another window, is let through.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
            motivo == Qt::MouseFocusReason)
            QTimer::singleShot(0, m_anno, [this] {
                // Runs from the event loop, once the focus change under way is complete; setting
                // the focus inside FocusOut would be undone by that change. By then the window may
                // have been closed, hence the visibility test, and with m_anno as context nothing
                // runs if the box has been destroyed.
                if (isVisible() && !m_anno->hasFocus())
                    m_anno->setFocus(Qt::OtherFocusReason);
            });
    }
    // The event is passed on in every case, so the box still does its own work on losing focus.
    return QDialog::eventFilter(oggetto, evento);
}

void TFConfig::Salva()
{
    // The copies' folder is checked first: a wrong one would silently stop every copy.
    CopiaSicurezza::Impostazioni copie;
    // A blank box gives an empty destination, the same value the default settings shown as
    // placeholder stand for.
    copie.destinazione = QDir::fromNativeSeparators(m_cartellaCopie->text().trimmed());
    copie.conserva = m_conservaCopie->value();
    // What is checked is the folder CartellaCopie works out from these settings, not the typed
    // text.
    const QString rifiutoCopie = CopiaSicurezza::ControllaDestinazione(
        CopiaSicurezza::CartellaCopie(m_cartellaPostazione, copie));
    if (!rifiutoCopie.isEmpty()) {
        m_dialoghi.messaggio(rifiutoCopie);
        m_cartellaCopie->setFocus();
        return;
    }
    try {
        const QStringList rifiuto = SalvaConfigurazione(valori(), m_dati, m_parametri);
        if (!rifiuto.isEmpty()) {
            for (const QString& messaggio : rifiuto)
                m_dialoghi.messaggio(messaggio);
            // The focus goes to the year after either kind of refusal, the year itself or a key of
            // another type.
            m_anno->setFocus();
            return;
        }
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    // This file is outside the database transaction, so it is written last. If writing fails, the
    // configuration is already saved and only the copies' settings are not; the window stays open,
    // and pressing Salva again repeats both steps with the values on screen.
    if (!CopiaSicurezza::ScriviImpostazioni(m_cartellaPostazione, copie)) {
        m_dialoghi.messaggio(u"Impossibile scrivere il file "_s +
                             QDir::toNativeSeparators(QDir(m_cartellaPostazione)
                                                          .filePath(CopiaSicurezza::FileImpostazioni)) +
                             u'.');
        return;
    }
    accept();
}
