#pragma once
// One stream of an imported drawing document kept inside the drawing: its bytes, owned by the
// object (and, under the reserved key of a storage's dictionary, that storage's class-id text).
#include "TyHvExport.h"
#include "db/TyDbObject.h"

#include <cstdint>

class TYHV_EXPORT TyDbBrqStream : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbBrqStream);
    // The record version every stream writes and the only one it reads.
    static const uint32_t kCurrentVersionNumber;

    // An empty stream: length 0, no bytes.
    TyDbBrqStream();
    ~TyDbBrqStream() override;

    // Hands out the object's own buffer, not a copy; null when the length is 0. Always true.
    bool getData(int32_t& length, const uint8_t*& pBytes) const;
    // Replaces the bytes with a copy of `length` bytes of `pBytes`. A negative length, or bytes
    // missing for a positive one, answers false and changes nothing; so does a copy that
    // cannot be allocated.
    bool setData(int32_t length, const uint8_t* pBytes);

    // Version, length and bytes travel with every filer kind, so that undo, copies and clones
    // carry the bytes as files do. A record that cannot be read whole leaves the stream as it
    // was: 301 for another version (or, reading a drawing, a version object that cannot be
    // opened), 53 for a negative length, 48 for a text chunk of the wrong size.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    // Whether a read by a filer of this kind reads a drawing whose version object exists but
    // does not open.
    bool readsAnUnknownDocument(TyDb::FilerType filerType) const;
    // Takes over a buffer from tydbAlloc, releasing the one held before.
    void adopt(int32_t length, uint8_t* pBytes);

    int32_t mLength = 0;
    uint8_t* mpBytes = nullptr;
};
