/*
 * Runs the printing of the members' register in two modes chosen by one check box. A reprint only
 * turns four dates into a query and previews the result. A first print checks the date, asks for
 * confirmation, makes a safety copy where the database is a file, numbers the members and then
 * previews the document. The order matters, because everything that can still stop the job without
 * effect comes before the numbering. Database errors from either path are caught in one place,
 * which also ends the wait state.
 */
#include "ULibroSoci.h"

#include "LibroSoci.h"
#include "StampaLibroSoci.h"
#include "data/CopiaSicurezza.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/CampoData.h"
#include "ui/CopiaConAvanzamento.h"
#include "ui/Finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// The data module, the dialogs and the system data are kept as references, so they must outlive
// this window.
TFLibroSoci::TFLibroSoci(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati)
{
    setObjectName(u"FLibroSoci"_s);
    setWindowTitle(u"Gestione Libro Soci"_s);
    Finestra::Ricorda(this, objectName(), QSize());
    auto* principale = new QVBoxLayout(this);
    auto* box = new QGroupBox(u"Stampa Libro Associati"_s, this);
    principale->addWidget(box);
    auto* g = new QGridLayout(box);

    CBRistampa = new QCheckBox(u"Ristampa"_s, box);
    CBRistampa->setObjectName(u"CBRistampa"_s);
    g->addWidget(CBRistampa, 0, 0, 1, 4);
    const auto campo = [&](const QString& nome) {
        auto* c = new CampoData(box);
        c->setObjectName(nome);
        // The field is captured by value because c is local to the lambda; a reference would
        // dangle once campo returns.
        connect(c, &QLineEdit::editingFinished, this, [this, c] { EsciData(c); });
        return c;
    };
    // The print date takes the first row, where the range fields are when reprinting.
    LbDataStampa = new QLabel(u"Stampa Libro alla data"_s, box);
    MEDataStampa = campo(u"MEDataStampa"_s);
    g->addWidget(LbDataStampa, 1, 0);
    g->addWidget(MEDataStampa, 1, 1);
    MEDaDataAd = campo(u"MEDaDataAd"_s);
    MEADataAd = campo(u"MEADataAd"_s);
    MEDaDataSt = campo(u"MEDaDataSt"_s);
    MEADataSt = campo(u"MEADataSt"_s);
    const struct
    {
        const char16_t* testo;
        CampoData* campo;
        int riga, colonna;
    } intervallo[] = {{u"Da data Adesione", MEDaDataAd, 2, 0},
                      {u"A data Adesione", MEADataAd, 2, 2},
                      {u"Da data Stampa", MEDaDataSt, 3, 0},
                      {u"A data Stampa", MEADataSt, 3, 2}};
    for (const auto& i : intervallo) {
        auto* l = new QLabel(QString::fromUtf16(i.testo), box);
        g->addWidget(l, i.riga, i.colonna);
        g->addWidget(i.campo, i.riga, i.colonna + 1);
        // Labels and fields go into the same list, so RistampaCambiata can show or hide the whole
        // range with one loop. A new range field needs only a row in the table above.
        m_intervallo << l << i.campo;
    }
    auto* procedi = new QPushButton(u"Procedi"_s, this);
    procedi->setObjectName(u"BtnProcedi"_s);
    principale->addWidget(procedi, 0, Qt::AlignRight);
    connect(procedi, &QPushButton::clicked, this, &TFLibroSoci::ProcediClick);
    connect(CBRistampa, &QCheckBox::toggled, this, &TFLibroSoci::RistampaCambiata);

    MEDataStampa->setData(QDate::currentDate());
    // The check box starts unchecked and has not emitted toggled, so the first layout must be
    // applied by hand; otherwise the range fields and the print date would show together.
    RistampaCambiata();
}

void TFLibroSoci::RistampaCambiata()
{
    const bool ristampa = CBRistampa->isChecked();
    for (QWidget* w : std::as_const(m_intervallo))
        w->setVisible(ristampa);
    LbDataStampa->setVisible(!ristampa);
    MEDataStampa->setVisible(!ristampa);
}

