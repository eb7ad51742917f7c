/*
 * Starts the program through EseguiCorvalesi and returns its exit code.
 */
#include "app/Avvio.h"

int main(int argc, char** argv)
{
    return EseguiCorvalesi(argc, argv);
}
