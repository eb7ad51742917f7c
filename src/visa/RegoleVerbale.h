#pragma once

#include <QString>
#include <QStringList>

// The minutes as the editor holds them, with the rules that keep the dependent controls
// consistent and the consistency check that gates printing. No widgets here: the window
// copies its controls from a StatoVerbale and hands every user change to it.

// A yes/no radio group: its index, -1 when nothing is chosen.
namespace Scelta {
inline constexpr int Nessuna = -1;
inline constexpr int Si = 0;
inline constexpr int No = 1;
} // namespace Scelta

// Every control of the minutes, in the form the editor shows it. Dates are the eight digits
// ddmmyyyy of a date field, or empty.
struct VerbaleValori
{
    QString lblDeleg;
    QString EdITacuraDi;
    QString MemAnnotPart;
    QString Luogo;
    QString DataStampa;
    int RGVisto = Scelta::No;

    // Accounting check: first / last journal annotation, asset register update.
    QString medd1PA, medd2PA, medd3PA;
    QString medd1UA, medd2UA, medd3UA;
    QString medd1DA, medd2DA, medd3DA;
    bool lgregvidim = false;
    bool lgregvidimsempl = false;
    bool daticontannotati = false;
    bool librocespiti = false;
    QString annolibroinventari;
    bool libroionventari = false;
    bool libroinventarisempl = false;
    int criteriorimanenze = -1; // 0 LIFO, 1 FIFO, 2 NON HA RIMANENZE
    bool corrdich = false;
    bool corrscritt = false;

    // Documents shown.
    bool sidocritacc = false, assdocritacc = false;
    bool sidocpagonded = false, assdocpagonded = false;
    bool siattversacc = false, Assattversacc = false;
    bool siDichunico = false, assDichunico = false;
    bool sicopiaricevpost = false, asscopiaricevpost = false;
    bool Ammritacc = false;
    bool detrazcalc = false;
    bool deduzredd = false;
    bool detraznoecc = false;
    bool crednoecc = false;

    // ISA attestation.
    int rgSS = Scelta::Nessuna;
    QString atecofin;
    QString codss;
    int rgcongrua = Scelta::Nessuna;
    int rgcoerente = Scelta::Nessuna;
    int rgadeguamento = Scelta::Nessuna;
    bool CostVend = false;
    bool ElencoSpese = false;
    bool BeniStrumentali = false;
    bool DatiContExtracont = false;
    bool RicaviCongrui = false;
    QString mem_rnc_causogg, mem_rnc_cauogg;
    bool CoerEcon = false;
    QString mem_nce_causogg, mem_nce_cauogg;
    QString RelAlleg;
    bool calcss = false;
    bool attmancrispss = false;

    bool operator==(const VerbaleValori&) const = default;
};

// The enabled state the rules give to single controls (a control's own flag, not the one it
// inherits from a disabled section).
struct VerbaleAbilitazioni
{
    bool dettaglioIsa = false;  // PanelDettSS, follows rgSS "Si"
    bool sezioniVisto = false;  // accounting and documents sections, follow RGVisto "Si"
    bool rgadeguamento = true;  // with its caption
    bool causeRicavi = true;    // mem_rnc_causogg, mem_rnc_cauogg and captions
    bool causeCoerenza = true;  // mem_nce_causogg, mem_nce_cauogg and captions
    bool RelAlleg = true;       // with "Vedi relazione allegata:"
    bool attmancrispss = false; // attachment 2
    bool annolibroinventari = true;
    bool Ammritacc = true;
    bool detrazcalc = true;

    bool operator==(const VerbaleAbilitazioni&) const = default;
};

// The controls' values and enabled flags, changed only through the setters, each of which
// runs the rule of its control (and, in turn, the rules of the controls it changes) when the
// value really changes. A setter returns the messages to show (a refused change).
class StatoVerbale
{
public:
    const VerbaleValori& valori() const { return m_v; }
    const VerbaleAbilitazioni& abilitazioni() const { return m_a; }

    // Plain fields without a rule of their own (texts, memos, dates, simple boxes).
    VerbaleValori& campi() { return m_v; }

    QStringList impostaRgSS(int indice);
    QStringList impostaRgCongrua(int indice);
    QStringList impostaRgCoerente(int indice);
    QStringList impostaRgAdeguamento(int indice);
    QStringList impostaRicaviCongrui(bool spuntato);
    QStringList impostaCoerEcon(bool spuntato);
    void impostaRGVisto(int indice);

    void impostaLgregvidim(bool spuntato);
    void impostaLgregvidimsempl(bool spuntato);
    void impostaLibroionventari(bool spuntato);
    void impostaLibroinventarisempl(bool spuntato);
    void impostaSidocritacc(bool spuntato);
    void impostaAssdocritacc(bool spuntato);
    void impostaSicopiaricevpost(bool spuntato);
    void impostaAsscopiaricevpost(bool spuntato);
    // The other "Si" / "Assente" pairs: checking one unchecks the other.
    void impostaCoppia(bool VerbaleValori::*questo, bool VerbaleValori::*altro, bool spuntato);

private:
    void regolaAllegato2();
    void regolaRelazione();

    VerbaleValori m_v;
    VerbaleAbilitazioni m_a;
};

// Messages of the refused changes.
namespace TestiVerbale {
inline const QString CongruaSi =
    QStringLiteral("Se si è impostato congrua=SI, questa voce non si può modificare");
inline const QString CongruaNo =
    QStringLiteral("Se si è impostato congrua=NO, questa voce non si può modificare");
inline const QString CoerenteSi =
    QStringLiteral("Se si è impostato coerente=SI, questa voce non si può modificare");
inline const QString CoerenteNo =
    QStringLiteral("Se si è impostato coerente=NO, questa voce non si può modificare");
} // namespace TestiVerbale

// Who the minutes are for.
struct TipoScheda
{
    bool privata = false; // "Privato"
    bool cst = false;     // "CST o Società del Gruppo"
};

// The consistency check: the lines of every rule that holds, in order; empty when the
// minutes can be printed.
QStringList ControllaVerbale(const VerbaleValori& v, const VerbaleAbilitazioni& a,
                             const TipoScheda& tipo);
