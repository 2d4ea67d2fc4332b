#pragma once
// The group-code filer in memory: a list of items with one read position. Ids are kept as
// handles and bound in the filer's database when read.
#include "TyHostExport.h"
#include "db/TyDbDxfFiler.h"

#include <cstddef>

class TYHOST_EXPORT TyDbMemoryDxfFiler : public TyDbDxfFiler {
public:
    TYRX_DECLARE_MEMBERS(TyDbMemoryDxfFiler);
    explicit TyDbMemoryDxfFiler(TyDbDatabase* pDatabase = nullptr, TyDb::FilerType filerType = TyDb::kFileFiler);
    ~TyDbMemoryDxfFiler() override;
    TyDbMemoryDxfFiler(const TyDbMemoryDxfFiler&) = delete;
    TyDbMemoryDxfFiler& operator=(const TyDbMemoryDxfFiler&) = delete;

    Tyrn::ErrorStatus readItem(resbuf* pItem) override;
    Tyrn::ErrorStatus pushBackItem() override;
    bool atEOF() override;
    Tyrn::ErrorStatus writeItem(const resbuf& item) override;

    size_t itemCount() const;
    // The group code of item `index`, for callers that look ahead without reading.
    int groupCodeAt(size_t index) const;
    size_t position() const;
    void rewind();
    void reset();

    // The items as plain text, two lines each (group code, value), and back. fromText answers
    // eBadDxfSequence (items untouched) for text that is not such a sequence.
    TyString toText() const;
    Tyrn::ErrorStatus fromText(const TyString& text);

    struct Imp;

private:
    Imp* mpImp;
};
