#include "OrdineTesti.h"

#include "Sql.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace OrdineTesti {
namespace {
// Folded forms of U+00C0..U+00FF.
constexpr char16_t kLatino1[64] = {
    u'a', u'a', u'a', u'a', u'a', u'a', 0xE6, u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0xF0, u'n', u'o', u'o', u'o', u'o', u'o', 0xD7, u'o', u'u', u'u', u'u', u'u', u'y', 0xFE, 0xDF,
    u'a', u'a', u'a', u'a', u'a', u'a', 0xE6, u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0xF0, u'n', u'o', u'o', u'o', u'o', u'o', 0xF7, u'o', u'u', u'u', u'u', u'u', u'y', 0xFE, u'y'};

constexpr char32_t piega(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xFF)
        return kLatino1[c - 0xC0];
    switch (c) {
    case 0x152: // Œ
        return 0x153;
    case 0x160: // Š
    case 0x161:
        return u's';
    case 0x17D: // Ž
    case 0x17E:
        return u'z';
    case 0x178: // Ÿ
        return u'y';
    default:
        return c;
    }
}

// Next code point of UTF-8 text at `i`, which it moves past it.
char32_t prossimo(const unsigned char* s, int n, int& i)
{
    const unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    int seguito = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t cp = c & (0x3F >> seguito);
    while (seguito-- > 0 && i < n)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

int confronta(void*, int n1, const void* a, int n2, const void* b)
{
    const auto* s1 = static_cast<const unsigned char*>(a);
    const auto* s2 = static_cast<const unsigned char*>(b);
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        const char32_t c1 = piega(prossimo(s1, n1, i));
        const char32_t c2 = piega(prossimo(s2, n2, j));
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
    }
    return (i < n1) - (j < n2);
}

