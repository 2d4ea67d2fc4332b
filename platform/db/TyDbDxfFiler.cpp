/*
 * Turns typed values into group-code items and hands them to writeItem, through which the writers
 * here pass their output. Each writer first checks that the group code carries its kind of value;
 * if not, it sets the filer's status and writes nothing. The status keeps the first failure, so a
 * caller may make a run of writes and ask filerStatus once at the end. On the reading side,
 * atSubclassData looks one item ahead by way of readItem and pushBackItem.
 */
#include "db/TyDbDxfFiler.h"

#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"
#include "rx/TyRxClass.h"

#include <initializer_list>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDxfFiler, TyRxObject);

namespace {

// The four kinds of reference are filed alike, as an object name in the item; only the group code
// tells them apart.
bool isIdType(TyDb::DwgDataType type)
{
    return type == TyDb::kDwgSoftPointerId || type == TyDb::kDwgHardPointerId || type == TyDb::kDwgSoftOwnershipId
        || type == TyDb::kDwgHardOwnershipId;
}

// Starts from a zeroed item, so members the writer does not set are zero. The code is stored in 16
// bits.
resbuf itemOf(int groupCode)
{
    resbuf item{};
    item.restype = int16_t(groupCode);
    return item;
}

resbuf pointItem(int groupCode, double x, double y, double z)
{
    resbuf item = itemOf(groupCode);
    item.resval.rpoint[0] = x;
    item.resval.rpoint[1] = y;
    item.resval.rpoint[2] = z;
    return item;
}

}

TyDbDxfFiler::TyDbDxfFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : mFilerType(filerType), mpDatabase(pDatabase)
{
}

TyDbDxfFiler::~TyDbDxfFiler() = default;

void TyDbDxfFiler::setFilerStatus(Tyrn::ErrorStatus status)
{
    // Keeps the first failure as the cause; later failures do not replace it and eOk does not
    // clear it.
    if (mStatus == Tyrn::eOk)
        mStatus = status;
}

TyDb::TyDbDwgVersion TyDbDxfFiler::dwgVersion(TyDb::MaintenanceReleaseVersion& maintenance) const
{
    maintenance = mMaintenance;
    return mVersion;
}

Tyrn::ErrorStatus TyDbDxfFiler::dwgVersion(TyDb::TyDbDwgVersion& version,
                                          TyDb::MaintenanceReleaseVersion& maintenance) const
{
    version = mVersion;
    maintenance = mMaintenance;
    return Tyrn::eOk;
}

void TyDbDxfFiler::setDwgVersion(TyDb::TyDbDwgVersion version, TyDb::MaintenanceReleaseVersion maintenance)
{
    mVersion = version;
    mMaintenance = maintenance;
}

// Uses up the subclass marker only when it is the one asked for, comparing names without regard to
// case. Otherwise the item is pushed back and the caller can try another name. It returns false at
// the end of the items or after an earlier failure.
bool TyDbDxfFiler::atSubclassData(const char16_t* subclassName)
{
    if (filerStatus() != Tyrn::eOk || atEOF())
        return false;
    resbuf item{};
    // Nothing was taken when the read fails, so nothing is pushed back.
    if (readItem(&item) != Tyrn::eOk)
        return false;
    if (item.restype == TyDb::kDxfSubclass && TyString(item.resval.rstring).compareNoCase(TyString(subclassName)) == 0)
        return true;
    pushBackItem();
    return false;
}

namespace {

// A typed writer may only write a group whose code carries its kind of value; otherwise the
// filer's status is set and the write refused.
bool refused(TyDbDxfFiler& filer, int groupCode, std::initializer_list<TyDb::DwgDataType> types)
{
    const TyDb::DwgDataType type = tydbGroupCodeToType(groupCode);
    // One allowed type is enough. A text value under a code for reals, for example, matches none,
    // and the filer is left with eInvalidInput.
    for (TyDb::DwgDataType allowed : types) {
        if (type == allowed)
            return false;
    }
    filer.setFilerStatus(Tyrn::eInvalidInput);
    return true;
}

}

