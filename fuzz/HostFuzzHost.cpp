// The fuzz host with the host's own classes only.
#include "FuzzHost.h"

#include "db/TyDbHostApplicationServices.h"
#include "rx/TyRxRegistry.h"

#include <cstdlib>

void TyHvFuzzHost::startOnce()
{
    // A function-local static runs its initializer once, even with concurrent first calls, so
    // repeated calls per input cost nothing more.
    static const bool msStarted = [] {
        tyrxInitRuntime();
        tydbInitHost();
        return true;
    }();
    (void)msStarted;
}

const std::string& TyHvFuzzHost::workFolder()
{
    static const std::string msFolder = [] {
        // mkdtemp overwrites the trailing X characters in place, so this must be a writable array,
        // not a pointer to a literal.
        char pattern[] = "/tmp/tyhv-drawing-fuzz-XXXXXX";
        const char* pFolder = mkdtemp(pattern);
        if (!pFolder)
            __builtin_trap();
        return std::string(pFolder);
    }();
    return msFolder;
}
