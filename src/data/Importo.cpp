#include "Importo.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

Importo Importo::daDouble(double euro)
{
    return Importo(qint64(std::llround(euro * 10000.0)));
}

Importo Importo::per(double fattore) const
{
    return daDouble(euro() * fattore);
}

std::optional<Importo> Importo::daTesto(const QString& testo)
{
    QString t = testo.trimmed();
    t.remove(u'€');
    t = t.trimmed();
    if (t.isEmpty())
        return Importo();
    bool negativo = false;
    if (t.startsWith(u'-')) {
        negativo = true;
        t = t.mid(1);
    } else if (t.startsWith(u'+')) {
        t = t.mid(1);
    }
    // The comma is the decimal separator; points are thousands separators.
    const qsizetype virgola = t.indexOf(u',');
    QString intera = virgola < 0 ? t : t.left(virgola);
    QString decimali = virgola < 0 ? QString() : t.mid(virgola + 1);
    if (intera.contains(u'.')) {
        const QStringList gruppi = intera.split(u'.');
        for (qsizetype i = 1; i < gruppi.size(); ++i)
            if (gruppi[i].size() != 3)
                return std::nullopt;
        intera = gruppi.join(QString());
    }
    if (intera.isEmpty() && decimali.isEmpty())
        return std::nullopt;
    for (QChar c : intera)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    for (QChar c : decimali)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    if (intera.size() > 14)
        return std::nullopt;
    qint64 valore = intera.isEmpty() ? 0 : intera.toLongLong() * 10000;
    // Beyond four decimals the amount is rounded half up on the fifth digit.
    const QString d4 = QString(decimali + u"0000"_s).left(4);
    valore += d4.toLongLong();
    if (decimali.size() > 4 && decimali.at(4).digitValue() >= 5)
        valore += 1;
    return Importo(negativo ? -valore : valore);
}

QString Importo::testoSemplice() const
{
    // Two decimals, half away from zero.
    qint64 c = (std::llabs(m_d) + 50) / 100;
    QString s = QString::number(c / 100) + u',' + QString::number(c % 100).rightJustified(2, u'0');
    return (m_d < 0 && c != 0) ? u'-' + s : s;
}

QString Importo::testo() const
{
    qint64 c = (std::llabs(m_d) + 50) / 100;
    QString intera = QString::number(c / 100);
    for (qsizetype i = intera.size() - 3; i > 0; i -= 3)
        intera.insert(i, u'.');
    QString s = intera + u',' + QString::number(c % 100).rightJustified(2, u'0');
    return (m_d < 0 && c != 0) ? u'-' + s : s;
}
