// A module with nothing in it but a marker, loaded by the tests to look up its handle and path.
#include "TyHostExport.h"

extern "C" TYHOST_EXPORT int tyWinTestModuleMarker()
{
    return 7;
}
