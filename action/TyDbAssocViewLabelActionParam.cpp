/*
 * Keeps what an action parameter knows about a view label: a word of override bits, the label's
 * offset and its attachment point. A set bit means that the user's own value holds, and the
 * placement code then stops taking that value from the view style. Setters that take a value store
 * it and mark the parameter as changed, while the plain bit setters only record the bit. Filing
 * carries the three values after the base class's fields and a version, and a failed read leaves
 * them as they were.
 */
#include "action/TyDbAssocViewLabelActionParam.h"

#include "TyHvActionClass.h"
#include "TyHvActionParamSupport.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewLabelActionParam, TyDbAssocObjectActionParam, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvActionClassProxyFlags, u"TYDBASSOCVIEWLABELACTIONPARAM",
                        kTyHvHalvornClassAppName);

namespace {

// dxfOutFields writes these three groups in this order and dxfInFields asks for them in the same
// order, so both must change together.
constexpr int kOverrideBitsGroup = 70;
constexpr int kLabelOffsetGroup = 210;
constexpr int kAttachmentPointGroup = 280;

}

TyDbAssocViewLabelActionParam::TyDbAssocViewLabelActionParam() = default;

TyDbAssocViewLabelActionParam::~TyDbAssocViewLabelActionParam() = default;

TyDbObjectId TyDbAssocViewLabelActionParam::viewLabelId() const
{
    TyDbCompoundObjectId target;
    getObject(target);
    return target.leafId();
}

// True when at least one bit of the argument is set: bits 0x05 tested with 0x06 give 0x04, hence
// true.
bool TyDbAssocViewLabelActionParam::isOverride(uint16_t bit) const
{
    assertReadEnabled();
    return (mOverrideBits & bit) != 0;
}

// Adds to the bits already there and does not call markChanged, so the action is not told by this
// route.
void TyDbAssocViewLabelActionParam::setOverride(uint16_t bit)
{
    assertWriteEnabled();
    mOverrideBits |= bit;
}

// A value the user gave counts as a direct change of the parameter, which its action hears; the
// parameters a compound one holds are not told.
void TyDbAssocViewLabelActionParam::markChanged()
{
    setStatus(kChangedDirectlyAssocStatus, true, false);
}

bool TyDbAssocViewLabelActionParam::isLabelOffsetOverriden() const { return isOverride(kLabelOffsetOverride); }
bool TyDbAssocViewLabelActionParam::isAttachmentPointOverriden() const { return isOverride(kAttachmentPointOverride); }
bool TyDbAssocViewLabelActionParam::isTextStyleOverriden() const { return isOverride(kTextStyleOverride); }
bool TyDbAssocViewLabelActionParam::isColorOverriden() const { return isOverride(kColorOverride); }
bool TyDbAssocViewLabelActionParam::isTextHeightOverriden() const { return isOverride(kTextHeightOverride); }
bool TyDbAssocViewLabelActionParam::isTextFieldOverriden() const { return isOverride(kTextFieldOverride); }
bool TyDbAssocViewLabelActionParam::isDirectionOverriden() const { return isOverride(kDirectionOverride); }
bool TyDbAssocViewLabelActionParam::isLabelPlacementCustomized() const { return isOverride(kLabelPlacementCustomized); }

void TyDbAssocViewLabelActionParam::setLabelOffsetOverride() { setOverride(kLabelOffsetOverride); }
void TyDbAssocViewLabelActionParam::setAttachmentPointOverride() { setOverride(kAttachmentPointOverride); }
void TyDbAssocViewLabelActionParam::setTextStyleOverride() { setOverride(kTextStyleOverride); }
void TyDbAssocViewLabelActionParam::setColorOverride() { setOverride(kColorOverride); }
void TyDbAssocViewLabelActionParam::setTextHeightOverride() { setOverride(kTextHeightOverride); }
void TyDbAssocViewLabelActionParam::setTextFieldOverride() { setOverride(kTextFieldOverride); }
void TyDbAssocViewLabelActionParam::setDirectionOverride() { setOverride(kDirectionOverride); }

void TyDbAssocViewLabelActionParam::setLabelPlacementCustomized(bool customized)
{
    assertWriteEnabled();
    // The complement is formed in a wider integer type and cut back to 16 bits, which leaves the
    // other overrides standing. For a bit of 0x0004 the mask is 0xFFFB.
    if (customized)
        mOverrideBits |= kLabelPlacementCustomized;
    else
        mOverrideBits &= uint16_t(~kLabelPlacementCustomized);
}

TyGeVector2d TyDbAssocViewLabelActionParam::labelOffset() const
{
    assertReadEnabled();
    return mLabelOffset;
}

