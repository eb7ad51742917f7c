#pragma once

#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/Sql.h"
#include "receipts/ArchivioRicevute.h"

#include <QDate>

// A workstation of the current year with its fee schedule loaded, a section code, the
// scripted dialog service, and per-user settings of its own (the receipt counter).
struct BancoRicevute
{
    PostazioneTest p{QDate::currentDate().year()};
    DialoghiScriptati d;
    Parametri par{p.db()};
    TDatiSys dati;

    BancoRicevute()
    {
        const QString anno = QString::number(QDate::currentDate().year());
        dati.AnnoSoc = anno;
        dati.AnnoCorr = anno;
        dati.CodSez = QStringLiteral("RM01");
        CaricaQuote(par, dati);
    }

    int contaRicevute()
    {
        return Sql::valore(p.db(), QStringLiteral("select count(*) from ricevute")).toInt();
    }

    // A stored receipt of the member with the given number, year and date.
    RecRicevuta aggiungi(int socio, const QString& numero, const QString& anno, const QDate& data,
                         const QString& quotaAss = QStringLiteral("230,00"))
    {
        RecRicevuta r;
        r.idsocio = socio;
        r.NumRicev = numero;
        r.Anno = anno;
        r.Dataricev = data;
        r.quotaass = *Importo::daTesto(quotaAss);
        r.IDSezione = dati.CodSez;
        ArchivioRicevute::inserisci(p.db(), r);
        return r;
    }
};
