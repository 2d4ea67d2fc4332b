/*
 * Layer records keep four on/off states, a colour, a linetype and a line weight, and carry them
 * through DWG and DXF filing. The accessors go through the read or write assertion before they
 * touch a field, and the setters for colour and line weight refuse bad values first. Both readers
 * collect the base-class part and the layer fields in locals and store them at the end, so a
 * failed read leaves the record as it was. Writer and reader of a format must keep the same field
 * order.
 */
#include "db/TyDbLayerTable.h"

#include "TyDbCurveFiling.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbLayerTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"LAYERTABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbLayerTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"LAYER", u"TyDb");

namespace {

// One bit for each state, packed into the single byte mFlags. The byte is filed as it stands, so
// changing a value here changes the meaning of drawings already saved.
enum LayerFlag : uint8_t {
    kOff = 1,
    kFrozen = 2,
    kLocked = 4,
    kHidden = 8,
};

// DXF group codes shared by dxfOutFields and dxfInFields; the reader asks for them in the order in
// which the writer emits them.
constexpr int kFlagsGroup = 70;
constexpr int kColorGroup = 62;
constexpr int kLinetypeGroup = 347;

// Accepts the negative special values from kLnWtByLwDefault to -1 and the widths from 0 to 211, so
// 211 passes and 212 fails. It takes an int so that both the setter's enum and the raw filed
// number can be tested before any cast to LineWeight.
bool isValidLineWeight(int value)
{
    return (value >= TyDb::kLnWtByLwDefault && value <= -1) || (value >= 0 && value <= 211);
}

}

// ----- TyDbLayerTable

TyDbLayerTable::TyDbLayerTable() = default;

TyDbLayerTable::~TyDbLayerTable() = default;

// Ties the table to its record type by naming the class of the records it holds.
TyRxClass* TyDbLayerTable::recordClass() const
{
    return TyDbLayerTableRecord::desc();
}

// ----- TyDbLayerTableRecord

TyDbLayerTableRecord::TyDbLayerTableRecord() = default;

TyDbLayerTableRecord::~TyDbLayerTableRecord() = default;

bool TyDbLayerTableRecord::isOff() const
{
    assertReadEnabled();
    return (mFlags & kOff) != 0;
}

void TyDbLayerTableRecord::setIsOff(bool off)
{
    assertWriteEnabled();
    // The bit operators work on int, hence the cast back to a byte. Clearing touches one bit: with
    // flags 5 (off and locked), 5 & ~1 gives 4 and the layer stays locked.
    mFlags = off ? uint8_t(mFlags | kOff) : uint8_t(mFlags & ~kOff);
}

bool TyDbLayerTableRecord::isFrozen() const
{
    assertReadEnabled();
    return (mFlags & kFrozen) != 0;
}

Tyrn::ErrorStatus TyDbLayerTableRecord::setIsFrozen(bool frozen)
{
    assertWriteEnabled();
    mFlags = frozen ? uint8_t(mFlags | kFrozen) : uint8_t(mFlags & ~kFrozen);
    return Tyrn::eOk;
}

bool TyDbLayerTableRecord::isLocked() const
{
    assertReadEnabled();
    return (mFlags & kLocked) != 0;
}

void TyDbLayerTableRecord::setIsLocked(bool locked)
{
    assertWriteEnabled();
    mFlags = locked ? uint8_t(mFlags | kLocked) : uint8_t(mFlags & ~kLocked);
}

bool TyDbLayerTableRecord::isHidden() const
{
    assertReadEnabled();
    return (mFlags & kHidden) != 0;
}

void TyDbLayerTableRecord::setIsHidden(bool hidden)
{
    assertWriteEnabled();
    mFlags = hidden ? uint8_t(mFlags | kHidden) : uint8_t(mFlags & ~kHidden);
}

int16_t TyDbLayerTableRecord::colorIndex() const
{
    assertReadEnabled();
    return mColorIndex;
}

