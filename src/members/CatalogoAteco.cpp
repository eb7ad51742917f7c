/*
 * Hands the picker's questions about ATECO nodes to a RiferimentiDb made for the call, keeping no
 * state.
 */
#include "CatalogoAteco.h"

namespace CatalogoAteco {

int LunghezzaCodice(Livello l)
{
    // Indexed by the level's enum value: the second level takes 2 characters, the fifth 7.
    static constexpr int lunghezze[] = {1, 2, 4, 5, 7};
    return lunghezze[l];
}

QList<VoceAteco> Sezioni(const QSqlDatabase& db)
{
    return RiferimentiDb(db).sezioni();
}

QList<VoceAteco> Figli(const QSqlDatabase& db, Livello livello, const QString& codice)
{
    return RiferimentiDb(db).figli(livello, codice);
}

QList<VoceAteco> Sottocategorie(const QSqlDatabase& db)
{
    return RiferimentiDb(db).sottocategorie();
}

QList<VoceAteco> Sottocategorie(const QSqlDatabase& db, Livello livello, const QString& codice)
{
    return RiferimentiDb(db).sottocategorie(livello, codice);
}

} // namespace CatalogoAteco
