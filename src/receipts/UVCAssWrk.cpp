/*
 * Asks for a kind of visa and a credit, works out the fee and leaves the answer in m_esito for the
 * caller. prepara clears the previous use and must run before the dialog is shown again; picking a
 * kind then reveals the credit field and enables OK. OK closes the dialog even when no fee could
 * be computed, so the caller must look at rifiutato and not only at how the dialog ended.
 */
#include "UVCAssWrk.h"

#include "QuoteVisto.h"
#include "RegoleRicevute.h"
#include "dialoghi/Dialoghi.h"
#include "ui/CampoImporto.h"
#include "ui/Finestra.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFVCAssWrk::TFVCAssWrk(const TDatiSys& dati, Dialoghi& dialoghi, QWidget* parent)
    : QDialog(parent), m_dati(dati), m_dialoghi(dialoghi)
{
    setObjectName(u"TFVCAssWrk"_s);
    setWindowTitle(u"Seleziona il tipo di V.C."_s);
    Finestra::Ricorda(this, objectName(), QSize());

    auto* gruppo = new QGroupBox(this);
    gruppo->setObjectName(u"RG1"_s);
    auto* lg = new QVBoxLayout(gruppo);
    m_rg1 = new QButtonGroup(this);
    const QStringList tipi = QuoteVisto::testiTipi();
    for (int i = 0; i < tipi.size(); ++i) {
        auto* r = new QRadioButton(tipi[i], gruppo);
        r->setObjectName(u"RG1_"_s + QString::number(i));
        // The position in testiTipi becomes the button's id and is later passed to QuoteVisto as
        // the kind, so the two orders must agree.
        m_rg1->addButton(r, i);
        lg->addWidget(r);
    }

    m_label1 = new QLabel(u"Importo del Credito IVA"_s, this);
    m_label1->setObjectName(u"Label1"_s);
    m_credito = new CampoImporto(this);
    m_credito->setObjectName(u"JvCreditoIVA"_s);
    m_credito->segnalaErrori(m_dialoghi);
    m_label1->setBuddy(m_credito);

    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"BitBtn1"_s);
    m_ok->setDefault(true);

    auto* riga = new QHBoxLayout;
    riga->addWidget(m_label1);
    riga->addWidget(m_credito);
    riga->addStretch();
    riga->addWidget(m_ok);

    auto* l = new QVBoxLayout(this);
    l->addWidget(gruppo);
    l->addLayout(riga);

    connect(m_rg1, &QButtonGroup::idClicked, this, [this] { RG1Click(); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // A credit that cannot be read is neither a credit nor "no credit": ask again.
        if (!m_credito->verifica())
            return;
        BitBtn1Click();
        accept(); // an OK button ends the dialog whatever its handler found
    });
    prepara(false);
}

void TFVCAssWrk::prepara(bool vcUnico)
{
    // If the dialog is closed without OK, this is what the caller reads: fee "0,00", not refused,
    // flag as passed in.
    m_esito = Esito{};
    m_esito.VCUnicoScelto = vcUnico;
    m_credito->setImporto(Importo());
    m_credito->setVisible(false);
    m_label1->setVisible(false);
    // An exclusive group does not let its checked button be cleared, so exclusivity is lifted for
    // the loop.
    m_rg1->setExclusive(false);
    for (auto* b : m_rg1->buttons())
        b->setChecked(false);
    m_rg1->setExclusive(true);
    m_ok->setEnabled(false);
}

void TFVCAssWrk::RG1Click()
{
    // checkedId() is -1 when no button is checked.
    const int tipo = m_rg1->checkedId();
    const bool scelto = tipo >= 0;
    m_credito->setVisible(scelto);
    m_label1->setVisible(scelto);
    m_ok->setEnabled(scelto);
    m_label1->setText(tipo == QuoteVisto::TenutariOrizzontali ||
                              tipo == QuoteVisto::NonTenutariOrizzontali
                          ? u"Importo del Credito"_s
                          : u"Importo del Credito IVA"_s);
    if (scelto)
        m_credito->setFocus();
}

void TFVCAssWrk::BitBtn1Click()
{
    const Importo credito = m_credito->importo();
    const int tipo = m_rg1->checkedId();
    // Zero and negative credits are both refused, before the kind is looked at.
    if (credito <= Importo()) {
        m_dialoghi.messaggio(MsgCreditoMancante);
        m_esito.rifiutato = true;
        m_esito.ImportoVistoScelto = u"0,00"_s;
        return;
    }
    if (tipo < 0) {
        m_dialoghi.messaggio(MsgTipoMancante);
        m_esito.rifiutato = true;
        m_esito.ImportoVistoScelto = u"0,00"_s;
        return;
    }
    const auto quota = QuoteVisto::quota(m_dati, tipo, credito);
    if (!quota) {
        // The band's fee or rate is not set or not a number: nothing can be charged.
        const QuoteVisto::Fascia f = QuoteVisto::fascia(tipo, credito);
        // f.valore points to a member of TDatiSys; when it is null the message gets an empty text.
        m_dialoghi.errore(MsgImportoNonValido(f.valore ? (m_dati.*f.valore).testo() : QString()));
        m_esito.rifiutato = true;
        m_esito.ImportoVistoScelto = u"0,00"_s;
        return;
    }
    // rifiutato is not touched on success: it is still false from prepara.
    m_esito.ImportoVistoScelto = *quota;
    m_esito.VCUnicoScelto = true;
}
