#pragma once

#include "data/CopiaSicurezza.h"

#include <QDate>
#include <QDialog>
#include <functional>

class Dialoghi;
class QLabel;
class QPushButton;
class QTableWidget;
class TDMSoci;

// File menu "Copia di sicurezza…": a manual copy with its progress, then where it went.
void CopiaSicurezzaManuale(TDMSoci& dm, Dialoghi& dialoghi, QWidget* genitore);

// The first start of each day takes an automatic copy when the destination holds none of
// that day. A failure is told but does not stop the program. True when a copy was made.
bool CopiaGiornaliera(TDMSoci& dm, Dialoghi& dialoghi, const QDate& oggi, QWidget* genitore);

// File menu "Ripristina copia…": lists the copies of the workstation's destination with date,
// version and counts (another file can be chosen), and restores the chosen one after a
// confirmation. After a restore `riavvia` is called: the program starts again on the
// restored database (and upgrades it when it is older).
class TFRipristino : public QDialog
{
    Q_OBJECT
public:
    TFRipristino(TDMSoci& dm, Dialoghi& dialoghi, std::function<void()> riavvia,
                 QWidget* genitore = nullptr);

    const QList<CopiaSicurezza::InfoCopia>& copie() const { return m_copie; }
    // Restores the copy of the row (the selected one by default); true when done.
    bool Ripristina(int riga = -1);
    bool RipristinaFile(const QString& file);
    void AltroFile();

private:
    void carica();

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    std::function<void()> m_riavvia;
    QLabel* m_cartella;
    QTableWidget* m_tabella;
    QPushButton* m_ripristina;
    QList<CopiaSicurezza::InfoCopia> m_copie;
};
