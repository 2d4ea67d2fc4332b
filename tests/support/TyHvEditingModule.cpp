// What the stand-in of the editing module TyDezirOzoOE.emod exports beyond its entry point:
// whether a view border has one of its parts selected and the name of the command the current
// document runs, each answered as the test set it, and the exports through which a test sets
// the answers and sees what was asked.
#include "TyHostExport.h"
#include "pal/TyString.h"

class TyDbViewBorder;

namespace {

bool msBorderSubSelected = false;
const TyDbViewBorder* mspBorderAsked = nullptr;
int msTimesAsked = 0;
TyString msCurrentCommand;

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

// The name of the command the current document runs ("" when none); always 0.
extern "C" TYHOST_EXPORT int tymdiGetCurrentDocumentCommand(TyString& command)
{
    command = msCurrentCommand;
    return 0;
}

// The command name answered from now on.
extern "C" TYHOST_EXPORT void tyhvStandInSetCurrentDocumentCommand(const char16_t* command)
{
    msCurrentCommand = TyString(command ? command : u"");
}
