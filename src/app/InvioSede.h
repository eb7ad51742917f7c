#pragma once

#include "data/Impostazioni.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

class Dialoghi;

// Uploads the head-office archive with the system's transfer tool (curl), in the background.
// User and password reach the tool through a configuration written on its standard input,
// never on its command line, so they do not show in the process list. The end is reported
// on the main thread by the tool's exit code.
class InvioSede : public QObject
{
    Q_OBJECT
public:
    explicit InvioSede(Dialoghi& dialoghi, QObject* parent = nullptr);
    ~InvioSede() override;

    // The tool to run; the system's curl unless set (tests point it elsewhere).
    void setProgramma(const QString& programma) { m_programma = programma; }
    const QString& programma() const { return m_programma; }

    bool inCorso() const;

    // Starts the upload of `archivio` to `destinazione`, with `cartella` as the current
    // directory. False, with the system's reason, when the tool cannot be started.
    bool avvia(const QString& cartella, const QString& archivio, const QString& utente,
               const QString& password, const QString& destinazione, QString* errore);
    // Stops a running upload; it then ends as failed.
    void interrompi();
    // Waits (running the event loop) until the running upload ends; false on timeout.
    bool attendi(int millisecondi);

    // Whether the end is told to the user with the two messages (the unattended run reports
    // on its own).
    void setMostraEsito(bool mostra) { m_mostraEsito = mostra; }

    int codiceUscita() const { return m_codice; }
    // Last error line the tool wrote, for the progress window and the unattended log.
    const QString& dettaglio() const { return m_dettaglio; }

    // The failure message: the fixed text, the cause in Italian, the tool's own error line,
    // and where the unsent archive was kept.
    QString testoFallito() const;
    // The cause of a failed upload in Italian for the tool's exit code; empty when unknown.
    static QString causa(int codice);
    // Where a failed upload's archive is kept, under a dated name beside it; empty when none.
    const QString& conservato() const { return m_conservato; }
    static QString nomeNonInviato(const QString& archivio, const QDateTime& quando);

    // `secondiSenzaRisposta`: how long a server may stay silent before the tool gives up.
    static QStringList argomenti(const QString& archivio, const QString& destinazione,
                                 int secondiSenzaRisposta = SecondiSenzaRispostaPredefiniti);
    static constexpr int SecondiSenzaRispostaPredefiniti = 60;
    // The settings that hold the silence limit (key "Sede/SecondiSenzaRisposta"), read at
    // each start; without them, the default.
    void usaImpostazioni(const Impostazioni& impostazioni) { m_impostazioni = impostazioni; }
    // The tool's configuration with the credentials, in the tool's quoting.
    static QByteArray configurazione(const QString& utente, const QString& password);
    // The last percentage in a piece of the tool's progress output, or -1.
    static double percentuale(const QByteArray& uscita);

    static inline const QString TestoRiuscito =
        QStringLiteral("trasferimento a sede correttamente concluso");
    static inline const QString TestoFallito =
        QStringLiteral("trasferimento a sede non andato a buon fine..contattare la sede");

signals:
    void avanzamento(double percentuale);
    void concluso(bool riuscito, int codice);

private:
    void leggiErrori();
    void terminato(int codice, QProcess::ExitStatus stato);
    void conservaNonInviato();

    Dialoghi& m_dialoghi;
    QString m_programma;
    QProcess* m_processo = nullptr;
    QString m_archivio;
    QString m_conservato;
    QByteArray m_errori;
    QString m_dettaglio;
    int m_codice = -1;
    double m_percentuale = -1;
    bool m_mostraEsito = true;
    std::optional<Impostazioni> m_impostazioni;
};
