// The minutes editor's controls and its StatoVerbale: user changes go into the state, the
// controls are then set from it; loading a row goes through the same setters.
#include "GruppoScelta.h"
#include "UVerbale.h"
#include "VerbaleDb.h"
#include "data/UFuncs.h"
#include "dialoghi/Dialoghi.h"
#include "ui/CampoData.h"
#include "ui/LimiteCampo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
// The "Si" / "Assente" pairs whose only rule is that checking one unchecks the other.
const std::pair<bool VerbaleValori::*, bool VerbaleValori::*> kCoppie[] = {
    {&VerbaleValori::sidocpagonded, &VerbaleValori::assdocpagonded},
    {&VerbaleValori::siattversacc, &VerbaleValori::Assattversacc},
    {&VerbaleValori::siDichunico, &VerbaleValori::assDichunico},
};

// Equal text is left alone so that the refresh in rispecchia() does not rewrite fields that
// already show the state's value.
void ImpostaTesto(QLineEdit* e, const QString& t)
{
    if (e->text() != t)
        ScriviCampo(e, t);
}

// QPlainTextEdit::setPlainText moves the cursor to the start and clears the undo history.
// Comparing first keeps both in memos that a click elsewhere did not change.
void ImpostaTesto(QPlainTextEdit* e, const QString& t)
{
    if (e->toPlainText() != t)
        e->setPlainText(t);
}

// Compares testo(), the same form the date handlers store, so a value that came from this field is
// found equal and not written back.
void ImpostaData(CampoData* e, const QString& cifre)
{
    if (e->testo() != cifre)
        e->setTesto(cifre);
}

// Maps a grid position to its field: three PA dates, then three UA, then three DA, so 4 is
// medd2UA. The index must be 0 to 8, and m_dateGriglia must hold its controls in this order. The
// pointer goes into `v` and lasts no longer than it does.
QString* CampoDataGriglia(VerbaleValori& v, std::size_t i)
{
    QString* campi[] = {&v.medd1PA, &v.medd2PA, &v.medd3PA, &v.medd1UA, &v.medd2UA,
                        &v.medd3UA, &v.medd1DA, &v.medd2DA, &v.medd3DA};
    return campi[i];
}
} // namespace

// Free fields write straight into the state; check boxes and groups go through setters and then
// refresh the window. The controls, m_caselle and m_dateGriglia must be filled before this runs,
// and it must run once, since a second call would connect each lambda again.
void TFVerbale::collegaControlli()
{
    // textChanged also fires when the program sets the text, hence the m_rispecchia test: without
    // it a refresh would write into the state it is copying from. The field pointer is captured by
    // value because the handler outlives this call.
    auto testo = [this](QLineEdit* e, QString VerbaleValori::*campo) {
        connect(e, &QLineEdit::textChanged, this, [this, campo](const QString& t) {
            if (!m_rispecchia)
                m_stato.campi().*campo = t;
        });
    };
    testo(EdITacuraDi, &VerbaleValori::EdITacuraDi);
    testo(Luogo, &VerbaleValori::Luogo);
    testo(annolibroinventari, &VerbaleValori::annolibroinventari);
    testo(RelAlleg, &VerbaleValori::RelAlleg);
    testo(atecofin, &VerbaleValori::atecofin);
    testo(codss, &VerbaleValori::codss);

    // QPlainTextEdit::textChanged carries no text, so the handler keeps the control and asks it
    // for its contents.
    auto memo = [this](QPlainTextEdit* e, QString VerbaleValori::*campo) {
        connect(e, &QPlainTextEdit::textChanged, this, [this, e, campo] {
            if (!m_rispecchia)
                m_stato.campi().*campo = e->toPlainText();
        });
    };
    memo(MemAnnotPart, &VerbaleValori::MemAnnotPart);
    memo(mem_rnc_causogg, &VerbaleValori::mem_rnc_causogg);
    memo(mem_rnc_cauogg, &VerbaleValori::mem_rnc_cauogg);
    memo(mem_nce_causogg, &VerbaleValori::mem_nce_causogg);
    memo(mem_nce_cauogg, &VerbaleValori::mem_nce_cauogg);

    // Stores testo() and not the signal's text, to match what ImpostaData later compares with.
    connect(DataStampa, &QLineEdit::textChanged, this, [this] {
        if (!m_rispecchia)
            m_stato.campi().DataStampa = DataStampa->testo();
    });
    // Each handler keeps its own copy of `i`, so the control at position 3 writes medd1UA whenever
    // it fires.
    for (std::size_t i = 0; i < m_dateGriglia.size(); ++i) {
        CampoData* d = m_dateGriglia[i];
        connect(d, &QLineEdit::textChanged, this, [this, d, i] {
            if (!m_rispecchia)
                *CampoDataGriglia(m_stato.campi(), i) = d->testo();
        });
    }

    // activated is emitted for a user's choice and not by setCurrentIndex, so the refresh cannot
    // reach this handler and no m_rispecchia test is needed.
    connect(criteriorimanenze, &QComboBox::activated, this,
            [this](int i) { m_stato.campi().criteriorimanenze = i; });

    // clicked, unlike toggled, is not emitted by setChecked, so rispecchia() can set the boxes
    // without running their rules again. Each name listed must have its box in m_caselle.
    for (const auto& [nome, campo] : CaselleVerbale()) {
        const QString n = QString::fromUtf16(nome);
        connect(m_caselle.value(n), &QCheckBox::clicked, this,
                [this, n](bool spuntata) { casellaCliccata(n, spuntata); });
    }

    // The setter runs first, then the controls are brought in line with whatever it changed, and
    // its messages come last, over a window that already agrees with the state.
    auto scelta = [this](GruppoScelta* g, auto imposta) {
        connect(g, &GruppoScelta::sceltaUtente, this, [this, imposta](int i) {
            const QStringList messaggi = imposta(i);
            rispecchia();
            mostraMessaggi(messaggi);
        });
    };
    scelta(rgSS, [this](int i) { return m_stato.impostaRgSS(i); });
    scelta(rgcongrua, [this](int i) { return m_stato.impostaRgCongrua(i); });
    scelta(rgcoerente, [this](int i) { return m_stato.impostaRgCoerente(i); });
    scelta(rgadeguamento, [this](int i) { return m_stato.impostaRgAdeguamento(i); });
    // Returns an empty list so that this setter fits the same helper as those that give messages.
    scelta(RGVisto, [this](int i) {
        m_stato.impostaRGVisto(i);
        return QStringList();
    });
}

