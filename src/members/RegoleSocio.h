#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A member's values with the names of the member window's controls. As `RecSocio` it is the
// snapshot taken when a member is opened for editing; gathered from the window it is what
// the user sees now.
struct TRecSocio
{
    int TIPOSOCIO = 0;
    QString IDSOCIO;
    bool FLAGPRIVATO = false;
    bool FLAGATTIVO = true;
    QString DataCess; // ddmmyyyy
    // Private member's page.
    QString EdNomeP, EdNatoP, EdCodFiscP, EdViaP, EdNumP, EdDomicP, EdCapP, EdProvP;
    QString EdIdDittaRifP;
    QString MaskEdNatoP, DataAdP; // ddmmyyyy
    QString MemNoteP;
    // Firm's page.
    int cbAttivita = 0;
    QString EdDittaNP, EdNomeNP, EdNatoNP, EdCodFiscNP, EdPivaNP;
    QString OldCodIstatNP, OldCodAteco;
    QString MaskEdATECO; // with its dots, empty when not set
    QString EdViaNP, EdNumNP, EdDomicNP, EdCapNP, EdProvNP;
    QString MaskEdNatoNP, DataAdNP; // ddmmyyyy
    QString MemNoteNP;
    int privacy = -1; // consent choice: -1 none, 0 given, 1 denied

    bool operator==(const TRecSocio&) const = default;
};

// The member window's controls gathered into one value, with what the rules need besides
// the field texts.
struct SchedaSocio
{
    TRecSocio campi;       // FLAGATTIVO: "Attivo" chosen; FLAGPRIVATO: SchedaPrivata
    QString testoTipo;     // text of the type list
    QString testoAttivita; // text of the activity list
    bool inModifica = false;
    // The row's version when the member was opened for editing: a save finds it unchanged or
    // is refused. Nothing: not compared (an import writes what its file says).
    std::optional<QString> versione;

    bool cessato() const { return !campi.FLAGATTIVO; }
};

// Texts of the member types the window recognises.
inline const QString TipoPrivato = QStringLiteral("Privato");
inline const QString TipoCst = QStringLiteral("CST o Società del Gruppo");

// The activity list of the firm page, position 0 empty.
const QStringList& ListaAttivita();

// One message of the validation, with the control (objectName) that takes the focus, if any.
struct Segnalazione
{
    QString messaggio;
    QString campo;
    bool operator==(const Segnalazione&) const = default;
};

// Outcome of ControllaScheda: every message to show in order (a failing check is the last;
// an editing member without birth date gets a warning and the checks go on).
struct EsitoScheda
{
    bool ok = true;
    QList<Segnalazione> segnalazioni;
};

// Whether the form may be saved, in the fixed order of the checks.
EsitoScheda ControllaScheda(const SchedaSocio& s);

// True when anything differs from the snapshot taken at opening.
bool SchedaVariata(const SchedaSocio& s, const TRecSocio& rec);

// The consent choice is needed from this joining date on.
inline const QDate InizioConsensoPrivacy = QDate(2018, 5, 25);
// Whether a firm that joined on `adesione` must give the privacy consent (and sees the choice).
bool ConsensoRichiesto(const QDate& adesione);

// Message of a duplicate fiscal code or VAT number.
QString MessaggioDoppione(const QString& titolare, int idSocio);

// The two lines of the old codes message.
QString MessaggioVecchiCodici(const QString& codIstat, const QString& codAteco);

// A member row as read for opening it in the window.
struct RigaSocio
{
    int IDSocio = 0;
    int TipoSocio = 0;
    bool FlagAttivo = true;
    bool FlagPrivato = false;
    bool ConsensoPrivacy = false;
    QDate DataCess, NatoIl, DataAdesione;
    QString NomeCognome, NatoA, CodFisc, Via, Num, Comune, CAP, Prov, Note;
    QString Ditta, PIva, Ateco2007, CodISTAT, AtecoFIN;
    int Attivita = 0;
    int IdDittaRif = 0;
    QString versione; // of the row as read (see SchedaSocio::versione)
};

// The snapshot `RecSocio` of a row opened for editing: the fields of the member's kind with
// the texts its controls get; DataCess, the old codes and privacy keep the cleared values.
TRecSocio RecSocioDaRiga(const RigaSocio& r);

// Input mask of the ATECO field, and whether a stored code shows through it unchanged (codes
// of an older form would be cut or padded by it).
inline const QString MascheraAteco = QStringLiteral("nn.nn.nn; ");
bool AdattoAllaMascheraAteco(const QString& codice);

// Value of the ATECO field for storing and comparing: empty when it holds no code.
QString CodiceAtecoDaCampo(const QString& testoCampo);