void funzione(sqlite3_context* ctx, int, sqlite3_value** argomenti)
{
    if (sqlite3_value_type(argomenti[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* t = sqlite3_value_text(argomenti[0]);
    const int n = sqlite3_value_bytes(argomenti[0]);
    const QString piegato =
        Piega(QString::fromUtf8(reinterpret_cast<const char*>(t), n));
    const QByteArray u = piegato.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

sqlite3* nativo(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

const char16_t* const kIndici[][2] = {
    {u"soci_attivo_ditta_it", u"FlagAttivo, Ditta"},
    {u"soci_attivo_nome_it", u"FlagAttivo, NomeCognome"},
    {u"soci_ditta_it", u"Ditta"},
    {u"soci_nome_it", u"NomeCognome"},
};
} // namespace

QString Piega(const QString& testo)
{
    QString r = testo;
    for (QChar& c : r)
        c = QChar(char16_t(piega(c.unicode())));
    return r;
}

bool Registra(const QSqlDatabase& db)
{
    return Registra(nativo(db));
}

bool Registra(sqlite3* h)
{
    if (!h)
        return false;
    const QByteArray c = Collazione.toUtf8();
    const QByteArray f = Funzione.toUtf8();
    return sqlite3_create_collation(h, c.constData(), SQLITE_UTF8, nullptr, confronta) ==
               SQLITE_OK &&
           sqlite3_create_function(h, f.constData(), 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   funzione, nullptr, nullptr) == SQLITE_OK;
}

namespace {
// The letters beyond ASCII the folding changes, and what each becomes, for translate().
std::pair<QString, QString> tabellaPiegatura()
{
    QString da, a;
    for (char32_t c = 0x80; c < 0x180; ++c) {
        const char32_t p = piega(c);
        if (p != c) {
            da += QChar(char16_t(c));
            a += QChar(char16_t(p));
        }
    }
    return {da, a};
}

QString letterale(const QString& t)
{
    return u"'"_s + QString(t).replace(u'\'', u"''"_s) + u'\'';
}
} // namespace

void CreaFunzioni(const QSqlDatabase& db)
{
    // Equal without regard to case, as SQLite's NOCASE columns compare (its order is not
    // SQLite's: ordering goes through Chiave and nocase()).
    Sql::eseguiDiretto(db, u"create collation if not exists nocase (provider = icu, locale = "
                           u"'und-u-ks-level2', deterministic = false)"_s);
    // A-Z folded alone: lower() under "C" folds ASCII only. translate() walks its whole table
    // for every character, some microseconds a name: nocaseit() calls it only for a name
    // that has a letter beyond ASCII.
    Sql::eseguiDiretto(db, u"create or replace function nocase(t text) returns text language "
                           u"sql immutable strict parallel safe as $$ select lower(t collate "
                           u"\"C\") $$"_s);
    const auto [da, a] = tabellaPiegatura();
    // nocaseit keys the grid's indexes: kept a call of its own (the SET stops the planner from
    // inlining it) with a cost that tells the planner to read those indexes rather than fold
    // every row of the table.
    Sql::eseguiDiretto(db, u"create or replace function "_s + Funzione +
                               u"(t text) returns text language sql immutable strict parallel "
                               u"safe cost 1000 set search_path = pg_catalog as $$ select case "
                               u"when octet_length(t) = length(t) then lower(t collate \"C\") "
                               u"else translate(lower(t collate \"C\"), "_s +
                               letterale(da) + u", "_s + letterale(a) + u") end $$"_s);
}

QString Chiave(const QSqlDatabase& db, const QString& colonna)
{
    if (db.driverName() == u"QPSQL"_s)
        return Funzione + u'(' + colonna + u") collate \"C\""_s;
    return colonna + u" collate "_s + Collazione;
}

QString ChiaveNocase(const QSqlDatabase& db, const QString& colonna)
{
    // On SQLite the column as it stands: its schema already compares it NOCASE.
    return db.driverName() == u"QPSQL"_s ? Nocase(db, colonna) : colonna;
}

QString Nocase(const QSqlDatabase& db, const QString& espressione)
{
    if (db.driverName() == u"QPSQL"_s)
        return u"nocase("_s + espressione + u") collate \"C\""_s;
    return espressione + u" COLLATE NOCASE"_s;
}

QString Simile(const QSqlDatabase& db, const QString& espressione, const QString& parametro)
{
    if (db.driverName() == u"QPSQL"_s)
        return u"nocase("_s + espressione + u") collate \"C\" like nocase("_s + parametro +
               u") collate \"C\""_s;
    return espressione + u" like "_s + parametro;
}

QString Valore(const QSqlDatabase& db, const QString& parametro)
{
    if (db.driverName() == u"QPSQL"_s)
        return Funzione + u'(' + parametro + u") collate \"C\""_s;
    return parametro;
}

void CreaIndici(const QSqlDatabase& db)
{
    if (db.driverName() == u"QPSQL"_s) {
        for (const auto& indice : kIndici) {
            QString colonne = QString::fromUtf16(indice[1]);
            const qsizetype virgola = colonne.lastIndexOf(u", "_s);
            const qsizetype inizio = virgola < 0 ? 0 : virgola + 2;
            // Empty names first, as SQLite orders them (Dialetto::ordine): so the index gives
            // the grid's order as it stands, forwards and backwards, without a sort.
            // The code after the name, as SQLite's index holds the row number: members of the
            // same name (all those without a firm) come in the grid's order without a sort.
            // The column itself rides along: counting a range of names (the grid's position
            // of a member) then reads the index alone, not every row.
            const QString colonna = colonne.mid(inizio);
            colonne = colonne.left(inizio) + Chiave(db, colonna) + u" nulls first, IDSocio"_s;
            Sql::eseguiDiretto(db, u"create index if not exists "_s +
                                       QString::fromUtf16(indice[0]) + u" on soci ("_s +
                                       colonne + u") include ("_s + colonna + u')');
        }
        return;
    }
    // The last column of each is the one ordered by the folding.
    for (const auto& indice : kIndici)
        Sql::eseguiDiretto(db, u"create index if not exists "_s + QString::fromUtf16(indice[0]) +
                                   u" on soci ("_s + QString::fromUtf16(indice[1]) +
                                   u" collate "_s + Collazione + u')');
}

void TogliIndici(const QSqlDatabase& db)
{
    for (const auto& indice : kIndici)
        Sql::eseguiDiretto(db, u"drop index if exists "_s + QString::fromUtf16(indice[0]));
}

} // namespace OrdineTesti
