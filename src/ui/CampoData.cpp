/*
 * Holds a date as text behind a dd/mm/yyyy mask; data() and setData() both go through the bare
 * digits of testo() and setTesto().
 */
#include "CampoData.h"

#include "data/UFuncs.h"

using namespace Qt::Literals::StringLiterals;

CampoData::CampoData(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(u"99/99/9999;_"_s);
    setMaximumWidth(fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16);
    // A layout short of room must not cut the date ("2/2026").
    setMinimumWidth(fontMetrics().horizontalAdvance(u"00/00/0000"_s) + 16);
}

QString CampoData::testo() const
{
    QString t = text();
    // An untouched mask reads as "//", so the separators must go before the field can count as
    // empty.
    t.remove(u'/');
    t.remove(u' ');
    return t;
}

void CampoData::setTesto(const QString& cifre)
{
    if (cifre.isEmpty()) {
        clear();
        return;
    }
    setText(cifre.left(2) + u'/' + cifre.mid(2, 2) + u'/' + cifre.mid(4, 4));
}

QDate CampoData::data() const
{
    return DataDaTesto(testo());
}

void CampoData::setData(const QDate& d)
{
    setTesto(TestoDaData(d));
}
