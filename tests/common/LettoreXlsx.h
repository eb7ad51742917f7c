#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVector>

// A spreadsheet file (.xlsx) read back by a real reader, openpyxl (celle_xlsx.py), with the
// types of its cells.
struct CellaXlsx
{
    QString tipo; // "" empty, "s" text, "n" number, "d" date, "b" boolean, "e" error
    QVariant valore;
    QString formato; // number format
    bool grassetto = false;
};

struct FoglioLetto
{
    QString nome;
    QString blocco; // first cell below and right of the frozen panes ("A2"), or empty
    QJsonObject larghezze; // column letter -> width
    QVector<QVector<CellaXlsx>> righe;
};

struct FileXlsx
{
    QJsonObject proprieta;
    QVector<FoglioLetto> fogli;
};

// False with the reader's error in *errore.
bool LeggiXlsx(const QString& percorso, FileXlsx& file, QString* errore);
