#pragma once

// Checks of a laid-out document on its page model, for tests and for whoever changes a
// layout: texts printed over other texts, outside their boxes or the printable area, under
// an opaque box; and the text that actually reaches the paper.

#include "Documento.h"

#include <QStringList>

namespace Report {

// One line per fault found ("pagina 2: «Ditta» sopra «Codice Socio: 41»"); empty when clean.
QStringList VerificaImpaginazione(const Documento& doc);

// The text painted on the paper by the texts named `nome` (every page, in order), or by every
// text when `nome` is empty: only lines that are painted (a clipped box loses the lines
// outside it), joined without blanks so that line breaks do not matter.
QString TestoStampato(const Documento& doc, const QString& nome = {});

} // namespace Report
