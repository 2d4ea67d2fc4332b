/*
 * Moves DXF data between a file on disk and the in-memory filer it derives from: reading loads the
 * whole file, decodes it as UTF-8 and parses it, and writing does the reverse.
 */
#include "db/TyDbTextDxfFiler.h"

#include "TyDbFileIo.h"
#include "rx/TyRxClass.h"

#include <string>

TYRX_CONS_DEFINE_MEMBERS(TyDbTextDxfFiler, TyDbMemoryDxfFiler);

TyDbTextDxfFiler::TyDbTextDxfFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : TyDbMemoryDxfFiler(pDatabase, filerType)
{
}

TyDbTextDxfFiler::~TyDbTextDxfFiler() = default;

Tyrn::ErrorStatus TyDbTextDxfFiler::openForRead(const char16_t* windowsPath)
{
    std::vector<uint8_t> bytes;
    if (const Tyrn::ErrorStatus es = tydbReadWholeFile(windowsPath, bytes); es != Tyrn::eOk)
        return es;
    const std::string text(bytes.begin(), bytes.end());
    if (const Tyrn::ErrorStatus es = fromText(TyString::fromUtf8(text)); es != Tyrn::eOk)
        return es;
    // Reached only when the parse succeeded; a failed load or parse has already returned its own
    // error.
    resetFilerStatus();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbTextDxfFiler::writeToFile(const char16_t* windowsPath) const
{
    const std::string text = toText().utf8();
    return tydbWriteWholeFile(windowsPath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
