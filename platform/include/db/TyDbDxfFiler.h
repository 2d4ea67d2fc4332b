#pragma once
// The host's group-code filer: objects save their fields as a sequence of (group code, value)
// items and read them back one item at a time. The value's kind is fixed by the group code's
// range (tydbGroupCodeToType); writing or reading a value of another kind fails. It carries
// its kind, the drawing format version, its database and a sticky status.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TyDbDatabase;
class TyGePoint2d;
class TyGePoint3d;
class TyGeScale3d;
class TyGeVector2d;
class TyGeVector3d;

class TYHOST_EXPORT TyDbDxfFiler : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDxfFiler);
    ~TyDbDxfFiler() override;

    // The largest binary chunk one group carries.
    static constexpr int kMaxChunkSize = 127;

    Tyrn::ErrorStatus filerStatus() const { return mStatus; }
    // Keeps the first error: a later status does not replace it.
    void setFilerStatus(Tyrn::ErrorStatus status);
    void resetFilerStatus() { mStatus = Tyrn::eOk; }

    TyDb::FilerType filerType() const { return mFilerType; }
    TyDbDatabase* database() const { return mpDatabase; }
    void setDatabase(TyDbDatabase* pDatabase) { mpDatabase = pDatabase; }

    TyDb::TyDbDwgVersion dwgVersion(TyDb::MaintenanceReleaseVersion& maintenance) const;
    Tyrn::ErrorStatus dwgVersion(TyDb::TyDbDwgVersion& version, TyDb::MaintenanceReleaseVersion& maintenance) const;
    void setDwgVersion(TyDb::TyDbDwgVersion version,
                       TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMReleaseCurrent);

    // Reads the next item into `pItem` (its rbnext is left alone). A string or chunk in the item
    // belongs to the filer and stays valid until the next read. Ids arrive as entity names
    // bound in the filer's database. eEndOfFile after the last item.
    virtual Tyrn::ErrorStatus readItem(resbuf* pItem) = 0;
    Tyrn::ErrorStatus readResBuf(resbuf* pItem) { return readItem(pItem); }
    // Makes the next read answer the item just read again (one item only).
    virtual Tyrn::ErrorStatus pushBackItem() = 0;
    virtual bool atEOF() = 0;
    // Whether the next item is the subclass marker (group 100) with that name; the marker is
    // consumed when it is, the item left for the next read otherwise.
    bool atSubclassData(const char16_t* subclassName);

    // Writes one item; its group code decides which member of the value is taken.
    virtual Tyrn::ErrorStatus writeItem(const resbuf& item) = 0;
    Tyrn::ErrorStatus writeResBuf(const resbuf& item) { return writeItem(item); }

    Tyrn::ErrorStatus writeString(int groupCode, const char16_t* value);
    Tyrn::ErrorStatus writeString(int groupCode, const TyString& value);
    Tyrn::ErrorStatus writeInt8(int groupCode, int8_t value);
    Tyrn::ErrorStatus writeInt16(int groupCode, int16_t value);
    Tyrn::ErrorStatus writeUInt16(int groupCode, uint16_t value);
    Tyrn::ErrorStatus writeInt32(int groupCode, int32_t value);
    Tyrn::ErrorStatus writeUInt32(int groupCode, uint32_t value);
    Tyrn::ErrorStatus writeInt64(int groupCode, int64_t value);
    Tyrn::ErrorStatus writeBool(int groupCode, bool value);
    Tyrn::ErrorStatus writeDouble(int groupCode, double value);
    Tyrn::ErrorStatus writePoint2d(int groupCode, const TyGePoint2d& value);
    Tyrn::ErrorStatus writePoint3d(int groupCode, const TyGePoint3d& value);
    Tyrn::ErrorStatus writeVector2d(int groupCode, const TyGeVector2d& value);
    Tyrn::ErrorStatus writeVector3d(int groupCode, const TyGeVector3d& value);
    Tyrn::ErrorStatus writeScale3d(int groupCode, const TyGeScale3d& value);
    Tyrn::ErrorStatus writeHandle(int groupCode, TyDbHandle value);
    Tyrn::ErrorStatus writeObjectId(int groupCode, const TyDbObjectId& value);
    // At most kMaxChunkSize bytes per group; a longer chunk answers eBadChunkSize.
    Tyrn::ErrorStatus writeBinaryChunk(int groupCode, const TyResbufBinary& value);
    Tyrn::ErrorStatus writeBinaryChunk(int groupCode, const void* pBytes, int length);
    Tyrn::ErrorStatus writeSubclassData(const char16_t* subclassName) { return writeString(TyDb::kDxfSubclass, subclassName); }

protected:
    TyDbDxfFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType);

private:
    Tyrn::ErrorStatus mStatus = Tyrn::eOk;
    TyDb::FilerType mFilerType;
    TyDbDatabase* mpDatabase;
    TyDb::TyDbDwgVersion mVersion = TyDb::kDHL_CURRENT;
    TyDb::MaintenanceReleaseVersion mMaintenance = TyDb::kMReleaseCurrent;
};
