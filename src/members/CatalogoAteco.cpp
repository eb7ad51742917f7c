#include "CatalogoAteco.h"

#include "data/Sql.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QList<VoceAteco> leggi(const QSqlDatabase& db, const QString& sql, const QString& codice = {},
                       bool conParametro = false)
{
    QSqlQuery q = Sql::prepara(db, sql);
    if (conParametro)
        q.bindValue(u":p"_s, codice);
    Sql::esegui(q);
    QList<VoceAteco> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

const char16_t* const kFigli[] = {
    u"select codice,descrizione from ateco2007 where codice=divisione and sezione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=gruppo and divisione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=classe and gruppo=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=categoria and classe=:p "
    u"group by codice,descrizione order by codice",
};

const char16_t* const kFoglie[] = {
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and sezione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and divisione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and gruppo=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and classe=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and categoria=:p "
    u"group by codice,descrizione order by codice",
};
} // namespace

namespace CatalogoAteco {

int LunghezzaCodice(Livello l)
{
    static constexpr int lunghezze[] = {1, 2, 4, 5, 7};
    return lunghezze[l];
}

QList<VoceAteco> Sezioni(const QSqlDatabase& db)
{
    return leggi(db, u"select codice,descrizione from ateco2007 where codice=sezione "
                     "group by codice,descrizione order by codice"_s);
}

QList<VoceAteco> Figli(const QSqlDatabase& db, Livello livello, const QString& codice)
{
    if (livello == Categoria)
        return {};
    return leggi(db, QString::fromUtf16(kFigli[livello]), codice, true);
}

QList<VoceAteco> Sottocategorie(const QSqlDatabase& db)
{
    return leggi(db, u"select codice,descrizione from ateco2007 where codice=sottocategoria "
                     "group by codice,descrizione order by codice"_s);
}

QList<VoceAteco> Sottocategorie(const QSqlDatabase& db, Livello livello, const QString& codice)
{
    return leggi(db, QString::fromUtf16(kFoglie[livello]), codice, true);
}

} // namespace CatalogoAteco
