/*
 * Connects the in-memory DWG filer to files: one call loads a whole file into it, the other writes
 * its bytes out.
 */
#include "db/TyDbFileDwgFiler.h"

#include "TyDbFileIo.h"
#include "rx/TyRxClass.h"

TYRX_CONS_DEFINE_MEMBERS(TyDbFileDwgFiler, TyDbMemoryDwgFiler);

TyDbFileDwgFiler::TyDbFileDwgFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : TyDbMemoryDwgFiler(pDatabase, filerType)
{
}

TyDbFileDwgFiler::~TyDbFileDwgFiler() = default;

Tyrn::ErrorStatus TyDbFileDwgFiler::openForRead(const char16_t* windowsPath)
{
    std::vector<uint8_t> bytes;
    if (const Tyrn::ErrorStatus es = tydbReadWholeFile(windowsPath, bytes); es != Tyrn::eOk)
        return es;
    // Reached only after the whole file was read, so a failed read leaves the earlier data and
    // status in place.
    setData(bytes.data(), bytes.size());
    resetFilerStatus();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbFileDwgFiler::writeToFile(const char16_t* windowsPath) const
{
    return tydbWriteWholeFile(windowsPath, data(), size());
}
