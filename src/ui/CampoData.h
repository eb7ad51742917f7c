#pragma once

#include <QDate>
#include <QLineEdit>

// The masked date field: the user types dd/mm/yyyy; testo() gives the eight digits ddmmyyyy
// (empty when nothing was typed), the form every date rule works on.
class CampoData : public QLineEdit
{
    Q_OBJECT
public:
    explicit CampoData(QWidget* parent = nullptr);

    QString testo() const;
    void setTesto(const QString& cifre);
    QDate data() const;
    void setData(const QDate& data);
    bool vuoto() const { return testo().isEmpty(); }
};
