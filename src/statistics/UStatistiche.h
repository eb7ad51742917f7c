#pragma once

#include "data/Statistiche.h"

#include <QDialog>
#include <vector>

class Dialoghi;
class QChartView;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTableView;
class TDMSoci;
struct TDatiSys;

namespace Report {
class Documento;
}

// "Statistiche": the section at a glance. One page per chart (members by type and by town,
// joins and cessations, receipts by month and line, visas and attestations), each chart with
// its table of figures beside it; the current one exports as PNG, PDF or tab-separated text.
class TFStatistiche : public QDialog
{
    Q_OBJECT
public:
    TFStatistiche(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                  Statistiche::CalcoloBollo bollo, QWidget* parent = nullptr);
    ~TFStatistiche() override;

    enum Grafico
    {
        Tipologia,
        Comuni,
        Adesioni,
        Riscossioni,
        Visti,
        NumGrafici
    };

    // The tables shown, as plain rows, in the order of the pages.
    const std::vector<Statistiche::Tabella>& tabelle() const { return m_tabelle; }
    int corrente() const;
    void mostra(Grafico g);

    // Reads every figure again for the year in the box; false when the database failed.
    bool Aggiorna();

    // The chart of a page as a picture of `dimensione` pixels.
    QImage immagine(Grafico g, const QSize& dimensione) const;
    // The page as a document: title, chart, table of figures (landscape A4).
    Report::Documento documento(Grafico g) const;

    void EsportaPngClick();
    void EsportaPdfClick();
    void EsportaTestoClick();
    // "Esporta come foglio di calcolo (.xlsx)": the table of the page shown.
    void EsportaXlsxClick();

private:
    QString nomeFile(const QString& estensione) const;

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    Statistiche::CalcoloBollo m_bollo;
    std::vector<Statistiche::Tabella> m_tabelle;
    QSpinBox* SpinAnno;
    QTabWidget* TabGrafici;
    std::vector<QChartView*> m_viste;
    std::vector<QTableView*> m_griglie;
};
