/*
 * Shows a document as a column of sheets and leads on to printing or PDF export. Anteprima owns
 * the printer, and VistaPagine reads paper and margins from it whenever it computes sizes, so a
 * new page setup shows once the view recalculates. Scrolling calls back into the dialog, which
 * refreshes the page number; a number typed there scrolls the view in turn. While rows are still
 * being read, a timer drives prosegui, and stampa and esportaPdf go through finisci, which reads
 * the rest first.
 */
#include "Anteprima.h"

#include "Renderer.h"
#include "dialoghi/Dialoghi.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <list>

using namespace Qt::Literals::StringLiterals;

namespace Report {

// The pages one under the other in a scrolled view. Nothing is laid out ahead: a page is
// painted from the page model when it comes into sight, at the zoom of the moment, and the
// last few painted pages are kept for scrolling back and forth.
class VistaPagine : public QAbstractScrollArea
{
public:
    // The first two make ricalcola derive the zoom again from the window size; Libero keeps the
    // zoom as it stands.
    enum class Adattamento
    {
        Larghezza,
        PaginaIntera,
        Libero
    };

    VistaPagine(const Documento& doc, const QPrinter& stampante, QWidget* parent)
        : QAbstractScrollArea(parent), m_doc(doc), m_stampante(stampante)
    {
        setObjectName(u"VistaPagine"_s);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        verticalScrollBar()->setSingleStep(40);
        horizontalScrollBar()->setSingleStep(40);
        // The callback is optional, and calling an empty std::function would throw, hence the
        // test. It runs on each change of the scroll value, even within one page.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (pagina)
                pagina(paginaInAlto());
        });
    }

    std::function<void(int)> pagina; // the page at the top changed
    int disegnate = 0;

    int pagine() const { return m_doc.numeroPagine(); }

    void adatta(Adattamento a)
    {
        m_adattamento = a;
        ricalcola();
    }
    void zoom(double fattore)
    {
        // The page is noted before the zoom changes, because paginaInAlto divides by the current
        // page height. Libero has to be set before ricalcola, which would otherwise put the fitted
        // zoom back.
        const int p = paginaInAlto();
        m_adattamento = Adattamento::Libero;
        m_zoom = std::clamp(m_zoom * fattore, 0.1, 4.0);
        ricalcola();
        vaiA(p);
    }
    // Paper or margins changed on the printer.
    void impaginazioneCambiata()
    {
        const int p = paginaInAlto();
        ricalcola();
        vaiA(p);
    }
    // More pages are ready; once the last is, the pages in sight are painted again (their
    // footers now know the number of pages).
    void pagineCambiate(bool complete) { ricalcola(complete); }

    int paginaInAlto() const
    {
        if (pagine() == 0)
            return 0;
        // A page counts as the top one until two thirds of its step have scrolled away. With a
        // step of 912 pixels, a scroll value of 607 still gives page 0 and 608 gives page 1. The
        // gap also keeps the divisor above zero.
        const int passo = altezzaPagina() + Spazio;
        return std::clamp((verticalScrollBar()->value() + passo / 3) / passo, 0, pagine() - 1);
    }
    void vaiA(int indice)
    {
        // Page i is painted Spazio pixels below this value, so the gap above it shows too. Indices
        // out of range are clamped, which lets the previous and next buttons ask for one page too
        // far.
        verticalScrollBar()->setValue(std::clamp(indice, 0, std::max(pagine() - 1, 0)) *
                                      (altezzaPagina() + Spazio));
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        const int p = paginaInAlto();
        ricalcola();
        vaiA(p);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        if (pagine() == 0)
            return;
        const int passo = altezzaPagina() + Spazio;
        const int y0 = verticalScrollBar()->value();
        const int alto = viewport()->height();
        const int x = std::max((viewport()->width() - larghezzaPagina()) / 2, Spazio) -
                      horizontalScrollBar()->value();
        // Painting starts at the first page that can be in sight and stops at the first one below
        // the window, so its cost does not grow with the document. With a step of 912 and a scroll
        // of 924, page 1 comes first and lands at y = 0.
        const int prima = std::max(0, (y0 - Spazio) / passo);
        for (int i = prima; i < pagine(); ++i) {
            const int y = Spazio + i * passo - y0;
            if (y >= alto)
                break;
            const QImage& img = immagine(i);
            painter.fillRect(QRect(x + 3, y + 3, img.width(), img.height()), Qt::black);
            painter.drawImage(QPoint(x, y), img);
        }
    }