// Sets no override bit. Unless the offset is already overridden, the next updateLabelPosition may
// replace this value with the one worked out from the style.
void TyDbAssocViewLabelActionParam::setLabelOffset(const TyGeVector2d& offset)
{
    assertWriteEnabled();
    mLabelOffset = offset;
    markChanged();
}

void TyDbAssocViewLabelActionParam::setLabelOffsetOverride(const TyGeVector2d& offset)
{
    assertWriteEnabled();
    // The bit goes in together with the value; without it updateLabelPosition would write the
    // style's offset over the user's.
    mOverrideBits |= kLabelOffsetOverride;
    mLabelOffset = offset;
    markChanged();
}

TyDbAssocViewLabelActionParam::AttachmentPoint TyDbAssocViewLabelActionParam::attachmentPoint() const
{
    assertReadEnabled();
    return mAttachmentPoint;
}

void TyDbAssocViewLabelActionParam::setAttachmentPointOverride(AttachmentPoint attachmentPoint, bool resetPlacement)
{
    assertWriteEnabled();
    mOverrideBits |= kAttachmentPointOverride;
    // Dropping these two bits lets the next updateLabelPosition work out the offset again and turn
    // the text back to the X axis. The stored offset itself stays until then, and the other
    // override bits are kept.
    if (resetPlacement)
        mOverrideBits &= uint16_t(~(kLabelOffsetOverride | kDirectionOverride));
    mAttachmentPoint = attachmentPoint;
    markChanged();
}

// While this is set, updateLabelExtent still has a frame to fit; it clears the flag once that is
// done. The flag is not among the values the filing methods here write.
bool TyDbAssocViewLabelActionParam::isExtentPending() const
{
    assertReadEnabled();
    return mExtentPending;
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::subErase(bool erasing)
{
    if (tyhvParamErasesOnlyItself(*this))
        return TyDbAssocObjectActionParam::subErase(erasing);
    if (!erasing)
        return kTyHvUneraseRefused;
    // The label goes first, so a label that cannot be erased leaves the parameter in place as
    // well.
    if (const Tyrn::ErrorStatus es = tyhvParamEraseTarget<TyDbEntity>(viewLabelId()); es != Tyrn::eOk)
        return es;
    return TyDbAssocObjectActionParam::subErase(erasing);
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDwgOutVersion(pFiler);
    // The binary layout has no group codes, so dwgInFields must read these three values in exactly
    // this order and with these widths.
    pFiler->writeUInt16(mOverrideBits);
    pFiler->writeVector2d(mLabelOffset);
    pFiler->writeUInt8(uint8_t(mAttachmentPoint));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvParamDwgInVersion(pFiler, TyHvParamVersions::kCurrentOnly); es != Tyrn::eOk)
        return es;
    // Read into locals and checked once after the third read, so a filer that fails midway leaves
    // the members unchanged.
    uint16_t bits = 0;
    TyGeVector2d offset;
    uint8_t attachment = 0;
    pFiler->readUInt16(&bits);
    pFiler->readVector2d(&offset);
    pFiler->readUInt8(&attachment);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeParamPart(part);
    mOverrideBits = bits;
    mLabelOffset = offset;
    mAttachmentPoint = AttachmentPoint(attachment);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocObjectActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyhvParamDxfOutVersion(pFiler, className());
    // The unsigned word goes out as a signed 16-bit value and the cast in dxfInFields restores it:
    // 0x8001 is written as -32767 and comes back as 0x8001.
    pFiler->writeInt16(kOverrideBitsGroup, int16_t(mOverrideBits));
    pFiler->writeVector2d(kLabelOffsetGroup, mLabelOffset);
    pFiler->writeInt8(kAttachmentPointGroup, int8_t(mAttachmentPoint));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewLabelActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvParamDxfInVersion(pFiler, className(), TyHvParamVersions::kCurrentOnly);
        es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kOverrideBitsGroup, item); es != Tyrn::eOk)
        return es;
    // The same item receives the next group, so each value is copied out before the next read
    // overwrites it.
    const uint16_t bits = uint16_t(item.resval.rint);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kLabelOffsetGroup, item); es != Tyrn::eOk)
        return es;
    const TyGeVector2d offset(item.resval.rpoint[0], item.resval.rpoint[1]);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kAttachmentPointGroup, item); es != Tyrn::eOk)
        return es;
    // All three groups have been read by now; from here on nothing returns early, so the parameter
    // is not left half updated.
    storeParamPart(part);
    mOverrideBits = bits;
    mLabelOffset = offset;
    mAttachmentPoint = AttachmentPoint(uint8_t(item.resval.rint));
    return Tyrn::eOk;
}
