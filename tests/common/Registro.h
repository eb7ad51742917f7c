#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Test classes register themselves; each folder's test program runs them all in turn.
namespace Registro {
using Fabbrica = std::function<std::unique_ptr<QObject>()>;
int aggiungi(const char* nome, Fabbrica f);
int eseguiTutti(int argc, char** argv);

// The per-user settings of this run: a temporary folder, never the user's own, which
// `cartellaImpostazioniUtente` names (where they would have been).
QString cartellaImpostazioni();
QString cartellaImpostazioniUtente();
// Points the per-user settings back at this run's folder after a test moved them.
void ripristinaImpostazioni();
} // namespace Registro

#define CORVALESI_REGISTRA_TEST(Classe)                                                        \
    static const int registro_##Classe =                                                       \
        Registro::aggiungi(#Classe, [] { return std::unique_ptr<QObject>(new Classe); });
