#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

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

    // Parses "1.234,56", "1234,56", "300,00", "-5", "12,3456". An empty text is 0,00 (as the
    // amount texts of the fee schedule and of the dialogs count it). Returns nothing when the
    // text is not an amount.
    static std::optional<Importo> daTesto(const QString& testo);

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
