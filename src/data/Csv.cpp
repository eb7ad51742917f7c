#include "Csv.h"

using namespace Qt::Literals::StringLiterals;

namespace Csv {

bool leggi(const QString& testo, QList<QStringList>& righe, QString* errore)
{
    righe.clear();
    QStringList corrente;
    QString campo;
    bool tra_virgolette = false;
    bool riga_iniziata = false;
    int numero = 1;
    const qsizetype n = testo.size();
    qsizetype i = 0;
    if (n > 0 && testo.at(0) == QChar(0xFEFF))
        i = 1;
    for (; i < n; ++i) {
        const QChar c = testo.at(i);
        if (tra_virgolette) {
            if (c == u'"') {
                if (i + 1 < n && testo.at(i + 1) == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    tra_virgolette = false;
                }
            } else {
                if (c == u'\n')
                    ++numero;
                campo += c;
            }
            continue;
        }
        riga_iniziata = true;
        if (c == u'"') {
            tra_virgolette = true;
        } else if (c == u',') {
            corrente << campo;
            campo.clear();
        } else if (c == u'\r') {
            // ignored: CR LF and LF both end a line
        } else if (c == u'\n') {
            corrente << campo;
            righe << corrente;
            corrente.clear();
            campo.clear();
            riga_iniziata = false;
            ++numero;
        } else {
            campo += c;
        }
    }
    if (tra_virgolette) {
        if (errore)
            *errore = u"virgolette non chiuse alla riga "_s + QString::number(numero);
        return false;
    }
    if (riga_iniziata) {
        corrente << campo;
        righe << corrente;
    }
    return true;
}

QString riga(const QStringList& campi)
{
    QStringList out;
    out.reserve(campi.size());
    for (const QString& c : campi) {
        if (c.contains(u',') || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r')) {
            QString q = c;
            q.replace(u'"', u"\"\""_s);
            out << u'"' + q + u'"';
        } else {
            out << c;
        }
    }
    return out.join(u',') + u"\r\n"_s;
}

} // namespace Csv