// Picks the rule by the box's name, in three steps: boxes with a setter of their own, then members
// of kCoppie, then plain boxes that just store the value. The comparison is case sensitive, so a
// new box with a rule needs its exact name here, or it falls through to plain storage.
void TFVerbale::casellaCliccata(const QString& nome, bool spuntata)
{
    QStringList messaggi;
    if (nome == u"RicaviCongrui"_s)
        messaggi = m_stato.impostaRicaviCongrui(spuntata);
    else if (nome == u"CoerEcon"_s)
        messaggi = m_stato.impostaCoerEcon(spuntata);
    else if (nome == u"lgregvidim"_s)
        m_stato.impostaLgregvidim(spuntata);
    else if (nome == u"lgregvidimsempl"_s)
        m_stato.impostaLgregvidimsempl(spuntata);
    else if (nome == u"libroionventari"_s)
        m_stato.impostaLibroionventari(spuntata);
    else if (nome == u"libroinventarisempl"_s)
        m_stato.impostaLibroinventarisempl(spuntata);
    else if (nome == u"sidocritacc"_s)
        m_stato.impostaSidocritacc(spuntata);
    else if (nome == u"assdocritacc"_s)
        m_stato.impostaAssdocritacc(spuntata);
    else if (nome == u"sicopiaricevpost"_s)
        m_stato.impostaSicopiaricevpost(spuntata);
    else if (nome == u"asscopiaricevpost"_s)
        m_stato.impostaAsscopiaricevpost(spuntata);
    else {
        // kCoppie holds fields, not names, so the clicked name is first resolved to its field.
        // Checking assdocpagonded, for example, matches the second half of the first pair and
        // calls impostaCoppia with assdocpagonded, sidocpagonded and true.
        bool trovata = false;
        for (const auto& [si, assente] : kCoppie) {
            for (const auto& [nomeCasella, campo] : CaselleVerbale()) {
                if (nome != QStringView(nomeCasella))
                    continue;
                if (campo == si || campo == assente) {
                    m_stato.impostaCoppia(campo, campo == si ? assente : si, spuntata);
                    trovata = true;
                }
            }
        }
        // Reached by boxes without a rule. A name not in CaselleVerbale() changes nothing in the
        // state.
        if (!trovata)
            for (const auto& [nomeCasella, campo] : CaselleVerbale())
                if (nome == QStringView(nomeCasella))
                    m_stato.campi().*campo = spuntata;
    }
    // Needed even for one click, because a rule may have altered other boxes or the enabled flags.
    rispecchia();
    mostraMessaggi(messaggi);
}

