// Fuzz target of compound files: any bytes are opened as a compound file and packed into a new
// drawing; a document that packs is unpacked into a new file, which, once written, must open
// and pack again. Nothing may crash, leak or allocate beyond what the bytes can hold, and a
// pack that fails must leave no stored document behind.
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "imported/TyDbBrqStorage.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyHvBrqStorageUtil.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxRegistry.h"
#include "win/TyWindows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// One folder per process for the input and output files; the classes are registered once.
const std::string& workFolder()
{
    static const std::string msFolder = [] {
        tyrxInitRuntime();
        tydbInitHost();
        TyDbBrqStream::rxInit();
        TyDbBrqVersion::rxInit();
        tyrxBuildClassHierarchy();
        char pattern[] = "/tmp/tyhv-compound-fuzz-XXXXXX";
        const char* pFolder = mkdtemp(pattern);
        if (!pFolder)
            __builtin_trap();
        return std::string(pFolder);
    }();
    return msFolder;
}

TyString windowsPath(const std::string& name)
{
    return tyFromPosixPath(workFolder() + "/" + name);
}

void packAndUnpack(const uint8_t* pData, size_t size)
{
    std::ofstream(workFolder() + "/input.brq", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), std::streamsize(size));
    TyDbDatabase database;
    if (TyHvBrqStorageUtil::pack(&database, windowsPath("input.brq")) != Tyrn::eOk) {
        if (TyDbBrqStorage::hasBrqStorage(&database))
            __builtin_trap();
        return;
    }
    // What a damaged file may hold that the writer refuses is refused when the file is opened, so a
    // packed document always unpacks and packs again.
    if (TyHvBrqStorageUtil::unpack(&database, windowsPath("output.brq")) != Tyrn::eOk
        || TyHvBrqStorageUtil::pack(&database, windowsPath("output.brq")) != Tyrn::eOk)
        __builtin_trap();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    workFolder();
    packAndUnpack(pData, size);
    tyResetWin();
    return 0;
}
