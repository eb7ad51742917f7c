/*
 * Imports members from a spreadsheet saved as text, in steps: open the file, match its columns to
 * fields, check the rows, then write them. ApriFile() keeps the sheet in m_foglio, the combo boxes
 * of m_colonne hold the matching, and Controlla() stores its result in m_verifica, which the
 * report and the import both use. A new sheet or a changed match goes through invalida(), which
 * drops that result, so what is written is what was last checked. The parsing, checking and
 * writing rules belong to FoglioCsv and ImportaSoci; this dialog drives them and reports their
 * errors.
 */
#include "UImportaSoci.h"

#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/CopiaConAvanzamento.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ImportaSoci::Campo;
using ImportaSoci::Esito;

namespace {
// mostraColonne() counts from the first value to the last to fill the combo boxes. This needs
// Ignora to be the lowest value, ConsensoPrivacy the highest, and no gaps between. A field added
// after ConsensoPrivacy must move kUltimoCampo, or it could not be chosen.
constexpr int kPrimoCampo = int(Campo::Ignora);
constexpr int kUltimoCampo = int(Campo::ConsensoPrivacy);
const QString kFiltroCsv = u"Fogli di calcolo (*.csv *.txt *.tsv);;Tutti i file (*)"_s;
const QString kFiltroMappa = u"Corrispondenze colonne (*.mappa *.txt);;Tutti i file (*)"_s;

QString nomeFile(const QString& f)
{
    return QDir::toNativeSeparators(f);
}

// A file written whole or not at all; the reason on failure.
bool scriviTesto(const QString& file, const QString& testo, QString* errore)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(). Leaving early on an
    // error discards it, so an existing file with the same name keeps its old content.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(testo.toUtf8()) < 0 || !f.commit()) {
        *errore = f.errorString();
        return false;
    }
    return true;
}
} // namespace

// The switch has no default, so a compiler can warn when a new field lacks its label. A value
// outside the cases gets an empty text.
QString TFImportaSoci::Etichetta(Campo campo)
{
    switch (campo) {
    case Campo::Ignora: return u"(non importare)"_s;
    case Campo::TipoSocio: return u"Tipologia associato"_s;
    case Campo::Ditta: return u"Ragione sociale"_s;
    case Campo::NomeCognome: return u"Nome e cognome"_s;
    case Campo::NatoA: return u"Nato a"_s;
    case Campo::NatoIl: return u"Nato il"_s;
    case Campo::CodFisc: return u"Codice fiscale"_s;
    case Campo::PIva: return u"Partita IVA"_s;
    case Campo::Ateco2007: return u"Codice ATECO 2007"_s;
    case Campo::Via: return u"Via"_s;
    case Campo::Num: return u"Numero civico"_s;
    case Campo::CAP: return u"CAP"_s;
    case Campo::Comune: return u"Comune"_s;
    case Campo::Prov: return u"Provincia"_s;
    case Campo::DataAdesione: return u"Data di adesione"_s;
    case Campo::Attivita: return u"Attività"_s;
    case Campo::IdDittaRif: return u"Ditta di riferimento"_s;
    case Campo::Note: return u"Note"_s;
    case Campo::ConsensoPrivacy: return u"Consenso privacy"_s;
    }
    return {};
}