void TFVerbale::mostraMessaggi(const QStringList& messaggi)
{
    for (const QString& m : messaggi)
        m_dialoghi.messaggio(m);
}

// Copies the whole state into the controls, values first and then enabled flags. m_rispecchia
// stays true throughout so the text handlers ignore these writes; a return added in between would
// leave it true, and later typing would no longer reach the state.
void TFVerbale::rispecchia()
{
    m_rispecchia = true;
    const VerbaleValori& v = m_stato.valori();
    const VerbaleAbilitazioni& a = m_stato.abilitazioni();

    ImpostaTesto(EdITacuraDi, v.EdITacuraDi);
    ImpostaTesto(MemAnnotPart, v.MemAnnotPart);
    ImpostaTesto(Luogo, v.Luogo);
    ImpostaData(DataStampa, v.DataStampa);
    // The const_cast only satisfies CampoDataGriglia's signature; the field is read, not changed.
    for (std::size_t i = 0; i < m_dateGriglia.size(); ++i)
        ImpostaData(m_dateGriglia[i], *CampoDataGriglia(const_cast<VerbaleValori&>(v), i));
    ImpostaTesto(annolibroinventari, v.annolibroinventari);
    // An index of -1, which LeggiVerbale gives for a null column, leaves the combo box with no
    // selection.
    criteriorimanenze->setCurrentIndex(v.criteriorimanenze);
    ImpostaTesto(atecofin, v.atecofin);
    ImpostaTesto(codss, v.codss);
    ImpostaTesto(mem_rnc_causogg, v.mem_rnc_causogg);
    ImpostaTesto(mem_rnc_cauogg, v.mem_rnc_cauogg);
    ImpostaTesto(mem_nce_causogg, v.mem_nce_causogg);
    ImpostaTesto(mem_nce_cauogg, v.mem_nce_cauogg);
    ImpostaTesto(RelAlleg, v.RelAlleg);
    for (const auto& [nome, campo] : CaselleVerbale())
        m_caselle.value(QString::fromUtf16(nome))->setChecked(v.*campo);
    RGVisto->setIndice(v.RGVisto);
    rgSS->setIndice(v.rgSS);
    rgcongrua->setIndice(v.rgcongrua);
    rgcoerente->setIndice(v.rgcoerente);
    rgadeguamento->setIndice(v.rgadeguamento);

    // Disabling a panel also disables the controls inside it. Their values stay in the state and
    // are still shown.
    PanelDettSS->setEnabled(a.dettaglioIsa);
    PanelContrDatiScrittCont->setEnabled(a.sezioniVisto);
    PanelDocEsibita->setEnabled(a.sezioniVisto);
    rgadeguamento->setEnabled(a.rgadeguamento);
    for (QWidget* w :
         {static_cast<QWidget*>(mem_rnc_causogg), static_cast<QWidget*>(mem_rnc_cauogg)})
        w->setEnabled(a.causeRicavi);
    // The captions follow the same flag as the memos they belong to.
    for (QLabel* l : m_didascalieRicavi)
        l->setEnabled(a.causeRicavi);
    for (QWidget* w :
         {static_cast<QWidget*>(mem_nce_causogg), static_cast<QWidget*>(mem_nce_cauogg)})
        w->setEnabled(a.causeCoerenza);
    for (QLabel* l : m_didascalieCoerenza)
        l->setEnabled(a.causeCoerenza);
    RelAlleg->setEnabled(a.RelAlleg);
    lblRelAlleg->setEnabled(a.RelAlleg);
    m_caselle.value(u"attmancrispss"_s)->setEnabled(a.attmancrispss);
    annolibroinventari->setEnabled(a.annolibroinventari);
    m_caselle.value(u"Ammritacc"_s)->setEnabled(a.Ammritacc);
    m_caselle.value(u"detrazcalc"_s)->setEnabled(a.detrazcalc);
    m_rispecchia = false;
}

