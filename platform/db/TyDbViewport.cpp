/*
 * Holds a viewport's place on its sheet, its view, its UCS, its switches and the layers frozen in
 * it, and files them in DWG and DXF form. The state lives in an Imp that the viewport owns.
 * Setters with a range to keep test the value before they assert write access, so a refused value
 * changes nothing. Both readers build a separate Imp, test it with the same rules and only then
 * move it into place. Writers and readers depend on one fixed field order, with the frozen layers
 * last, after their count.
 */
#include "db/TyDbViewport.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <cmath>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewport, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"VIEWPORT", u"TyDb");

namespace {

constexpr int kCenterGroup = 10;
constexpr int kViewCenterGroup = 12;
constexpr int kViewDirectionGroup = 16;
constexpr int kViewTargetGroup = 17;
constexpr int kWidthGroup = 40;
constexpr int kHeightGroup = 41;
constexpr int kViewHeightGroup = 45;
constexpr int kTwistGroup = 51;
constexpr int kFrozenCountGroup = 90;
constexpr int kUcsOriginGroup = 110;
constexpr int kUcsXGroup = 111;
constexpr int kUcsYGroup = 112;
constexpr int kOnGroup = 290;
constexpr int kLockedGroup = 291;
constexpr int kUcsIconGroup = 292;
constexpr int kGridGroup = 293;
constexpr int kFrozenLayerGroup = 341;
constexpr int kVisualStyleGroup = 348;

// The validity test comes first so that objectClass is asked only of a valid id. Classes derived
// from the layer record count as layers too.
bool isLayer(TyDbObjectId id)
{
    return id.isValid() && id.objectClass()->isDerivedFrom(TyDbLayerTableRecord::desc());
}

// Lengths don't matter beyond not being zero: (2,0,0) with (0,3,0) passes, while (1,0,0) with
// (1,1,0) fails because the axes are not perpendicular.
bool isValidUcs(const TyGeVector3d& xAxis, const TyGeVector3d& yAxis)
{
    return !xAxis.isZeroLength() && !yAxis.isZeroLength() && xAxis.isPerpendicularTo(yAxis);
}

}

// The starting values satisfy isValid, so a new viewport can be written and read back without a
// setter having been called. mFrozenLayers holds no id twice when filled through
// freezeLayersInViewport, which looks for the id before it appends.
struct TyDbViewport::Imp {
    TyGePoint3d mCenter;
    double mWidth = 1.0;
    double mHeight = 1.0;
    double mViewHeight = 1.0;
    TyGePoint3d mViewTarget;
    TyGeVector3d mViewDirection = TyGeVector3d::kZAxis;
    double mTwist = 0.0;
    TyGePoint2d mViewCenter;
    TyGePoint3d mUcsOrigin;
    TyGeVector3d mUcsX = TyGeVector3d::kXAxis;
    TyGeVector3d mUcsY = TyGeVector3d::kYAxis;
    bool mOn = true;
    bool mLocked = false;
    bool mUcsIconVisible = true;
    bool mGridOn = false;
    TyDbObjectId mVisualStyle;
    TyDbObjectIdArray mFrozenLayers;

    // What a reader must find before it replaces a viewport's fields: what the setters accept.
    bool isValid() const
    {
        // Width and height may be zero but the view height may not, as customScale divides by it.
        // A NaN in one of the three fails too, since its comparison is false.
        return mWidth >= 0.0 && mHeight >= 0.0 && mViewHeight > 0.0 && !mViewDirection.isZeroLength()
            && isValidUcs(mUcsX, mUcsY);
    }
};

TyDbViewport::TyDbViewport() : mpImp(new Imp) {}

TyDbViewport::~TyDbViewport()
{
    delete mpImp;
}

TyGePoint3d TyDbViewport::centerPoint() const
{
    assertReadEnabled();
    return mpImp->mCenter;
}

Tyrn::ErrorStatus TyDbViewport::setCenterPoint(const TyGePoint3d& center)
{
    assertWriteEnabled();
    mpImp->mCenter = center;
    return Tyrn::eOk;
}

double TyDbViewport::width() const
{
    assertReadEnabled();
    return mpImp->mWidth;
}

Tyrn::ErrorStatus TyDbViewport::setWidth(double width)
{
    // Written as a negated comparison so that NaN is refused along with negative widths; width <
    // 0.0 would let NaN through.
    if (!(width >= 0.0))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mWidth = width;
    return Tyrn::eOk;
}