Tyrn::ErrorStatus TyDbDxfFiler::writeString(int groupCode, const char16_t* value)
{
    if (refused(*this, groupCode, {TyDb::kDwgText}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    // A null pointer is written as an empty string. The cast is needed because the item's string
    // member is not const.
    item.resval.rstring = const_cast<char16_t*>(value ? value : u"");
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeString(int groupCode, const TyString& value)
{
    return writeString(groupCode, value.constPtr());
}

Tyrn::ErrorStatus TyDbDxfFiler::writeInt8(int groupCode, int8_t value)
{
    if (refused(*this, groupCode, {TyDb::kDwgInt8}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    // Small integers and booleans have no member of their own in the item and travel in rint, as
    // 16-bit values do.
    item.resval.rint = value;
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeInt16(int groupCode, int16_t value)
{
    if (refused(*this, groupCode, {TyDb::kDwgInt16}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    item.resval.rint = value;
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeUInt16(int groupCode, uint16_t value)
{
    // The bits are kept and the sign is not: 65535 is filed as -1, and a reader must convert back
    // to unsigned to get 65535.
    return writeInt16(groupCode, int16_t(value));
}

Tyrn::ErrorStatus TyDbDxfFiler::writeInt32(int groupCode, int32_t value)
{
    if (refused(*this, groupCode, {TyDb::kDwgInt32}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    item.resval.rlong = value;
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeUInt32(int groupCode, uint32_t value)
{
    // As with 16 bits, 4294967295 is filed as -1 and needs converting back on reading.
    return writeInt32(groupCode, int32_t(value));
}

Tyrn::ErrorStatus TyDbDxfFiler::writeInt64(int groupCode, int64_t value)
{
    if (refused(*this, groupCode, {TyDb::kDwgInt64}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    item.resval.mnInt64 = value;
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeBool(int groupCode, bool value)
{
    if (refused(*this, groupCode, {TyDb::kDwgBool}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    item.resval.rint = value ? 1 : 0;
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeDouble(int groupCode, double value)
{
    if (refused(*this, groupCode, {TyDb::kDwgReal}))
        return filerStatus();
    resbuf item = itemOf(groupCode);
    item.resval.rreal = value;
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writePoint2d(int groupCode, const TyGePoint2d& value)
{
    if (refused(*this, groupCode, {TyDb::kDwg3Real}))
        return filerStatus();
    // Points of two and three coordinates share one kind of group, so a 2d point is filed with z =
    // 0.
    return writeItem(pointItem(groupCode, value.x, value.y, 0.0));
}

Tyrn::ErrorStatus TyDbDxfFiler::writePoint3d(int groupCode, const TyGePoint3d& value)
{
    if (refused(*this, groupCode, {TyDb::kDwg3Real}))
        return filerStatus();
    return writeItem(pointItem(groupCode, value.x, value.y, value.z));
}

Tyrn::ErrorStatus TyDbDxfFiler::writeVector2d(int groupCode, const TyGeVector2d& value)
{
    if (refused(*this, groupCode, {TyDb::kDwg3Real}))
        return filerStatus();
    return writeItem(pointItem(groupCode, value.x, value.y, 0.0));
}

Tyrn::ErrorStatus TyDbDxfFiler::writeVector3d(int groupCode, const TyGeVector3d& value)
{
    if (refused(*this, groupCode, {TyDb::kDwg3Real}))
        return filerStatus();
    return writeItem(pointItem(groupCode, value.x, value.y, value.z));
}

Tyrn::ErrorStatus TyDbDxfFiler::writeScale3d(int groupCode, const TyGeScale3d& value)
{
    if (refused(*this, groupCode, {TyDb::kDwg3Real}))
        return filerStatus();
    // The three factors travel as x, y and z of a point item.
    return writeItem(pointItem(groupCode, value.sx, value.sy, value.sz));
}

Tyrn::ErrorStatus TyDbDxfFiler::writeHandle(int groupCode, TyDbHandle value)
{
    if (refused(*this, groupCode, {TyDb::kDwgHandle}))
        return filerStatus();
    char16_t text[20];
    // The item points into this local buffer, so writeItem must copy the text before it returns.
    value.getIntoAsciiBuffer(text, 20);
    resbuf item = itemOf(groupCode);
    item.resval.rstring = text;
    return writeItem(item);
}

// Picks the form by the group code: a handle code gets the id's handle as text, a reference code
// gets the id itself as an object name, and any other code is refused.
Tyrn::ErrorStatus TyDbDxfFiler::writeObjectId(int groupCode, const TyDbObjectId& value)
{
    const TyDb::DwgDataType type = tydbGroupCodeToType(groupCode);
    if (type == TyDb::kDwgHandle)
        return writeHandle(groupCode, value.handle());
    if (!isIdType(type)) {
        setFilerStatus(Tyrn::eInvalidInput);
        return filerStatus();
    }
    resbuf item = itemOf(groupCode);
    // A drawing file holds no erased object, so an id naming one is filed as the null id.
    tydbGetAdsName(item.resval.rlname, filerType() == TyDb::kFileFiler && value.isErased() ? TyDbObjectId() : value);
    return writeItem(item);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeBinaryChunk(int groupCode, const TyResbufBinary& value)
{
    return writeBinaryChunk(groupCode, value.buf, value.clen);
}

Tyrn::ErrorStatus TyDbDxfFiler::writeBinaryChunk(int groupCode, const void* pBytes, int length)
{
    if (refused(*this, groupCode, {TyDb::kDwgBChunk}))
        return filerStatus();
    // An empty chunk may come with a null pointer, but a length above zero needs bytes. The upper
    // bound also comes before the length is narrowed to 16 bits for clen.
    if (length < 0 || length > kMaxChunkSize || (length > 0 && !pBytes)) {
        setFilerStatus(Tyrn::eBadChunkSize);
        return filerStatus();
    }
    resbuf item = itemOf(groupCode);
    item.resval.rbinary.clen = int16_t(length);
    // The bytes are not copied here; the item points at the caller's buffer for the length of the
    // call.
    item.resval.rbinary.buf = static_cast<char*>(const_cast<void*>(pBytes));
    return writeItem(item);
}
