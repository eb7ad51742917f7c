#pragma once

class Dialoghi;
class Parametri;
class TDMSoci;
struct TDatiSys;

// The two version numbers read at start-up under the keys ParVersion and DbVersion.
struct VersioniDb
{
    int ParVersion = 0;
    int DbVersion = 275;
};

// What the version check and upgrade work on.
struct ContestoVersioni
{
    TDMSoci& dm;
    Parametri& parametri;
    TDatiSys& dati;
    Dialoghi& dialoghi;
    VersioniDb& versioni;
};

// The database version check and upgrade, called by the start-up loader at its two points:
// the parameters version right after both versions are read, the database version (with the
// upgrade of older structures) once the system data are loaded. Each returns false when the
// database is too old for an automatic upgrade; the loader then shows its message and the
// start-up ends.
bool ControllaVersioneParametri(ContestoVersioni& contesto);
bool VerificaVersioneDb(ContestoVersioni& contesto);
