#pragma once

#include <QStringList>
#include <QTextStream>

// `corvalesi-admin pacchetto-sede DIR`: the head-office package of a workstation folder,
// built and uploaded with no questions. Exit code 0 only when the archive was built and the
// upload succeeded.
namespace PacchettoSedeAdmin {
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err);
} // namespace PacchettoSedeAdmin
