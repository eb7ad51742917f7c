#pragma once

// The membership form: page 1 with the member's data, the declaration of adhesion and the
// signature; for adhesions from 25/05/2018 on, page 2 with the GDPR notice and the consent.
// One complete copy per COPIESCHEDA parameter, each with its "Copia per:" line.

#include "report/Documento.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <optional>

class Dialoghi;
struct TDatiSys;

// The form's value handler: the value of each variable of the form by its name; names it does
// not know give an invalid QVariant.
class ValoriScheda
{
public:
    // `socio` is the member's row of `soci`. `dataFinestra` is the adhesion date typed in the
    // member window (it chooses the privacy texts of page 1); invalid: the stored one.
    ValoriScheda(const QSqlDatabase& db, const TDatiSys& dati, const QSqlRecord& socio,
                 const QDate& dataFinestra = {});

    QVariant valore(const QString& nome) const;
    QString testo(const QString& nome) const { return valore(nome).toString(); }

    // The stored adhesion date (invalid when missing) and the date the form's rules use
    // (the stored one, today when missing).
    QDate dataAdesione() const { return m_dataAdesione; }
    QDate dataRegole() const;
    // Adhesions on or after this date get the GDPR page and no privacy frame on page 1.
    static inline const QDate DataGdpr = QDate(2018, 5, 25);
    bool gdpr() const { return dataRegole() >= DataGdpr; }

    const QSqlRecord& socio() const { return m_socio; }
    const TDatiSys& dati() const { return m_dati; }

private:
    QSqlDatabase m_db;
    const TDatiSys& m_dati;
    QSqlRecord m_socio;
    QDate m_dataAdesione;
    QDate m_dataFinestra;
};

// Every column of the member; nothing when no member has that code. Throws ErroreDb.
std::optional<QSqlRecord> LeggiSocioScheda(const QSqlDatabase& db, int idSocio);
// The "Copia per:" texts of the COPIESCHEDA parameters, in the order of their names.
QStringList CopieScheda(const QSqlDatabase& db);

// The whole form: for each text of `copie`, page 1 and, when due, page 2.
Report::Documento CostruisciScheda(const ValoriScheda& valori, const QStringList& copie);

// Reads the member and the copies, builds the form and shows it in the preview. Tells the
// user when there is no COPIESCHEDA parameter; shows nothing when the member is not found.
// Returns true when the preview was shown. Database errors are thrown as ErroreDb.
bool StampaScheda(const QSqlDatabase& db, Dialoghi& dialoghi, const TDatiSys& dati, int idSocio,
                  const QDate& dataFinestra = {});

// The GDPR notice of page 2 (rich text) for the association's data in `dati` on `data`.
QString InformativaPrivacy(const TDatiSys& dati, const QDate& data);