// The buttons that need a sheet or a check start disabled through the invalida() call at the end,
// which must therefore come after the widgets are built.
TFImportaSoci::TFImportaSoci(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                             QWidget* genitore)
    : QDialog(genitore), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati),
      m_nomeFile(new QLineEdit(this)), m_separatore(new QComboBox(this)),
      m_colonne(new QTableWidget(0, 3, this)), m_esiti(new QTableWidget(0, 4, this)),
      m_conteggi(new QLabel(this)),
      m_caricaMappa(new QPushButton(u"Carica corrispondenze…"_s, this)),
      m_salvaMappa(new QPushButton(u"Salva corrispondenze…"_s, this)),
      m_controlla(new QPushButton(u"&Controlla"_s, this)),
      m_rapporto(new QPushButton(u"Salva &rapporto…"_s, this)),
      m_importa(new QPushButton(u"&Importa"_s, this))
{
    setObjectName(u"FImportaSoci"_s);
    setWindowTitle(u"Importa associati da foglio di calcolo"_s);
    auto* principale = new QVBoxLayout(this);

    auto* riga = new QHBoxLayout;
    auto* etFile = new QLabel(u"&File:"_s, this);
    etFile->setBuddy(m_nomeFile);
    riga->addWidget(etFile);
    m_nomeFile->setObjectName(u"EdFile"_s);
    m_nomeFile->setReadOnly(true);
    riga->addWidget(m_nomeFile, 1);
    auto* sfoglia = new QPushButton(u"&Sfoglia…"_s, this);
    sfoglia->setObjectName(u"BtnSfoglia"_s);
    riga->addWidget(sfoglia);
    auto* etSep = new QLabel(u"S&eparatore:"_s, this);
    etSep->setBuddy(m_separatore);
    riga->addWidget(etSep);
    m_separatore->setObjectName(u"CbSeparatore"_s);
    // The order is tied to separatore(), which goes by the index: a new entry must be added in
    // both places.
    m_separatore->addItems({u"Automatico"_s, u"Punto e virgola (;)"_s, u"Virgola (,)"_s,
                            u"Tabulazione"_s});
    riga->addWidget(m_separatore);
    principale->addLayout(riga);

    principale->addWidget(new QLabel(u"Colonne del file e campi dell'associato:"_s, this));
    m_colonne->setObjectName(u"TabColonne"_s);
    m_colonne->setHorizontalHeaderLabels({u"Colonna"_s, u"Prima riga"_s, u"Campo"_s});
    m_colonne->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_colonne->verticalHeader()->hide();
    // The cells are read-only, while the combo boxes placed in column 2 still work, being widgets
    // of their own.
    m_colonne->setEditTriggers(QAbstractItemView::NoEditTriggers);
    principale->addWidget(m_colonne, 3);

    auto* rigaMappa = new QHBoxLayout;
    m_caricaMappa->setObjectName(u"BtnCaricaMappa"_s);
    m_salvaMappa->setObjectName(u"BtnSalvaMappa"_s);
    m_controlla->setObjectName(u"BtnControlla"_s);
    rigaMappa->addWidget(m_caricaMappa);
    rigaMappa->addWidget(m_salvaMappa);
    rigaMappa->addStretch();
    rigaMappa->addWidget(m_controlla);
    principale->addLayout(rigaMappa);

    principale->addWidget(new QLabel(u"Esito del controllo (nulla è ancora scritto):"_s, this));
    m_esiti->setObjectName(u"TabEsiti"_s);
    m_esiti->setHorizontalHeaderLabels({u"Riga"_s, u"Esito"_s, u"Associato"_s, u"Motivi"_s});
    m_esiti->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_esiti->verticalHeader()->hide();
    m_esiti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_esiti->setSelectionBehavior(QAbstractItemView::SelectRows);
    principale->addWidget(m_esiti, 3);
    m_conteggi->setObjectName(u"LblConteggi"_s);
    principale->addWidget(m_conteggi);

    auto* basso = new QHBoxLayout;
    m_rapporto->setObjectName(u"BtnRapporto"_s);
    m_importa->setObjectName(u"BtnImporta"_s);
    auto* chiudi = new QPushButton(u"C&hiudi"_s, this);
    chiudi->setObjectName(u"BtnChiudi"_s);
    basso->addWidget(m_rapporto);
    basso->addStretch();
    basso->addWidget(m_importa);
    basso->addWidget(chiudi);
    principale->addLayout(basso);
    // Runs once the last button exists, since findChildren() sees just those already created.
    // Otherwise Enter could press one of them, Importa included.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(sfoglia, &QPushButton::clicked, this, [this] {
        const QString f = m_dialoghi.scegliFileDaAprire(u"Foglio di calcolo da importare"_s,
                                                        QString(), kFiltroCsv);
        if (!f.isEmpty())
            ApriFile(f);
    });
    // activated comes only from the user's choice, not from changes made by code. The file is read
    // again with the new separator, which also rebuilds the matching from the headings and loses
    // choices made by hand.
    connect(m_separatore, &QComboBox::activated, this, [this] {
        if (!m_file.isEmpty())
            ApriFile(m_file);
    });
    connect(m_caricaMappa, &QPushButton::clicked, this, [this] {
        const QString f = m_dialoghi.scegliFileDaAprire(u"Corrispondenze delle colonne"_s,
                                                        QString(), kFiltroMappa);
        if (!f.isEmpty())
            CaricaMappa(f);
    });
    connect(m_salvaMappa, &QPushButton::clicked, this, [this] {
        const QString f = m_dialoghi.scegliFileDaSalvare(
            u"Corrispondenze delle colonne"_s,
            QFileInfo(m_file).completeBaseName() + u".mappa"_s, kFiltroMappa);
        if (!f.isEmpty())
            SalvaMappa(f);
    });
    connect(m_controlla, &QPushButton::clicked, this, [this] { Controlla(); });
    connect(m_rapporto, &QPushButton::clicked, this, [this] {
        const QString f = m_dialoghi.scegliFileDaSalvare(
            u"Rapporto dell'importazione"_s,
            QFileInfo(m_file).completeBaseName() + u"-controllo.txt"_s,
            u"Testo (*.txt);;Tutti i file (*)"_s);
        if (!f.isEmpty())
            SalvaRapporto(f);
    });
    connect(m_importa, &QPushButton::clicked, this, [this] {
        // The dialog closes only after a successful import; after a refusal or an error it stays
        // open with the check still in place.
        if (Importa())
            accept();
    });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    invalida();
    resize(900, 600);
}

