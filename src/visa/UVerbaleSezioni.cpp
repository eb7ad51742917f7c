// Building the minutes editor: the sections top to bottom, the closing line and the buttons.
#include "GruppoScelta.h"
#include "UVerbale.h"
#include "ui/CampoData.h"
#include "ui/LimiteCampo.h"
#include "ui/SolaLettura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// A null padre is allowed: the frame then gets its parent from the layout it is placed in, as
// creaTestata relies on.
QFrame* Pannello(const QString& nome, QWidget* padre)
{
    auto* p = new QFrame(padre);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

// Fixes the height to whole lines plus 12 pixels: 4 lines of 16 pixels give 76. Tab leaves the
// field instead of entering a tab character, so the form can be walked by keyboard.
QPlainTextEdit* Memo(const QString& nome, QWidget* padre, int righe)
{
    auto* m = new QPlainTextEdit(padre);
    m->setObjectName(nome);
    m->setTabChangesFocus(true);
    m->setFixedHeight(m->fontMetrics().lineSpacing() * righe + 12);
    return m;
}
} // namespace

QLabel* TFVerbale::etichetta(const QString& testo, QWidget* padre, bool grassetto)
{
    auto* l = new QLabel(testo, padre);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Besides creating the box, files it in m_caselle under its name, which therefore has to be
// unique: a second box under the same name would replace the first in the map, though both would
// stay on screen.
QCheckBox* TFVerbale::casella(const QString& nome, const QString& testo, QWidget* padre)
{
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(nome);
    m_caselle.insert(nome, c);
    return c;
}

// Routes the events of the date field through this window's eventFilter; a CampoData created
// directly would miss that.
CampoData* TFVerbale::campoData(const QString& nome, QWidget* padre)
{
    auto* d = new CampoData(padre);
    d->setObjectName(nome);
    d->installEventFilter(this);
    return d;
}

// Puts the long form into a scroll area and keeps the closing line outside it, so the buttons and
// the error box stay in view however far the user scrolls. The section builders return widgets
// without a parent, which the layout receiving them adopts.
void TFVerbale::creaControlli()
{
    auto* corpo = new QWidget;
    auto* colonna = new QVBoxLayout(corpo);
    colonna->addWidget(creaTestata());
    colonna->addWidget(creaSezioniVisto());
    colonna->addWidget(creaSezioniIsa());
    // Takes up the spare height, so that with sections hidden the remaining ones stay at the top
    // and are not stretched apart.
    colonna->addStretch();

    auto* scorri = new QScrollArea(this);
    scorri->setObjectName(u"ScrollVerbale"_s);
    scorri->setWidgetResizable(true);
    scorri->setWidget(corpo);
    scorri->setFrameShape(QFrame::NoFrame);

    auto* l = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->addAction(u"&Help"_s, this, &TFVerbale::menuHelp);
    // A QDialog has no menu bar of its own; the layout places this one above the content, outside
    // its margins.
    l->setMenuBar(menu);
    l->addWidget(scorri, 1);
    l->addWidget(creaChiusura());
}

// The value labels are created empty, and FormShow fills them when the window is first shown. The
// captions for company and association are class members because FormShow rewords the one and
// hides the other for a private member.
QWidget* TFVerbale::creaTestata()
{
    auto* p = Pannello(u"PanelTesta"_s, nullptr);
    auto* g = new QGridLayout(p);
    auto* titolo = etichetta(u"VERBALE del SERVIZIO DI ASSISTENZA FISCALE"_s, p, true);
    // Starts from the label's own font, so the bold set by etichetta survives the enlargement: 10
    // points become 13.
    QFont f = titolo->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titolo->setFont(f);
    titolo->setAlignment(Qt::AlignCenter);
    g->addWidget(titolo, 0, 0, 1, 2);

    g->addWidget(etichetta(u"Funzionario C.A.F. Delegato:"_s, p), 1, 0);
    lblDeleg = etichetta({}, p, true);
    lblDeleg->setObjectName(u"lblDeleg"_s);
    g->addWidget(lblDeleg, 1, 1);

    lblDittaDidascalia = etichetta(u"Ditta / Impresa in esame:"_s, p);
    lblDittaDidascalia->setObjectName(u"lblDittaDidascalia"_s);
    g->addWidget(lblDittaDidascalia, 2, 0);
    lblditta = etichetta({}, p, true);
    lblditta->setObjectName(u"lblditta"_s);
    g->addWidget(lblditta, 2, 1);

    lblAssociazDidascalia = etichetta(u"Associato Aggregato dell'Associazione:"_s, p);
    lblAssociazDidascalia->setObjectName(u"lblAssociazDidascalia"_s);
    g->addWidget(lblAssociazDidascalia, 3, 0, Qt::AlignTop);
    lblassociaz = etichetta({}, p, true);
    lblassociaz->setObjectName(u"lblassociaz"_s);
    lblassociaz2 = etichetta({}, p, true);
    lblassociaz2->setObjectName(u"lblassociaz2"_s);
    auto* righe = new QVBoxLayout;
    righe->setSpacing(0);
    righe->addWidget(lblassociaz);
    righe->addWidget(lblassociaz2);
    g->addLayout(righe, 3, 1);

    g->addWidget(etichetta(u"Invio Telematico a cura di:"_s, p), 4, 0);
    EdITacuraDi = new QLineEdit(p);
    EdITacuraDi->setObjectName(u"EdITacuraDi"_s);
    LimitaDigitazione(EdITacuraDi, 255);
    g->addWidget(EdITacuraDi, 4, 1);

    g->addWidget(etichetta(u"Annotazioni particolari ( a cura del Delegato):"_s, p), 5, 0, 1, 2);
    MemAnnotPart = Memo(u"MemAnnotPart"_s, p, 4);
    g->addWidget(MemAnnotPart, 6, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return p;
}

// Builds the conformity sections completely although they end up hidden: other methods use their
// widgets, as FormShow does with PanelContrDatiScrittCont, and would meet null pointers if their
// creation were skipped.
QWidget* TFVerbale::creaSezioniVisto()
{
    auto* contenitore = new QWidget;
    auto* col = new QVBoxLayout(contenitore);
    col->setContentsMargins(0, 0, 0, 0);

    PanelTestaVisto = Pannello(u"PanelTestaVisto"_s, contenitore);
    {
        auto* l = new QHBoxLayout(PanelTestaVisto);
        l->addWidget(etichetta(u"VISTO DI CONFORMITA'"_s, PanelTestaVisto, true));
        l->addWidget(
            etichetta(u"L'impresa intende apporre il visto di conformità"_s, PanelTestaVisto));
        RGVisto = new GruppoScelta(u"RGVisto"_s, {}, PanelTestaVisto);
        l->addWidget(RGVisto);
    }
    col->addWidget(PanelTestaVisto);

    PanelContrDatiScrittCont = Pannello(u"PanelContrDatiScrittCont"_s, contenitore);
    {
        auto* p = PanelContrDatiScrittCont;
        auto* g = new QGridLayout(p);
        g->addWidget(etichetta(u"CONTROLLO DATI RELATIVI ALLE SCRITTURE CONTABILI"_s, p, true), 0,
                     0, 1, 4);
        g->addWidget(etichetta(u"Relazione del Delegato:"_s, p), 1, 0);
        g->addWidget(etichetta(u"Controllo documentazione contabile"_s, p), 1, 1, 1, 3);
        g->addWidget(etichetta(u"Libro Giornale\nData Prima\nAnnotazione"_s, p), 2, 1);
        g->addWidget(etichetta(u"Libro Giornale\nData Ultima\nAnnotazione"_s, p), 2, 2);
        g->addWidget(etichetta(u"Beni Ammortizzabili\nData\nAggiornamento"_s, p), 2, 3);
        // The suffix order sets both the grid columns and the order of m_dateGriglia. medd2UA has
        // c = 1 and r = 2: it goes to grid row 4, column 2, and to index 1 * 3 + (2 - 1) = 4 of
        // the vector. The names set in the first loop are what findChild looks up in the second.
        const QString colonne[] = {u"PA"_s, u"UA"_s, u"DA"_s};
        for (int c = 0; c < 3; ++c)
            for (int r = 1; r <= 3; ++r) {
                auto* d = campoData(u"medd"_s + QString::number(r) + colonne[c], p);
                g->addWidget(d, 2 + r, 1 + c);
            }
        // Held in the order of VerbaleValori: the three PA, then UA, then DA.
        for (const QString& c : colonne)
            for (int r = 1; r <= 3; ++r)
                m_dateGriglia.push_back(
                    p->findChild<CampoData*>(u"medd"_s + QString::number(r) + c));

        // First free row after the headings in row 2 and the dates in rows 3 to 5. From here on
        // the last widget placed on a row carries the r++, so a widget added after it would land
        // on the next row.
        int r = 6;
        g->addWidget(etichetta(u"VERIFICA DATI CONTABILI"_s, p, true), r++, 0, 1, 4);
        g->addWidget(etichetta(u"Libro Giornale regolarmente vidimato prima del suo utilizzo"_s, p),
                     r, 0);
        g->addWidget(casella(u"lgregvidim"_s, u"Si"_s, p), r, 1);
        g->addWidget(casella(u"lgregvidimsempl"_s, u"Semplificata"_s, p), r++, 2);
        g->addWidget(etichetta(u"I dati contabili sono annotati nei tempi e modi previsti"_s, p), r,
                     0);
        g->addWidget(casella(u"daticontannotati"_s, u"Si"_s, p), r++, 1);
        g->addWidget(etichetta(u"Il libro cespiti amm. contiene i valori e gli ammortamenti"_s, p),
                     r, 0);
        g->addWidget(casella(u"librocespiti"_s, u"Si"_s, p), r++, 1);
        g->addWidget(etichetta(u"Il libro inventari contiene i dati al 31 dicembre dell'anno"_s, p),
                     r, 0);
        annolibroinventari = new QLineEdit(p);
        annolibroinventari->setObjectName(u"annolibroinventari"_s);
        LimitaDigitazione(annolibroinventari, 4);
        annolibroinventari->setMaximumWidth(60);
        g->addWidget(annolibroinventari, r, 1);
        // The spelling is the key in m_caselle, so it must match wherever the box is looked up by
        // name; changing it here alone breaks that link.
        g->addWidget(casella(u"libroionventari"_s, u"Si"_s, p), r, 2);
        g->addWidget(casella(u"libroinventarisempl"_s, u"Semplificata"_s, p), r++, 3);
        g->addWidget(etichetta(u"Criterio di valutazione delle rimanenze"_s, p), r, 0);
        criteriorimanenze = new QComboBox(p);
        criteriorimanenze->setObjectName(u"criteriorimanenze"_s);
        criteriorimanenze->addItems({u"LIFO"_s, u"FIFO"_s, u"NON HA RIMANENZE"_s});
        // A combo box selects its first entry when filled; -1 undoes that, so LIFO is not
        // presented as a choice nobody made.
        criteriorimanenze->setCurrentIndex(-1);
        g->addWidget(criteriorimanenze, r++, 1, 1, 2);
        g->addWidget(etichetta(u"Corrispondenza dichiarazione - scritture contabili"_s, p), r, 0);
        g->addWidget(casella(u"corrdich"_s, u"Regolare"_s, p), r++, 1);
        g->addWidget(etichetta(u"Corrispondenza scritture contabili - documentazione"_s, p), r, 0);
        g->addWidget(casella(u"corrscritt"_s, u"Regolare"_s, p), r++, 1);
        g->addWidget(etichetta(u"DICHIARAZIONE DI\nCONFORMITA'"_s, p, true), r, 0);
        g->addWidget(etichetta(u"Il prospetto di bilancio è conforme alle scritture contabili "
                               u"esaminate."_s,
                               p),
                     r++, 1, 1, 3);
    }
    col->addWidget(PanelContrDatiScrittCont);

    PanelDocEsibita = Pannello(u"PanelDocEsibita"_s, contenitore);
    {
        auto* p = PanelDocEsibita;
        auto* g = new QGridLayout(p);
        g->addWidget(etichetta(u"DOCUMENTAZIONE ESIBITA"_s, p, true), 0, 0, 1, 3);
        // Each root produces two boxes, one for "Si" in column 1 and one for "Assente" in column
        // 2: docritacc becomes sidocritacc and assdocritacc. The five pairs fill rows 1 to 5.
        const std::pair<const char16_t*, const char16_t*> coppie[] = {
            {u"docritacc", u"Documentazione delle ritenute d'acconto"},
            {u"docpagonded", u"Pagamento oneri deducibili o detraibili"},
            {u"attversacc", u"Attestazioni versamento acconti d'imposta"},
            {u"Dichunico", u"Dichiarazione precedente (eccedenza riportata)"},
            {u"copiaricevpost", u"Copia ricevuta postale e bonifici (detrazioni 41 % / 36 %)"},
        };
        int r = 1;
        for (const auto& [radice, testo] : coppie) {
            const QString n = QString::fromUtf16(radice);
            g->addWidget(etichetta(QString::fromUtf16(testo), p), r, 0);
            g->addWidget(casella(u"si"_s + n, u"Si"_s, p), r, 1);
            // The one exception to the "ass" prefix: attversacc gives Assattversacc with a
            // capital. Keys in m_caselle are case-sensitive, so a lookup with the regular prefix
            // would not find this box.
            const QString assente = n == u"attversacc"_s ? u"Assattversacc"_s : u"ass"_s + n;
            g->addWidget(casella(assente, u"Assente"_s, p), r++, 2);
        }
        g->addWidget(etichetta(u"CONTROLLO DELLA DOCUMENTAZIONE ESIBITA"_s, p, true), r++, 0, 1, 3);
        // Unlike the roots above, these names are used as they stand and give one box each, on
        // rows 7 to 11.
        const std::pair<const char16_t*, const char16_t*> controlli[] = {
            {u"Ammritacc", u"Ritenute d'acconto corrispondenti alle certificazioni"},
            {u"detrazcalc", u"Detrazione 41 % o 36 % calcolata sulle spese documentate"},
            {u"deduzredd", u"Deduzioni dal reddito entro i limiti di legge"},
            {u"detraznoecc", u"Detrazioni d'imposta entro i limiti di legge"},
            {u"crednoecc", u"Crediti d'imposta entro i limiti di legge"},
        };
        for (const auto& [nome, testo] : controlli) {
            g->addWidget(etichetta(QString::fromUtf16(testo), p), r, 0);
            g->addWidget(casella(QString::fromUtf16(nome), u"Regolare"_s, p), r++, 1);
        }
    }
    col->addWidget(PanelDocEsibita);

    // In this version the visa of conformity is not offered: its sections stay hidden.
    PanelTestaVisto->hide();
    // An explicit hide() still holds when the window is shown later, since Qt then shows only the
    // children that were not hidden on purpose.
    PanelContrDatiScrittCont->hide();
    PanelDocEsibita->hide();
    return contenitore;
}

QWidget* TFVerbale::creaSezioniIsa()
{
    auto* contenitore = new QWidget;
    auto* col = new QVBoxLayout(contenitore);
    col->setContentsMargins(0, 0, 0, 0);

    PanelTestaSS = Pannello(u"PanelTestaSS"_s, contenitore);
    {
        auto* l = new QGridLayout(PanelTestaSS);
        auto* titolo =
            etichetta(u"Indici Sintetici di Affidabilità fiscale  -  ASSEVERAZIONE ISA"_s,
                      PanelTestaSS, true);
        titolo->setAlignment(Qt::AlignCenter);
        l->addWidget(titolo, 0, 0, 1, 2);
        l->addWidget(etichetta(u"L'impresa intende asseverare gli ISA?"_s, PanelTestaSS), 1, 0);
        rgSS = new GruppoScelta(u"rgSS"_s, {}, PanelTestaSS);
        l->addWidget(rgSS, 1, 1);
        l->setColumnStretch(0, 1);
    }
    col->addWidget(PanelTestaSS);

    // p, g and r stay in scope to the end of the function, because the blocks below and the lambda
    // share one grid and one row counter. The rows run from 0 for the codes to 15 for the
    // attachments.
    PanelDettSS = Pannello(u"PanelDettSS"_s, contenitore);
    auto* p = PanelDettSS;
    auto* g = new QGridLayout(p);
    int r = 0;
    {
        auto* riga = new QHBoxLayout;
        riga->addWidget(etichetta(u"COD. ATTIVITA' ATECO"_s, p));
        atecofin = new QLineEdit(p);
        atecofin->setObjectName(u"atecofin"_s);
        // The two codes cannot be typed: they come from the member data, the stored row or the
        // choice made through BtnSS, and reach the fields by way of the state.
        ImpostaSolaLettura(atecofin);
        atecofin->setMaximumWidth(110);
        riga->addWidget(atecofin);
        riga->addSpacing(12);
        riga->addWidget(etichetta(u"COD. ISA"_s, p));
        codss = new QLineEdit(p);
        codss->setObjectName(u"codss"_s);
        ImpostaSolaLettura(codss);
        codss->setMaximumWidth(90);
        riga->addWidget(codss);
        BtnSS = new QPushButton(u"Seleziona  ISA"_s, p);
        BtnSS->setObjectName(u"BtnSS"_s);
        // Push buttons in a dialog are auto-default, so Enter in a text field could otherwise
        // press this one and open the selection.
        BtnSS->setAutoDefault(false);
        riga->addWidget(BtnSS);
        riga->addStretch();
        g->addLayout(riga, r++, 0, 1, 3);
        auto* nota = etichetta(u"( N.B.: Il codice attività si può cambiare solo nella maschera "
                               u"anagrafica del socio, vengono mostrati solo i codici ISA "
                               u"inerenti)"_s,
                               p);
        nota->setWordWrap(true);
        g->addWidget(nota, r++, 0, 1, 3);
    }
    {
        auto* riga = new QHBoxLayout;
        rgcongrua = new GruppoScelta(u"rgcongrua"_s, u"Risulta  CONGRUA"_s, p);
        rgcoerente = new GruppoScelta(u"rgcoerente"_s, u"Risulta  COERENTE"_s, p);
        rgadeguamento = new GruppoScelta(u"rgadeguamento"_s, u"ADEGUAMENTO"_s, p);
        riga->addWidget(rgcongrua);
        riga->addWidget(rgcoerente);
        riga->addWidget(rgadeguamento);
        riga->addStretch();
        g->addLayout(riga, r++, 0, 1, 3);
    }
    auto* intestazione = etichetta(u"Asseverazione ISA"_s, p, true);
    intestazione->setAlignment(Qt::AlignCenter);
    g->addWidget(intestazione, r++, 0, 1, 3);
    // These fill rows 4 to 8. The text spans columns 0 and 1, which the paired memos below use
    // separately, and leaves column 2 to the boxes.
    const std::pair<const char16_t*, const char16_t*> corretti[] = {
        {u"CostVend", u"Costo del venduto = Esistenze Iniziali + Acquisti - Rimanenze Finali"},
        {u"ElencoSpese", u"Elenco spese indicate nella dichiarazione e rilevanti ai fini degli "
                         u"ISA corrispondono agli importi annotati nelle scritture contabili"},
        {u"BeniStrumentali", u"I dati dei beni strumentali trovano corrispondenza nel registro dei "
                             u"beni ammortizzabili o nel libro inventari"},
        {u"DatiContExtracont", u"I dati contabili ed extracontabili comunicati corrispondono a "
                               u"quelli desunti dalle scritture contabili"},
        {u"RicaviCongrui", u"I ricavi sono congrui"},
    };
    for (const auto& [nome, testo] : corretti) {
        auto* l = etichetta(QString::fromUtf16(testo), p);
        l->setWordWrap(true);
        g->addWidget(l, r, 0, 1, 2);
        g->addWidget(casella(QString::fromUtf16(nome), u"CORRETTO"_s, p), r++, 2);
    }
    // Adds a row of two captions and a row of two memos beneath, moving r on by two. The memo
    // pointers are taken by reference so that the class members themselves are set; passed by
    // value, they would stay null. The captions are handed back as a pair through didascalie.
    auto cause = [&](const QString& n1, const QString& n2, QPlainTextEdit*& m1, QPlainTextEdit*& m2,
                     std::vector<QLabel*>& didascalie) {
        auto* d1 = etichetta(u"CAUSE SOGGETTIVE"_s, p);
        auto* d2 = etichetta(u"CAUSE OGGETTIVE"_s, p);
        m1 = Memo(n1, p, 3);
        m2 = Memo(n2, p, 3);
        g->addWidget(d1, r, 0);
        g->addWidget(d2, r++, 1);
        g->addWidget(m1, r, 0);
        g->addWidget(m2, r++, 1);
        didascalie = {d1, d2};
    };
    cause(u"mem_rnc_causogg"_s, u"mem_rnc_cauogg"_s, mem_rnc_causogg, mem_rnc_cauogg,
          m_didascalieRicavi);
    {
        auto* l =
            etichetta(u"Coerenza economica rispetto agli indici individuati dai singoli ISA"_s, p);
        // Kept out of the table above because the causes for RicaviCongrui come between, on rows 9
        // and 10. This box sits on row 11 and its own causes follow on rows 12 and 13.
        g->addWidget(l, r, 0, 1, 2);
        g->addWidget(casella(u"CoerEcon"_s, u"CORRETTO"_s, p), r++, 2);
    }
    cause(u"mem_nce_causogg"_s, u"mem_nce_cauogg"_s, mem_nce_causogg, mem_nce_cauogg,
          m_didascalieCoerenza);
    {
        auto* riga = new QHBoxLayout;
        lblRelAlleg = etichetta(u"Vedi relazione allegata:"_s, p);
        lblRelAlleg->setObjectName(u"lblRelAlleg"_s);
        RelAlleg = new QLineEdit(p);
        RelAlleg->setObjectName(u"RelAlleg"_s);
        LimitaDigitazione(RelAlleg, 50);
        riga->addWidget(lblRelAlleg);
        riga->addWidget(RelAlleg, 1);
        g->addLayout(riga, r++, 0, 1, 3);
    }
    {
        auto* riga = new QHBoxLayout;
        riga->addWidget(casella(u"calcss"_s, u"Allegati: 1) calcolo ISA"_s, p));
        riga->addSpacing(24);
        riga->addWidget(casella(u"attmancrispss"_s,
                                u"2) attestazione della causa del mancato rispetto degli ISA"_s,
                                p));
        riga->addStretch();
        g->addLayout(riga, r++, 0, 1, 3);
    }
    // Equal stretch gives the two memo columns the same share of extra width, while the column of
    // boxes gets none.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    col->addWidget(PanelDettSS);
    return contenitore;
}

// Luogo and DataStampa are left without a value here; FormShow supplies the city from the system
// data and, when no row is stored, the window's date.
QWidget* TFVerbale::creaChiusura()
{
    auto* p = new QWidget;
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(0, 0, 0, 0);
    auto* riga = new QHBoxLayout;
    riga->addWidget(etichetta(u"Luogo e Data:"_s, p));
    Luogo = new QLineEdit(p);
    Luogo->setObjectName(u"Luogo"_s);
    LimitaDigitazione(Luogo, 255);
    riga->addWidget(Luogo, 1);
    riga->addWidget(etichetta(u", lì"_s, p));
    DataStampa = campoData(u"DataStampa"_s, p);
    riga->addWidget(DataStampa);
    riga->addSpacing(16);
    btnsalva = new QPushButton(u"Salva"_s, p);
    btnsalva->setObjectName(u"btnsalva"_s);
    // The doubled && shows one ampersand; a single one, as in the PDF button, marks the next
    // letter as its Alt shortcut.
    btnstampa = new QPushButton(u"Salva && Stampa"_s, p);
    btnstampa->setObjectName(u"btnstampa"_s);
    BtnPdf = new QPushButton(u"Salva e genera &Pdf"_s, p);
    BtnPdf->setObjectName(u"BtnPdf"_s);
    BtnEsci = new QPushButton(u"Esci"_s, p);
    BtnEsci->setObjectName(u"BtnEsci"_s);
    for (QPushButton* b : {btnsalva, btnstampa, BtnPdf, BtnEsci}) {
        // Without this, Enter in a field of the form could trigger one of these buttons, and three
        // of the four save the minutes.
        b->setAutoDefault(false);
        riga->addWidget(b);
    }
    // Printing stays disabled until a stored row passes the check, either in FormShow or after
    // btnsalvaClick.
    btnstampa->setEnabled(false);
    BtnPdf->setEnabled(false);
    col->addLayout(riga);
    col->addWidget(etichetta(u"Errori Riscontrati:"_s, p));
    // Five lines is also the minimum in ControllaVerbale, which recomputes the height with the
    // same formula, so the box grows with the list and does not shrink below this size.
    memoerr = Memo(u"memoerr"_s, p, 5);
    ImpostaSolaLettura(memoerr);
    col->addWidget(memoerr);
    return p;
}
