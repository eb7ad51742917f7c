#pragma once

#include <QStringList>

class QTextStream;

// `corvalesi-admin esporta-riferimenti DIR [--cartella POSTAZIONE]`: writes Ateco2007.csv and
// ISA.csv from the workstation's database into DIR, the files the upgrade reloads the two
// reference tables from.
int EsportaRiferimenti(const QStringList& argomenti, QTextStream& out, QTextStream& err);
