// tyhost's own stand-in of the editing module TyDezirOzoOE.emod: it answers the name of the
// command the current document runs, as the host program's command set it. tyhost keeps it in a
// folder of its own, which it adds to the module search path only while a command of its own
// runs, so that no other program finds it.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxEntryPoint.h"

namespace {

TyString msCurrentCommand;

}

extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t, void*)
{
    return TyRx::kRetOK;
}

// The name of the command the current document runs ("" when none); always 0.
extern "C" TYHOST_EXPORT int tymdiGetCurrentDocumentCommand(TyString& command)
{
    command = msCurrentCommand;
    return 0;
}

// The command the host program runs from now on ("" for none). The tests' stand-in of the
// editing module offers the same export, so that tyhost's command works with whichever of the
// two the module search path finds first.
extern "C" TYHOST_EXPORT void tyhvStandInSetCurrentDocumentCommand(const char16_t* command)
{
    msCurrentCommand = TyString(command ? command : u"");
}