double TyDbViewport::height() const
{
    assertReadEnabled();
    return mpImp->mHeight;
}

Tyrn::ErrorStatus TyDbViewport::setHeight(double height)
{
    if (!(height >= 0.0))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mHeight = height;
    return Tyrn::eOk;
}

double TyDbViewport::viewHeight() const
{
    assertReadEnabled();
    return mpImp->mViewHeight;
}

Tyrn::ErrorStatus TyDbViewport::setViewHeight(double viewHeight)
{
    // Zero is refused here, unlike for width and height, because customScale divides by this
    // value.
    if (!(viewHeight > 0.0))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mViewHeight = viewHeight;
    return Tyrn::eOk;
}

// The scale is not stored but worked out from the two heights: a height of 10 showing a view
// height of 20 gives 0.5. It therefore changes whenever setHeight or setViewHeight changes one of
// them.
double TyDbViewport::customScale() const
{
    assertReadEnabled();
    return mpImp->mHeight / mpImp->mViewHeight;
}

// Reaches the scale by changing the view height and leaves the viewport's own size alone: with a
// height of 10, a scale of 0.5 sets the view height to 20.
Tyrn::ErrorStatus TyDbViewport::setCustomScale(double scale)
{
    if (!(scale > 0.0))
        return Tyrn::eInvalidInput;
    // With no height, no view height could give the scale asked for. The separate status tells the
    // caller that the viewport's state, not the scale, stands in the way.
    if (mpImp->mHeight == 0.0)
        return Tyrn::eNotApplicable;
    // setViewHeight does the write assertion and a last range test, so a scale so large that the
    // quotient becomes zero is still refused.
    return setViewHeight(mpImp->mHeight / scale);
}

TyGePoint3d TyDbViewport::viewTarget() const
{
    assertReadEnabled();
    return mpImp->mViewTarget;
}

Tyrn::ErrorStatus TyDbViewport::setViewTarget(const TyGePoint3d& target)
{
    assertWriteEnabled();
    mpImp->mViewTarget = target;
    return Tyrn::eOk;
}

TyGeVector3d TyDbViewport::viewDirection() const
{
    assertReadEnabled();
    return mpImp->mViewDirection;
}

