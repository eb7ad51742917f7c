#include "ListaRicev.h"

#include "data/CampoFoglio.h"
#include "data/Importo.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace ListaRicev {

const QStringList Colonne = {u"idsocio"_s,      u"NomeCognome"_s, u"Ditta"_s,       u"CodFisc"_s,
                             u"PIva"_s,         u"NumRicev"_s,    u"Anno"_s,        u"Dataricev"_s,
                             u"quotaass"_s,     u"quotaint"_s,    u"quotasupp"_s,   u"quotaASL"_s,
                             u"quotastraord"_s, u"quotavisto"_s,  u"NumSoci"_s,     u"quotaassev"_s,
                             u"Altro"_s,        u"quotaaltro"_s,  u"AssevVolume"_s, u"VCUnico"_s,
                             u"FlagVariato"_s};

const QStringList Titoli = [] {
    QStringList t = Colonne;
    t[0] = u"Id Associato"_s;
    return t;
}();

QString Statement(Ordine ordine)
{
    const QString colonna = ordine == Ordine::Codice  ? u"Ricevute.idSocio"_s
                            : ordine == Ordine::Ditta ? u"Soci.Ditta"_s
                                                      : u"Soci.PIva"_s;
    return u"SELECT RICEVUTE.*, Soci.NomeCognome, Soci.Ditta, Soci.CodFisc, Soci.PIva FROM "
           u"RICEVUTE INNER JOIN Soci ON RICEVUTE.idsocio = Soci.IDSocio WHERE anno=:panno "
           u"ORDER BY "_s +
           colonna;
}

QStringList Anni(int annoCorrente)
{
    QStringList a;
    for (int y = 2000; y <= annoCorrente; ++y)
        a << QString::number(y);
    return a;
}

QString TestoExport(const QSqlDatabase& db, const QString& anno, Ordine ordine)
{
    static const QSet<QString> importi = {u"quotaass"_s,   u"quotaint"_s,     u"quotasupp"_s,
                                          u"quotaASL"_s,   u"quotastraord"_s, u"quotavisto"_s,
                                          u"quotaassev"_s, u"quotaaltro"_s};
    static const QSet<QString> siNo = {u"VCUnico"_s, u"FlagVariato"_s};
    static const QSet<QString> codici = {u"CodFisc"_s, u"PIva"_s};
    using CampoFoglio::Quotato;

    QSqlQuery q = Sql::prepara(db, Statement(ordine));
    q.setForwardOnly(true);
    q.bindValue(u":panno"_s, anno);
    Sql::esegui(q);
    // The joined names come last in the row, so the member's columns win over any
    // same-named column of the receipt.
    const QSqlRecord r = q.record();
    std::vector<int> indici;
    for (const QString& c : Colonne) {
        int i = -1;
        for (int k = r.count() - 1; k >= 0; --k)
            if (r.fieldName(k).compare(c, Qt::CaseInsensitive) == 0) {
                i = k;
                break;
            }
        if (i < 0)
            throw ErroreDb(u"Colonna mancante: "_s + c);
        indici.push_back(i);
    }

    QString testo = Titoli.join(u'\t') + u"\r\n"_s;
    while (q.next()) {
        for (int n = 0; n < Colonne.size(); ++n) {
            const QVariant v = q.value(indici[size_t(n)]);
            if (!v.isNull()) {
                const QString& c = Colonne[n];
                if (importi.contains(c))
                    testo += Quotato(Importo::daDb(v).testoSemplice());
                else if (siNo.contains(c))
                    testo += Quotato(v.toInt() != 0 ? u"True"_s : u"False"_s);
                else if (c == u"Dataricev"_s) {
                    const QDate d = Sql::data(v);
                    testo += Quotato(d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : v.toString());
                } else
                    // Quoted values still read as numbers: the codes go as formulas, which
                    // keep their leading zeros, and so does any other text a spreadsheet
                    // would not keep as it is.
                    testo += CampoFoglio::Campo(v.toString(), codici.contains(c)
                                                                  ? CampoFoglio::Forma::Codice
                                                                  : CampoFoglio::Forma::Quotato);
            }
            testo += u'\t';
        }
        testo += u"\r\n"_s;
    }
    return testo;
}

QString Scrivi(const QString& percorso, const QString& testo)
{
    QString errore;
    QList<int> inesatte;
    if (!TestoAnsi::scriviFile(percorso, testo, &errore, &inesatte))
        throw ErroreDb(errore);
    return TestoAnsi::avvisoRigheInesatte(percorso, inesatte);
}

} // namespace ListaRicev
