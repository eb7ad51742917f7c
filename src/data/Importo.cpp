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

QString MsgImportoIllegibile(const QString& testo)
{
    return u"L'importo \""_s + testo.trimmed() +
           u"\" non è leggibile: scrivere i decimali dopo la virgola, ad esempio 1.234,56 "
           "oppure 12,50."_s;
}

namespace {
bool soloCifre(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Digits split by points into groups of three after a first group of one to three: the
// points are thousands separators.
bool gruppiMigliaia(const QStringList& gruppi)
{
    if (gruppi.size() < 2 || gruppi[0].isEmpty() || gruppi[0].size() > 3)
        return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3)
            return false;
    return true;
}
} // namespace

std::optional<Importo::Cifre> Importo::cifre(const QString& testo)
{
    QString t = testo.trimmed();
    t.remove(u'€');
    t = t.trimmed();
    Cifre c;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        c.negativo = t.startsWith(u'-');
        t = t.mid(1);
    }
    if (t.isEmpty() || !soloCifre(QString(t).remove(u'.').remove(u',')))
        return std::nullopt;
    if (t.count(u',') > 1)
        return std::nullopt;
    const qsizetype virgola = t.indexOf(u',');
    if (virgola >= 0) {
        // With a comma the comma is the decimal separator and points group thousands.
        c.intere = t.left(virgola);
        c.decimali = t.mid(virgola + 1);
        if (c.decimali.contains(u'.'))
            return std::nullopt;
        if (c.intere.contains(u'.')) {
            const QStringList gruppi = c.intere.split(u'.');
            if (!gruppiMigliaia(gruppi))
                return std::nullopt;
            c.intere = gruppi.join(QString());
        }
    } else if (t.contains(u'.')) {
        const QStringList gruppi = t.split(u'.');
        if (gruppi.size() > 2) {
            // Two points or more can only group thousands.
            if (!gruppiMigliaia(gruppi))
                return std::nullopt;
            c.intere = gruppi.join(QString());
        } else {
            // One point: a decimal point, unless it could as well group thousands.
            if (gruppiMigliaia(gruppi) && !gruppi[0].startsWith(u'0'))
                return std::nullopt;
            c.intere = gruppi[0];
            c.decimali = gruppi[1];
        }
    } else {
        c.intere = t;
    }
    if (c.intere.isEmpty() && c.decimali.isEmpty())
        return std::nullopt;
    return c;
}

std::optional<Importo> Importo::daTesto(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return Importo();
    const auto c = cifre(testo);
    if (!c || c->intere.size() > 14)
        return std::nullopt;
    qint64 valore = c->intere.isEmpty() ? 0 : c->intere.toLongLong() * 10000;
    // Beyond four decimals the amount is rounded half up on the fifth digit.
    valore += QString(c->decimali + u"0000"_s).left(4).toLongLong();
    if (c->decimali.size() > 4 && c->decimali.at(4).digitValue() >= 5)
        valore += 1;
    return Importo(c->negativo ? -valore : valore);
}

Importo Importo::alCentesimo() const
{
    const qint64 a = (std::llabs(m_d) + 50) / 100 * 100;
    return Importo(m_d < 0 ? -a : a);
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
