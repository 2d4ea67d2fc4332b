// A resource library as the host loads them: a string table behind the exported C function.
#include "pal/TyPal.h"

namespace {
const TyResourceStringRow kRows[] = {
    {1, u"first"},
    {42, u"Ansicht (%d)"},
    {7, u""},
    {0x10000, u"astral \U0001F600"},
    {0, nullptr},
};
}

extern "C" TYHOST_EXPORT const TyResourceStringRow* tyResourceStringTable()
{
    return kRows;
}
