#pragma once

#include <QObject>
#include <QString>

class Dialoghi;
class Impostazioni;
class TDMSoci;
class TFSelRic;
class QWidget;
struct DatiSocio;
struct TDatiSys;

// The receipt windows as the member window reaches them: it owns the receipt selection (and
// with it the receipt editor) for the whole run and answers the member window's requests.
class ServizioRicevute : public QObject
{
    Q_OBJECT
public:
    ServizioRicevute(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                     const Impostazioni& impostazioni, QWidget* finestra);

    TFSelRic& selezione() { return *m_selezione; }

    // "Ricevute": the member's receipts, modally.
    void apriRicevute(const DatiSocio& socio);
    // "Salva e S&tampa" on a new firm: a new receipt with the given service codes ("QA"
    // ticks the membership fee); returns when the receipt editor closes.
    void nuovaRicevuta(const DatiSocio& socio, const QString& codiciServizio);

private:
    Dialoghi& m_dialoghi;
    TFSelRic* m_selezione;
};