private:
    static constexpr int Spazio = 12; // pixels between pages and around them

    // At zoom 1 and 96 dpi a millimetre takes about 3.78 pixels, so a sheet 210 mm wide becomes
    // 794 pixels.
    double puntiPerMm() const { return m_zoom * logicalDpiX() / 25.4; }
    QSizeF foglio() const
    {
        return m_stampante.pageLayout().fullRect(QPageLayout::Millimeter).size();
    }
    int larghezzaPagina() const { return int(std::lround(foglio().width() * puntiPerMm())); }
    int altezzaPagina() const { return int(std::lround(foglio().height() * puntiPerMm())); }

    // The zoom is settled before the scroll ranges, which depend on the page size it gives. Cached
    // images suit one zoom and one paper, so they are dropped by default; pagineCambiate keeps
    // them while pages are merely being added.
    void ricalcola(bool svuota = true)
    {
        const QSizeF f = foglio();
        const double ppmUno = logicalDpiX() / 25.4;
        const QSize v = viewport()->size();
        if (m_adattamento == Adattamento::Larghezza && f.width() > 0)
            m_zoom = std::max(0.1, (v.width() - 2.0 * Spazio) / (f.width() * ppmUno));
        else if (m_adattamento == Adattamento::PaginaIntera && f.height() > 0)
            m_zoom = std::max(0.1, std::min((v.width() - 2.0 * Spazio) / (f.width() * ppmUno),
                                            (v.height() - 2.0 * Spazio) / (f.height() * ppmUno)));
        if (svuota)
            m_cache.clear();
        // Computed in 64 bits and then clamped, since pages times height can exceed what the
        // scroll bar's int holds.
        const qint64 totale = qint64(pagine()) * (altezzaPagina() + Spazio) + Spazio;
        verticalScrollBar()->setPageStep(v.height());
        verticalScrollBar()->setRange(0, int(std::clamp<qint64>(totale - v.height(), 0, INT_MAX)));
        horizontalScrollBar()->setPageStep(v.width());
        horizontalScrollBar()->setRange(0, std::max(0, larghezzaPagina() + 2 * Spazio - v.width()));
        viewport()->update();
    }

    // The list has the last used page in front, and splice moves an entry there without copying
    // its image. The returned reference holds until that entry is evicted or the cache is cleared.
    const QImage& immagine(int indice)
    {
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
            if (it->first == indice) {
                m_cache.splice(m_cache.begin(), m_cache, it);
                return m_cache.front().second;
            }
        const double ppm = puntiPerMm();
        const qreal dpr = devicePixelRatioF();
        // The image is sized in device pixels while the painter works in logical ones: with a
        // ratio of 2, a page of 794 becomes 1588 wide. It must be filled, because a new QImage
        // starts with undefined contents.
        QImage img(QSize(larghezzaPagina(), altezzaPagina()) * dpr, QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is moved into the cache.
            QPainter painter(&img);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Page coordinates start at the corner of the printable area, so the origin moves in
            // by the margins.
            const QRectF area = m_stampante.pageLayout().paintRect(QPageLayout::Millimeter);
            painter.translate(area.left() * ppm, area.top() * ppm);
            DisegnaPagina(painter, m_doc.pagina(indice), ppm);
        }
        ++disegnate;
        m_cache.emplace_front(indice, std::move(img));
        if (m_cache.size() > MaxCache)
            m_cache.pop_back();
        return m_cache.front().second;
    }

    static constexpr size_t MaxCache = 8;
    const Documento& m_doc;
    const QPrinter& m_stampante;
    Adattamento m_adattamento = Adattamento::Larghezza;
    double m_zoom = 1;
    std::list<std::pair<int, QImage>> m_cache;
};

