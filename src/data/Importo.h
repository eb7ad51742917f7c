#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

// The one message for an amount that cannot be read, with the text as typed.
QString MsgImportoIllegibile(const QString& testo);

// Money as an exact count of ten-thousandths of a euro (the stored form of a Currency
// column). Shown and typed with two decimals and the Italian separators.
class Importo
{
public:
    constexpr Importo() = default;
    static constexpr Importo daDecimillesimi(qint64 d) { return Importo(d); }
    static constexpr Importo daCentesimi(qint64 c) { return Importo(c * 100); }
    // Rounds half away from zero to the nearest ten-thousandth.
    static Importo daDouble(double euro);

    // The one reading of an amount typed or kept as text, for every field and file:
    // "12,50", "12.50", "1.234,56", "1.234.567", "1234", "-5", "€ 7,5", blanks around. A dot
    // is a decimal point only where it cannot be a thousands separator: "12.500" (twelve
    // thousand five hundred to an Italian, twelve and a half to others) is refused, as are
    // "1.234.5", "12,5,0" and letters. Up to four decimals are kept, a fifth rounds half up.
    // An empty text is 0,00 (the dialogs and typed fields count it so); nothing when the text
    // cannot be read unambiguously.
    static std::optional<Importo> daTesto(const QString& testo);

    // The same reading for any decimal number (a rate, a multiplier): sign, integer digits and
    // decimal digits, the separators already resolved. Nothing for an empty or unreadable text.
    struct Cifre
    {
        bool negativo = false;
        QString intere;   // without thousands separators; may be empty (",5")
        QString decimali; // may be empty
    };
    static std::optional<Cifre> cifre(const QString& testo);

    // Rounded half away from zero to the cent: a fee computed from a rate is charged, stored
    // and printed as this.
    Importo alCentesimo() const;

    // Column value as stored (INTEGER ten-thousandths); Null reads as 0.
    static Importo daDb(const QVariant& v) { return Importo(v.toLongLong()); }
    QVariant perDb() const { return QVariant(m_d); }

    constexpr qint64 decimillesimi() const { return m_d; }
    double euro() const { return double(m_d) / 10000.0; }
    constexpr bool zero() const { return m_d == 0; }

    // "1.234,56" with thousands separators; testoSemplice() gives "1234,56" (the form the
    // fee parameters and the dialog results are kept in).
    QString testo() const;
    QString testoSemplice() const;

    constexpr Importo operator+(Importo o) const { return Importo(m_d + o.m_d); }
    constexpr Importo operator-(Importo o) const { return Importo(m_d - o.m_d); }
    constexpr Importo operator-() const { return Importo(-m_d); }
    Importo& operator+=(Importo o) { m_d += o.m_d; return *this; }
    Importo& operator-=(Importo o) { m_d -= o.m_d; return *this; }
    // Product with a plain number (a rate, a multiplier), rounded half away from zero.
    Importo per(double fattore) const;

    constexpr auto operator<=>(const Importo&) const = default;

private:
    constexpr explicit Importo(qint64 d) : m_d(d) {}
    qint64 m_d = 0;
};
