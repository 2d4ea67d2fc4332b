// What the stand-in of the editing module TyDezirOzoOE.emod exports beyond its entry point:
// whether a view border has one of its parts selected, answered as the test set it, and the
// exports through which a test sets the answer and sees what was asked.
#include "TyHostExport.h"

class TyDbViewBorder;

namespace {

bool msBorderSubSelected = false;
const TyDbViewBorder* mspBorderAsked = nullptr;
int msTimesAsked = 0;

}

extern "C" TYHOST_EXPORT bool tyhvIsBorderSubSelected(const TyDbViewBorder* pBorder)
{
    mspBorderAsked = pBorder;
    ++msTimesAsked;
    return msBorderSubSelected;
}

// The answer from now on; what was asked so far is forgotten.
extern "C" TYHOST_EXPORT void tyhvStandInSetBorderSubSelected(bool answer)
{
    msBorderSubSelected = answer;
    mspBorderAsked = nullptr;
    msTimesAsked = 0;
}

extern "C" TYHOST_EXPORT const TyDbViewBorder* tyhvStandInBorderAsked()
{
    return mspBorderAsked;
}

extern "C" TYHOST_EXPORT int tyhvStandInTimesBorderAsked()
{
    return msTimesAsked;
}
