#include "InvioSede.h"

#include "PacchettoSede.h"
#include "data/Impostazioni.h"
#include "dialoghi/Dialoghi.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

InvioSede::InvioSede(Dialoghi& dialoghi, QObject* parent)
    : QObject(parent), m_dialoghi(dialoghi), m_programma(QStandardPaths::findExecutable(u"curl"_s))
{
    if (m_programma.isEmpty())
        m_programma = u"curl"_s;
}

InvioSede::~InvioSede()
{
    if (m_processo) {
        m_processo->disconnect(this);
        if (m_processo->state() != QProcess::NotRunning) {
            m_processo->kill();
            m_processo->waitForFinished(3000);
        }
    }
}

bool InvioSede::inCorso() const
{
    return m_processo && m_processo->state() != QProcess::NotRunning;
}

QStringList InvioSede::argomenti(const QString& archivio, const QString& destinazione,
                                 int secondiSenzaRisposta)
{
    // "-K -": the credentials come from standard input. --fail makes an HTTP refusal an
    // error too; the bar on stderr feeds the progress window.
    // A server that does not answer or stops reading would hold the transfer for ever: past
    // the time without an answer (setting "Sede/SecondiSenzaRisposta") to connect, or below
    // one byte a second for as long, the tool gives up.
    const QString stallo = QString::number(std::max(1, secondiSenzaRisposta));
    return {u"-K"_s,
            u"-"_s,
            u"--fail"_s,
            u"--progress-bar"_s,
            u"--connect-timeout"_s,
            stallo,
            u"--speed-limit"_s,
            u"1"_s,
            u"--speed-time"_s,
            stallo,
            u"-T"_s,
            archivio,
            destinazione};
}

QByteArray InvioSede::configurazione(const QString& utente, const QString& password)
{
    // The bytes the head office enciphered, as they were: its server has always received
    // the Windows-1252 form.
    const QByteArray testo = CifraturaSede::byteDaTesto(utente + u':' + password);
    QByteArray quotato;
    quotato.reserve(testo.size() + 16);
    for (char c : testo) {
        switch (c) {
        case '\\':
            quotato += "\\\\";
            break;
        case '"':
            quotato += "\\\"";
            break;
        case '\n':
            quotato += "\\n";
            break;
        case '\r':
            quotato += "\\r";
            break;
        case '\t':
            quotato += "\\t";
            break;
        case '\v':
            quotato += "\\v";
            break;
        default:
            quotato += c;
        }
    }
    return "user = \"" + quotato + "\"\n";
}

double InvioSede::percentuale(const QByteArray& uscita)
{
    static const QRegularExpression kPercento(u"(\\d{1,3}(?:[.,]\\d+)?)%"_s);
    double ultimo = -1;
    auto it = kPercento.globalMatch(QString::fromLatin1(uscita));
    while (it.hasNext()) {
        QString n = it.next().captured(1);
        n.replace(u',', u'.');
        bool ok = false;
        const double v = n.toDouble(&ok);
        if (ok && v <= 100.0)
            ultimo = v;
    }
    return ultimo;
}

bool InvioSede::avvia(const QString& cartella, const QString& archivio, const QString& utente,
                      const QString& password, const QString& destinazione, QString* errore)
{
    if (inCorso()) {
        if (errore)
            *errore = PacchettoSede::TestoInvioInCorso;
        return false;
    }
    if (m_processo) {
        m_processo->disconnect(this);
        m_processo->deleteLater();
    }
    m_processo = new QProcess(this);
    m_archivio = archivio;
    m_conservato.clear();
    m_errori.clear();
    m_dettaglio.clear();
    m_percentuale = -1;
    m_codice = -1;
    m_processo->setWorkingDirectory(cartella);
    m_processo->setStandardOutputFile(QProcess::nullDevice());
    m_processo->setProgram(m_programma);
    const int secondi =
        m_impostazioni ? m_impostazioni->apri()
                             .value(u"Sede/SecondiSenzaRisposta"_s, SecondiSenzaRispostaPredefiniti)
                             .toInt()
                       : SecondiSenzaRispostaPredefiniti;
    m_processo->setArguments(argomenti(archivio, destinazione, secondi));
    connect(m_processo, &QProcess::readyReadStandardError, this, &InvioSede::leggiErrori);
    connect(m_processo, &QProcess::finished, this, &InvioSede::terminato);
    m_processo->start(QIODevice::ReadWrite);
    if (!m_processo->waitForStarted(10000)) {
        if (errore)
            *errore = m_processo->errorString();
        m_processo->disconnect(this);
        m_processo->deleteLater();
        m_processo = nullptr;
        return false;
    }
    m_processo->write(configurazione(utente, password));
    m_processo->closeWriteChannel();
    return true;
}

