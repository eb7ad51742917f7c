#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "members/ArchivioSoci.h"

#include <QSqlRecord>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
SchedaSocio ditta(const QString& id, const QString& cf, const QString& piva)
{
    SchedaSocio s;
    s.testoTipo = u"Ditta individuale"_s;
    s.testoAttivita = u"Servizi"_s;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 1;
    f.IDSOCIO = id;
    f.cbAttivita = 2;
    f.EdDittaNP = u"Ditta "_s + id;
    f.EdNomeNP = u"Titolare "_s + id;
    f.EdNatoNP = u"Milano"_s;
    f.MaskEdNatoNP = u"15061970"_s;
    f.EdProvNP = u"MI"_s;
    f.EdDomicNP = u"Milano"_s;
    f.EdViaNP = u"Corso Magenta"_s;
    f.EdNumNP = u"5"_s;
    f.EdCapNP = u"20123"_s;
    f.EdCodFiscNP = cf;
    f.EdPivaNP = piva;
    f.MaskEdATECO = u"47.11.10"_s;
    f.DataAdNP = u"01032020"_s;
    f.privacy = 0;
    return s;
}

SchedaSocio privato(const QString& id, const QString& cf)
{
    SchedaSocio s;
    s.testoTipo = TipoPrivato;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 5;
    f.IDSOCIO = id;
    f.FLAGPRIVATO = true;
    f.EdNomeP = u"Privato "_s + id;
    f.EdNatoP = u"Roma"_s;
    f.MaskEdNatoP = u"01021980"_s;
    f.EdProvP = u"RM"_s;
    f.EdDomicP = u"Roma"_s;
    f.EdViaP = u"Via Appia"_s;
    f.EdNumP = u"12"_s;
    f.EdCapP = u"00100"_s;
    f.EdCodFiscP = cf;
    f.DataAdP = u"01032020"_s;
    f.EdIdDittaRifP = u"1"_s;
    return s;
}

QVariantList riga(const QSqlDatabase& db, int id)
{
    QSqlQuery q = Sql::esegui(db, u"select * from soci where IDSocio=:id"_s, {{u":id"_s, id}});
    QVariantList out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i);
    return out;
}

QVariant colonna(const QSqlDatabase& db, int id, const QString& nome)
{
    return Sql::valore(db, u"select "_s + nome + u" from soci where IDSocio=:id"_s,
                       {{u":id"_s, id}});
}
} // namespace

