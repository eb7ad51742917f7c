#pragma once

#include "data/DatiSys.h"

#include <QStringList>

// The CAF's identification lines under its name in the heading of the minutes and of the
// contract, each with its caption: "R.E.A. …", "C.F. … - P.IVA …", "Iscr. Albo CAF n. …".
// A value that already starts with a caption keeps its own; empty values and lines that
// would be empty are left out (never a lone "-").
inline QStringList RigheIdentificativeCaf(const TDatiSys& d)
{
    const auto conDidascalia = [](const QString& valore, const QString& didascalia,
                                  std::initializer_list<const char*> proprie) -> QString {
        const QString v = valore.trimmed();
        if (v.isEmpty())
            return QString();
        for (const char* p : proprie)
            if (v.startsWith(QLatin1String(p), Qt::CaseInsensitive))
                return v;
        return didascalia + u' ' + v;
    };
    QStringList righe;
    const QString rea =
        conDidascalia(d.CaafRegImpr, QStringLiteral("R.E.A."), {"R.E.A", "REA", "Reg", "C.C.I.A.A"});
    if (!rea.isEmpty())
        righe << rea;
    QStringList fiscali;
    for (const QString& s :
         {conDidascalia(d.CaafCodFisc, QStringLiteral("C.F."), {"C.F", "CF ", "Cod"}),
          conDidascalia(d.CaafPartIva, QStringLiteral("P.IVA"), {"P.IVA", "P. IVA", "Partita"})})
        if (!s.isEmpty())
            fiscali << s;
    if (!fiscali.isEmpty())
        righe << fiscali.join(QStringLiteral(" - "));
    const QString albo = conDidascalia(d.CaafAlbo, QStringLiteral("Iscr. Albo CAF n."),
                                       {"Iscr", "Albo", "N. iscr", "n. iscr"});
    if (!albo.isEmpty())
        righe << albo;
    return righe;
}

// The same lines for rich text: each one escaped and preceded by a line break.
inline QString RigheIdentificativeCafHtml(const TDatiSys& d)
{
    QString html;
    for (const QString& r : RigheIdentificativeCaf(d))
        html += QStringLiteral("<br>") + r.toHtmlEscaped();
    return html;
}
