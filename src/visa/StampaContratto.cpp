#include "UManVisto.h"

bool TFManVisto::anteprimaContratto()
{
    return false;
}

bool TFManVisto::esportaContratto(const QString&)
{
    return false;
}
