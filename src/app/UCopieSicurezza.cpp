/*
 * Makes safety copies of the database, by hand or once a day, and restores one of them through a
 * dialog. The work on the files is done by the CopiaSicurezza functions; the code here adds the
 * progress window, the wait state and the messages, and turns a CS::Errore into a window for the
 * user. In the dialog, carica() fills m_copie and the table together, and both ways of choosing a
 * copy end in RipristinaFile(). That method asks, restores, closes the dialog and then calls the
 * restart function.
 */
#include "UCopieSicurezza.h"

#include "data/DatiSys.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/CopiaConAvanzamento.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
namespace CS = CopiaSicurezza;

namespace {
// The settings are read again on each call, so a changed destination is seen without reopening
// anything.
QString cartellaCopie(const TDMSoci& dm)
{
    return CS::CartellaCopie(dm.cartella(), CS::LeggiImpostazioni(dm.cartella()));
}

QString descrizione(const CS::InfoCopia& c)
{
    return u"del "_s + c.creata.toString(u"dd/MM/yyyy HH:mm"_s) + u", versione del database "_s +
           QString::number(c.versione) + u",\n"_s + CS::DescriviConteggi(c);
}
} // namespace

void CopiaSicurezzaManuale(TDMSoci& dm, Dialoghi& dialoghi, QWidget* genitore)
{
    try {
        // Declared inside the try block, so on a failure the progress window is destroyed before
        // the error message opens.
        AvanzamentoCopia finestra(genitore, u"Copia di sicurezza"_s);
        dialoghi.attesa(true);
        const CS::InfoCopia c = CS::Crea(dm.soci(), dm.cartella(),
                                         {CS::Tipo::Manuale, u"copia manuale"_s, {}},
                                         finestra.funzione());
        dialoghi.attesa(false);
        dialoghi.messaggio(u"Copia di sicurezza creata e verificata:\n"_s +
                           QDir::toNativeSeparators(c.percorso) + u"\n"_s + descrizione(c));
    } catch (const CS::Errore& e) {
        // The exception skips the attesa(false) above, so the wait state has to be ended here as
        // well.
        dialoghi.attesa(false);
        dialoghi.errore(u"La copia di sicurezza non è riuscita:\n"_s + e.testo());
    }
}

// False covers three cases: the database is not a file, the day's copy is already there, or the
// copy failed. Only the last one shows a message, so a caller cannot tell them apart from the
// result.
bool CopiaGiornaliera(TDMSoci& dm, Dialoghi& dialoghi, const QDate& oggi, QWidget* genitore)
{
    // A database on a server is in the server's own backups: no copy of a file to take.
    if (!CS::DelFile(dm.soci()) || CS::CopiaDelGiorno(cartellaCopie(dm), oggi))
        return false;
    try {
        AvanzamentoCopia finestra(genitore, u"Copia di sicurezza giornaliera"_s);
        dialoghi.attesa(true);
        CS::Crea(dm.soci(), dm.cartella(), {CS::Tipo::Automatica, u"primo avvio del giorno"_s, {}},
                 finestra.funzione());
        dialoghi.attesa(false);
        return true;
    } catch (const CS::Errore& e) {
        dialoghi.attesa(false);
        dialoghi.avviso(u"La copia di sicurezza giornaliera del database non è riuscita:\n"_s +
                        e.testo() +
                        u"\n\nSi può lavorare, ma conviene risolvere il problema (menu File, "
                        u"\"Manutenzione Dati Sezione\") e fare una copia dal menu File, "
                        u"\"Copia di sicurezza…\"."_s);
        return false;
    }
}

