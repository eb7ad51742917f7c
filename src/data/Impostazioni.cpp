/*
 * Opens the user's own settings, or the INI file given instead.
 */
#include "Impostazioni.h"

using namespace Qt::Literals::StringLiterals;

QSettings Impostazioni::apri() const
{
    if (m_file.isEmpty())
        return QSettings(u"SOVERANI"_s, u"TERMADA"_s);
    return QSettings(m_file, QSettings::IniFormat);
}
