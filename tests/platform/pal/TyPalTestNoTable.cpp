// A shared library that carries no string table, to show lookups in it find nothing.
#include "TyHostExport.h"

extern "C" TYHOST_EXPORT int tyPalTestNoTableMarker()
{
    return 1;
}
