#pragma once

#include <QList>
#include <QSize>
#include <QString>

class Impostazioni;
class QHeaderView;
class QWidget;

// How a window behaves as a desktop window: it opens at a size that shows its content on the
// current screen, and remembers its size, position and grid column widths between runs
// (in the program's settings, group "Finestre/<chiave>").
namespace Finestra {

// The settings every window's geometry is kept in: the user's own unless the program sets
// others at start-up (a test, a workstation that must not touch the user's).
void UsaImpostazioni(const Impostazioni& impostazioni);

// Installs the behaviour on `finestra`: the first time it is shown it takes its remembered
// geometry, else `predefinita` (never smaller than its layout needs, never larger than the
// screen); each time it is hidden its geometry and the widths of `colonne` are stored.
// A remembered position that lies off every current screen is ignored.
void Ricorda(QWidget* finestra, const QString& chiave, QSize predefinita,
             const QList<QHeaderView*>& colonne = {});

// Gives every push button of the window without a mnemonic one: the first letter of its
// caption not yet taken by another control of the window (Alt+letter presses it). Captions
// read the same; the letter is underlined. Called by Ricorda when the window first shows.
void AssegnaMnemonici(QWidget* finestra);

// Widths of the sections of a header remembered for `chiave`, applied when the header has
// as many sections as were stored (used again after a model reset).
void RipristinaColonne(QHeaderView* colonne, const QString& chiave);

} // namespace Finestra
