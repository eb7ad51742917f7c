/*
 * Installs a trigger that makes the engine itself refuse chosen rows, so the program meets a
 * genuine database error. PostgreSQL needs a function and a trigger that calls it, created in that
 * order; SQLite takes condition and error in the trigger alone.
 */
#include "GuastoDb.h"

#include "data/Dialetto.h"
#include "data/Sql.h"

using namespace Qt::Literals::StringLiterals;

namespace GuastoDb {

void rifiuta(const QSqlDatabase& db, const QString& tabella, const QString& evento,
             const QString& condizione, const QString& testo)
{
    const QString nome = u"guasto_"_s + tabella;
    QString letterale = testo;
    // Quotes are doubled for the SQL literal: l'anno becomes 'l''anno'.
    letterale.replace(u"'"_s, u"''"_s);
    letterale = u'\'' + letterale + u'\'';
    if (Dialetto::suServer(db)) {
        // Rows that do not meet the condition must get "return new": a null from a before trigger
        // would silently skip them.
        Sql::eseguiDiretto(db, u"create function "_s + nome +
                                   u"() returns trigger language plpgsql as $$ begin if "_s +
                                   condizione + u" then raise exception "_s + letterale +
                                   u"; end if; return new; end $$"_s);
        Sql::eseguiDiretto(db, u"create trigger "_s + nome + u" before "_s + evento + u" on "_s +
                                   tabella + u" for each row execute function "_s + nome +
                                   u"()"_s);
    } else {
        // Here the condition sits in the when clause, and raise(abort) undoes the current
        // statement.
        Sql::eseguiDiretto(db, u"create trigger "_s + nome + u" before "_s + evento + u" on "_s +
                                   tabella + u" when "_s + condizione +
                                   u" begin select raise(abort, "_s + letterale + u"); end"_s);
    }
}

} // namespace GuastoDb
