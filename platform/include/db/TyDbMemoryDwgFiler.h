#pragma once
// The binary filer in memory: every value is kept with a tag naming its kind (and, for strings
// and bytes, its length), so that a reader asking for another kind or width than was written
// fails instead of misreading. Reading a value of another kind answers eFilerError; reading
// past the last value answers eEndOfFile; a string holding the zero unit or a surrogate
// without its pair, which no text form can write back, answers eFilerError; in each case the target is untouched and the position does not
// move. A NaN is read as the quiet NaN of its sign, as the text form can hold no other.
#include "TyHostExport.h"
#include "db/TyDbDwgFiler.h"
#include "pal/TyArray.h"

#include <cstddef>
#include <cstdint>

class TYHOST_EXPORT TyDbMemoryDwgFiler : public TyDbDwgFiler {
public:
    TYRX_DECLARE_MEMBERS(TyDbMemoryDwgFiler);
    explicit TyDbMemoryDwgFiler(TyDbDatabase* pDatabase = nullptr, TyDb::FilerType filerType = TyDb::kFileFiler);
    ~TyDbMemoryDwgFiler() override;
    TyDbMemoryDwgFiler(const TyDbMemoryDwgFiler&) = delete;
    TyDbMemoryDwgFiler& operator=(const TyDbMemoryDwgFiler&) = delete;

    // The tagged bytes written so far; setData replaces them and moves to the start.
    const uint8_t* data() const;
    size_t size() const;
    void setData(const uint8_t* pBytes, size_t count);
    // Back to the start for reading what was written; the status is kept.
    void rewind();
    // Drops every value and the status.
    void reset();

    // Tagged data copied as it stands, for an object that writes back what it read unread.
    Tyrn::ErrorStatus writeTaggedData(const uint8_t* pBytes, size_t count);
    // Every value from the position to the end, as tagged data; the position moves to the end.
    Tyrn::ErrorStatus readTaggedData(TyArray<uint8_t>& bytes);

    // Byte positions; seek accepts SEEK_SET, SEEK_CUR and SEEK_END within the data.
    int64_t tell() const override;
    Tyrn::ErrorStatus seek(int64_t offset, int whence) override;
    size_t bytesLeft() const override;

    Tyrn::ErrorStatus readBool(bool* pValue) override;
    Tyrn::ErrorStatus writeBool(bool value) override;
    Tyrn::ErrorStatus readInt8(int8_t* pValue) override;
    Tyrn::ErrorStatus writeInt8(int8_t value) override;
    Tyrn::ErrorStatus readUInt8(uint8_t* pValue) override;
    Tyrn::ErrorStatus writeUInt8(uint8_t value) override;
    Tyrn::ErrorStatus readInt16(int16_t* pValue) override;
    Tyrn::ErrorStatus writeInt16(int16_t value) override;
    Tyrn::ErrorStatus readUInt16(uint16_t* pValue) override;
    Tyrn::ErrorStatus writeUInt16(uint16_t value) override;
    Tyrn::ErrorStatus readInt32(int32_t* pValue) override;
    Tyrn::ErrorStatus writeInt32(int32_t value) override;
    Tyrn::ErrorStatus readUInt32(uint32_t* pValue) override;
    Tyrn::ErrorStatus writeUInt32(uint32_t value) override;
    Tyrn::ErrorStatus readInt64(int64_t* pValue) override;
    Tyrn::ErrorStatus writeInt64(int64_t value) override;
    Tyrn::ErrorStatus readUInt64(uint64_t* pValue) override;
    Tyrn::ErrorStatus writeUInt64(uint64_t value) override;
    Tyrn::ErrorStatus readDouble(double* pValue) override;
    Tyrn::ErrorStatus writeDouble(double value) override;
    Tyrn::ErrorStatus readPoint2d(TyGePoint2d* pValue) override;
    Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& value) override;
    Tyrn::ErrorStatus readPoint3d(TyGePoint3d* pValue) override;
    Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& value) override;
    Tyrn::ErrorStatus readVector2d(TyGeVector2d* pValue) override;
    Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& value) override;
    Tyrn::ErrorStatus readVector3d(TyGeVector3d* pValue) override;
    Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& value) override;
    Tyrn::ErrorStatus readScale3d(TyGeScale3d* pValue) override;
    Tyrn::ErrorStatus writeScale3d(const TyGeScale3d& value) override;
    Tyrn::ErrorStatus readString(TyString& value) override;
    Tyrn::ErrorStatus writeString(const TyString& value) override;
    Tyrn::ErrorStatus readBytes(void* pBuffer, size_t count) override;
    Tyrn::ErrorStatus writeBytes(const void* pBuffer, size_t count) override;
    Tyrn::ErrorStatus readBinaryChunk(TyResbufBinary* pValue) override;
    Tyrn::ErrorStatus writeBinaryChunk(int16_t length, const char* pBuffer) override;
    Tyrn::ErrorStatus readHandle(TyDbHandle* pValue) override;
    Tyrn::ErrorStatus writeHandle(TyDbHandle value) override;
    Tyrn::ErrorStatus readSoftPointerId(TyDbSoftPointerId* pValue) override;
    Tyrn::ErrorStatus writeSoftPointerId(const TyDbSoftPointerId& value) override;
    Tyrn::ErrorStatus readHardPointerId(TyDbHardPointerId* pValue) override;
    Tyrn::ErrorStatus writeHardPointerId(const TyDbHardPointerId& value) override;
    Tyrn::ErrorStatus readSoftOwnershipId(TyDbSoftOwnershipId* pValue) override;
    Tyrn::ErrorStatus writeSoftOwnershipId(const TyDbSoftOwnershipId& value) override;
    Tyrn::ErrorStatus readHardOwnershipId(TyDbHardOwnershipId* pValue) override;
    Tyrn::ErrorStatus writeHardOwnershipId(const TyDbHardOwnershipId& value) override;
    Tyrn::ErrorStatus readAddress(void** pValue) override;
    Tyrn::ErrorStatus writeAddress(const void* value) override;

    struct Imp;

protected:
    // From here on ids are kept as the ids themselves instead of their handles: for filers whose
    // data never leaves the process and whose ids may belong to another database than the
    // filer's (cloning, id translation). A reader then needs no database to bind them in.
    void keepIdsAsReferences();

private:
    Imp* mpImp;
};
