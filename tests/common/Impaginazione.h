#pragma once

// Documents laid out from data at its longest: realistic texts of a given length, and the
// check that every page is clean and every value reaches the paper.

#include "report/Renderer.h"
#include "report/Verifica.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// A value expected on paper: in the texts named `nome` (all pages), or anywhere when empty.
using ValoreAtteso = std::pair<QString, QString>;

// Exactly `n` characters of Italian names and words, blanks between words, starting at a
// different word for each `seme`.
inline QString TestoLungo(int n, int seme = 0)
{
    static const QStringList parole = {
        u"Mastrogiacomo"_s, u"Francesca"_s,  u"Costruzioni"_s, u"Generali"_s,
        u"dell'Appennino"_s, u"Lombardi"_s,  u"Sant'Agostino"_s, u"Ristrutturazioni"_s,
        u"di"_s,             u"Bartolomeo"_s, u"Impiantistica"_s, u"Meridionale"_s,
        u"e"_s,              u"Figli"_s,      u"Valdichiana"_s,   u"Commerciale"_s};
    QString out;
    for (int i = seme; out.size() < n; ++i)
        out += (out.isEmpty() ? QString() : u" "_s) + parole[i % parole.size()];
    out.truncate(n);
    return out.trimmed().size() == n ? out : out.left(n - 1) + u'x';
}

// A note of `righe` lines of 40 to 90 characters.
inline QString MemoLungo(int righe = 30)
{
    QStringList out;
    for (int i = 0; i < righe; ++i)
        out << u"%1. "_s.arg(i + 1) + TestoLungo(40 + (i * 17) % 50, i);
    return out.join(u'\n');
}

inline QString SenzaSpazi(QString s)
{
    s.remove(QRegularExpression(u"\\s+"_s));
    return s;
}

// The document prints (no refusal), no text is printed over another, outside its box or the
// margins, or under an opaque box, and every value is on paper.
// With CORVALESI_PDF_PROVA set to a folder, every document checked is also written there as
// a PDF, to be looked at.
inline bool ImpaginazionePulita(const Report::Documento& doc,
                                const QList<ValoreAtteso>& valori, QString* motivo)
{
    if (const QString cartella = qEnvironmentVariable("CORVALESI_PDF_PROVA"); !cartella.isEmpty())
        Report::EsportaPdf(doc, cartella + u'/' + QString(doc.titolo).replace(u'/', u'-') +
                                    u".pdf"_s);
    if (!doc.rifiuto.isEmpty()) {
        *motivo = doc.rifiuto;
        return false;
    }
    const QStringList difetti = Report::VerificaImpaginazione(doc);
    if (!difetti.isEmpty()) {
        *motivo = difetti.join(u'\n');
        return false;
    }
    const QString stampato = Report::TestoStampato(doc);
    for (const auto& [nome, v] : valori)
        if (!(nome.isEmpty() ? stampato : Report::TestoStampato(doc, nome))
                 .contains(SenzaSpazi(v))) {
            *motivo = u"manca sulla carta (%1): %2"_s.arg(nome, v);
            return false;
        }
    return true;
}

#define VERIFICA_IMPAGINAZIONE(doc, valori)                                                    \
    do {                                                                                       \
        QString motivo_;                                                                       \
        QVERIFY2(ImpaginazionePulita(doc, valori, &motivo_), qPrintable(motivo_));             \
    } while (false)