// Only the zero vector is refused; the direction keeps its length, while setUcs stores its axes as
// unit vectors.
Tyrn::ErrorStatus TyDbViewport::setViewDirection(const TyGeVector3d& direction)
{
    if (direction.isZeroLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mViewDirection = direction;
    return Tyrn::eOk;
}

double TyDbViewport::twistAngle() const
{
    assertReadEnabled();
    return mpImp->mTwist;
}

Tyrn::ErrorStatus TyDbViewport::setTwistAngle(double angle)
{
    assertWriteEnabled();
    mpImp->mTwist = angle;
    return Tyrn::eOk;
}

TyGePoint2d TyDbViewport::viewCenter() const
{
    assertReadEnabled();
    return mpImp->mViewCenter;
}

Tyrn::ErrorStatus TyDbViewport::setViewCenter(const TyGePoint2d& center)
{
    assertWriteEnabled();
    mpImp->mViewCenter = center;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::getUcs(TyGePoint3d& origin, TyGeVector3d& xAxis, TyGeVector3d& yAxis) const
{
    assertReadEnabled();
    origin = mpImp->mUcsOrigin;
    xAxis = mpImp->mUcsX;
    yAxis = mpImp->mUcsY;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::setUcs(const TyGePoint3d& origin, const TyGeVector3d& xAxis,
                                       const TyGeVector3d& yAxis)
{
    if (!isValidUcs(xAxis, yAxis))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mUcsOrigin = origin;
    // The axes are stored at unit length, so getUcs may return other vectors than were passed in:
    // (2,0,0) and (0,3,0) come back as (1,0,0) and (0,1,0). The zero length test above has to come
    // first, as a zero vector has no direction to normalize.
    mpImp->mUcsX = xAxis.normal();
    mpImp->mUcsY = yAxis.normal();
    return Tyrn::eOk;
}

bool TyDbViewport::isOn() const
{
    assertReadEnabled();
    return mpImp->mOn;
}

Tyrn::ErrorStatus TyDbViewport::setOn()
{
    assertWriteEnabled();
    mpImp->mOn = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::setOff()
{
    assertWriteEnabled();
    mpImp->mOn = false;
    return Tyrn::eOk;
}

bool TyDbViewport::isLocked() const
{
    assertReadEnabled();
    return mpImp->mLocked;
}

// The lock is a flag that is kept and filed; the setters here do not consult it, so setViewHeight
// and the others work on a locked viewport as well.
Tyrn::ErrorStatus TyDbViewport::setLocked()
{
    assertWriteEnabled();
    mpImp->mLocked = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::setUnlocked()
{
    assertWriteEnabled();
    mpImp->mLocked = false;
    return Tyrn::eOk;
}

bool TyDbViewport::isUcsIconVisible() const
{
    assertReadEnabled();
    return mpImp->mUcsIconVisible;
}

Tyrn::ErrorStatus TyDbViewport::setUcsIconVisible()
{
    assertWriteEnabled();
    mpImp->mUcsIconVisible = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::setUcsIconInvisible()
{
    assertWriteEnabled();
    mpImp->mUcsIconVisible = false;
    return Tyrn::eOk;
}

bool TyDbViewport::isGridOn() const
{
    assertReadEnabled();
    return mpImp->mGridOn;
}

Tyrn::ErrorStatus TyDbViewport::setGridOn()
{
    assertWriteEnabled();
    mpImp->mGridOn = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::setGridOff()
{
    assertWriteEnabled();
    mpImp->mGridOn = false;
    return Tyrn::eOk;
}

TyDbObjectId TyDbViewport::visualStyle() const
{
    assertReadEnabled();
    return mpImp->mVisualStyle;
}

Tyrn::ErrorStatus TyDbViewport::setVisualStyle(TyDbObjectId visualStyleId)
{
    assertWriteEnabled();
    mpImp->mVisualStyle = visualStyleId;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::getFrozenLayerList(TyDbObjectIdArray& layerIds) const
{
    assertReadEnabled();
    layerIds = mpImp->mFrozenLayers;
    return Tyrn::eOk;
}

bool TyDbViewport::isLayerFrozenInViewport(TyDbObjectId layerId) const
{
    assertReadEnabled();
    return mpImp->mFrozenLayers.contains(layerId);
}

// All ids are checked before the first is added, so one id that is not a layer refuses the whole
// call and the frozen list stays unchanged.
Tyrn::ErrorStatus TyDbViewport::freezeLayersInViewport(const TyDbObjectIdArray& layerIds)
{
    for (const TyDbObjectId& layerId : layerIds) {
        if (!isLayer(layerId))
            return Tyrn::eInvalidInput;
    }
    assertWriteEnabled();
    for (const TyDbObjectId& layerId : layerIds) {
        // The test runs against the growing list, so it also catches repeats within layerIds: with
        // A frozen already, passing B, B, A leaves A, B.
        if (!mpImp->mFrozenLayers.contains(layerId))
            mpImp->mFrozenLayers.append(layerId);
    }
    return Tyrn::eOk;
}

// There is no layer test here, unlike when freezing, so an id that no longer passes isLayer can
// still be taken off the list.
Tyrn::ErrorStatus TyDbViewport::thawLayersInViewport(const TyDbObjectIdArray& layerIds)
{
    assertWriteEnabled();
    for (const TyDbObjectId& layerId : layerIds)
        mpImp->mFrozenLayers.remove(layerId);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::thawAllLayersInViewport()
{
    assertWriteEnabled();
    mpImp->mFrozenLayers.removeAll();
    return Tyrn::eOk;
}

// Computes the viewport's place, counted from 1, among the viewports of its owner block on every
// call; nothing is stored, so the number can change when an earlier viewport is erased. The result
// is -1 when the owner does not open as a block or the viewport is not met in it.
int TyDbViewport::number() const
{
    assertReadEnabled();
    accessTyDbObjectForRead<TyDbBlockTableRecord> pBlock(ownerId());
    if (pBlock.statusCode() != Tyrn::eOk)
        return -1;
    int place = 0;
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        // Erased and invalid ids are passed over before the class is asked for. In a block with a
        // line, viewport A, an erased viewport and viewport C, A is 1 and C is 2; an erased
        // viewport gets -1 for itself.
        if (id.isErased() || !id.isValid() || !id.objectClass()->isDerivedFrom(TyDbViewport::desc()))
            continue;
        ++place;
        if (id == objectId())
            return place;
    }
    return -1;
}

Tyrn::ErrorStatus TyDbViewport::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const Imp& fields = *mpImp;
    pFiler->writePoint3d(fields.mCenter);
    pFiler->writeDouble(fields.mWidth);
    pFiler->writeDouble(fields.mHeight);
    pFiler->writeDouble(fields.mViewHeight);
    pFiler->writePoint3d(fields.mViewTarget);
    pFiler->writeVector3d(fields.mViewDirection);
    pFiler->writeDouble(fields.mTwist);
    pFiler->writePoint2d(fields.mViewCenter);
    pFiler->writePoint3d(fields.mUcsOrigin);
    pFiler->writeVector3d(fields.mUcsX);
    pFiler->writeVector3d(fields.mUcsY);
    pFiler->writeBool(fields.mOn);
    pFiler->writeBool(fields.mLocked);
    pFiler->writeBool(fields.mUcsIconVisible);
    pFiler->writeBool(fields.mGridOn);
    pFiler->writeHardPointerId(fields.mVisualStyle);
    // The count goes ahead of the ids because the DWG reader has no other sign of where the list
    // ends.
    pFiler->writeUInt32(uint32_t(fields.mFrozenLayers.length()));
    for (const TyDbObjectId& layerId : fields.mFrozenLayers)
        pFiler->writeHardPointerId(layerId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewport::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // Everything is read into a separate Imp, so an early return below leaves the viewport's own
    // fields untouched.
    Imp read;
    TyDbHardPointerId visualStyleId;
    uint32_t frozenCount = 0;
    pFiler->readPoint3d(&read.mCenter);
    pFiler->readDouble(&read.mWidth);
    pFiler->readDouble(&read.mHeight);
    pFiler->readDouble(&read.mViewHeight);
    pFiler->readPoint3d(&read.mViewTarget);
    pFiler->readVector3d(&read.mViewDirection);
    pFiler->readDouble(&read.mTwist);
    pFiler->readPoint2d(&read.mViewCenter);
    pFiler->readPoint3d(&read.mUcsOrigin);
    pFiler->readVector3d(&read.mUcsX);
    pFiler->readVector3d(&read.mUcsY);
    pFiler->readBool(&read.mOn);
    pFiler->readBool(&read.mLocked);
    pFiler->readBool(&read.mUcsIconVisible);
    pFiler->readBool(&read.mGridOn);
    pFiler->readHardPointerId(&visualStyleId);
    pFiler->readUInt32(&frozenCount);
    // The status has to be checked before frozenCount is used, since a failed read would leave the
    // count without meaning.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // An id is taken to need at least one byte, so a count above the bytes left can't be true. A
    // count of 4000000000 with 100 bytes left ends here instead of sending the loop after ids that
    // aren't there.
    if (frozenCount > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    // The status is part of the loop condition, so reading stops at the first id that fails; the
    // check after the loop then returns that failure.
    for (uint32_t i = 0; i < frozenCount && pFiler->filerStatus() == Tyrn::eOk; ++i) {
        TyDbHardPointerId layerId;
        pFiler->readHardPointerId(&layerId);
        read.mFrozenLayers.append(layerId);
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // The values were read without error but may still break the rules of the setters, such as a
    // view height of zero. The refusal is also set on the filer, so its status agrees with the one
    // returned.
    if (!read.isValid()) {
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    read.mVisualStyle = visualStyleId;
    // The base class part is stored only now, after the last test that can refuse the record.
    storeHostPart(hostPart);
    *mpImp = std::move(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewport::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const Imp& fields = *mpImp;
    pFiler->writeSubclassData(u"TyDbViewport");
    pFiler->writePoint3d(kCenterGroup, fields.mCenter);
    pFiler->writeDouble(kWidthGroup, fields.mWidth);
    pFiler->writeDouble(kHeightGroup, fields.mHeight);
    pFiler->writeDouble(kViewHeightGroup, fields.mViewHeight);
    pFiler->writePoint3d(kViewTargetGroup, fields.mViewTarget);
    pFiler->writeVector3d(kViewDirectionGroup, fields.mViewDirection);
    pFiler->writeDouble(kTwistGroup, fields.mTwist);
    pFiler->writePoint2d(kViewCenterGroup, fields.mViewCenter);
    pFiler->writePoint3d(kUcsOriginGroup, fields.mUcsOrigin);
    pFiler->writeVector3d(kUcsXGroup, fields.mUcsX);
    pFiler->writeVector3d(kUcsYGroup, fields.mUcsY);
    pFiler->writeBool(kOnGroup, fields.mOn);
    pFiler->writeBool(kLockedGroup, fields.mLocked);
    pFiler->writeBool(kUcsIconGroup, fields.mUcsIconVisible);
    pFiler->writeBool(kGridGroup, fields.mGridOn);
    pFiler->writeObjectId(kVisualStyleGroup, fields.mVisualStyle);
    // The count is written as a signed 32-bit value here and as an unsigned one in DWG, so the DXF
    // reader has to test for a negative count.
    pFiler->writeInt32(kFrozenCountGroup, fields.mFrozenLayers.length());
    for (const TyDbObjectId& layerId : fields.mFrozenLayers)
        pFiler->writeObjectId(kFrozenLayerGroup, layerId);
    return pFiler->filerStatus();
}

namespace {

// The fixed groups of a viewport, in the order they are written.
constexpr int kFieldGroups[] = {kCenterGroup,    kWidthGroup,  kHeightGroup,    kViewHeightGroup,  kViewTargetGroup,
                                kViewDirectionGroup, kTwistGroup, kViewCenterGroup, kUcsOriginGroup, kUcsXGroup,
                                kUcsYGroup,      kOnGroup,     kLockedGroup,    kUcsIconGroup,     kGridGroup,
                                kVisualStyleGroup, kFrozenCountGroup};
// Follows the table, which has 17 entries now, and sets both the size of the item array and the
// number of items dxfInFields reads.
constexpr int kFieldCount = int(sizeof(kFieldGroups) / sizeof(kFieldGroups[0]));

// Takes all three coordinates from the item's point value, so it suits only items whose group is a
// point; dxfInFields has matched the groups before it calls this.
TyGePoint3d pointOf(const resbuf& item)
{
    return {item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]};
}

TyGeVector3d vectorOf(const resbuf& item)
{
    return {item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]};
}

}

Tyrn::ErrorStatus TyDbViewport::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // Without the marker there are two cases: the filer has failed and its own status is returned,
    // or the record simply lacks the viewport's part and eMissingDxfField says so.
    if (!pFiler->atSubclassData(u"TyDbViewport"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    resbuf items[kFieldCount] = {};
    for (int i = 0; i < kFieldCount; ++i) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&items[i]); es != Tyrn::eOk)
            return es;
        // Each item must have the group expected at its place: the second has to be 40, the width,
        // and a 41 there ends the read. Groups are neither skipped nor accepted in another order.
        if (items[i].restype != kFieldGroups[i])
            return Tyrn::eBadDxfSequence;
    }
    Imp read;
    // The indexes are places in kFieldGroups, so inserting a group in that table shifts every
    // index after it, up to 16 for the frozen layer count.
    read.mCenter = pointOf(items[0]);
    read.mWidth = items[1].resval.rreal;
    read.mHeight = items[2].resval.rreal;
    read.mViewHeight = items[3].resval.rreal;
    read.mViewTarget = pointOf(items[4]);
    read.mViewDirection = vectorOf(items[5]);
    read.mTwist = items[6].resval.rreal;
    // The view center is 2D, so only the first two coordinates of its item are used.
    read.mViewCenter.set(items[7].resval.rpoint[0], items[7].resval.rpoint[1]);
    read.mUcsOrigin = pointOf(items[8]);
    read.mUcsX = vectorOf(items[9]);
    read.mUcsY = vectorOf(items[10]);
    // Any nonzero number counts as true for the four switches.
    read.mOn = items[11].resval.rint != 0;
    read.mLocked = items[12].resval.rint != 0;
    read.mUcsIconVisible = items[13].resval.rint != 0;
    read.mGridOn = items[14].resval.rint != 0;
    tydbGetObjectId(read.mVisualStyle, items[15].resval.rlname);
    const int32_t frozenCount = items[16].resval.rlong;
    if (frozenCount < 0)
        return Tyrn::eBadDxfSequence;
    for (int32_t i = 0; i < frozenCount; ++i) {
        resbuf item{};
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        // The count decides how many layer items belong to the list, so an item of another group
        // before it is used up means that the count and the list disagree.
        if (item.restype != kFrozenLayerGroup)
            return Tyrn::eBadDxfSequence;
        TyDbObjectId layerId;
        tydbGetObjectId(layerId, item.resval.rlname);
        read.mFrozenLayers.append(layerId);
    }
    // The same test as in dwgInFields, but here the status is only returned and not set on the
    // filer.
    if (!read.isValid())
        return Tyrn::eInvalidInput;
    storeHostPart(hostPart);
    *mpImp = std::move(read);
    return Tyrn::eOk;
}
