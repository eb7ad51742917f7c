// Table `parametri` (the section's configuration keys), created by UdmSoci. Read and written
// only through this class; CopiaSicurezza copies it whole with the rest of the database.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// Typed access to the configuration rows of `parametri` (key, type word, value as text).
// Keys and type words are stored in upper case; values are passed as QVariant: a QString, an
// integer or a QDate. Database faults are thrown as ErroreDb; nothing is shown from here.
class Parametri
{
public:
    explicit Parametri(const QSqlDatabase& db) : m_db(db) {}

    // What the caller tells the user when a write meets a key stored with another type word.
    static inline const QString ErroreTipo =
        QStringLiteral("Errore di tipo in WritedbParam; contattare l'assistenza in sede");

    // A "DATE"/"DATETIME" read gives a QDate; any other type the stored text. A missing key is
    // created with the default, which is returned (a null default writes nothing and gives a
    // null value).
    QVariant ReaddbParam(const QString& chiave, const QString& tipo, const QVariant& predefinito);
    // The same without a default: a missing key gives nothing and nothing is written. A
    // stored text "ERR" gives nothing too: it has always read as a key not set (a year of the
    // fee schedule holding it is skipped, an import's "insert when missing" writes over it).
    std::optional<QVariant> ReaddbParam(const QString& chiave, const QString& tipo);
    // Inserts or updates the key. False when the key is stored with a type word that differs
    // from the given one: the row is left alone and the caller shows ErroreTipo.
    [[nodiscard]] bool WritedbParam(const QString& chiave, const QString& tipo,
                                    const QVariant& valore);

    // The stored text of a key, whatever its type word; nothing when the key is missing.
    std::optional<QString> testo(const QString& chiave) const;
    // Replaces the text of a key, whatever its type word; a missing key stays missing.
    void aggiornaTesto(const QString& chiave, const QString& testo);
    // Adds the key with its text unless it is there already: a stored key keeps its type
    // word and its text.
    void scriviSeManca(const QString& chiave, const QString& tipo, const QString& testo);
    // Removes the key when it is stored with that type word (compared without regard to
    // case, as the keys).
    void elimina(const QString& chiave, const QString& tipo);

    // The text of the first key that starts with the prefix (a LIKE pattern) and whose last
    // character reads as the number `n` (a letter reads as 0); nothing when none does.
    std::optional<QString> testoPerCifraFinale(const QString& prefisso, int n) const;

    // The driver's words when the table cannot be read at all (missing, a file that is no
    // database, a damaged or locked one); nothing when it reads.
    std::optional<QString> illeggibile() const;

    struct Voce
    {
        QString nome, tipo, valore;
    };
    // Every key that starts with the prefix (compared in upper case), in key order.
    QList<Voce> conPrefisso(const QString& prefisso) const;
    // Adds new keys as given (a new database's defaults): the statement is prepared once; a
    // key already stored throws ErroreDb. The caller holds the transaction.
    void inserisci(const QList<Voce>& voci);

    // Text form of a value as stored: text unchanged, integers in decimal digits,
    // dates as dd/mm/yyyy.
    static QString testoValore(const QVariant& valore);

    const QSqlDatabase& db() const { return m_db; }

private:
    std::optional<QString> testoSalvato(const QString& chiave) const;

    QSqlDatabase m_db;
};
