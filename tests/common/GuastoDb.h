#pragma once

#include <QSqlDatabase>
#include <QString>

// A database fault the tests provoke, on either engine: a trigger that refuses the rows of a
// table meeting a condition, with the given text as the engine's error.
namespace GuastoDb {

// `evento`: "insert", "update" or "update of Colonna"; `condizione`: a condition on the new
// row, written so that both engines read it ("new.PName = 'GUASTO'"). The trigger is named
// after the table: one per table.
void rifiuta(const QSqlDatabase& db, const QString& tabella, const QString& evento,
             const QString& condizione, const QString& testo);

} // namespace GuastoDb