// Works both as the handler for leaving a field and as a check before a reprint, which is why it
// returns a result as well as showing the message and moving the focus back.
bool TFLibroSoci::EsciData(CampoData* campo)
{
    if (DataValida(campo->testo()))
        return true;
    m_dialoghi.messaggio(u"Data formalmente errata."_s);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFLibroSoci::ProcediClick()
{
    // The day is read once, so the check on the print date and the heading agree even if midnight
    // passes while the job runs.
    const QDate oggi = QDate::currentDate();
    try {
        if (CBRistampa->isChecked()) {
            // Stops at the first malformed date, so the user gets one message with the focus on
            // the field concerned.
            for (CampoData* c : {MEDaDataAd, MEADataAd, MEDaDataSt, MEADataSt})
                if (!EsciData(c))
                    return;
            const LibroSoci::Query q = LibroSoci::QueryRistampa(
                {MEDaDataAd->data(), MEADataAd->data(), MEDaDataSt->data(), MEADataSt->data()});
            m_dialoghi.anteprima(StampaLibroSoci(
                m_dm.soci(), q, LibroSoci::CalcolaIntestazione(m_dati, true, {}, oggi), true));
            return;
        }
        // The text is checked first, and data() is read only if it passes. A malformed date and
        // one that is not acceptable compared with today give the same message.
        if (!DataValida(MEDataStampa->testo()) ||
            !LibroSoci::DataStampaAccettabile(MEDataStampa->data(), oggi)) {
            m_dialoghi.messaggio(LibroSoci::MsgDataErrata);
            return;
        }
        if (!m_dialoghi.domanda(LibroSoci::DomandaConferma, u"Attenzione !"_s))
            return;
        // The date is fixed here and used for the numbering, the query and the heading, so the
        // three cannot differ even though events are processed in between.
        const QDate dataStampa = MEDataStampa->data();
        // Numbers are given for ever: a verified copy first, of a workstation's file (a
        // server's database is kept by the server's own backups).
        if (CopiaSicurezza::DelFile(m_dm.soci()) &&
            !CopiaPrimaDi(m_dm.soci(), m_dm.cartella(), u"numerazione del libro soci"_s, m_dialoghi,
                          this))
            return;
        // From here on, each way out must call attesa(false): the early return, the normal end and
        // the catch block all do.
        m_dialoghi.attesa(true);
        {
            // Tens of thousands of members take seconds: the window repaints meanwhile.
            std::unique_ptr<QProgressDialog> avanzamento;
            // The progress window needs a QApplication. Without one the pointer stays null and the
            // callback below returns at once, while the numbering goes on as usual.
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
                // The empty QString leaves out the cancel button, since the numbering offers no
                // way to stop halfway. The 0, 0 range shows a busy bar until the first callback
                // brings the real total.
                avanzamento = std::make_unique<QProgressDialog>(
                    u"Numerazione del libro soci in corso..."_s, QString(), 0, 0, this);
                avanzamento->setWindowModality(Qt::ApplicationModal);
                avanzamento->setMinimumDuration(300);
                avanzamento->setAutoClose(false);
            }
            const LibroSoci::Numerazione n =
                LibroSoci::Numera(m_dm.soci(), dataStampa, [&](int fatti, int totale) {
                    if (!avanzamento)
                        return;
                    avanzamento->setMaximum(totale);
                    avanzamento->setValue(fatti);
                    // Repaints are handled, but clicks and keys are left out of this pass, so it
                    // cannot start a second ProcediClick inside the numbering.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            // The numbering reports here that another one is in progress elsewhere, so nothing is
            // printed. Returning also destroys the progress window.
            if (n.inCorsoAltrove) {
                m_dialoghi.attesa(false);
                m_dialoghi.messaggio(LibroSoci::MsgNumerazioneAltrove(m_dm.soci().databaseName()));
                return;
            }
        }
        // The progress window is already gone, as its block has ended. The batch is looked up by
        // the same date that was passed to the numbering.
        const Report::Documento doc =
            StampaLibroSoci(m_dm.soci(), LibroSoci::QueryStampa(dataStampa),
                            LibroSoci::CalcolaIntestazione(m_dati, false, dataStampa, oggi), true);
        m_dialoghi.attesa(false);
        m_dialoghi.anteprima(doc);
    } catch (const ErroreDb& e) {
        // The error may come before the wait state began, as in a reprint; it is ended in any
        // case, before the error is shown.
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
    }
}
