/*
 * Shows a text file of the help folder in a read-only box, with panels of version and support
 * details beside it when the topic is "About". The constructor builds everything and starts in
 * help mode, with the panels hidden. MostraHelp is the way in: it opens the file, creates the
 * dialog, switches it to modoAbout if needed, loads the text with caricaTesto and shows it
 * modally.
 */
#include "About.h"

#include "Finestra.h"
#include "data/DatiSys.h"
#include "dialoghi/Dialoghi.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"Informazioni addizionali"_s);
    // Is given the object name, so it must come after setObjectName.
    Finestra::Ricorda(this, objectName(), QSize(631, 379));

    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(u"Panel1"_s);
    // The cast holds because the object was created as a QFrame just above; the same goes for the
    // second panel.
    static_cast<QFrame*>(m_panel1)->setFrameShape(QFrame::StyledPanel);
    auto* l1 = new QVBoxLayout(m_panel1);
    auto* logo = new QLabel(m_panel1);
    logo->setPixmap(QPixmap(u":/images/logo.png"_s)
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    l1->addWidget(logo);
    l1->addWidget(new QLabel(u"Anagrafiche Corvalesi"_s, m_panel1));
    l1->addWidget(new QLabel(u"dell'Associazione"_s, m_panel1));
    auto* rigaVer = new QHBoxLayout;
    auto* lVer = new QLabel(u"VERSIONE"_s, m_panel1);
    QFont grassetto = lVer->font();
    grassetto.setBold(true);
    lVer->setFont(grassetto);
    // Created empty, like the labels for the required versions and the telephone number; modoAbout
    // fills them in.
    m_versione = new QLabel(m_panel1);
    m_versione->setObjectName(u"T_Versione"_s);
    m_versione->setFont(grassetto);
    m_versione->setStyleSheet(u"background-color: lime;"_s);
    rigaVer->addWidget(lVer);
    rigaVer->addWidget(m_versione);
    rigaVer->addStretch();
    l1->addLayout(rigaVer);
    auto* rigaDb = new QHBoxLayout;
    rigaDb->addWidget(new QLabel(u"Versione db Rich.:"_s, m_panel1));
    m_reqDb = new QLabel(m_panel1);
    m_reqDb->setObjectName(u"T_ReqDbVer"_s);
    rigaDb->addWidget(m_reqDb);
    rigaDb->addStretch();
    l1->addLayout(rigaDb);
    auto* rigaPar = new QHBoxLayout;
    rigaPar->addWidget(new QLabel(u"Versione Parametri Rich.: "_s, m_panel1));
    m_reqPar = new QLabel(m_panel1);
    m_reqPar->setObjectName(u"T_ReqParVer"_s);
    rigaPar->addWidget(m_reqPar);
    rigaPar->addStretch();
    l1->addLayout(rigaPar);
    l1->addStretch();

    m_panel2 = new QFrame(this);
    m_panel2->setObjectName(u"Panel2"_s);
    static_cast<QFrame*>(m_panel2)->setFrameShape(QFrame::StyledPanel);
    auto* l2 = new QVBoxLayout(m_panel2);
    l2->addWidget(new QLabel(u"Riferimenti Tecnici: "_s, m_panel2));
    l2->addWidget(new QLabel(u"Associazione Z.E.P.I."_s, m_panel2));
    auto* rigaTel = new QHBoxLayout;
    rigaTel->addWidget(new QLabel(u"Tel."_s, m_panel2));
    m_numTel = new QLabel(m_panel2);
    m_numTel->setObjectName(u"LNumTel"_s);
    rigaTel->addWidget(m_numTel);
    rigaTel->addStretch();
    l2->addLayout(rigaTel);
    l2->addWidget(new QLabel(u"supporto@zepi.example"_s, m_panel2));
    l2->addWidget(new QLabel(u"Dal Lunedì al Venerdì, dalle   9,00 "_s, m_panel2));
    l2->addWidget(new QLabel(u"     alle 18,00"_s, m_panel2));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"memo1"_s);
    m_memo->setReadOnly(true);
    QFont fisso(u"Liberation Mono"_s);
    // If the named font is not installed, the hint asks for another fixed-width one, so that
    // columns aligned with blanks in the help texts stay aligned.
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSize(9);
    m_memo->setFont(fisso);
    // Always present, so caricaTesto can count its width without knowing whether the text needs
    // scrolling.
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(m_panel1, 3);
    sinistra->addWidget(m_panel2, 2);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(sinistra);
    corpo->addWidget(m_memo, 1);
    auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(bottoni, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(corpo, 1);
    tutto->addWidget(bottoni);
    // Needs both panels to exist already. A caller that wants them visible calls modoAbout
    // afterwards.
    modoHelp();
}

// Fills the labels and undoes the hiding done by the constructor; without this call the panels
// stay hidden and the labels empty.
void TAboutBox::modoAbout(const TDatiSys& dati)
{
    m_versione->setText(dati.versioneS);
    m_reqDb->setText(QString::number(dati.ReqDbVers));
    m_reqPar->setText(QString::number(dati.ReqParVers));
    m_numTel->setText(dati.NumTel);
    m_panel1->setVisible(true);
    m_panel2->setVisible(true);
}

void TAboutBox::modoHelp()
{
    m_panel1->setVisible(false);
    m_panel2->setVisible(false);
}

void TAboutBox::caricaTesto(const QString& testo)
{
    m_memo->setPlainText(testo);
    // As wide as the text's longest line, so that its lines do not wrap raggedly; a text
    // wider than half the screen wraps.
    const QFontMetrics fm(m_memo->font());
    // Measured line by line in the font of the box, so the font must be set before the text is
    // loaded. An empty text leaves 0, and only the extras below count.
    int piuLunga = 0;
    for (const QString& riga : testo.split(u'\n'))
        piuLunga = qMax(piuLunga, fm.horizontalAdvance(riga));
    const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    // On a screen 1920 wide the limit is 960: a longest line of 500 asks for 500, one of 1200 asks
    // for 960 and wraps. 640 serves when no screen is known.
    const int massimo = schermo ? schermo->availableGeometry().width() / 2 : 640;
    // To the text are added the frame and the document margin on both sides, the scroll bar and 8
    // pixels to spare. It is a minimum, so the user can still widen the box.
    m_memo->setMinimumWidth(qMin(piuLunga, massimo) + 2 * m_memo->frameWidth() +
                            int(2 * m_memo->document()->documentMargin()) +
                            m_memo->verticalScrollBar()->sizeHint().width() + 8);
}

void MostraHelp(const QString& argomento, const QString& cartella, const TDatiSys& dati,
                Dialoghi& dialoghi, QWidget* parent)
{
    // The topic is the file name without extension: "Soci" opens help/Soci.txt under cartella. If
    // the file is missing or cannot be opened, the user gets a message and no dialog is created.
    QFile f(QDir(cartella).filePath(u"help/"_s + argomento + u".txt"_s));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        dialoghi.messaggio(u"Il file di help non è stato trovato, provare a reinstallare "
                           "l'applicazione."_s);
        return;
    }
    TAboutBox box(parent);
    // The comparison is case-sensitive: "about" would show its text without the panels.
    if (argomento == u"About"_s)
        box.modoAbout(dati);
    // The help files must be saved as UTF-8, or their accented letters come out wrong.
    box.caricaTesto(QString::fromUtf8(f.readAll()));
    // The box lives on the stack, so this call has to last until the dialog is closed.
    dialoghi.mostraModale(box);
}
