#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

// A spreadsheet file (.xlsx) of one sheet with typed cells: a bold, frozen header row,
// columns as wide as their contents, the document's properties. The file is built in a
// private temporary folder, read back and checked, and only then written in place with a
// checked write (FileSicuro): on any failure the earlier file stays and the reason names it.
namespace FoglioXlsx {

enum class Tipo
{
    Testo,   // text; line breaks kept (the cell wraps)
    Codice,  // text that must stay text (CAP, fiscal code, VAT number): leading zeros kept
    Intero,  // whole number
    Importo, // euro, two decimals
    Data,    // date dd/mm/yyyy
    SiNo     // "Sì" / "No"
};

struct Colonna
{
    QString titolo;
    Tipo tipo;
};

struct Proprieta
{
    QString titolo;   // the document's title
    QString sezione;  // the section, as subject and company
    QString commenti; // e.g. the choices that made the list
    QDateTime data;   // when it was made
};

class Scrittura
{
public:
    Scrittura(const QString& percorso, const QString& foglio, QList<Colonna> colonne,
              Proprieta proprieta);
    ~Scrittura();
    Scrittura(const Scrittura&) = delete;
    Scrittura& operator=(const Scrittura&) = delete;

    // Starts the file and writes the header row; false with errore().
    bool apri();
    // Cells of the current row by column (from 0); an empty text or an invalid date leaves
    // the cell empty. A text longer than a cell holds (32,767 characters) makes conferma()
    // fail with a message naming the row and column: nothing is cut.
    void testo(int colonna, const QString& valore);
    void numero(int colonna, double valore);
    void data(int colonna, const QDate& valore);
    void siNo(int colonna, bool valore);
    void fineRiga();
    // Finishes, checks and writes the file in place; false with errore().
    bool conferma();

    const QString& errore() const { return m_errore; }
    const QString& percorso() const { return m_percorso; }

private:
    struct Stato;
    void misura(int colonna, qsizetype larghezza);
    // Writes a text cell in the current row; its widest line, or -1 when it is too long.
    qsizetype cellaTesto(int colonna, QStringView valore, int stile);
    void chiudiRiga();
    void scarica(bool sempre);

    QString m_percorso;
    QString m_foglio;
    QList<Colonna> m_colonne;
    Proprieta m_proprieta;
    std::unique_ptr<Stato> m_s;
    std::vector<qsizetype> m_larghezze;
    unsigned m_riga = 1;
    int m_errScrittura = 0; // errno of the first failed write of the sheet
    QString m_errTesto; // a text too long for a cell
    QString m_errore;
};

} // namespace FoglioXlsx
