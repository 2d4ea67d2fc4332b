// The module's string table: every user-visible text of TyDezirOzoObj, looked up by numeric id
// through the host's resource-library loading.
#include "TyHvExport.h"
#include "pal/TyPal.h"

namespace {
const TyResourceStringRow kStrings[] = {
    {530, u"View Edge"},
    {531, u"View Component"},
    {0, nullptr},
};
}

extern "C" TYHV_EXPORT const TyResourceStringRow* tyResourceStringTable()
{
    return kStrings;
}
