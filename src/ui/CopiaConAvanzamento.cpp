/*
 * Takes the automatic copy that must succeed before bulk work starts and turns its outcome into
 * the bool the caller acts on. CopiaPrimaDi opens the progress window and the busy cursor, passes
 * the window's callback to CopiaSicurezza::Crea, and on failure shows the text built by
 * TestoCopiaNonRiuscita.
 */
#include "CopiaConAvanzamento.h"

#include "Attesa.h"
#include "dialoghi/Dialoghi.h"

#include <QApplication>
#include <QProgressDialog>

using namespace Qt::Literals::StringLiterals;

AvanzamentoCopia::AvanzamentoCopia(QWidget* genitore, const QString& titolo)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_finestra = std::make_unique<QProgressDialog>(genitore);
    m_finestra->setObjectName(u"FAvanzamentoCopia"_s);
    m_finestra->setWindowTitle(titolo);
    m_finestra->setWindowModality(Qt::ApplicationModal);
    m_finestra->setCancelButton(nullptr);
    m_finestra->setRange(0, 100);
    m_finestra->setMinimumDuration(300);
    // A report of 100 would otherwise reset and hide the window, even if another phase follows.
    m_finestra->setAutoClose(false);
    m_finestra->setAutoReset(false);
    m_finestra->setMinimumWidth(420);
    m_finestra->setValue(0);
}

AvanzamentoCopia::~AvanzamentoCopia() = default;

CopiaSicurezza::Avanzamento AvanzamentoCopia::funzione()
{
    // The callback keeps this bare pointer, null without a widget application, so it must not be
    // called after the AvanzamentoCopia is destroyed.
    QProgressDialog* f = m_finestra.get();
    return [f](int percento, const QString& fase) {
        if (!f)
            return;
        f->setLabelText(fase);
        f->setValue(qBound(0, percento, 100));
        // The work runs meanwhile; the windows repaint, input waits.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

QString TestoCopiaNonRiuscita(const QString& errore)
{
    return u"La copia di sicurezza del database non è riuscita:\n"_s + errore +
           u"\n\nPer non rischiare dati, l'operazione non è stata eseguita. Liberare spazio "
           u"oppure scegliere un'altra cartella per le copie (menu File, \"Manutenzione Dati "
           u"Sezione\") e riprovare."_s;
}

bool CopiaPrimaDi(const QSqlDatabase& db, const QString& cartellaPostazione,
                  const QString& motivo, Dialoghi& dialoghi, QWidget* genitore)
{
    // A database on a server is kept by the server's own backups: nothing of a file to copy,
    // and the work goes on.
    if (!CopiaSicurezza::DelFile(db))
        return true;
    try {
        // Both objects live inside the try block, so an exception closes the window and ends the
        // busy cursor before the error box below opens.
        AvanzamentoCopia finestra(genitore, u"Copia di sicurezza"_s);
        Attesa attesa(dialoghi);
        CopiaSicurezza::Crea(db, cartellaPostazione,
                             {CopiaSicurezza::Tipo::Automatica, motivo, {}}, finestra.funzione());
        return true;
    } catch (const CopiaSicurezza::Errore& e) {
        // Other exception types are not turned into false; they pass to the caller.
        dialoghi.errore(TestoCopiaNonRiuscita(e.testo()));
        return false;
    }
}