// The signals are connected before carica() runs, so selecting the first row there already goes
// through them. A copy can be started from the button, from a double click or from another file.
TFRipristino::TFRipristino(TDMSoci& dm, Dialoghi& dialoghi, std::function<void()> riavvia,
                           QWidget* genitore)
    : QDialog(genitore), m_dm(dm), m_dialoghi(dialoghi), m_riavvia(std::move(riavvia)),
      m_cartella(new QLabel(this)), m_tabella(new QTableWidget(this)),
      m_ripristina(new QPushButton(u"&Ripristina"_s, this))
{
    setObjectName(u"FRipristino"_s);
    setWindowTitle(u"Ripristina copia di sicurezza"_s);
    m_cartella->setObjectName(u"LblCartellaCopie"_s);
    // Plain text keeps a folder name with characters such as < or & from being read as markup.
    m_cartella->setTextFormat(Qt::PlainText);
    m_cartella->setWordWrap(true);
    m_tabella->setObjectName(u"GrigliaCopie"_s);
    m_tabella->setColumnCount(8);
    m_tabella->setHorizontalHeaderLabels({u"Data e ora"_s, u"Tipo"_s, u"Versione"_s,
                                          u"Sezione"_s, u"Associati"_s, u"Ricevute"_s,
                                          u"Contratti e verbali"_s, u"Motivo"_s});
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->verticalHeader()->setVisible(false);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    // Tab moves on to the buttons instead of walking through the cells.
    m_tabella->setTabKeyNavigation(false);
    connect(m_tabella, &QTableWidget::itemSelectionChanged, this,
            [this] { m_ripristina->setEnabled(m_tabella->currentRow() >= 0); });
    connect(m_tabella, &QTableWidget::cellDoubleClicked, this, [this](int r) { Ripristina(r); });

    m_ripristina->setObjectName(u"BtnRipristina"_s);
    // Without this, Enter in the dialog could press the button and start a restore.
    m_ripristina->setAutoDefault(false);
    // The lambda drops the signal's checked flag. Connected directly, false would arrive as riga 0
    // and the first copy would be taken instead of the selected one.
    connect(m_ripristina, &QPushButton::clicked, this, [this] { Ripristina(); });
    auto* altro = new QPushButton(u"&Altro file…"_s, this);
    altro->setObjectName(u"BtnAltroFile"_s);
    altro->setAutoDefault(false);
    connect(altro, &QPushButton::clicked, this, &TFRipristino::AltroFile);
    auto* chiudi = new QPushButton(u"&Chiudi"_s, this);
    chiudi->setObjectName(u"BtnChiudi"_s);
    chiudi->setAutoDefault(false);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    auto* spiegazione = new QLabel(
        u"Scegliere la copia da ripristinare. Il database attuale sarà sostituito dalla copia "
        u"scelta, dopo averne fatto a sua volta una copia di sicurezza; il programma sarà poi "
        u"riavviato."_s,
        this);
    spiegazione->setWordWrap(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(altro);
    pulsanti->addStretch();
    pulsanti->addWidget(m_ripristina);
    pulsanti->addWidget(chiudi);
    auto* l = new QVBoxLayout(this);
    l->addWidget(spiegazione);
    l->addWidget(m_cartella);
    l->addWidget(m_tabella, 1);
    l->addLayout(pulsanti);
    carica();
    resize(860, 420);
}

// Row r of the table must stay m_copie[r], because Ripristina() uses the row number as an index
// into the list. Sorting the table on its own would make it restore a different copy from the one
// shown.
void TFRipristino::carica()
{
    const QString cartella = cartellaCopie(m_dm);
    m_cartella->setText(u"Copie nella cartella "_s + QDir::toNativeSeparators(cartella));
    m_copie = CS::Elenca(cartella);
    m_tabella->setRowCount(int(m_copie.size()));
    for (int r = 0; r < m_copie.size(); ++r) {
        const CS::InfoCopia& c = m_copie[r];
        const auto n = [&](const QString& t) {
            const qint64 v = c.righe(t);
            // A negative count means the copy has no figure for that table; a dash keeps it
            // distinct from a real 0.
            return v < 0 ? u"-"_s : QString::number(v);
        };
        const QStringList celle = {c.creata.toString(u"dd/MM/yyyy HH:mm:ss"_s),
                                   CS::DescriviTipo(c.tipo),
                                   QString::number(c.versione),
                                   c.codSez,
                                   n(u"soci"_s),
                                   n(u"ricevute"_s),
                                   n(u"visticonf"_s),
                                   c.motivo};
        for (int k = 0; k < celle.size(); ++k) {
            auto* item = new QTableWidgetItem(celle[k]);
            // Columns 2, 4, 5 and 6 hold numbers and go to the right; column 3 is the section
            // code, which is text.
            if (k >= 2 && k <= 6 && k != 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setToolTip(QDir::toNativeSeparators(c.percorso));
            m_tabella->setItem(r, k, item);
        }
    }
    m_tabella->resizeColumnsToContents();
    if (!m_copie.isEmpty())
        m_tabella->selectRow(0);
    // Set directly, since the selection signal comes only on a change and an empty list may cause
    // none.
    m_ripristina->setEnabled(!m_copie.isEmpty());
}

void TFRipristino::AltroFile()
{
    const QString file = m_dialoghi.scegliFileDaAprire(
        u"Scegli la copia di sicurezza"_s, cartellaCopie(m_dm),
        u"Copie di sicurezza (*.sqlite.gz);;tutti i files (*.*)"_s);
    // An empty name means the choice was cancelled.
    if (!file.isEmpty())
        RipristinaFile(file);
}

bool TFRipristino::Ripristina(int riga)
{
    // The default -1 stands for the current row, which is itself -1 when there is none; the next
    // test then refuses it. With row 2 current, Ripristina() takes m_copie[2].
    if (riga < 0)
        riga = m_tabella->currentRow();
    if (riga < 0 || riga >= m_copie.size())
        return false;
    return RipristinaFile(m_copie[riga].percorso);
}

// Returns true only after a completed restore; a file that cannot be read, a refusal and a failure
// all give false and leave the dialog open.
bool TFRipristino::RipristinaFile(const QString& file)
{
    CS::InfoCopia info;
    try {
        // Read before the question, so that the user confirms knowing the copy's date and counts,
        // and an unreadable file stops here with the database untouched.
        info = CS::LeggiInfo(file);
    } catch (const CS::Errore& e) {
        m_dialoghi.errore(e.testo());
        return false;
    }
    if (!m_dialoghi.domanda(u"Il database attuale sarà sostituito dalla copia di sicurezza "_s +
                                descrizione(info) +
                                u".\n\nPrima della sostituzione sarà fatta una copia del "
                                u"database attuale; il programma sarà poi riavviato.\n\n"
                                u"Procedere con il ripristino?"_s,
                            u"Attenzione !"_s))
        return false;
    try {
        AvanzamentoCopia finestra(this, u"Ripristino della copia di sicurezza"_s);
        m_dialoghi.attesa(true);
        const CS::EsitoRipristino esito =
            CS::Ripristina(m_dm, file, Versione::Database, finestra.funzione());
        m_dialoghi.attesa(false);
        QString testo = u"Ripristino concluso: il database è ora quello della copia "_s +
                        descrizione(esito.ripristinata) + u".\n\n"_s;
        // The replaced database is reported either as a regular copy or as a file kept as it was;
        // when neither is given, the message leaves this part out.
        if (esito.copiaPrecedente)
            testo += u"Il database sostituito è stato salvato nella copia "_s +
                     QDir::toNativeSeparators(esito.copiaPrecedente->percorso) + u".\n"_s;
        else if (!esito.conservato.isEmpty())
            testo += u"Il database sostituito non era leggibile: è stato conservato com'era "
                     u"nel file "_s +
                     QDir::toNativeSeparators(esito.conservato) + u".\n"_s;
        testo += u"Il programma ora verrà riavviato."_s;
        m_dialoghi.messaggio(testo);
    } catch (const CS::Errore& e) {
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
        // The list is read again in case the attempt added a copy to the folder. When called from
        // Ripristina(), `file` refers to a string inside m_copie, which carica() replaces, so it
        // must not be used after this.
        carica();
        return false;
    }
    // The dialog closes before the restart is asked for. The function may be empty, and calling an
    // empty std::function would throw.
    accept();
    if (m_riavvia)
        m_riavvia();
    return true;
}
