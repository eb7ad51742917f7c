#pragma once

#include "data/CodiciFiscali.h"

#include <QDate>
#include <QString>

// The 16-character fiscal code of an invented person, built by the public rules: three
// letters of the surname, three of the name, year, month letter, day (plus 40 for women),
// the municipality's cadastral code and the check letter.
namespace DemoSezioneCodici {

// Letters of a name as the fiscal code reads them: upper case, no accents, no blanks.
inline QString lettere(const QString& s)
{
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D).toUpper())
        if (c >= u'A' && c <= u'Z')
            out += c;
    return out;
}

inline bool vocale(QChar c)
{
    return QStringView(u"AEIOU").contains(c);
}

inline QString codiceCognome(const QString& cognome)
{
    QString cons, voc;
    for (QChar c : lettere(cognome))
        (vocale(c) ? voc : cons) += c;
    return QString(cons + voc + QStringLiteral("XXX")).left(3);
}

inline QString codiceNome(const QString& nome)
{
    QString cons, voc;
    for (QChar c : lettere(nome))
        (vocale(c) ? voc : cons) += c;
    if (cons.size() >= 4)
        return QString(cons.at(0)) + cons.at(2) + cons.at(3);
    return QString(cons + voc + QStringLiteral("XXX")).left(3);
}

inline QString codiceFiscale(const QString& cognome, const QString& nome, bool donna,
                             const QDate& nato, const QString& comune)
{
    static const QString mesi = QStringLiteral("ABCDEHLMPRST");
    const QString quindici =
        codiceCognome(cognome) + codiceNome(nome) +
        QString::number(nato.year() % 100).rightJustified(2, u'0') + mesi.at(nato.month() - 1) +
        QString::number(nato.day() + (donna ? 40 : 0)).rightJustified(2, u'0') + comune;
    return quindici + CarattereControlloCodiceFiscale(quindici);
}

} // namespace DemoSezioneCodici
