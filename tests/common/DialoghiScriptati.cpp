/*
 * Answers the program's dialogs at once, without a user: a call is logged through registra(), then
 * answered from the front of a queue, by the modal handler or by a preset value. The test must
 * therefore queue its answers in the order the program will ask, before it asks.
 */
#include "DialoghiScriptati.h"

#include <QDialog>

using namespace Qt::Literals::StringLiterals;

void DialoghiScriptati::messaggio(const QString& testo)
{
    registra(u"messaggio"_s, testo, {});
}

void DialoghiScriptati::errore(const QString& testo)
{
    registra(u"errore"_s, testo, {});
}

void DialoghiScriptati::avviso(const QString& testo)
{
    registra(u"avviso"_s, testo, {});
}

Dialoghi::Risposta DialoghiScriptati::domandaSiNoAnnulla(const QString& testo,
                                                         const QString& titolo)
{
    registra(u"domanda3"_s, testo, titolo);
    // With risposte3 holding two answers, the third question gets Annulla.
    return risposte3.isEmpty() ? Risposta::Annulla : risposte3.takeFirst();
}

void DialoghiScriptati::registra(const QString& tipo, const QString& testo, const QString& titolo)
{
    // The busy state is taken at the moment of the call: attese may be back to 0 by the time the
    // test looks.
    eventi.append({tipo, testo, titolo, attese > 0});
}

bool DialoghiScriptati::domanda(const QString& testo, const QString& titolo)
{
    registra(u"domanda"_s, testo, titolo);
    // Unlike the three-way question, the fallback here is a field the test can set.
    return risposte.isEmpty() ? rispostaPredefinita : risposte.takeFirst();
}

QString DialoghiScriptati::scegliFileDaAprire(const QString& titolo, const QString&, const QString&)
{
    registra(u"apri"_s, titolo, {});
    // Open and save dialogs draw on the same queue, so their answers must be interleaved as the
    // program calls them.
    return fileScelti.isEmpty() ? QString() : fileScelti.takeFirst();
}

QString DialoghiScriptati::scegliFileDaSalvare(const QString& titolo, const QString& proposto,
                                               const QString&)
{
    // The proposed name is the event's text and the title goes in titolo, while the open dialog
    // logs its title as the text.
    registra(u"salva"_s, proposto, titolo);
    return fileScelti.isEmpty() ? QString() : fileScelti.takeFirst();
}

int DialoghiScriptati::mostraModale(QDialog& finestra)
{
    registra(u"modale"_s, finestra.objectName(), finestra.windowTitle());
    finestra.show();
    // With no handler the window counts as cancelled, so a test that expects no window does not
    // hang.
    const int esito = gestoreModale ? gestoreModale(finestra) : int(QDialog::Rejected);
    finestra.hide();
    return esito;
}

void DialoghiScriptati::apriConDesktop(const QString& percorso)
{
    registra(u"desktop"_s, percorso, {});
}

bool DialoghiScriptati::anteprima(const Report::Documento& documento)
{
    // A refused document leaves an "errore" event, with no "anteprima" event and no copy in
    // documenti.
    if (!documento.rifiuto.isEmpty()) {
        errore(documento.rifiuto);
        return false;
    }
    registra(u"anteprima"_s, documento.titolo, {});
    documenti.append(documento);
    return anteprimaStampata;
}

QStringList DialoghiScriptati::testi(const QString& tipo) const
{
    QStringList out;
    for (const auto& e : eventi)
        if (e.tipo == tipo)
            out << e.testo;
    return out;
}

QStringList DialoghiScriptati::tutti() const
{
    QStringList out;
    for (const auto& e : eventi)
        out << e.testo;
    return out;
}
