/*
 * Runs the modal window that ties a member's service contract to the yearly minutes. On first show
 * it asks the database whether the contract is valid and enables the minutes button accordingly; a
 * private member skips that check. Printing or exporting the contract leads to a recorded print,
 * which also unlocks the minutes. Both handlers record only after the output succeeded. The date
 * in m_oggi feeds the check, the record and the minutes editor, so it has to be set before the
 * window is shown.
 */
#include "UManVisto.h"

#include "UVerbale.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Finestra.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The member data is copied, while dm, dialoghi and dati are kept as references and must outlive
// the window.
TFManVisto::TFManVisto(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                       const DatiSocio& socio, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati), m_socio(socio),
      m_oggi(QDate::currentDate())
{
    setObjectName(u"FManVisto"_s);
    setWindowTitle(u"Asseverazioni"_s);

    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setWordWrap(true);
    Label2->setMinimumHeight(40);
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);

    BtnContrattoUt = new QPushButton(u"Contratto d'utenza"_s, this);
    BtnContrattoUt->setObjectName(u"BtnContrattoUt"_s);
    BtnContrattoPdf = new QPushButton(u"Contratto d'utenza formato PDF"_s, this);
    BtnContrattoPdf->setObjectName(u"BtnContrattoPdf"_s);
    BtnVistoVerbale = new QPushButton(u"Verbale Asseverazione"_s, this);
    BtnVistoVerbale->setObjectName(u"BtnVistoVerbale"_s);
    // Stays off until FormShow or RegistraStampaContratto turns it on, so a failed database check
    // leaves it disabled.
    BtnVistoVerbale->setEnabled(false);
    for (QPushButton* b : {BtnContrattoUt, BtnContrattoPdf, BtnVistoVerbale}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
    }

    // The number suffix belongs to the company branch only: ditta "Alfa" with codSocio 12 gives
    // "Alfa  (cod. 12)", a private member just nomeP.
    auto* socioRiga = new QLabel(m_socio.privato ? m_socio.nomeP
                                                 : m_socio.ditta + u"  (cod. "_s +
                                                       QString::number(m_socio.codSocio) + u')',
                                 this);
    socioRiga->setObjectName(u"lblSocio"_s);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BtnContrattoUt);
    pulsanti->addWidget(BtnContrattoPdf);
    pulsanti->addWidget(BtnVistoVerbale);
    auto* esci = new QPushButton(u"Esci"_s, this);
    esci->setObjectName(u"BtnEsci"_s);
    esci->setAutoDefault(false);
    pulsanti->addWidget(esci);

    auto* l = new QVBoxLayout(this);
    l->addWidget(socioRiga);
    l->addWidget(Label2);
    l->addLayout(pulsanti);
    Finestra::Ricorda(this, objectName(), QSize(640, 150));

    connect(BtnContrattoUt, &QPushButton::clicked, this, &TFManVisto::BtnContrattoUtClick);
    connect(BtnContrattoPdf, &QPushButton::clicked, this, &TFManVisto::BtnContrattoPdfClick);
    connect(BtnVistoVerbale, &QPushButton::clicked, this, &TFManVisto::BtnVistoVerbaleClick);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);
}

void TFManVisto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events can recur, for instance after a hide; the flag keeps FormShow to the first one.
    if (m_mostrata)
        return;
    m_mostrata = true;
    FormShow();
}

void TFManVisto::FormShow()
{
    if (m_socio.privato) {
        Label2->setText(TestiContratto::Privato);
        BtnContrattoUt->setEnabled(false);
        BtnContrattoPdf->setEnabled(false);
        BtnVistoVerbale->setEnabled(true);
        return;
    }
    try {
        const bool valido = VerificaContratto(m_dm.soci(), QString::number(m_socio.codSocio),
                                              m_dati.CodSez, m_oggi, m_contratto);
        if (valido) {
            Label2->setText(TestiContratto::Valido(m_contratto.data, m_contratto.validoFinoAl));
            BtnVistoVerbale->setEnabled(true);
        } else {
            Label2->setText(TestiContratto::NonValido);
            BtnVistoVerbale->setEnabled(false);
        }
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

bool TFManVisto::RegistraStampaContratto()
{
    try {
        // The :: is required: unqualified, the name would find this member function. m_contratto
        // keeps its earlier content, so BtnContrattoUtClick reads it again before relying on it.
        const EsitoRegistrazione esito = ::RegistraStampaContratto(
            m_dm.soci(), QString::number(m_socio.codSocio), m_dati.AnnoSoc, m_dati.CodSez, m_oggi);
        Label2->setText(TestiContratto::Valido(esito.data, esito.validoFinoAl));
        BtnVistoVerbale->setEnabled(true);
        return true;
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return false;
    }
}

void TFManVisto::BtnContrattoUtClick()
{
    // Reads the state afresh, because a print may have been recorded since the window opened.
    try {
        VerificaContratto(m_dm.soci(), QString::number(m_socio.codSocio), m_dati.CodSez, m_oggi,
                          m_contratto);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    if (m_contratto.valido && m_contratto.stampato) {
        if (!m_dialoghi.domanda(TestiContratto::Ristampa, u"Attenzione !"_s))
            return;
    }
    if (anteprimaContratto())
        RegistraStampaContratto();
}

void TFManVisto::BtnContrattoPdfClick()
{
    // With AnnoSoc "2024" and pIva " 01234567890 " the proposed name is
    // "Contr_VC_2024_01234567890.pdf"; the trim keeps padding blanks out of it.
    const QString proposto =
        u"Contr_VC_"_s + m_dati.AnnoSoc + u'_' + m_socio.pIva.trimmed() + u".pdf"_s;
    const QString file =
        m_dialoghi.scegliFileDaSalvare(u"Contratto d'utenza formato PDF"_s, m_dm.percorso(proposto),
                                       u"PDF Files (*.pdf);;All Files (*)"_s);
    if (file.isEmpty())
        return;
    if (!esportaContratto(file))
        return;
    m_dialoghi.apriConDesktop(file);
    RegistraStampaContratto();
}

void TFManVisto::BtnVistoVerbaleClick()
{
    TFVerbale verbale(m_dm, m_dialoghi, m_dati, m_socio, this);
    // Has to precede the modal call: the editor's FormShow puts this date into DataStampa when no
    // row is stored yet.
    verbale.impostaOggi(m_oggi);
    m_dialoghi.mostraModale(verbale);
}

void ApriAsseverazioni(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                       const DatiSocio& socio, QWidget* parent)
{
    // Without cst nothing opens and no message appears.
    if (!socio.cst)
        return;
    TFManVisto finestra(dm, dialoghi, dati, socio, parent);
    dialoghi.mostraModale(finestra);
}