// Fields without a rule are assigned directly, the others pass through their setters, so the
// enabled flags and linked fields end up as if the user had entered the row. The controls are
// touched once, at the end. lblDeleg is not taken from the row.
void TFVerbale::caricaRiga(const VerbaleValori& r)
{
    // Field by field in the window's order, each through the rule of its control.
    QStringList messaggi;
    auto& v = m_stato.campi();
    v.EdITacuraDi = r.EdITacuraDi;
    v.MemAnnotPart = r.MemAnnotPart;
    m_stato.impostaRGVisto(Scelta::No); // whatever the row holds
    // Nine is the size of CampoDataGriglia's list; both sides use the same position. The row is
    // only read.
    for (std::size_t i = 0; i < 9; ++i)
        *CampoDataGriglia(v, i) = *CampoDataGriglia(const_cast<VerbaleValori&>(r), i);
    m_stato.impostaLgregvidim(r.lgregvidim);
    m_stato.impostaLgregvidimsempl(r.lgregvidimsempl);
    v.daticontannotati = r.daticontannotati;
    v.librocespiti = r.librocespiti;
    m_stato.impostaLibroionventari(r.libroionventari);
    m_stato.impostaLibroinventarisempl(r.libroinventarisempl);
    v.annolibroinventari = r.annolibroinventari;
    v.criteriorimanenze = r.criteriorimanenze;
    v.corrdich = r.corrdich;
    v.corrscritt = r.corrscritt;
    // A row without a place keeps the one already in the state, while a row without a print date
    // gets m_oggi in digit form.
    if (!r.Luogo.isEmpty())
        v.Luogo = r.Luogo;
    v.DataStampa = r.DataStampa.isEmpty() ? TestoDaData(m_oggi) : r.DataStampa;
    m_stato.impostaSidocritacc(r.sidocritacc);
    m_stato.impostaAssdocritacc(r.assdocritacc);
    // Both halves are applied in turn. If a row holds both as true, the second call unchecks the
    // first, so the "Assente" side wins; with only `si` true, the second call passes false.
    for (const auto& [si, assente] : kCoppie) {
        m_stato.impostaCoppia(si, assente, r.*si);
        m_stato.impostaCoppia(assente, si, r.*assente);
    }
    m_stato.impostaSicopiaricevpost(r.sicopiaricevpost);
    m_stato.impostaAsscopiaricevpost(r.asscopiaricevpost);
    v.Ammritacc = r.Ammritacc;
    v.detrazcalc = r.detrazcalc;
    v.deduzredd = r.deduzredd;
    v.detraznoecc = r.detraznoecc;
    v.crednoecc = r.crednoecc;
    // Messages are gathered across the setters and shown after the refresh. codss is assigned
    // after its group's setter, so the row's text has the last word.
    messaggi += m_stato.impostaRgSS(r.rgSS);
    v.codss = r.codss;
    messaggi += m_stato.impostaRgCongrua(r.rgcongrua);
    messaggi += m_stato.impostaRgCoerente(r.rgcoerente);
    messaggi += m_stato.impostaRgAdeguamento(r.rgadeguamento);
    v.CostVend = r.CostVend;
    v.ElencoSpese = r.ElencoSpese;
    v.BeniStrumentali = r.BeniStrumentali;
    v.DatiContExtracont = r.DatiContExtracont;
    // The two memos follow the setter for the same reason: whatever it does to them, the row's
    // texts remain. The CoerEcon block below keeps the same order.
    messaggi += m_stato.impostaRicaviCongrui(r.RicaviCongrui);
    v.mem_rnc_causogg = r.mem_rnc_causogg;
    v.mem_rnc_cauogg = r.mem_rnc_cauogg;
    messaggi += m_stato.impostaCoerEcon(r.CoerEcon);
    v.mem_nce_causogg = r.mem_nce_causogg;
    v.mem_nce_cauogg = r.mem_nce_cauogg;
    v.RelAlleg = r.RelAlleg;
    v.calcss = r.calcss;
    v.attmancrispss = r.attmancrispss;
    rispecchia();
    mostraMessaggi(messaggi);
}

// Checks a date when its field loses focus, for the objects this filter is installed on. The event
// is always passed on to QDialog, so the focus change itself is not blocked.
bool TFVerbale::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (auto* d = qobject_cast<CampoData*>(oggetto); d && !DataValida(d->testo())) {
            m_dialoghi.errore(u"Data formalmente errata."_s);
            // Focus is still moving to the next control at this point, so the return is queued for
            // the next turn of the event loop. Passing `d` as context drops the call if the field
            // is destroyed first.
            QTimer::singleShot(0, d, [d] { d->setFocus(); });
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
