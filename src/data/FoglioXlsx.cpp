#include "FoglioXlsx.h"

#include "FileSicuro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/statvfs.h>
#include <xlsxwriter.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace FoglioXlsx {

struct Scrittura::Stato
{
    QTemporaryDir cartella;
    QByteArray file;
    QByteArray tmp;
    lxw_workbook* libro = nullptr;
    lxw_worksheet* foglio = nullptr;
    lxw_format* intestazione = nullptr;
    lxw_format* codice = nullptr;
    lxw_format* capo = nullptr;
    lxw_format* importo = nullptr;
    lxw_format* data = nullptr;
    std::vector<QByteArray> proprieta; // kept alive until close
};

namespace {
// The widest line of a text, in characters.
qsizetype rigaPiuLunga(const QString& t)
{
    qsizetype massimo = 0, corrente = 0;
    for (QChar c : t) {
        if (c == u'\n') {
            massimo = std::max(massimo, corrente);
            corrente = 0;
        } else if (!c.isLowSurrogate())
            ++corrente;
    }
    return std::max(massimo, corrente);
}

// Every entry of the archive read to its end (libzip checks each entry's CRC there), and the
// sheet complete: a part cut short by a full temporary disk fails here.
bool archivioIntegro(const QByteArray& dati)
{
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* src = zip_source_buffer_create(dati.constData(), zip_uint64_t(dati.size()), 0, &e);
    if (!src)
        return false;
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    zip_error_fini(&e);
    if (!z) {
        zip_source_free(src);
        return false;
    }
    bool ok = true, foglio = false;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    char buffer[65536];
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        const bool eFoglio = qstrcmp(zip_get_name(z, zip_uint64_t(i), 0), "xl/worksheets/sheet1.xml") == 0;
        QByteArray coda;
        zip_int64_t letti;
        while ((letti = zip_fread(f, buffer, sizeof buffer)) > 0)
            if (eFoglio)
                coda = QByteArray(coda + QByteArray(buffer, qsizetype(letti))).right(64);
        ok = letti == 0;
        zip_fclose(f);
        if (eFoglio) {
            foglio = true;
            ok = ok && coda.trimmed().endsWith("</worksheet>");
        }
    }
    zip_discard(z);
    return ok && foglio;
}

// Why the file could not be composed in the temporary folder: a full disk there is the
// usual cause, else the detail at hand.
QString motivoTemporaneo(const QString& cartella, const QString& dettaglio)
{
    struct statvfs s{};
    if (::statvfs(QFile::encodeName(cartella).constData(), &s) == 0 &&
        qint64(s.f_bavail) * qint64(s.f_frsize) < 4 * 1024 * 1024)
        return FileSicuro::motivo(ENOSPC);
    return dettaglio;
}

QString messaggioTemporaneo(const QString& percorso, const QString& cartella,
                            const QString& dettaglio)
{
    return u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(percorso) +
           u": il foglio di calcolo non è stato composto per intero nella cartella "
           u"temporanea "_s +
           QDir::toNativeSeparators(cartella) + u" ("_s + motivoTemporaneo(cartella, dettaglio) +
           u")."_s;
}
} // namespace

Scrittura::Scrittura(const QString& percorso, const QString& foglio, QList<Colonna> colonne,
                     Proprieta proprieta)
    : m_percorso(percorso), m_foglio(foglio), m_colonne(std::move(colonne)),
      m_proprieta(std::move(proprieta)), m_larghezze(size_t(m_colonne.size()), 0)
{
}

Scrittura::~Scrittura()
{
    if (m_s && m_s->libro) {
        // Abandoned: the library still has to free its memory; the file is in our
        // temporary folder, which goes with it.
        workbook_close(m_s->libro);
    }
}

void Scrittura::controlla(int codice)
{
    if (codice != LXW_NO_ERROR && m_errLib == LXW_NO_ERROR)
        m_errLib = codice;
}

void Scrittura::misura(int colonna, qsizetype larghezza)
{
    auto& l = m_larghezze[size_t(colonna)];
    l = std::max(l, larghezza);
}

