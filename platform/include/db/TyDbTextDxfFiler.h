#pragma once
// The group-code filer's file form: plain text, one line with the group code and one with the
// value per item (points over their three coordinate groups), UTF-8. Writing goes to a
// temporary file that replaces the target only when complete.
#include "TyHostExport.h"
#include "db/TyDbMemoryDxfFiler.h"

class TYHOST_EXPORT TyDbTextDxfFiler : public TyDbMemoryDxfFiler {
public:
    TYRX_DECLARE_MEMBERS(TyDbTextDxfFiler);
    explicit TyDbTextDxfFiler(TyDbDatabase* pDatabase = nullptr, TyDb::FilerType filerType = TyDb::kFileFiler);
    ~TyDbTextDxfFiler() override;

    // eFileNotFound, eFileAccessErr, or eBadDxfSequence for text that is not a group sequence.
    Tyrn::ErrorStatus openForRead(const char16_t* windowsPath);
    Tyrn::ErrorStatus writeToFile(const char16_t* windowsPath) const;
};
