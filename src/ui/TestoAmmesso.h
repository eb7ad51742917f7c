#pragma once

class Dialoghi;
class QWidget;

// The texts typed in a window go to files in the Windows-1252 code page (exports, the
// head-office package): characters it lacks would reach them as '?'. Every line and text box
// of `finestra` refuses them as they are typed or pasted, takes them out, and says why.
namespace TestoAmmesso {
void proteggi(QWidget* finestra, Dialoghi& dialoghi);
// The message for the refused characters.
QString messaggio(const QString& caratteri);
} // namespace TestoAmmesso
