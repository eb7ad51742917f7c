/*
 * Collects the filters for a list of members and sends them to one of three outputs: a print
 * preview, an .xls file or an .xlsx file. Each action first checks the two dates, then turns the
 * widgets' state into a query through filtri(). The print is composed directly, while both exports
 * do their reading and writing on a second thread behind a progress window. The description tables
 * needed by the exports are loaded once, when the window is built. Every action catches database
 * errors itself and leaves the window open.
 */
#include "USelListaAnag.h"

#include "StampaListaAnag.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/Avanzamento.h"
#include "ui/CampoData.h"
#include "ui/Finestra.h"

#include <QButtonGroup>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Builds a titled box of radio buttons and returns the group that reads the choice. The box and
// the group share one object name, and each button adds its position to it, as in RGStato0. The
// value of scelta must be a valid position in voci, since button() returns null for an unknown id.
QButtonGroup* gruppo(QWidget* padre, QVBoxLayout* colonna, const QString& titolo,
                     const QString& nome, const QStringList& voci, int scelta)
{
    auto* box = new QGroupBox(titolo, padre);
    box->setObjectName(nome);
    auto* l = new QVBoxLayout(box);
    auto* g = new QButtonGroup(box);
    g->setObjectName(nome);
    for (int i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci[i], box);
        r->setObjectName(nome + QString::number(i));
        l->addWidget(r);
        // The id is the position in voci, and filtri() casts it straight to an enum. Reordering or
        // inserting an entry therefore changes what a choice means unless the enum changes with
        // it.
        g->addButton(r, i);
    }
    g->button(scelta)->setChecked(true);
    colonna->addWidget(box);
    return g;
}
} // namespace

