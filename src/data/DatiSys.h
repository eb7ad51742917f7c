#pragma once

#include "Importo.h"

#include <QDate>
#include <QString>
#include <optional>

// A fee of the schedule: the text the parameters hold, kept for the messages that quote it and
// for the rates (read with more digits than an amount), and its amount, read once when the
// schedule is loaded. An empty text is a fee not set, not a fee of 0.
class Quota
{
public:
    Quota() = default;
    // Implicit: the schedule is loaded and set from the parameters' text.
    Quota(const QString& testo)
        : m_testo(testo),
          m_importo(testo.trimmed().isEmpty() ? std::nullopt : Importo::daTesto(testo))
    {
    }
    const QString& testo() const { return m_testo; }
    bool impostata() const { return !m_testo.trimmed().isEmpty(); }
    // Nothing when the fee is not set or its text is not an amount.
    const std::optional<Importo>& importo() const { return m_importo; }

private:
    QString m_testo;
    std::optional<Importo> m_importo;
};

// The 57 fee fields of the fee schedule, in their declared order. The year-suffixed key of
// each field is its name in upper case followed by the four-digit year.
#define CORVALESI_CAMPI_QUOTE(X)                                                                   \
    X(QuotaSocDI)                                                                                  \
    X(QuotaSocSP) X(QuotaSocSC) X(QuotaSocCE) X(QuotaInt) X(QuotaVistoUnico) X(QuotaVistoNoUnico)  \
        X(QuotaVSoci) X(QuotaVisto_Supp) X(QuotaAssev0) X(QuotaAssev1) X(QuotaAssev2) X(           \
            QuotaAssev3) X(QuotaAssev4) X(QuotaAssev5) X(QuotaVistoTSC) X(QuotaVistoTSCL2)         \
            X(QuotaVistoTSCL3) X(QuotaVistoTSCL4) X(QuotaVistoTSCL5) X(QuotaVistoTSCL6P) X(        \
                QuotaVistoNOTSC) X(QuotaVistoNOTSCL2) X(QuotaVistoNOTSCL3) X(QuotaVistoNOTSCL4)    \
                X(QuotaVistoNOTSCL5) X(QuotaVistoNOTSCL6P) X(QuotaVistoTRTSC) X(QuotaVistoTRTSCL2) \
                    X(QuotaVistoTRTSCL3) X(QuotaVistoTRTSCL4) X(QuotaVistoTRTSCL5)                 \
                        X(QuotaVistoTRTSCL6) X(QuotaVistoTRTSCL7) X(QuotaVistoTRTSCL8P)            \
                            X(QuotaVistoTRNOTSC) X(QuotaVistoTRNOTSCL2) X(QuotaVistoTRNOTSCL3) X(  \
                                QuotaVistoTRNOTSCL4) X(QuotaVistoTRNOTSCL5) X(QuotaVistoTRNOTSCL6) \
                                X(QuotaVistoTRNOTSCL7) X(QuotaVistoTRNOTSCL8P) X(QuotaVistoORTSC)  \
                                    X(QuotaVistoORTSCL2) X(QuotaVistoORTSCL3) X(QuotaVistoORTSCL4) \
                                        X(QuotaVistoORTSCL5) X(QuotaVistoORTSCL6)                  \
                                            X(QuotaVistoORTSCL7P) X(QuotaVistoORNOTSC)             \
                                                X(QuotaVistoORNOTSCL2) X(QuotaVistoORNOTSCL3)      \
                                                    X(QuotaVistoORNOTSCL4) X(QuotaVistoORNOTSCL5)  \
                                                        X(QuotaVistoORNOTSCL6)                     \
                                                            X(QuotaVistoORNOTSCL7P)

// The system data: association, CAF, section and service centre, working year, versions and
// fee schedule. One record per run, loaded and changed only by the start-up and the
// configuration window; every other window and print reads it as a const snapshot.
struct TDatiSys
{
    QString CodAss, DescAss, IndirAss;
    QString CodAssL, DescAssL, DescAssLNew, IndirAssL;
    QString Associaz, DescLunga, DescLungaNew, Sede, CodFisc, PartIva, NumTel, NumFax;
    QString CaafRagSoc, CaafSede, CaafRegImpr, CaafCodFisc, CaafPartIva, CaafAlbo;
    // The CAF's chairman ("name, title"), his residence and the CAF's web site: the contract
    // names them.
    QString CaafPresidente, CaafResidPres, CaafSitoWeb;
    QString AnnoSoc;

#define CORVALESI_DICHIARA(nome) Quota nome;
    CORVALESI_CAMPI_QUOTE(CORVALESI_DICHIARA)
#undef CORVALESI_DICHIARA

    QString AssProv, Cst, DelegCaf;
    QString CodSez, NominativoSez, IndirCed, CapCed, CittaCed, provCed, TelCed, FaxCed, PivaCed,
        CdfCed;
    QString CodCst, NominativoCst, IndirCst, CapCst, CittaCst, ProvCst, TelCst, FaxCst, PivaCst,
        CdfCst;

    QString versioneS = QStringLiteral("6.1.1");
    int versione = 611;
    int ReqDbVers = 611;
    int ReqParVers = 610;
    QString AnnoCorr;

    QDate datacambioZepiDenom;
    QDate datacambioVoskDenom;
};

// Program version, required database and parameters versions.
namespace Versione {
inline constexpr int Programma = 611;
inline constexpr int Database = 611;
inline constexpr int ParametriRichiesti = 610;
inline const QString Testo = QStringLiteral("6.1.1");
inline const QString Titolo = QStringLiteral("Corvalesi");
} // namespace Versione
