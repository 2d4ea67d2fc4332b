#pragma once
// The host's binary filer: one read and one write per value kind, through which objects save
// their fields to drawings, undo records and copies and read them back. It carries its kind,
// the drawing format version it writes, its database and a sticky status.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <cstddef>
#include <cstdint>

class TyDbDatabase;
class TyGePoint2d;
class TyGePoint3d;
class TyGeScale3d;
class TyGeVector2d;
class TyGeVector3d;

class TYHOST_EXPORT TyDbDwgFiler : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDwgFiler);
    ~TyDbDwgFiler() override;

    // The first error a read or write met, or one set by an object, is kept: every later read
    // answers it and leaves its target untouched, until resetFilerStatus.
    Tyrn::ErrorStatus filerStatus() const { return mStatus; }
    void setFilerStatus(Tyrn::ErrorStatus status);
    void resetFilerStatus() { mStatus = Tyrn::eOk; }

    TyDb::FilerType filerType() const { return mFilerType; }
    TyDbDatabase* database() const { return mpDatabase; }
    void setDatabase(TyDbDatabase* pDatabase) { mpDatabase = pDatabase; }

    TyDb::TyDbDwgVersion dwgVersion(TyDb::MaintenanceReleaseVersion& maintenance) const;
    Tyrn::ErrorStatus dwgVersion(TyDb::TyDbDwgVersion& version, TyDb::MaintenanceReleaseVersion& maintenance) const;
    void setDwgVersion(TyDb::TyDbDwgVersion version,
                       TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMReleaseCurrent);

    // Position in the filer's data, for filers that have one; 0 and eNotApplicable otherwise.
    virtual int64_t tell() const;
    virtual Tyrn::ErrorStatus seek(int64_t offset, int whence);
    // How many bytes a reader still holds: a stored count is compared with it before anything
    // is sized to the count.
    virtual size_t bytesLeft() const;

    virtual Tyrn::ErrorStatus readBool(bool* pValue) = 0;
    virtual Tyrn::ErrorStatus writeBool(bool value) = 0;
    virtual Tyrn::ErrorStatus readInt8(int8_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeInt8(int8_t value) = 0;
    virtual Tyrn::ErrorStatus readUInt8(uint8_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeUInt8(uint8_t value) = 0;
    virtual Tyrn::ErrorStatus readInt16(int16_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeInt16(int16_t value) = 0;
    virtual Tyrn::ErrorStatus readUInt16(uint16_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeUInt16(uint16_t value) = 0;
    virtual Tyrn::ErrorStatus readInt32(int32_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeInt32(int32_t value) = 0;
    virtual Tyrn::ErrorStatus readUInt32(uint32_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeUInt32(uint32_t value) = 0;
    virtual Tyrn::ErrorStatus readInt64(int64_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeInt64(int64_t value) = 0;
    virtual Tyrn::ErrorStatus readUInt64(uint64_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeUInt64(uint64_t value) = 0;
    virtual Tyrn::ErrorStatus readDouble(double* pValue) = 0;
    virtual Tyrn::ErrorStatus writeDouble(double value) = 0;
    virtual Tyrn::ErrorStatus readPoint2d(TyGePoint2d* pValue) = 0;
    virtual Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& value) = 0;
    virtual Tyrn::ErrorStatus readPoint3d(TyGePoint3d* pValue) = 0;
    virtual Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& value) = 0;
    virtual Tyrn::ErrorStatus readVector2d(TyGeVector2d* pValue) = 0;
    virtual Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& value) = 0;
    virtual Tyrn::ErrorStatus readVector3d(TyGeVector3d* pValue) = 0;
    virtual Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& value) = 0;
    virtual Tyrn::ErrorStatus readScale3d(TyGeScale3d* pValue) = 0;
    virtual Tyrn::ErrorStatus writeScale3d(const TyGeScale3d& value) = 0;
    virtual Tyrn::ErrorStatus readString(TyString& value) = 0;
    virtual Tyrn::ErrorStatus writeString(const TyString& value) = 0;
    // Raw bytes: the reader names the count it expects and fails when another count was written.
    virtual Tyrn::ErrorStatus readBytes(void* pBuffer, size_t count) = 0;
    virtual Tyrn::ErrorStatus writeBytes(const void* pBuffer, size_t count) = 0;
    // A sized chunk; the reader receives a buffer on the platform heap that it frees with
    // tyHeapFree.
    virtual Tyrn::ErrorStatus readBinaryChunk(TyResbufBinary* pValue) = 0;
    virtual Tyrn::ErrorStatus writeBinaryChunk(int16_t length, const char* pBuffer) = 0;
    virtual Tyrn::ErrorStatus readHandle(TyDbHandle* pValue) = 0;
    virtual Tyrn::ErrorStatus writeHandle(TyDbHandle value) = 0;
    // Ids are filed as their kind and handle; a reader binds the handle in the filer's database
    // and fails when the kind differs from the one written.
    virtual Tyrn::ErrorStatus readSoftPointerId(TyDbSoftPointerId* pValue) = 0;
    virtual Tyrn::ErrorStatus writeSoftPointerId(const TyDbSoftPointerId& value) = 0;
    virtual Tyrn::ErrorStatus readHardPointerId(TyDbHardPointerId* pValue) = 0;
    virtual Tyrn::ErrorStatus writeHardPointerId(const TyDbHardPointerId& value) = 0;
    virtual Tyrn::ErrorStatus readSoftOwnershipId(TyDbSoftOwnershipId* pValue) = 0;
    virtual Tyrn::ErrorStatus writeSoftOwnershipId(const TyDbSoftOwnershipId& value) = 0;
    virtual Tyrn::ErrorStatus readHardOwnershipId(TyDbHardOwnershipId* pValue) = 0;
    virtual Tyrn::ErrorStatus writeHardOwnershipId(const TyDbHardOwnershipId& value) = 0;
    // A process address (class descriptors in partial-undo records); meaningful in memory only.
    virtual Tyrn::ErrorStatus readAddress(void** pValue) = 0;
    virtual Tyrn::ErrorStatus writeAddress(const void* value) = 0;

protected:
    TyDbDwgFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType);

private:
    Tyrn::ErrorStatus mStatus = Tyrn::eOk;
    TyDb::FilerType mFilerType;
    TyDbDatabase* mpDatabase;
    TyDb::TyDbDwgVersion mVersion = TyDb::kDHL_CURRENT;
    TyDb::MaintenanceReleaseVersion mMaintenance = TyDb::kMReleaseCurrent;
};
