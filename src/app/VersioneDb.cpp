#include "VersioneDb.h"

// Every database is accepted until the check and upgrade are in place.

bool ControllaVersioneParametri(ContestoVersioni&)
{
    return true;
}

bool VerificaVersioneDb(ContestoVersioni&)
{
    return true;
}
