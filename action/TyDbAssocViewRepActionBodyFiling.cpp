// The view action body's binary and text filing. In a drawing file a detail view's body is
// stored without alignment; its real flags travel in the round-trip section and come back when
// the file is read.
#include "action/TyDbAssocViewRepActionBody.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHvRecordReading.h"

#include <numbers>
#include <optional>

namespace {

// Writes and reads the view body's own fields after those of its base class, in binary and in text
// form. Both readers collect a record into locals, store the base part, take the round-trip flags
// for a drawing file, and assign the body's own fields last. Version 0 records carry an alignment
// type where version 1 has an angle, and are converted on reading. The order of the reads must
// match the order of the writes, since the binary form has no group codes to tell values apart.
constexpr uint16_t kCurrentVersion = 1;
constexpr int kVersionGroup = 70;
constexpr int kViewRepGroup = 360;
constexpr int kFlagsGroup = 90;
constexpr int kAngleGroup = 40;

enum LegacyAlignmentType : uint32_t {
    kLegacyNone = 0,
    kLegacyHorizontal = 1,
    kLegacyVertical = 2,
};

}

// Only a drawing file gets the substitute value, and it replaces the whole flag word, not one bit.
// Other filers, such as undo, receive the real flags, as does a file when the view does not open.
uint32_t TyDbAssocViewRepActionBody::flagsToFile(TyDb::FilerType filerType) const
{
    if (filerType != TyDb::kFileFiler || mFlags == kNoAlignment)
        return mFlags;
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() == Tyrn::eOk && pView->viewType() == TyDbViewRep::kDetailView)
        return kNoAlignment;
    return mFlags;
}

// Turns a version 0 type into the flag and angle used now: 2 clears kNoAlignment and sets the
// angle to pi/2, about 1.5708. Type 0 sets the flag and leaves the angle alone; a type above 2
// clears the flag and also keeps the angle.
void TyDbAssocViewRepActionBody::applyLegacyAlignmentType(uint32_t legacyType)
{
    if (legacyType == kLegacyNone) {
        mFlags |= kNoAlignment;
        return;
    }
    mFlags &= ~uint32_t(kNoAlignment);
    if (legacyType == kLegacyHorizontal)
        mAlignmentAngle = 0.0;
    else if (legacyType == kLegacyVertical)
        mAlignmentAngle = std::numbers::pi / 2.0;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocParamBasedActionBody::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const uint32_t flags = flagsToFile(pFiler->filerType());
    pFiler->writeUInt16(kCurrentVersion);
    pFiler->writeHardOwnershipId(mViewRepId);
    pFiler->writeUInt32(flags);
    pFiler->writeDouble(mAlignmentAngle);
    // Dirty flags matter only to undo. The reader tests the same filer type, so the two conditions
    // must stay alike or the values after them would shift.
    if (pFiler->filerType() == TyDb::kUndoFiler)
        pFiler->writeUInt32(mDirtyFlags);
    return pFiler->filerStatus();
}

// Everything is read before any field changes, so that damaged data leaves the body as it was.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&version); es != Tyrn::eOk)
        return es;
    if (version > kCurrentVersion)
        return Tyrn::eVersionTooNew;
    TyDbHardOwnershipId viewRepId;
    uint32_t legacyType = 0;
    uint32_t flags = 0;
    // A version 0 record holds no angle, so the present one stays unless the legacy type sets
    // another.
    double angle = mAlignmentAngle;
    uint32_t dirtyFlags = 0;
    pFiler->readHardOwnershipId(&viewRepId);
    if (version == 0)
        pFiler->readUInt32(&legacyType);
    pFiler->readUInt32(&flags);
    if (version == 1) {
        pFiler->readDouble(&angle);
        if (pFiler->filerType() == TyDb::kUndoFiler)
            pFiler->readUInt32(&dirtyFlags);
    }
    // The single reads above are not checked one by one; a failure in any of them is caught here,
    // before a field is assigned.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(part);
    std::optional<uint32_t> roundTripFlags;
    if (pFiler->filerType() == TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = takeRoundTripInto(roundTripFlags, part); es != Tyrn::eOk) {
            pFiler->setFilerStatus(es);
            return es;
        }
    }
    mViewRepId = viewRepId;
    mFlags = flags;
    mAlignmentAngle = angle;
    mDirtyFlags = dirtyFlags;
    // This must follow the assignments above, because it changes both mFlags and mAlignmentAngle.
    if (version == 0)
        applyLegacyAlignmentType(legacyType);
    // The round-trip flags come last and win, since the flags in the record may be the substitute
    // written for a detail view.
    if (roundTripFlags)
        mFlags = *roundTripFlags;
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocParamBasedActionBody::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const uint32_t flags = flagsToFile(pFiler->filerType());
    pFiler->writeSubclassData(className());
    pFiler->writeInt16(kVersionGroup, int16_t(kCurrentVersion));
    pFiler->writeObjectId(kViewRepGroup, mViewRepId);
    // A flag word with its top bit set is written as a negative number; the cast back to uint32_t
    // on reading restores the same 32 bits.
    pFiler->writeInt32(kFlagsGroup, int32_t(flags));
    pFiler->writeDouble(kAngleGroup, mAlignmentAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kVersionGroup, item); es != Tyrn::eOk)
        return es;
    const int version = item.resval.rint;
    // The version is signed here, so a negative one is refused along with those above 1.
    if (version < 0 || version > kCurrentVersion)
        return Tyrn::eVersionTooNew;
    TyDbObjectId viewRepId;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kViewRepGroup, viewRepId); es != Tyrn::eOk)
        return es;
    uint32_t legacyType = 0;
    // Version 0 has two groups of the same code in a row: the first is the alignment type, the
    // second the flags. Only their order tells them apart.
    if (version == 0) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kFlagsGroup, item); es != Tyrn::eOk)
            return es;
        legacyType = uint32_t(item.resval.rlong);
    }
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kFlagsGroup, item); es != Tyrn::eOk)
        return es;
    const uint32_t flags = uint32_t(item.resval.rlong);
    double angle = mAlignmentAngle;
    if (version == 1) {
        // The angle closes the record: a group of another code in its place is refused and,
        // unlike a misplaced group before it, not put back.
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        if (item.restype != kAngleGroup)
            return Tyrn::eBadDxfSequence;
        angle = item.resval.rreal;
    }
    storeHostPart(part);
    std::optional<uint32_t> roundTripFlags;
    if (pFiler->filerType() == TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = takeRoundTripInto(roundTripFlags, part); es != Tyrn::eOk)
            return es;
    }
    mViewRepId = TyDbHardOwnershipId(viewRepId);
    mFlags = flags;
    mAlignmentAngle = angle;
    if (version == 0)
        applyLegacyAlignmentType(legacyType);
    if (roundTripFlags)
        mFlags = *roundTripFlags;
    return pFiler->filerStatus();
}
