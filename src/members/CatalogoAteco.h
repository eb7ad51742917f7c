#pragma once

#include "data/RiferimentiDb.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Reading the ATECO 2007 classification for the picker: one node is a code and its
// description (VoceAteco).
namespace CatalogoAteco {
// The levels of the classification, from the top.
using Livello = RiferimentiDb::Livello;
using enum RiferimentiDb::Livello;
// Characters of a level's code at the start of a list item.
int LunghezzaCodice(Livello l);

QList<VoceAteco> Sezioni(const QSqlDatabase& db);
// The nodes of the level below `livello` under the node `codice`.
QList<VoceAteco> Figli(const QSqlDatabase& db, Livello livello, const QString& codice);
// Every subcategory (the codes members carry), or those under one node.
QList<VoceAteco> Sottocategorie(const QSqlDatabase& db);
QList<VoceAteco> Sottocategorie(const QSqlDatabase& db, Livello livello, const QString& codice);
} // namespace CatalogoAteco