// A null QChar stands for "Automatico" and is passed as such to FoglioCsv::Leggi.
QChar TFImportaSoci::separatore() const
{
    switch (m_separatore->currentIndex()) {
    case 1: return u';';
    case 2: return u',';
    case 3: return u'\t';
    default: return {};
    }
}

// The members change only after the file has been read and accepted. On a failure the earlier
// sheet, its matching and its check stay as they were.
bool TFImportaSoci::ApriFile(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        m_dialoghi.errore(u"Impossibile leggere il file "_s + nomeFile(file) + u":\n"_s +
                          f.errorString());
        return false;
    }
    QString errore;
    Attesa attesa(m_dialoghi);
    auto foglio = FoglioCsv::Leggi(f.readAll(), separatore(), &errore);
    // Ends the wait before a message window can open.
    attesa.fine();
    // The first row is the heading, so at least two are needed. A sheet that was read but is too
    // short has no error text of its own, hence the two messages below.
    if (!foglio || foglio->righe.size() < 2) {
        m_dialoghi.errore(u"Il file "_s + nomeFile(file) + u" non è leggibile:\n"_s +
                          (foglio ? u"non contiene righe di associati sotto l'intestazione"_s
                                  : errore));
        return false;
    }
    m_file = file;
    // From here on the local variable is moved from, so the code goes on with m_foglio. It must be
    // set before mostraColonne(), which reads the headings from it.
    m_foglio = std::move(foglio);
    m_nomeFile->setText(nomeFile(file) + u"  ("_s + m_foglio->codifica + u", "_s +
                        QString::number(m_foglio->righe.size() - 1) + u" righe)"_s);
    mostraColonne(ImportaSoci::Mappa(m_foglio->righe.first()));
    return true;
}

// Makes one table row for each column of the file: its heading, a sample from the first data row
// and a combo box with the field. `mappa` follows the order of the file's columns, and m_foglio
// must hold a sheet.
void TFImportaSoci::mostraColonne(const QList<Campo>& mappa)
{
    const QStringList& intestazione = m_foglio->righe.first();
    const QStringList& prima = m_foglio->righe.value(1);
    m_colonne->setRowCount(int(intestazione.size()));
    for (int i = 0; i < intestazione.size(); ++i) {
        m_colonne->setItem(i, 0, new QTableWidgetItem(intestazione[i]));
        // value() gives an empty text when the first data row is shorter than the heading.
        m_colonne->setItem(i, 1, new QTableWidgetItem(prima.value(i)));
        auto* scelta = new QComboBox(m_colonne);
        // The field's number is stored as item data, so that choices are found and read back by
        // value and not by position or label.
        for (int c = kPrimoCampo; c <= kUltimoCampo; ++c)
            scelta->addItem(Etichetta(Campo(c)), c);
        // A column beyond the end of `mappa` is set to Ignora.
        scelta->setCurrentIndex(scelta->findData(int(mappa.value(i, Campo::Ignora))));
        // Connected after the initial choice, so filling the table does not call invalida() for
        // each row; the single call at the end does it.
        connect(scelta, &QComboBox::currentIndexChanged, this, [this] { invalida(); });
        m_colonne->setCellWidget(i, 2, scelta);
    }
    m_colonne->resizeColumnToContents(0);
    m_colonne->resizeColumnToContents(2);
    invalida();
}