namespace {

// A progress window over printing or exporting a long document: the window repaints between
// pages. Nothing shows for a short document.
class Avanzamento
{
public:
    Avanzamento(QWidget* genitore, const QString& testo, int pagine)
    {
        // Without a QApplication no widget can be made, so the progress window is left out then as
        // well as for short documents.
        if (pagine < 20 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        m_finestra = std::make_unique<QProgressDialog>(testo, QString(), 0, pagine, genitore);
        m_finestra->setWindowModality(Qt::WindowModal);
        m_finestra->setMinimumDuration(300);
        m_finestra->setAutoClose(false);
    }
    FunzioneAvanzamento funzione()
    {
        if (!m_finestra)
            return {};
        // The returned function holds `this`, so the object has to outlive the print or export it
        // is passed to. User input is kept out of processEvents so that a click cannot start a
        // second operation meanwhile.
        return [this](int fatte, int) {
            m_finestra->setValue(fatte);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    std::unique_ptr<QProgressDialog> m_finestra;
};

} // namespace

Anteprima::Anteprima(const Documento& doc, Dialoghi& dialoghi, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_dialoghi(dialoghi), m_stampante(QPrinter::HighResolution)
{
    // The document's paper, margins and copies go on the printer before the first paint.
    m_stampante.setPageLayout(doc.impaginazione());
    m_stampante.setCopyCount(std::max(doc.copie, 1));
    // The print dialog proposes the document's name as the file to print to.
    m_stampante.setDocName(NomeFile(doc.titolo));
    setObjectName(u"Anteprima"_s);
    setWindowTitle(doc.titolo.isEmpty() ? u"Anteprima di stampa"_s
                                        : u"Anteprima di stampa - "_s + doc.titolo);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // Created after the printer has its layout, which the view measures from, and before the
    // buttons that act on it.
    m_vista = new VistaPagine(m_doc, m_stampante, this);
    auto* barra = new QToolBar(this);
    barra->setObjectName(u"BarraAnteprima"_s);
    QStyle* s = style();
    const auto azione = [&](const QString& nome, const QString& testo, QStyle::StandardPixmap icona,
                            auto funzione) {
        QAction* a = barra->addAction(s->standardIcon(icona), testo);
        a->setObjectName(nome);
        a->setToolTip(testo);
        connect(a, &QAction::triggered, this, funzione);
        return a;
    };
    azione(u"AdattaLarghezza"_s, u"Adatta alla larghezza"_s, QStyle::SP_TitleBarMaxButton,
           [this] { m_vista->adatta(VistaPagine::Adattamento::Larghezza); });
    azione(u"PaginaIntera"_s, u"Pagina intera"_s, QStyle::SP_TitleBarNormalButton,
           [this] { m_vista->adatta(VistaPagine::Adattamento::PaginaIntera); });
    QAction* piu = barra->addAction(u"+"_s);
    piu->setObjectName(u"Ingrandisci"_s);
    piu->setToolTip(u"Ingrandisci"_s);
    piu->setShortcut(QKeySequence::ZoomIn);
    // 1.25 and 0.8 are inverses, so one step in and one step out return to the same zoom unless a
    // limit was hit.
    connect(piu, &QAction::triggered, this, [this] { m_vista->zoom(1.25); });
    QAction* meno = barra->addAction(u"-"_s);
    meno->setObjectName(u"Riduci"_s);
    meno->setToolTip(u"Riduci"_s);
    meno->setShortcut(QKeySequence::ZoomOut);
    connect(meno, &QAction::triggered, this, [this] { m_vista->zoom(0.8); });
    barra->addSeparator();
    azione(u"PrimaPagina"_s, u"Prima pagina"_s, QStyle::SP_MediaSkipBackward,
           [this] { vaiAPagina(0); })
        ->setShortcut(Qt::CTRL | Qt::Key_Home);
    azione(u"PaginaPrecedente"_s, u"Pagina precedente"_s, QStyle::SP_MediaSeekBackward,
           [this] { vaiAPagina(paginaCorrente() - 1); })
        ->setShortcut(Qt::Key_PageUp);
    m_pagina = new QSpinBox(barra);
    m_pagina->setObjectName(u"NumeroPagina"_s);
    m_pagina->setRange(1, std::max(m_vista->pagine(), 1));
    // Typing 12 changes the value once, when the entry is finished, instead of going to page 1
    // first.
    m_pagina->setKeyboardTracking(false);
    m_pagina->setToolTip(u"Pagina"_s);
    barra->addWidget(m_pagina);
    m_totale = new QLabel(barra);
    m_totale->setObjectName(u"TotalePagine"_s);
    barra->addWidget(m_totale);
    connect(m_pagina, &QSpinBox::valueChanged, this, [this](int n) {
        if (n - 1 != paginaCorrente())
            vaiAPagina(n - 1);
    });
    azione(u"PaginaSuccessiva"_s, u"Pagina successiva"_s, QStyle::SP_MediaSeekForward,
           [this] { vaiAPagina(paginaCorrente() + 1); })
        ->setShortcut(Qt::Key_PageDown);
    azione(u"UltimaPagina"_s, u"Ultima pagina"_s, QStyle::SP_MediaSkipForward,
           [this] { vaiAPagina(m_vista->pagine() - 1); })
        ->setShortcut(Qt::CTRL | Qt::Key_End);
    barra->addSeparator();
    // Words rather than icons: the style has no icon a clerk would read as these.
    QAction* imposta = barra->addAction(u"Imposta pagina..."_s);
    imposta->setObjectName(u"ImpostaPagina"_s);
    imposta->setToolTip(u"Imposta pagina"_s);
    connect(imposta, &QAction::triggered, this, [this] {
        QPageSetupDialog d(&m_stampante, this);
        if (m_dialoghi.mostraModale(d) == QDialog::Accepted)
            m_vista->impaginazioneCambiata();
    });
    QAction* stampa = barra->addAction(u"Stampa..."_s);
    stampa->setObjectName(u"Stampa"_s);
    stampa->setToolTip(u"Stampa"_s);
    stampa->setShortcut(QKeySequence::Print);
    connect(stampa, &QAction::triggered, this, [this] {
        // `this->` is required: the local action `stampa` hides the method of the same name.
        if (this->stampa())
            accept();
    });
    if (doc.esportabile) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(u"Esporta PDF"_s);
        pdf->setObjectName(u"EsportaPdf"_s);
        pdf->setToolTip(u"Esporta il documento in un file PDF"_s);
        connect(pdf, &QAction::triggered, this, [this] { esportaPdf(); });
    }
    m_vista->pagina = [this](int) { aggiornaNavigazione(); };
    m_stato = new QLabel(barra);
    m_stato->setObjectName(u"StatoPagine"_s);
    barra->addSeparator();
    barra->addWidget(m_stato);

    // A long list is read a slice at a time between the window's events: the first page
    // shows as soon as it is ready and the window answers while the others are made.
    if (m_doc.sorgente && !m_doc.sorgente->completa()) {
        setCursor(Qt::BusyCursor);
        m_costruzione = new QTimer(this);
        // An interval of 0 fires whenever the event loop has nothing else waiting; prosegui raises
        // it when no rows arrive.
        m_costruzione->setInterval(0);
        connect(m_costruzione, &QTimer::timeout, this, [this] { prosegui(Fetta); });
        m_costruzione->start();
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(m_vista, 1);
    // A page's width on a large screen; on a small one, what the screen leaves.
    const QRect schermo = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    resize(std::min(900, schermo.width()), std::min(1000, schermo.height() * 9 / 10));
    aggiornaNavigazione();
}

Anteprima::~Anteprima() = default;

QString Anteprima::NomeFile(const QString& titolo)
{
    // What no common file system takes in a name ("Ricevuta N. 702 / 2026").
    QString nome;
    // The example becomes "Ricevuta N. 702 - 2026". A title made of dots alone ends up empty and
    // takes the default name.
    for (QChar c : titolo)
        nome += (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c)) ? u'-' : c;
    nome = nome.trimmed();
    while (nome.endsWith(u'.'))
        nome.chop(1);
    return nome.isEmpty() ? u"documento"_s : nome;
}

int Anteprima::paginaCorrente() const
{
    return m_vista->paginaInAlto();
}

void Anteprima::vaiAPagina(int indice)
{
    m_vista->vaiA(indice);
    aggiornaNavigazione();
}

int Anteprima::pagineDisegnate() const
{
    return m_vista->disegnate;
}

void Anteprima::aggiornaNavigazione()
{
    const bool completo = !m_doc.sorgente || m_doc.sorgente->completa();
    const int pagine = m_vista->pagine();
    m_totale->setText(u" di "_s + QString::number(pagine) + (completo ? u" "_s : u"… "_s));
    m_stato->setText(completo ? QString() : u"Preparazione delle pagine in corso..."_s);
    // Range and value follow the view here; the blocker keeps the spin box from answering with a
    // scroll of its own.
    const QSignalBlocker blocco(m_pagina);
    m_pagina->setRange(1, std::max(pagine, 1));
    m_pagina->setValue(paginaCorrente() + 1);
}

bool Anteprima::completo() const
{
    return !m_doc.sorgente || m_doc.sorgente->completa();
}

void Anteprima::prosegui(int millisecondi)
{
    if (completo())
        return;
    // The counts from before the slice tell what it achieved: without new rows the next try waits
    // 10 ms, and without new pages the view is left alone unless the reading has ended.
    const int prima = m_vista->pagine();
    const int righe = m_doc.sorgente->righe();
    const bool fatto = m_doc.sorgente->prosegui(millisecondi);
    // While the rows are not ready (a list sorted on another thread) the window waits idle.
    if (m_costruzione)
        m_costruzione->setInterval(m_doc.sorgente->righe() == righe ? 10 : 0);
    if (m_vista->pagine() != prima || fatto) {
        m_vista->pagineCambiate(fatto);
        aggiornaNavigazione();
    }
    if (!fatto)
        return;
    if (m_costruzione)
        m_costruzione->stop();
    unsetCursor();
    // A list that cannot print (a text too long for its box, a read that failed) says why
    // and closes instead of showing part of the list as if it were all.
    if (const QString rifiuto = m_doc.motivoRifiuto(); !rifiuto.isEmpty()) {
        // The flag makes finisci, which may be the caller, report failure. Closing is queued, so
        // it happens after this call has returned rather than inside it.
        m_rifiutato = true;
        m_dialoghi.errore(rifiuto);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

bool Anteprima::finisci()
{
    if (!completo()) {
        // Printing and the export need every page: what is left is read first, with the
        // window repainting.
        QProgressDialog attesa(u"Preparazione delle pagine in corso..."_s, QString(), 0, 0, this);
        attesa.setWindowModality(Qt::WindowModal);
        attesa.setMinimumDuration(300);
        while (!completo()) {
            prosegui(Fetta);
            attesa.setValue(0);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    return !m_rifiutato && m_doc.motivoRifiuto().isEmpty();
}

bool Anteprima::stampa()
{
    if (!finisci())
        return false;
    QPrintDialog d(&m_stampante, this);
    d.setOption(QAbstractPrintDialog::PrintToFile);
    // The page count is final here because finisci has run; asked earlier, the dialog could offer
    // too few pages.
    d.setMinMax(1, std::max(m_vista->pagine(), 1));
    if (m_dialoghi.mostraModale(d) != QDialog::Accepted)
        return false;
    Avanzamento avanzamento(this, u"Stampa in corso..."_s, m_vista->pagine());
    Stampa(m_doc, m_stampante, avanzamento.funzione());
    return true;
}

bool Anteprima::esportaPdf()
{
    const QString file = m_dialoghi.scegliFileDaSalvare(
        u"Esporta PDF"_s, NomeFile(m_doc.titolo) + u".pdf"_s,
        u"PDF (*.pdf);;Tutti i file (*)"_s);
    // The name is asked first, so cancelling costs no wait for the remaining pages.
    if (file.isEmpty() || !finisci())
        return false;
    QString errore;
    bool riuscito = false;
    {
        // The inner block closes the progress window before a possible error message is shown.
        Avanzamento avanzamento(this, u"Esportazione PDF in corso..."_s, m_vista->pagine());
        riuscito = EsportaPdf(m_doc, file, &errore, avanzamento.funzione());
    }
    if (!riuscito) {
        // The message names the file (or the field that keeps the document from printing).
        m_dialoghi.errore(errore);
        return false;
    }
    return true;
}

} // namespace Report