class TestArchivioSoci : public QObject
{
    Q_OBJECT
private slots:
    void nuovoCodiceEInserimento()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        ArchivioSoci a(p.db());
        TDatiSys dati;
        dati.CodAss = u"ZEPI"_s;
        dati.CodSez = u"SEZ01"_s;
        QCOMPARE(a.NuovoCodiceSocio(), 1);

        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, u"12345678903"_s);
        d.campi.MemNoteNP = u"prima nota"_s;
        QCOMPARE(a.SalvaSocio(d, dati), 1);
        QCOMPARE(a.NuovoCodiceSocio(), 2);
        const auto r = a.Leggi(1);
        QVERIFY(r);
        QCOMPARE(r->Ditta, u"Ditta 1"_s);
        QCOMPARE(r->Ateco2007, u"47.11.10"_s);
        QCOMPARE(r->Attivita, 2);
        QCOMPARE(r->NatoIl, QDate(1970, 6, 15));
        QCOMPARE(r->Note, u"prima nota"_s);
        QVERIFY(r->ConsensoPrivacy);
        QVERIFY(r->FlagAttivo);
        QVERIFY(!r->DataCess.isValid());
        QCOMPARE(colonna(p.db(), 1, u"IDAssociaz"_s).toString(), u"ZEPI"_s);
        QCOMPARE(colonna(p.db(), 1, u"IDSezione"_s).toString(), u"SEZ01"_s);
        QCOMPARE(colonna(p.db(), 1, u"FlagVariato"_s).toInt(), 1);
        QCOMPARE(Sql::data(colonna(p.db(), 1, u"DataUltAgg"_s)), QDate::currentDate());

        // A private member: no firm fields, activity -1, a referenced code that is not a
        // whole number becomes 0.
        SchedaSocio pr = privato(QString::number(a.NuovoCodiceSocio()), u"RSSMRA85T10A562S"_s);
        pr.campi.EdIdDittaRifP = u"1x"_s;
        QCOMPARE(a.SalvaSocio(pr, dati), 2);
        const auto rp = a.Leggi(2);
        QVERIFY(rp && rp->FlagPrivato);
        QCOMPARE(rp->Attivita, -1);
        QCOMPARE(rp->IdDittaRif, 0);
        QVERIFY(rp->Ditta.isEmpty());
        QVERIFY(rp->PIva.isEmpty());
        QVERIFY(rp->Ateco2007.isEmpty());
    }

    void aggiornamentoCompleto()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, {});
        d.campi.MemNoteNP = u"nota da tenere"_s;
        a.SalvaSocio(d, dati);
        Sql::esegui(p.db(), u"update soci set FlagVariato=0, DataUltAgg='2020-01-01'"_s);

        // Editing without birth date writes a Null; an emptied note keeps the stored one.
        d.inModifica = true;
        d.campi.MaskEdNatoNP.clear();
        d.campi.MemNoteNP.clear();
        d.campi.EdViaNP = u"Via Nuova"_s;
        d.campi.MaskEdATECO = u"  .  . "_s;
        QCOMPARE(a.SalvaSocio(d, dati), 1);
        QCOMPARE(a.NuovoCodiceSocio(), 2);
        QVERIFY(colonna(p.db(), 1, u"NatoIl"_s).isNull());
        QCOMPARE(colonna(p.db(), 1, u"Note"_s).toString(), u"nota da tenere"_s);
        QCOMPARE(colonna(p.db(), 1, u"Via"_s).toString(), u"Via Nuova"_s);
        QCOMPARE(colonna(p.db(), 1, u"Ateco2007"_s).toString(), QString());
        QCOMPARE(colonna(p.db(), 1, u"FlagVariato"_s).toInt(), 1);
        QCOMPARE(Sql::data(colonna(p.db(), 1, u"DataUltAgg"_s)), QDate::currentDate());
    }

    void cessazioneScriveSoloStatoEData()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, {}), dati);
        Sql::esegui(p.db(), u"update soci set FlagVariato=0, DataUltAgg='2020-01-01'"_s);
        const QVariantList prima = riga(p.db(), 1);

        SchedaSocio c;
        c.inModifica = true;
        c.campi.IDSOCIO = u"1"_s;
        c.campi.FLAGATTIVO = false;
        c.campi.DataCess = u"15032025"_s;
        c.campi.EdDittaNP = u"Non va scritto"_s;
        QCOMPARE(a.SalvaSocio(c, dati), 1);

        const QVariantList dopo = riga(p.db(), 1);
        const QSqlRecord rec = p.db().record(u"soci"_s);
        QCOMPARE(dopo.size(), prima.size());
        for (int i = 0; i < rec.count(); ++i) {
            const QString nome = rec.fieldName(i);
            if (nome == u"FlagAttivo"_s)
                QCOMPARE(dopo.at(i).toInt(), 0);
            else if (nome == u"DataCess"_s)
                QCOMPARE(Sql::data(dopo.at(i)), QDate(2025, 3, 15));
            else
                QVERIFY2(dopo.at(i) == prima.at(i), qPrintable(nome));
        }

        // Made active again, the whole row is written and the cessation date goes.
        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, {});
        d.inModifica = true;
        a.SalvaSocio(d, dati);
        QCOMPARE(colonna(p.db(), 1, u"FlagAttivo"_s).toInt(), 1);
        QVERIFY(colonna(p.db(), 1, u"DataCess"_s).isNull());
    }

    // The row and its note are one write: a note that cannot be written leaves no member.
    void notaFallitaNonLasciaIlSocio()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        Sql::eseguiDiretto(p.db(), u"create trigger nota_rifiutata before update of Note on soci "
                                   "begin select raise(abort, 'nota rifiutata'); end"_s);
        ArchivioSoci a(p.db());
        TDatiSys dati;
        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, {});
        d.campi.MemNoteNP = u"una nota"_s;
        bool errore = false;
        try {
            a.SalvaSocio(d, dati);
        } catch (const ErroreDb& e) {
            errore = true;
            QVERIFY(e.testo().contains(u"nota rifiutata"_s));
        }
        QVERIFY(errore);
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from soci"_s).toInt(), 0);
        // Without a note nothing touches the column and the member is written.
        d.campi.MemNoteNP.clear();
        QCOMPARE(a.SalvaSocio(d, dati), 1);
    }

    void doppioni()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, u"12345678903"_s), dati);
        a.SalvaSocio(privato(u"2"_s, u"RSSMRA85T10A562S"_s), dati);
        a.SalvaSocio(ditta(u"3"_s, u"00000000000"_s, u"04040404040"_s), dati);
        SchedaSocio cessa;
        cessa.inModifica = true;
        cessa.campi.IDSOCIO = u"3"_s;
        cessa.campi.FLAGATTIVO = false;
        cessa.campi.DataCess = u"01012024"_s;
        a.SalvaSocio(cessa, dati);
        DialoghiScriptati dlg;

        // An active firm with the same VAT number blocks the save and is named.
        SchedaSocio nuova = ditta(u"4"_s, u"99999999990"_s, u"12345678903"_s);
        QVERIFY(!ControllaDoppioni(a, dlg, nuova));
        QCOMPARE(dlg.testi(u"messaggio"_s),
                 QStringList{u"Impossibile salvare i dati: il codice fiscale o la partita "
                             "IVA\r\nsono già assegnati a Ditta 1 (Cod.Socio:1)"_s});
        // The same fiscal code on a firm without VAT number.
        dlg.azzera();
        nuova = ditta(u"4"_s, u"12345678903"_s, {});
        QVERIFY(!ControllaDoppioni(a, dlg, nuova));
        // A private holder is named by his name; letter case does not matter.
        dlg.azzera();
        nuova = privato(u"4"_s, u"rssmra85t10a562s"_s);
        QVERIFY(!ControllaDoppioni(a, dlg, nuova));
        QVERIFY(dlg.testi(u"messaggio"_s).first().endsWith(u"Privato 2 (Cod.Socio:2)"_s));
        // A ceased member does not count, nor does the member itself.
        dlg.azzera();
        QVERIFY(ControllaDoppioni(a, dlg, ditta(u"4"_s, u"00000000000"_s, u"04040404040"_s)));
        SchedaSocio stesso = ditta(u"1"_s, u"12345678903"_s, u"12345678903"_s);
        stesso.inModifica = true;
        QVERIFY(ControllaDoppioni(a, dlg, stesso));
        // Without VAT number only the fiscal code is compared: two firms without one do not clash.
        QVERIFY(ControllaDoppioni(a, dlg, ditta(u"4"_s, u"11111111115"_s, {})));
        QVERIFY(dlg.eventi.isEmpty());

        // Ceasing one of two active members that share a fiscal code ends the clash: allowed.
        a.SalvaSocio(ditta(u"5"_s, u"12345678903"_s, {}), dati);
        SchedaSocio cessaDoppione = ditta(u"5"_s, u"12345678903"_s, {});
        cessaDoppione.inModifica = true;
        cessaDoppione.campi.FLAGATTIVO = false;
        cessaDoppione.campi.DataCess = u"01022024"_s;
        QVERIFY(ControllaDoppioni(a, dlg, cessaDoppione));
        QVERIFY(dlg.eventi.isEmpty());
    }

    void dittaDiRiferimento()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, {}), dati);
        a.SalvaSocio(privato(u"2"_s, u"RSSMRA85T10A562S"_s), dati);
        a.SalvaSocio(ditta(u"3"_s, u"00000000000"_s, {}), dati);
        SchedaSocio cessa;
        cessa.inModifica = true;
        cessa.campi.IDSOCIO = u"3"_s;
        cessa.campi.FLAGATTIVO = false;
        cessa.campi.DataCess = u"01012024"_s;
        a.SalvaSocio(cessa, dati);

        QCOMPARE(a.CercaDittaRif(u"1"_s), std::optional<QString>(u"Ditta 1"_s));
        QCOMPARE(a.CercaDittaRif(QString()), std::optional<QString>(QString()));
        QVERIFY(!a.CercaDittaRif(u"2"_s)); // private
        QVERIFY(!a.CercaDittaRif(u"3"_s)); // ceased
        QVERIFY(!a.CercaDittaRif(u"99"_s));

        // The firm search ignores letter case, accented letters included.
        a.SalvaSocio(ditta(u"4"_s, u"44444444440"_s, {}), dati);
        Sql::esegui(p.db(), u"update soci set Ditta='CAFFÈ ROSSI SNC' where IDSocio=4"_s);
        a.SalvaSocio(ditta(u"5"_s, u"55555555550"_s, {}), dati);
        Sql::esegui(p.db(), u"update soci set Ditta='Àncora Viaggi' where IDSocio=5"_s);
        const auto codici = [&a](const QString& parte) {
            QList<int> r;
            for (const auto& t : a.CercaDitte(parte))
                r << t.idSocio;
            return r;
        };
        QCOMPARE(codici(u"caffè"_s), QList<int>{4});
        QCOMPARE(codici(u"àn"_s), QList<int>{5});
        QCOMPARE(codici(u"ditta"_s), QList<int>{1});
    }
};
CORVALESI_REGISTRA_TEST(TestArchivioSoci)
#include "tst_archiviosoci.moc"
