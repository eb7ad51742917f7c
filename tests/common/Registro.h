#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Test classes register themselves; each folder's test program runs them all in turn.
namespace Registro {
using Fabbrica = std::function<std::unique_ptr<QObject>()>;
int aggiungi(const char* nome, Fabbrica f);
int eseguiTutti(int argc, char** argv);
} // namespace Registro

#define CORVALESI_REGISTRA_TEST(Classe)                                                        \
    static const int registro_##Classe =                                                       \
        Registro::aggiungi(#Classe, [] { return std::unique_ptr<QObject>(new Classe); });