bool Scrittura::apri()
{
    m_s = std::make_unique<Stato>();
    if (!m_s->cartella.isValid()) {
        m_errore = messaggioTemporaneo(m_percorso, QDir::tempPath(), m_s->cartella.errorString());
        return false;
    }
    m_s->file = QFile::encodeName(m_s->cartella.filePath(u"foglio.xlsx"_s));
    m_s->tmp = QFile::encodeName(m_s->cartella.path());
    // Rows are written in order and go to disk as they come: 100,000 members take little
    // memory, and strings are written in their cells (no shared table to build).
    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    opzioni.tmpdir = m_s->tmp.data();
    m_s->libro = workbook_new_opt(m_s->file.constData(), &opzioni);
    if (!m_s->libro) {
        m_errore = messaggioTemporaneo(m_percorso, m_s->cartella.path(),
                                       u"la libreria non ha potuto iniziare il file"_s);
        return false;
    }
    // A sheet's name: at most 31 characters, none of []:*?/\ and no apostrophe at its ends.
    QString foglio = m_foglio;
    for (QChar& c : foglio)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'-';
    foglio = foglio.left(31);
    while (foglio.startsWith(u'\'') || foglio.endsWith(u'\''))
        foglio = foglio.startsWith(u'\'') ? foglio.mid(1) : foglio.chopped(1);
    const QByteArray nome = (foglio.trimmed().isEmpty() ? u"Foglio1"_s : foglio).toUtf8();
    m_s->foglio = workbook_add_worksheet(m_s->libro, nome.constData());
    if (!m_s->foglio) {
        m_errore = messaggioTemporaneo(m_percorso, m_s->cartella.path(),
                                       u"nome del foglio non valido"_s);
        return false;
    }

    m_s->intestazione = workbook_add_format(m_s->libro);
    format_set_bold(m_s->intestazione);
    format_set_bottom(m_s->intestazione, LXW_BORDER_THIN);
    m_s->codice = workbook_add_format(m_s->libro);
    format_set_num_format(m_s->codice, "@");
    m_s->capo = workbook_add_format(m_s->libro);
    format_set_text_wrap(m_s->capo);
    format_set_align(m_s->capo, LXW_ALIGN_VERTICAL_TOP);
    m_s->importo = workbook_add_format(m_s->libro);
    format_set_num_format(m_s->importo, "#,##0.00");
    m_s->data = workbook_add_format(m_s->libro);
    format_set_num_format(m_s->data, "dd/mm/yyyy");

    auto& p = m_s->proprieta;
    p = {m_proprieta.titolo.toUtf8(), m_proprieta.sezione.toUtf8(), m_proprieta.commenti.toUtf8(),
         QByteArrayLiteral("Corvalesi")};
    lxw_doc_properties props{};
    props.title = p[0].data();
    props.subject = p[1].data();
    props.company = p[1].data();
    props.comments = p[2].data();
    props.author = p[3].data();
    props.created = m_proprieta.data.isValid() ? time_t(m_proprieta.data.toSecsSinceEpoch()) : 0;
    controlla(workbook_set_properties(m_s->libro, &props));

    worksheet_freeze_panes(m_s->foglio, 1, 0);
    for (int c = 0; c < m_colonne.size(); ++c) {
        const QByteArray t = m_colonne[c].titolo.toUtf8();
        controlla(worksheet_write_string(m_s->foglio, 0, lxw_col_t(c), t.constData(),
                                         m_s->intestazione));
        // Bold is a little wider than the body's font.
        misura(c, rigaPiuLunga(m_colonne[c].titolo) + 1);
    }
    return true;
}

void Scrittura::testo(int colonna, const QString& valore)
{
    if (valore.isEmpty())
        return;
    QString v = valore;
    // A spreadsheet keeps a line break as LF.
    const bool aCapo = v.contains(u'\n') || v.contains(u'\r');
    if (aCapo)
        v.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    if (v.size() > 32767 && v.toUcs4().size() > 32767) {
        if (m_errTesto.isEmpty())
            m_errTesto = u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(m_percorso) +
                         u": alla riga "_s + QString::number(m_riga + 1) + u" il testo di \""_s +
                         m_colonne[colonna].titolo +
                         u"\" supera i 32.767 caratteri che una cella può contenere."_s;
        return;
    }
    const QByteArray u = v.toUtf8();
    lxw_format* f = m_colonne[colonna].tipo == Tipo::Codice ? m_s->codice
                    : aCapo                               ? m_s->capo
                                                          : nullptr;
    controlla(worksheet_write_string(m_s->foglio, m_riga, lxw_col_t(colonna), u.constData(), f));
    misura(colonna, rigaPiuLunga(v));
}

void Scrittura::numero(int colonna, double valore)
{
    const bool importo = m_colonne[colonna].tipo == Tipo::Importo;
    controlla(worksheet_write_number(m_s->foglio, m_riga, lxw_col_t(colonna), valore,
                                     importo ? m_s->importo : nullptr));
    // Digits, thousands separators, decimals.
    const qsizetype cifre = QString::number(qint64(std::abs(valore))).size();
    misura(colonna, cifre + (importo ? (cifre - 1) / 3 + 3 : 0) + (valore < 0 ? 1 : 0));
}

void Scrittura::data(int colonna, const QDate& valore)
{
    if (!valore.isValid())
        return;
    if (valore.year() < 1900) {
        // Before the spreadsheets' first day: kept as text.
        testo(colonna, valore.toString(u"dd/MM/yyyy"_s));
        return;
    }
    lxw_datetime d{valore.year(), valore.month(), valore.day(), 0, 0, 0};
    controlla(worksheet_write_datetime(m_s->foglio, m_riga, lxw_col_t(colonna), &d, m_s->data));
    misura(colonna, 10);
}

void Scrittura::siNo(int colonna, bool valore)
{
    testo(colonna, valore ? u"Sì"_s : u"No"_s);
}

void Scrittura::fineRiga()
{
    ++m_riga;
}

bool Scrittura::conferma()
{
    if (!m_s || !m_s->libro)
        return false;
    for (int c = 0; c < m_colonne.size(); ++c) {
        const double larghezza = double(std::clamp<qsizetype>(m_larghezze[size_t(c)] + 2, 6, 60));
        controlla(worksheet_set_column(m_s->foglio, lxw_col_t(c), lxw_col_t(c), larghezza, nullptr));
    }
    const int chiusura = workbook_close(m_s->libro);
    m_s->libro = nullptr;
    controlla(chiusura);
    if (!m_errTesto.isEmpty()) {
        m_errore = m_errTesto;
        return false;
    }
    QByteArray dati;
    QFile f(m_s->cartella.filePath(u"foglio.xlsx"_s));
    const bool letto = m_errLib == LXW_NO_ERROR && f.open(QIODevice::ReadOnly);
    if (letto)
        dati = f.readAll();
    if (!letto || !archivioIntegro(dati)) {
        m_errore = messaggioTemporaneo(
            m_percorso, m_s->cartella.path(),
            m_errLib != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(lxw_error(m_errLib)))
                                     : u"file incompleto"_s);
        return false;
    }
    return FileSicuro::scrivi(m_percorso, dati, &m_errore);
}

} // namespace FoglioXlsx
