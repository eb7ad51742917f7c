/*
 * Asks for a year and four amounts already paid, and shows the summary built from them in a
 * preview. Each showing puts the year of m_dati back in its field, and the print button is enabled
 * only while that field has text. On a click the amounts are checked before the database is read;
 * the window closes after the preview, but stays open on an ErroreDb.
 */
#include "UParRiepVisti.h"

#include "StampaRiepVisti.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/CampoImporto.h"
#include "ui/Finestra.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFParRiepVisti::TFParRiepVisti(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                               QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati)
{
    setObjectName(u"FParRiepVisti"_s);
    setWindowTitle(u"Parametri X Stampa Riepilogo Visti"_s);
    Finestra::Ricorda(this, objectName(), QSize());
    auto* principale = new QVBoxLayout(this);
    auto* anno = new QFormLayout;
    EdPartRepVistiAnno = new QLineEdit(this);
    EdPartRepVistiAnno->setObjectName(u"EdPartRepVistiAnno"_s);
    anno->addRow(u"Anno "_s, EdPartRepVistiAnno);
    principale->addLayout(anno);
    auto* box = new QGroupBox(u"Quote Già Versate"_s, this);
    auto* fl = new QFormLayout(box);
    // Rows appear in the order of the calls below. The box owns each field; the returned pointer
    // is only kept for reading it later.
    const auto campo = [&](const QString& nome, const QString& etichetta) {
        auto* c = new CampoImporto(box);
        c->setObjectName(nome);
        c->setImporto({});
        c->segnalaErrori(m_dialoghi);
        fl->addRow(etichetta, c);
        return c;
    };
    EdvQass = campo(u"EdvQass"_s, u"Quote Associative"_s);
    EDVVistiCI = campo(u"EDVVistiCI"_s, u"Contributi Integrativi"_s);
    EDVVistiQV = campo(u"EDVVistiQV"_s, u"Quote Visti"_s);
    EDVVistiQAssev = campo(u"EDVVistiQAssev"_s, u"Quote Asseverazioni"_s);
    principale->addWidget(box);
    BtnStampaRepVisti = new QPushButton(u"Stampa Riepilogo Visti"_s, this);
    BtnStampaRepVisti->setObjectName(u"BtnStampaRepVisti"_s);
    principale->addWidget(BtnStampaRepVisti, 0, Qt::AlignRight);
    connect(EdPartRepVistiAnno, &QLineEdit::textChanged, this,
            [this](const QString& t) { BtnStampaRepVisti->setEnabled(!t.isEmpty()); });
    connect(BtnStampaRepVisti, &QPushButton::clicked, this,
            &TFParRiepVisti::BtnStampaRepVistiClick);
}

void TFParRiepVisti::showEvent(QShowEvent* e)
{
    EdPartRepVistiAnno->setText(m_dati.AnnoSoc);
    // setText signals only a real change. With an empty AnnoSoc and a field still empty no signal
    // comes, and without this line the button would stay enabled.
    BtnStampaRepVisti->setEnabled(!EdPartRepVistiAnno->text().isEmpty());
    QDialog::showEvent(e);
}

RiepVisti::Versato TFParRiepVisti::versato() const
{
    // Filled by position: this order must match the members of RiepVisti::Versato, or amounts
    // would land under the wrong heading.
    return {EdvQass->importo(), EDVVistiCI->importo(), EDVVistiQV->importo(),
            EDVVistiQAssev->importo()};
}

void TFParRiepVisti::BtnStampaRepVistiClick()
{
    // Stops at the first field that fails its check, before the wait state is turned on.
    for (CampoImporto* c : {EdvQass, EDVVistiCI, EDVVistiQV, EDVVistiQAssev})
        if (!c->verifica())
            return;
    try {
        m_dialoghi.attesa(true);
        const Report::Documento doc =
            StampaRiepVisti(RiepVisti::Righe(m_dm.soci(), EdPartRepVistiAnno->text()), versato(),
                            m_dati, QDateTime::currentDateTime(), true);
        // Turned off before the preview opens; the catch does the same for a failure on the way
        // here.
        m_dialoghi.attesa(false);
        m_dialoghi.anteprima(doc);
        accept();
    } catch (const ErroreDb& e) {
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
    }
}
