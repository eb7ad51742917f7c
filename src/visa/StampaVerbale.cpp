#include "UVerbale.h"

bool TFVerbale::stampaVerbale(bool)
{
    return false;
}