// Indexes 1 to 255 are accepted; 0, 256 and negative numbers give eInvalidInput. The test comes
// before the write assertion, so a refused value leaves the record untouched.
Tyrn::ErrorStatus TyDbLayerTableRecord::setColorIndex(int16_t colorIndex)
{
    if (colorIndex < 1 || colorIndex > 255)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mColorIndex = colorIndex;
    return Tyrn::eOk;
}

TyDbObjectId TyDbLayerTableRecord::linetypeObjectId() const
{
    assertReadEnabled();
    return mLinetypeId;
}

// Stores the id without looking at what it refers to.
void TyDbLayerTableRecord::setLinetypeObjectId(TyDbObjectId linetypeId)
{
    assertWriteEnabled();
    mLinetypeId = linetypeId;
}

TyDb::LineWeight TyDbLayerTableRecord::lineWeight() const
{
    assertReadEnabled();
    return mLineWeight;
}

Tyrn::ErrorStatus TyDbLayerTableRecord::setLineWeight(TyDb::LineWeight lineWeight)
{
    if (!isValidLineWeight(lineWeight))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mLineWeight = lineWeight;
    return Tyrn::eOk;
}

// Writes the base part, then flags, colour, linetype and line weight. DWG fields carry no tags, so
// dwgInFields must read the same types in the same order.
Tyrn::ErrorStatus TyDbLayerTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt8(mFlags);
    pFiler->writeInt16(mColorIndex);
    pFiler->writeHardPointerId(mLinetypeId);
    pFiler->writeInt16(int16_t(mLineWeight));
    return pFiler->filerStatus();
}

// Reads into locals and changes the record only after the last check has passed.
Tyrn::ErrorStatus TyDbLayerTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    uint8_t flags = 0;
    int16_t colorIndex = 0;
    TyDbHardPointerId linetypeId;
    int16_t lineWeight = 0;
    // The four reads are not tested one by one; the filer's status is looked at once after them,
    // before any of the values is used.
    pFiler->readUInt8(&flags);
    pFiler->readInt16(&colorIndex);
    pFiler->readHardPointerId(&linetypeId);
    pFiler->readInt16(&lineWeight);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (!isValidLineWeight(lineWeight)) {
        // The error is put on the filer as well as returned, so code that looks only at the
        // filer's status sees the failure too.
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    // From here on nothing can return an error, so the base part and the layer fields change
    // together.
    storeHostPart(hostPart);
    mFlags = flags;
    mColorIndex = colorIndex;
    mLinetypeId = linetypeId;
    mLineWeight = TyDb::LineWeight(lineWeight);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLayerTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The marker separates the layer's groups from those of the base class; dxfInFields looks for
    // the same text.
    pFiler->writeSubclassData(u"TyDbLayerTableRecord");
    pFiler->writeInt16(kFlagsGroup, mFlags);
    pFiler->writeInt16(kColorGroup, mColorIndex);
    pFiler->writeObjectId(kLinetypeGroup, mLinetypeId);
    pFiler->writeInt16(TyDb::kDxfLineWeight, int16_t(mLineWeight));
    return pFiler->filerStatus();
}

// Expects the groups in the order of dxfOutFields and stops at the first helper that reports an
// error, with the record still unchanged.
Tyrn::ErrorStatus TyDbLayerTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, u"TyDbLayerTableRecord"); es != Tyrn::eOk)
        return es;
    // Group 70 is written as a 16-bit integer, so it is read as one and narrowed to the flag byte
    // when stored.
    int16_t flags = 0;
    int16_t colorIndex = 0;
    TyDbObjectId linetypeId;
    int16_t lineWeight = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kFlagsGroup, flags); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, kColorGroup, colorIndex); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kLinetypeGroup, linetypeId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt16(pFiler, TyDb::kDxfLineWeight, lineWeight); es != Tyrn::eOk)
        return es;
    if (!isValidLineWeight(lineWeight))
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    mFlags = uint8_t(flags);
    mColorIndex = colorIndex;
    mLinetypeId = linetypeId;
    mLineWeight = TyDb::LineWeight(lineWeight);
    return Tyrn::eOk;
}
