/*
 * Asks a separately loaded editing module for the current document command through a function
 * looked up by name, and reports eNotApplicable when the service, the module or the function is
 * not there.
 */
#include "viewutil/TyDbViewRepUtilCommand.h"

#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"

namespace {

constexpr const char16_t* kEditingService = u"TyDezirOzoOE";
constexpr const char16_t* kEditingModule = u"TyDezirOzoOE.emod";
constexpr const char* kGetCurrentDocumentCommand = "tymdiGetCurrentDocumentCommand";

using GetCurrentDocumentCommand = int (*)(TyString& command);

}

Tyrn::ErrorStatus TyDbViewRepUtil::getCurrentDocumentCommand(TyString& command)
{
    if (!tyrxServiceIsRegistered(kEditingService) || !tyrxLoadModule(kEditingModule, false))
        return Tyrn::eNotApplicable;
    const auto getCommand = reinterpret_cast<GetCurrentDocumentCommand>(
        tyrxGetModuleFunction(kEditingModule, kGetCurrentDocumentCommand));
    // The call has to finish before the unload below, since the function pointer leads into the
    // module.
    const Tyrn::ErrorStatus status = getCommand ? Tyrn::ErrorStatus(getCommand(command)) : Tyrn::eNotApplicable;
    tyrxUnloadModule(kEditingModule);
    return status;
}