TFListaAnagSoci::TFListaAnagSoci(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                                 QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati)
{
    setObjectName(u"FListaAnagSoci"_s);
    setWindowTitle(u"Stampa Lista Anagrafica Soci"_s);
    Finestra::Ricorda(this, objectName(), QSize());
    auto* principale = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    auto* sinistra = new QVBoxLayout;
    auto* destra = new QVBoxLayout;
    riga->addLayout(sinistra);
    riga->addLayout(destra);
    principale->addLayout(riga);

    // The final 2 preselects "Tutti", here and in the next group, so an untouched window does not
    // filter by state or kind.
    RGStato = gruppo(this, sinistra, u"Stato"_s, u"RGStato"_s,
                     {u"Attivi"_s, u"Cessato Rapporto"_s, u"Tutti"_s}, 2);
    RGTipologia = gruppo(this, sinistra, u"Tipologia"_s, u"RGTipologia"_s,
                         {u"Privati"_s, u"Non Privati"_s, u"Tutti"_s}, 2);

    auto* date = new QGroupBox(u"Data Adesione"_s, this);
    auto* fl = new QFormLayout(date);
    DaData = new CampoData(date);
    DaData->setObjectName(u"DaData"_s);
    AData = new CampoData(date);
    AData->setObjectName(u"AData"_s);
    fl->addRow(u"Da data"_s, DaData);
    fl->addRow(u"A Data"_s, AData);
    destra->addWidget(date);
    RGordine =
        gruppo(this, destra, u"Ordine"_s, u"RGordine"_s,
               {u"Codice Associato"_s, u"Alfabetico ditta"_s, u"Alfabetico Rappr.Legale"_s}, 0);
    connect(DaData, &QLineEdit::editingFinished, this, [this] { EsciData(DaData); });
    connect(AData, &QLineEdit::editingFinished, this, [this] { EsciData(AData); });

    auto* bottoni = new QHBoxLayout;
    auto* stampa = new QPushButton(u"Stampa"_s, this);
    stampa->setObjectName(u"BtnStampa"_s);
    auto* esporta = new QPushButton(u"Esporta Lista Anagrafica"_s, this);
    esporta->setObjectName(u"BtnEsporta"_s);
    auto* xlsx = new QPushButton(u"Esporta come foglio di calcolo (.xlsx)"_s, this);
    xlsx->setObjectName(u"BtnEsportaXlsx"_s);
    bottoni->addStretch();
    bottoni->addWidget(stampa);
    bottoni->addWidget(esporta);
    bottoni->addWidget(xlsx);
    principale->addLayout(bottoni);
    connect(stampa, &QPushButton::clicked, this, &TFListaAnagSoci::StampaClick);
    connect(esporta, &QPushButton::clicked, this, &TFListaAnagSoci::EsportaClick);
    connect(xlsx, &QPushButton::clicked, this, &TFListaAnagSoci::EsportaXlsxClick);

    try {
        // Both tables are read in one attempt: if the first read fails the second is not tried.
        // The error is shown and the window still opens, with the missing table left empty.
        m_tipi = ListaAnag::CaricaTesti(m_dm.soci(), u"TIPOLSA"_s);
        m_attivita = ListaAnag::CaricaTesti(m_dm.soci(), u"TIPATTSA"_s);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

// Called when a date field is left and again by each action, because a click on a button does not
// prove that the text is now valid.
bool TFListaAnagSoci::EsciData(CampoData* campo)
{
    if (DataValida(campo->testo()))
        return true;
    m_dialoghi.messaggio(u"Data formalmente errata."_s);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

ListaAnag::Filtri TFListaAnagSoci::filtri() const
{
    ListaAnag::Filtri f;
    // checkedId() gives the position assigned in gruppo: "Cessato Rapporto" is 1 and becomes
    // Stato(1). One button is checked from the start in every group, so the id is not the -1 that
    // stands for no choice.
    f.stato = ListaAnag::Stato(RGStato->checkedId());
    f.tipologia = ListaAnag::Tipologia(RGTipologia->checkedId());
    // The dates are passed on as typed text and not parsed here, which is why the actions call
    // EsciData before they use these filters.
    f.daData = DaData->testo();
    f.aData = AData->testo();
    f.ordine = ListaAnag::Ordine(RGordine->checkedId());
    return f;
}

void TFListaAnagSoci::StampaClick()
{
    // The second field is checked only if the first one passes, so two wrong dates do not give two
    // messages in a row.
    if (!EsciData(DaData) || !EsciData(AData))
        return;
    try {
        Attesa attesa(m_dialoghi);
        const Report::Documento doc =
            StampaListaAnag(m_dm.soci(), ListaAnag::CostruisciQuery(filtri()), m_dati,
                            QDateTime::currentDateTime(), true);
        // Ended by hand because the object lives until the end of the try block, and the preview
        // would otherwise open during the wait.
        attesa.fine();
        m_dialoghi.anteprima(doc);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFListaAnagSoci::EsportaClick()
{
    if (!EsciData(DaData) || !EsciData(AData))
        return;
    try {
        // The query is built before the work moves to the second thread: filtri() reads widgets,
        // which Qt allows only on the GUI thread.
        const ListaAnag::Query q = ListaAnag::CostruisciQuery(filtri());
        const QString file = m_dialoghi.scegliFileDaSalvare(
            u"Esporta Lista Anagrafica"_s, m_dm.percorso(ListaAnag::NomeFileExport),
            u"File Excel (*.xls)"_s);
        // With no file name the export ends quietly, before anything is written.
        if (file.isEmpty())
            return;
        // The extension is added only when missing, in any case of letters: "soci" becomes
        // "soci.xls", while "SOCI.XLS" stays as it is.
        const QString nome =
            file.endsWith(u".xls"_s, Qt::CaseInsensitive) ? file : file + u".xls"_s;
        // Declared outside the block so that the text outlives the progress window and the wait,
        // which both end before a message is shown.
        QString inesatte;
        {
            // Read and written on a second thread, row by row: the window repaints and counts them.
            AvanzamentoLavoro avanzamento(this, u"Esporta Lista Anagrafica"_s,
                                          u"Associati esportati: %1"_s);
            Attesa attesa(m_dialoghi);
            // The lambda must use the db it receives and not m_dm.soci(), because a QSqlDatabase
            // connection belongs to the thread that opened it. Capturing by reference works
            // because the call returns only with the result, while the locals are still alive.
            inesatte = LeggiInSecondoPiano(
                m_dm.soci(), avanzamento, [&](const QSqlDatabase& db, const auto& conta) {
                    return ListaAnag::EsportaFile(db, q, m_tipi, m_attivita, nome, conta);
                });
        }
        m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                             u"; potete aprirlo con Microsoft Excel o altri programmi in vostro "
                             u"possesso"_s);
        // A text returned by the export does not mean that it failed: the file has been announced
        // just before, and this is shown after it as a warning.
        if (!inesatte.isEmpty())
            m_dialoghi.avviso(inesatte);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

// Follows the same steps as EsportaClick, with its own extension and writer; a change to the
// checks or to the threading usually concerns both.
void TFListaAnagSoci::EsportaXlsxClick()
{
    if (!EsciData(DaData) || !EsciData(AData))
        return;
    try {
        const ListaAnag::Query q = ListaAnag::CostruisciQuery(filtri());
        const QString file = m_dialoghi.scegliFileDaSalvare(
            u"Esporta come foglio di calcolo"_s, m_dm.percorso(ListaAnag::NomeFileXlsx),
            u"Foglio di calcolo (*.xlsx)"_s);
        if (file.isEmpty())
            return;
        // Same rule as for the other export, with this extension: "soci" becomes "soci.xlsx".
        const QString nome =
            file.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? file : file + u".xlsx"_s;
        {
            // Composed and compressed on a second thread: the window repaints and counts.
            AvanzamentoLavoro avanzamento(this, u"Esporta come foglio di calcolo"_s,
                                          u"Associati esportati: %1"_s);
            Attesa attesa(m_dialoghi);
            // The section and the time are worked out before the second thread starts, so the
            // writer gets finished values and m_dati is not read from there.
            const QString sezione = ListaAnag::DescrizioneCst(m_dati);
            const QDateTime quando = QDateTime::currentDateTime();
            LeggiInSecondoPiano(m_dm.soci(), avanzamento,
                                [&](const QSqlDatabase& db, const auto& conta) {
                                    ListaAnag::ScriviXlsx(db, q, m_tipi, m_attivita, nome, sezione,
                                                          quando, conta);
                                    // The shared helper expects a text from the job. This writer
                                    // has no warnings to give, so the text is empty and the result
                                    // of the call is not used.
                                    return QString();
                                });
        }
        m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                             u"; potete aprirlo con Microsoft Excel, LibreOffice Calc o altri "
                             u"programmi in vostro possesso"_s);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}
