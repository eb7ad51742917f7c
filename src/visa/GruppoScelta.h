#pragma once

#include <QGroupBox>

class QButtonGroup;

// A yes/no radio group of the minutes: buttons "Si" and "No", index -1 when none is chosen.
// sceltaUtente() is emitted only for a click of the user; setIndice() is silent.
class GruppoScelta : public QGroupBox
{
    Q_OBJECT
public:
    GruppoScelta(const QString& nome, const QString& titolo, QWidget* parent = nullptr);
    int indice() const;
    void setIndice(int indice);

signals:
    void sceltaUtente(int indice);

private:
    QButtonGroup* m_gruppo;
};