// Entry i is the field chosen for column i of the file. Two columns set to the same field are
// returned as they are.
QList<Campo> TFImportaSoci::mappa() const
{
    QList<Campo> m;
    for (int i = 0; i < m_colonne->rowCount(); ++i)
        m << Campo(static_cast<QComboBox*>(m_colonne->cellWidget(i, 2))->currentData().toInt());
    return m;
}

// `colonna` must be an existing row of m_colonne, as the widget is used without a test. A real
// change triggers invalida() through the combo box; setting the field already chosen emits no
// signal and keeps the check.
void TFImportaSoci::ImpostaCampo(int colonna, Campo campo)
{
    auto* scelta = static_cast<QComboBox*>(m_colonne->cellWidget(colonna, 2));
    scelta->setCurrentIndex(scelta->findData(int(campo)));
}

// A change of file or matching makes the last check stale: it must be run again.
void TFImportaSoci::invalida()
{
    // Dropping the result also covers direct calls: SalvaRapporto() and Importa() test m_verifica
    // themselves and do not rely on their buttons being disabled.
    m_verifica.reset();
    m_esiti->setRowCount(0);
    m_conteggi->setText(m_foglio ? u"Premere Controlla per verificare le righe."_s
                                 : u"Scegliere il file da importare."_s);
    // These three need just an open sheet; the report and the import wait for mostraVerifica() to
    // enable them.
    m_caricaMappa->setEnabled(m_foglio.has_value());
    m_salvaMappa->setEnabled(m_foglio.has_value());
    m_controlla->setEnabled(m_foglio.has_value());
    m_rapporto->setEnabled(false);
    m_importa->setEnabled(false);
}

// Needs an open sheet, because m_foglio is used without a test; the button is disabled until there
// is one.
bool TFImportaSoci::CaricaMappa(const QString& file)
{
    QFile f(file);
    QString errore;
    // Starts from the matching deduced from the headings, not from the choices now on screen, and
    // ApplicaMappa works on this list. On an error the list is thrown away and the table does not
    // change.
    QList<Campo> m = ImportaSoci::Mappa(m_foglio->righe.first());
    if (!f.open(QIODevice::ReadOnly)) {
        errore = f.errorString();
    } else if (ImportaSoci::ApplicaMappa(QString::fromUtf8(f.readAll()), m_foglio->righe.first(),
                                         m, &errore)) {
        mostraColonne(m);
        return true;
    }
    m_dialoghi.errore(u"Le corrispondenze del file "_s + nomeFile(file) +
                      u" non si possono usare:\n"_s + errore);
    return false;
}

// Writes the choices now in the combo boxes together with the headings, in the form CaricaMappa()
// reads back. Like that method, it needs an open sheet.
bool TFImportaSoci::SalvaMappa(const QString& file)
{
    QString errore;
    if (scriviTesto(file, ImportaSoci::TestoMappa(m_foglio->righe.first(), mappa()), &errore))
        return true;
    m_dialoghi.errore(u"Impossibile salvare il file "_s + nomeFile(file) + u":\n"_s + errore);
    return false;
}

bool TFImportaSoci::Controlla()
{
    if (!m_foglio)
        return false;
    try {
        m_dialoghi.attesa(true);
        // The assignment happens only when the check returns. If it throws, an earlier result
        // stays, and it still fits, since a change of sheet or matching would have cleared it.
        m_verifica = ImportaSoci::Controlla(m_dm.soci(), *m_foglio, mappa());
        m_dialoghi.attesa(false);
    } catch (const ErroreDb& e) {
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
        return false;
    }
    mostraVerifica();
    return true;
}

