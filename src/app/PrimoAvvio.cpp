/*
 * Offers to create the workstation folder on a first start, and creates it. The check tells
 * whether the folder is absent or empty; the proposal then shows the dialog, has NuovaPostazione
 * create the folder and, on request, fills its database with the demonstration section. A failure
 * along the way removes what was created, so that a later start finds the folder absent or empty
 * again and can repeat the offer.
 */
#include "PrimoAvvio.h"

#include "DemoSezione.h"
#include "data/NuovaPostazione.h"
#include "data/Postazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/Finestra.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFPrimoAvvio::TFPrimoAvvio(const QString& cartella, QWidget* genitore) : QDialog(genitore)
{
    // The object name must be set before Finestra::Ricorda below, which receives it as its key.
    setObjectName(u"FPrimoAvvio"_s);
    setWindowTitle(u"Corvalesi - Prima installazione"_s);
    Finestra::Ricorda(this, objectName(), QSize());
    setWindowIcon(QIcon(u":/images/logo.png"_s));

    auto* logo = new QLabel(this);
    // The picture is also among the installed resources, should the built-in one be missing.
    QPixmap immagine(u":/images/logo.png"_s);
    if (immagine.isNull())
        immagine.load(Postazione::cartellaRisorse() + u"/images/logo.png"_s);
    if (!immagine.isNull())
        logo->setPixmap(immagine.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignTop);
    // The path is escaped because the label shows rich text: a folder named "A&B" or "<x>" would
    // otherwise be read as markup.
    auto* testo = new QLabel(
        u"<b>Benvenuti in Corvalesi.</b><br><br>"
        "Su questo computer non c'è ancora una cartella di lavoro: il programma può crearla "
        "ora in<br><tt>%1</tt><br><br>"
        "La cartella conterrà il database degli associati, i testi di aiuto e i file di "
        "riferimento."_s.arg(QDir::toNativeSeparators(cartella).toHtmlEscaped()),
        this);
    testo->setObjectName(u"lblCartella"_s);
    testo->setWordWrap(true);
    testo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The two radio buttons share the dialog as parent, so Qt makes them exclusive: checking one
    // clears the other, and conDemo() needs to look at one only.
    m_vuota = new QRadioButton(u"Cartella &vuota, da completare con i dati della sezione"_s, this);
    m_vuota->setObjectName(u"rbVuota"_s);
    m_demo = new QRadioButton(
        u"Cartella con una sezione &dimostrativa (associati, ricevute e verbali di prova)"_s, this);
    m_demo->setObjectName(u"rbDemo"_s);
    m_vuota->setChecked(true);

    auto* pulsanti = new QDialogButtonBox(this);
    QPushButton* crea = pulsanti->addButton(u"&Crea"_s, QDialogButtonBox::AcceptRole);
    crea->setObjectName(u"btnCrea"_s);
    crea->setDefault(true);
    QPushButton* esci = pulsanti->addButton(u"&Esci"_s, QDialogButtonBox::RejectRole);
    esci->setObjectName(u"btnEsci"_s);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* destra = new QVBoxLayout;
    destra->addWidget(testo);
    destra->addSpacing(8);
    destra->addWidget(m_vuota);
    destra->addWidget(m_demo);
    destra->addStretch();
    auto* riga = new QHBoxLayout;
    riga->addWidget(logo);
    riga->addSpacing(12);
    riga->addLayout(destra, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(riga);
    tutto->addWidget(pulsanti);
    setMinimumWidth(560);
}

// Meant to be read after the dialog closes: the button keeps its state as long as the dialog
// object exists.
bool TFPrimoAvvio::conDemo() const
{
    return m_demo->isChecked();
}

namespace PrimoAvvio {

bool serve(const QString& cartella)
{
    const QFileInfo info(cartella);
    if (!info.exists())
        return true;
    // A plain file with this name gives false. Hidden and system entries count as content, so a
    // folder holding just a dot file is not taken for empty.
    return info.isDir() && QDir(cartella).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                  QDir::Hidden | QDir::System);
}

namespace {
// Removes what a failed creation left, keeping a folder that existed (empty) before.
void sgombera(const QString& cartella, bool esisteva)
{
    QDir dir(cartella);
    // With esisteva true the entries go one by one and the folder itself stays, with the owner and
    // permissions it had; otherwise the folder goes too.
    if (esisteva) {
        for (const QFileInfo& f :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (f.isDir())
                QDir(f.filePath()).removeRecursively();
            else
                QFile::remove(f.filePath());
        }
    } else {
        dir.removeRecursively();
    }
}

// Returns the text of the failure, empty on success. The database object is local, so it is
// destroyed before the caller can delete the folder after an error.
QString popolaDemo(const QString& cartella, const QDate& oggi)
{
    TDMSoci dm(cartella);
    QString errore;
    if (!dm.apriSoci(&errore))
        return u"Impossibile aprire il database della nuova cartella: "_s + errore;
    try {
        DemoSezione::Popola(dm.soci(), oggi.year(), oggi);
    } catch (const ErroreDb& e) {
        return u"Impossibile creare la sezione dimostrativa: "_s + e.testo();
    }
    return {};
}
} // namespace

Esito proponi(const QString& cartella, Dialoghi& dialoghi, const QDate& oggi)
{
    TFPrimoAvvio finestra(cartella);
    if (dialoghi.mostraModale(finestra) != QDialog::Accepted)
        return Esito::Rinuncia;
    const bool demo = finestra.conDemo();
    // Must be read before the creation, which makes the folder: afterwards the answer would be
    // true in both cases, and a failed run would leave an empty folder behind.
    const bool esisteva = QFileInfo::exists(cartella);

    Attesa attesa(dialoghi);
    QString errore;
    const auto esito = NuovaPostazione::crea(cartella, oggi.year(), &errore);
    // From here an empty errore means success. The demonstration step overwrites it with its own
    // result; without that step it is cleared, so text left by a successful creation is not taken
    // for a failure below.
    if (esito == NuovaPostazione::Esito::Ok && demo)
        errore = popolaDemo(cartella, oggi);
    else if (esito == NuovaPostazione::Esito::Ok)
        errore.clear();
    // The wait state ends before the error box can open.
    attesa.fine();
    if (esito != NuovaPostazione::Esito::Ok || !errore.isEmpty()) {
        // CartellaNonVuota means the folder already held something, for example files that arrived
        // while the dialog was open. Clearing it would delete content that this run did not
        // create, so it is left alone.
        if (esito != NuovaPostazione::Esito::CartellaNonVuota)
            sgombera(cartella, esisteva);
        dialoghi.errore(u"Impossibile creare la cartella di lavoro "_s +
                        QDir::toNativeSeparators(cartella) + u":\n"_s + errore);
        return Esito::Errore;
    }
    return Esito::Creata;
}

} // namespace PrimoAvvio
