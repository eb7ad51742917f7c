#include "Anteprima.h"

#include "Renderer.h"
#include "data/Dialoghi.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace Report {

Anteprima::Anteprima(const Documento& doc, Dialoghi& dialoghi, QWidget* parent)
    : QPrintPreviewDialog(parent), m_doc(doc), m_dialoghi(dialoghi)
{
    // The dialog paints on its own printer; the document's paper, margins and copies go on it
    // before the first paint.
    printer()->setPageLayout(doc.impaginazione());
    printer()->setCopyCount(std::max(doc.copie, 1));
    // The print dialog proposes the document's name as the file to print to.
    printer()->setDocName(NomeFile(doc.titolo));
    setObjectName(u"Anteprima"_s);
    setWindowTitle(doc.titolo.isEmpty() ? u"Anteprima di stampa"_s
                                        : u"Anteprima di stampa - "_s + doc.titolo);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &Anteprima::disegna);

    if (doc.esportabile) {
        if (auto* barra = findChild<QToolBar*>()) {
            barra->addSeparator();
            QAction* pdf = barra->addAction(u"Esporta PDF"_s);
            pdf->setObjectName(u"EsportaPdf"_s);
            pdf->setToolTip(u"Esporta il documento in un file PDF"_s);
            connect(pdf, &QAction::triggered, this, [this] { esportaPdf(); });
        }
    }
    resize(900, 1000);
}

Anteprima::~Anteprima() = default;

QString Anteprima::NomeFile(const QString& titolo)
{
    // What no common file system takes in a name ("Ricevuta N. 702 / 2026").
    QString nome;
    for (QChar c : titolo)
        nome += (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c)) ? u'-' : c;
    nome = nome.trimmed();
    while (nome.endsWith(u'.'))
        nome.chop(1);
    return nome.isEmpty() ? u"documento"_s : nome;
}

void Anteprima::disegna(QPrinter* stampante)
{
    // The preview's own pages and a real print both arrive here.
    Stampa(m_doc, *stampante);
}

bool Anteprima::esportaPdf()
{
    const QString file = m_dialoghi.scegliFileDaSalvare(
        u"Esporta PDF"_s, NomeFile(m_doc.titolo) + u".pdf"_s,
        u"PDF (*.pdf);;Tutti i file (*)"_s);
    if (file.isEmpty())
        return false;
    QString errore;
    if (!EsportaPdf(m_doc, file, &errore)) {
        m_dialoghi.errore(errore);
        return false;
    }
    return true;
}

} // namespace Report