// Needs a result in m_verifica. The table and the counts are rebuilt from it, and the two last
// buttons are enabled.
void TFImportaSoci::mostraVerifica()
{
    const ImportaSoci::Verifica& v = *m_verifica;
    // Repainting is held back while the rows are filled, and must be turned on again below or the
    // table would stay frozen.
    m_esiti->setUpdatesEnabled(false);
    m_esiti->setRowCount(int(v.righe.size()));
    for (int i = 0; i < v.righe.size(); ++i) {
        const ImportaSoci::EsitoRiga& r = v.righe[i];
        QString esito;
        switch (r.esito) {
        case Esito::Nuovo: esito = u"Nuovo"_s; break;
        case Esito::Aggiornamento: esito = u"Aggiorna"_s; break;
        case Esito::Invariato: esito = u"Invariato"_s; break;
        case Esito::Rifiutato: esito = u"Rifiutata"_s; break;
        }
        m_esiti->setItem(i, 0, new QTableWidgetItem(QString::number(r.linea)));
        m_esiti->setItem(i, 1, new QTableWidgetItem(esito));
        // An id of 0 means there is no member to show, so the cell is left blank.
        m_esiti->setItem(i, 2, new QTableWidgetItem(r.idSocio ? QString::number(r.idSocio)
                                                              : QString()));
        const QString motivi = (r.motivi + r.note).join(u"; "_s);
        auto* cella = new QTableWidgetItem(motivi);
        // The tooltip gives the whole text when the column is too narrow for it.
        cella->setToolTip(motivi);
        m_esiti->setItem(i, 3, cella);
        // Comes after the four setItem() calls, because item() returns null for a cell not yet
        // filled.
        if (r.esito == Esito::Rifiutato)
            for (int c = 0; c < 4; ++c)
                m_esiti->item(i, c)->setForeground(QColor(0xb0, 0x00, 0x00));
    }
    m_esiti->resizeColumnsToContents();
    m_esiti->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_esiti->setUpdatesEnabled(true);
    // Unchanged and rejected rows write nothing. With 3 new, 2 to update, 10 unchanged and 1
    // rejected this is 5, and Importa is enabled; with no new or updated rows it stays disabled,
    // while the report can still be saved.
    const int daScrivere = v.conta(Esito::Nuovo) + v.conta(Esito::Aggiornamento);
    m_conteggi->setText(QString::number(v.conta(Esito::Nuovo)) + u" nuovi, "_s +
                        QString::number(v.conta(Esito::Aggiornamento)) + u" da aggiornare, "_s +
                        QString::number(v.conta(Esito::Invariato)) + u" invariati, "_s +
                        QString::number(v.conta(Esito::Rifiutato)) + u" rifiutati."_s);
    m_rapporto->setEnabled(true);
    m_importa->setEnabled(daScrivere > 0);
}

// Saves the report of the last check; without one it returns false with no message.
bool TFImportaSoci::SalvaRapporto(const QString& file)
{
    if (!m_verifica)
        return false;
    QString errore;
    if (scriviTesto(file, m_verifica->rapporto(), &errore))
        return true;
    m_dialoghi.errore(u"Impossibile salvare il file "_s + nomeFile(file) + u":\n"_s + errore);
    return false;
}

// The order matters: ask, make the safety copy, then write. Stopping at either of the first two
// leaves the members untouched. True means the rows were written.
bool TFImportaSoci::Importa()
{
    if (!m_verifica)
        return false;
    const int nuovi = m_verifica->conta(Esito::Nuovo);
    const int aggiornati = m_verifica->conta(Esito::Aggiornamento);
    const int rifiutati = m_verifica->conta(Esito::Rifiutato);
    // Repeats the button's condition for direct calls, so nobody is asked to confirm an import
    // that would write nothing.
    if (nuovi + aggiornati == 0)
        return false;
    QString domanda = u"Verranno inseriti "_s + QString::number(nuovi) +
                      u" nuovi associati e aggiornati "_s + QString::number(aggiornati) +
                      u" associati esistenti."_s;
    if (rifiutati > 0)
        domanda += u"\nLe "_s + QString::number(rifiutati) +
                   u" righe rifiutate non verranno importate."_s;
    domanda += u"\nPrima di scrivere verrà fatta una copia di sicurezza. Procedere?"_s;
    if (!m_dialoghi.domanda(domanda, windowTitle()))
        return false;
    // Without the copy the import does not go on, because the question above promised one.
    if (!CopiaPrimaDi(m_dm.soci(), m_dm.cartella(),
                      u"importazione associati da "_s + QFileInfo(m_file).fileName(), m_dialoghi,
                      this))
        return false;
    try {
        m_dialoghi.attesa(true);
        // Writes the stored result of the check, without reading the file or the combo boxes
        // again.
        const int scritti = ImportaSoci::Scrivi(m_dm.soci(), *m_verifica, m_dati);
        m_dialoghi.attesa(false);
        m_dialoghi.messaggio(u"Importazione completata: "_s + QString::number(scritti) +
                             u" associati scritti."_s);
    } catch (const ErroreDb& e) {
        m_dialoghi.attesa(false);
        // The text tells the user that nothing was written, so it depends on Scrivi undoing its
        // partial work before it throws. The check is kept and the import can be tried again.
        m_dialoghi.errore(e.testo() +
                          u"\nImportazione non eseguita: l'archivio è rimasto com'era."_s);
        return false;
    }
    return true;
}
