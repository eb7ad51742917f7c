#include "URicevute.h"

void TFRicevute::StampaRicevuta()
{
    // The receipt report is added with the report layer.
}
