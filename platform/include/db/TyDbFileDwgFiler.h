#pragma once
// The binary filer's file form: the memory filer's tagged values, read whole from a file or
// written to one. Writing goes to a temporary file beside the target that replaces it only
// when complete, so a failed write never damages an existing file.
#include "TyHostExport.h"
#include "db/TyDbMemoryDwgFiler.h"

class TYHOST_EXPORT TyDbFileDwgFiler : public TyDbMemoryDwgFiler {
public:
    TYRX_DECLARE_MEMBERS(TyDbFileDwgFiler);
    explicit TyDbFileDwgFiler(TyDbDatabase* pDatabase = nullptr, TyDb::FilerType filerType = TyDb::kFileFiler);
    ~TyDbFileDwgFiler() override;

    // Loads the file's values for reading: eFileNotFound when it does not exist,
    // eFileAccessErr when it cannot be read.
    Tyrn::ErrorStatus openForRead(const char16_t* windowsPath);
    // Writes every value written so far to the file: eFileAccessErr when it cannot be written.
    Tyrn::ErrorStatus writeToFile(const char16_t* windowsPath) const;
};
