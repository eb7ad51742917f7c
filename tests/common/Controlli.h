#pragma once

#include <QString>
#include <QWidget>

// A window's control by its name, as the tests drive it; a missing control ends the test
// program with its name (a renamed control is a fault of the window, not of one check).
template <typename T = QWidget> T* Controllo(const QWidget& finestra, const QString& nome)
{
    T* c = finestra.findChild<T*>(nome);
    if (!c)
        qFatal("controllo mancante: %s", qPrintable(nome));
    return c;
}