void InvioSede::interrompi()
{
    if (inCorso())
        m_processo->kill();
}

bool InvioSede::attendi(int millisecondi)
{
    if (!inCorso())
        return true;
    QEventLoop ciclo;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    connect(this, &InvioSede::concluso, &ciclo, &QEventLoop::quit);
    limite.start(millisecondi);
    ciclo.exec();
    return !inCorso();
}

void InvioSede::leggiErrori()
{
    const QByteArray nuovo = m_processo->readAllStandardError();
    if (nuovo.isEmpty())
        return;
    m_errori += nuovo;
    // Keep only the tail: the bar rewrites one line with carriage returns.
    if (m_errori.size() > 4096)
        m_errori = m_errori.right(2048);
    // A percentage may arrive split across two reads: look at the line being rewritten.
    const double p = percentuale(m_errori.mid(m_errori.lastIndexOf('\r', m_errori.size() - 2) + 1));
    if (p >= 0 && p != m_percentuale) {
        m_percentuale = p;
        emit avanzamento(p);
    }
}

void InvioSede::terminato(int codice, QProcess::ExitStatus stato)
{
    leggiErrori();
    m_codice = stato == QProcess::NormalExit ? codice : -1;
    // The error line follows the bar on the same line, after a carriage return.
    QByteArray righe = m_errori;
    righe.replace('\r', '\n');
    for (const QByteArray& riga : righe.split('\n')) {
        const QByteArray r = riga.trimmed();
        if (r.startsWith("curl:"))
            m_dettaglio = QString::fromLocal8Bit(r);
    }
    const bool riuscito = m_codice == 0;
    if (!riuscito)
        conservaNonInviato();
    if (m_mostraEsito)
        m_dialoghi.messaggio(riuscito ? TestoRiuscito : testoFallito());
    emit concluso(riuscito, m_codice);
}

QString InvioSede::nomeNonInviato(const QString& archivio, const QDateTime& quando)
{
    const QFileInfo info(archivio);
    return info.dir().filePath(info.completeBaseName() + u"-NONINVIATO-"_s +
                               quando.toString(u"yyyyMMdd-HHmmss"_s) + u'.' + info.suffix());
}

void InvioSede::conservaNonInviato()
{
    // The marks of the changes in it are cleared already: the next package will not hold
    // them, so this one must not be overwritten by it.
    if (m_archivio.isEmpty())
        return;
    const QString origine =
        QDir(m_processo ? m_processo->workingDirectory() : QString()).absoluteFilePath(m_archivio);
    const QString nome = nomeNonInviato(origine, QDateTime::currentDateTime());
    if (QFile::rename(origine, nome))
        m_conservato = nome;
}

QString InvioSede::causa(int codice)
{
    // The tool's exit codes a clerk meets, said in Italian; its own line follows as detail.
    switch (codice) {
    case 6:
        return u"l'indirizzo del server della sede non è stato trovato"_s;
    case 7:
        return u"il server della sede non accetta la connessione"_s;
    case 9:
        return u"il server della sede ha rifiutato l'accesso alla cartella di destinazione"_s;
    case 22:
    case 25:
        return u"il server della sede ha rifiutato il file dati"_s;
    case 26:
        return u"il file dati non si può leggere"_s;
    case 28:
        return u"il server della sede non ha risposto entro il tempo stabilito"_s;
    case 55:
    case 56:
        return u"la connessione con il server della sede si è interrotta"_s;
    case 67:
        return u"il server della sede ha rifiutato nome utente o password"_s;
    default:
        return {};
    }
}

QString InvioSede::testoFallito() const
{
    QString t = TestoFallito;
    if (const QString c = causa(m_codice); !c.isEmpty())
        t += u"\nCausa: "_s + c + u'.';
    if (!m_dettaglio.isEmpty())
        t += u"\n"_s + m_dettaglio;
    if (!m_conservato.isEmpty())
        t += u"\nIl file dati non inviato è conservato come "_s +
             QDir::toNativeSeparators(m_conservato) +
             u": inviarlo alla sede, perché il prossimo file dati non conterrà le sue "
             u"variazioni."_s;
    return t;
}
