// The detail boundary's fields, its shape and model-edge changes, its identifier, its style and
// its filing.
#include "TyDbImpDetailSymbol.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbExtents.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailSymbolDrawContext.h"
#include "md/TyDbDetailViewStyle.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvRecordLists.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <cmath>

namespace {

// Written before the detail fields. Reading turns down a higher version and expects the vertex
// list only with this one.
constexpr uint16_t kDetailVersion = 1;
constexpr const char16_t* kSubclassName = u"TyDbDetailSymbol";
// Several fields share one group code: both type bytes use 280, and points, vectors and the size
// all use 10. Only their order tells them apart, so writer and reader must keep the same sequence.
constexpr int kByteGroup = 280;
constexpr int kPointGroup = 10;
constexpr int kTextGroup = 1;
constexpr int kWordGroup = 90;
constexpr int kRealGroup = 40;
// Slack for comparing the identifier's offset with the boundary size, in drawing units.
constexpr double kPlaceTolerance = 1e-6;
constexpr uint32_t kStyleLabel = 786;

Tyrn::ErrorStatus readDxfPoint(TyDbDxfFiler* pFiler, TyGePoint3d& value)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kPointGroup, item); es != Tyrn::eOk)
        return es;
    value.set(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDxfVector(TyDbDxfFiler* pFiler, TyGeVector3d& value)
{
    // Vectors are filed under the same group as points, so one is read as a point and then
    // converted.
    TyGePoint3d point;
    if (const Tyrn::ErrorStatus es = readDxfPoint(pFiler, point); es != Tyrn::eOk)
        return es;
    value = point.asVector();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDxfReal(TyDbDxfFiler* pFiler, double& value)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kRealGroup, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

// The text of a group belongs to the filer only until its next read: it is copied at once.
Tyrn::ErrorStatus readDxfText(TyDbDxfFiler* pFiler, TyString& value)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kTextGroup, item); es != Tyrn::eOk)
        return es;
    value = TyString(item.resval.rstring);
    return Tyrn::eOk;
}

// The detail fields from the version to the model-edge direction, in filing order.
Tyrn::ErrorStatus readDxfDetailFields(TyDbDxfFiler* pFiler, TyHvDetailSymbolFields& fields)
{
    uint8_t modelEdge = 0;
    uint8_t boundary = 0;
    TyGePoint3d size;
    // The first error stops all later reads, since each one runs only while the status is eOk. The
    // assignments at the end run in any case, but the caller discards the fields on an error.
    Tyrn::ErrorStatus es = tyhvReadDxfUInt8(pFiler, kByteGroup, modelEdge);
    if (es == Tyrn::eOk)
        es = tyhvReadDxfUInt8(pFiler, kByteGroup, boundary);
    if (es == Tyrn::eOk)
        es = readDxfPoint(pFiler, fields.mOrigin);
    // The size is filed as a 2D point; it is read through the point reader and only its x and y
    // are used.
    if (es == Tyrn::eOk)
        es = readDxfPoint(pFiler, size);
    if (es == Tyrn::eOk)
        es = readDxfText(pFiler, fields.mIdentifier);
    if (es == Tyrn::eOk)
        es = tyhvReadDxfUInt32(pFiler, kWordGroup, fields.mOverrideBits);
    if (es == Tyrn::eOk)
        es = readDxfPoint(pFiler, fields.mModelEdgeOrigin);
    if (es == Tyrn::eOk)
        es = readDxfReal(pFiler, fields.mDetailViewScale);
    if (es == Tyrn::eOk)
        es = readDxfReal(pFiler, fields.mOwningViewScale);
    if (es == Tyrn::eOk)
        es = readDxfVector(pFiler, fields.mIdentifierOffset);
    if (es == Tyrn::eOk)
        es = readDxfVector(pFiler, fields.mModelEdgeDirection);
    fields.mModelEdgeType = modelEdge;
    fields.mBoundaryType = boundary;
    fields.mSize.set(size.x, size.y);
    // The file holds the model-edge origin but not whether it was known, so a symbol that was read
    // counts as having one.
    fields.mModelEdgeOriginKnown = true;
    return es;
}

}

TyDbImpDetailSymbol::TyDbImpDetailSymbol(TyDbDetailSymbol* pOwner) : TyDbImpViewSymbol(pOwner) {}

// Public getters come through here for the read assertion. Methods of this class that use mFields
// directly skip it and rely on their caller having the symbol open.
const TyHvDetailSymbolFields& TyDbImpDetailSymbol::fields() const
{
    owner()->assertReadEnabled();
    return mFields;
}

TyHvDetailSymbolFields& TyDbImpDetailSymbol::writableFields()
{
    owner()->assertWriteEnabled();
    return mFields;
}

TyGePoint3d TyDbImpDetailSymbol::origin() const
{
    return fields().mOrigin;
}

double TyDbImpDetailSymbol::radius() const
{
    // The larger side is used because a circle keeps its diameter in x and 0 in y: a size of (8,
    // 0) gives 4.
    return std::max(mFields.mSize.x, mFields.mSize.y) / 2.0;
}

void TyDbImpDetailSymbol::corners(const TyGePoint3d& center, double factor, TyGePoint3d (&points)[4]) const
{
    const double halfWidth = factor * mFields.mSize.x / 2.0;
    const double halfHeight = factor * mFields.mSize.y / 2.0;
    const TyGeVector3d along = TyGeVector3d::kXAxis;
    // X cross Z is the negative Y axis, so a sign of -1 in the second column means up. With centre
    // (0, 0), factor 1 and size (4, 2) the points are (-2, 1), (-2, -1), (2, -1) and (2, 1):
    // counter-clockwise from the upper left.
    const TyGeVector3d across = along.crossProduct(TyGeVector3d::kZAxis);
    const double signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i)
        points[i] = center + along * (signs[i][0] * halfWidth) + across * (signs[i][1] * halfHeight);
}

double TyDbImpDetailSymbol::scaleRatio() const
{
    // A detail scale of 2 in an owning view of scale 0.5 gives 4. The owning view's scale must not
    // be zero.
    return mFields.mDetailViewScale / mFields.mOwningViewScale;
}

// Placing the identifier, measuring the border and drawing all fill their context here, so that
// they work from the same values. The style contributes only the identifier placement; the model
// edge comes from the symbol's own field, which may override the style.
void TyDbImpDetailSymbol::fillContext(TyDbDetailSymbolDrawContext& context, const TyDbDetailViewStyle& style) const
{
    uint32_t flags = 0;
    // A connection line implies the border as well; the other edge types set neither flag.
    if (mFields.mModelEdgeType == TyDbDetailViewStyle::kSmoothWithBorder)
        flags = TyDbDetailSymbolDrawContext::kModelEdgeBorder;
    else if (mFields.mModelEdgeType == TyDbDetailViewStyle::kSmoothWithConnectionLine)
        flags = TyDbDetailSymbolDrawContext::kModelEdgeBorder | TyDbDetailSymbolDrawContext::kModelEdgeConnectionLine;
    context.setNormal(TyGeVector3d::kZAxis);
    context.setBoundaryType(mFields.mBoundaryType);
    context.setOrigin(mFields.mOrigin);
    context.setDirection(TyGeVector3d::kXAxis);
    context.setSize(mFields.mSize.x, mFields.mSize.y);
    context.setIdentifier(mFields.mIdentifier);
    context.setIdentifierOffset(mFields.mIdentifierOffset);
    context.setDisplayIdentifier(mDisplayIdentifier);
    context.setIdentifierPlacement(style.identifierPlacement());
    context.setModelEdgeDirection(mFields.mModelEdgeDirection);
    context.setDragKind(mDragKind);
    // The scale ratio is passed together with the model-edge origin, and neither is set while that
    // origin is unknown.
    if (mFields.mModelEdgeOriginKnown) {
        context.setModelEdgeOrigin(mFields.mModelEdgeOrigin);
        flags |= TyDbDetailSymbolDrawContext::kModelEdgeOriginKnown;
        context.setScaleRatio(scaleRatio());
    }
    context.setFlags(flags);
}

void TyDbImpDetailSymbol::placeIdentifier()
{
    // An identifier the user has placed is left alone, so callers that want it moved clear this
    // bit first.
    if (mFields.mOverrideBits & kIdentifierPlacedByUser)
        return;
    TyDbObjectPointer<TyDbDetailViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return;
    TyDbDetailSymbolDrawContext context(owner(), pStyle.object(), nullptr);
    fillContext(context, *pStyle);
    // The context works out the default offset from the boundary, size and placement it was just
    // given, and the result is copied back. The symbol must be open for writing by then, as
    // writableFields() asserts it.
    context.resetIdentifierOffset();
    writableFields().mIdentifierOffset = context.identifierOffset();
}

// For a rectangle one offset component must match the size in that direction: with size (4, 2),
// the offsets (4, 0.3) and (-1, 2) count, while (3, 1) does not. For a circle the offset must end
// inside the radius: with size (10, 0), a length of 4 counts and 5 does not. Other boundary types
// have no default place.
bool TyDbImpDetailSymbol::identifierAtDefaultPlace() const
{
    const TyGeVector3d& offset = mFields.mIdentifierOffset;
    if (mFields.mBoundaryType == kRectangular)
        return std::fabs(std::fabs(offset.x) - mFields.mSize.x) <= kPlaceTolerance
               || std::fabs(std::fabs(offset.y) - mFields.mSize.y) <= kPlaceTolerance;
    if (mFields.mBoundaryType == kCircular)
        return offset.length() + kPlaceTolerance < radius();
    return false;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::setBoundaryType(int32_t type, bool relink)
{
    owner()->assertWriteEnabled();
    if (type == mFields.mBoundaryType)
        return Tyrn::eOk;
    // Taken before the type and size change, because the test depends on both.
    const bool wasAtDefaultPlace = identifierAtDefaultPlace();
    mFields.mBoundaryType = type;
    // The size is fitted to the new shape. A 4 by 6 rectangle becomes a circle stored as (6, 0),
    // and going back to a rectangle gives a 6 by 6 square, as y is taken from x.
    if (type == kRectangular)
        mFields.mSize.y = mFields.mSize.x;
    else if (type == kCircular)
        mFields.mSize.set(std::max(mFields.mSize.x, mFields.mSize.y), 0.0);
    // An identifier that comes to lie at a default place only through the new shape is no longer
    // treated as placed by the user, so placeIdentifier() may move it.
    if (!wasAtDefaultPlace && identifierAtDefaultPlace()) {
        mFields.mOverrideBits &= ~kIdentifierPlacedByUser;
        placeIdentifier();
    }
    // An error returned here comes after the type and size have already been changed.
    if (const Tyrn::ErrorStatus es = relinkDefinition(relink); es != Tyrn::eOk)
        return es;
    placeIdentifier();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::relinkDefinition(bool relink)
{
    {
        // The view must open and have a sketch manager even when nothing is to be relinked. The
        // inner block ends the view's opening before the sketch is worked on.
        TyDbObjectPointer<TyDbViewRep> pView(owningViewRep(), TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return kOwningViewNotOpened;
        if (!pView->getSketchManager())
            return Tyrn::eNullObjectPointer;
    }
    // Without a request to relink, or without a sketch, there is nothing to rebuild and that
    // counts as success.
    TyRxSymbolSketch* pSketch = relink ? symbolSketch() : nullptr;
    if (!pSketch)
        return Tyrn::eOk;
    createDefinition(pSketch);
    // Constraints are created only for a sketch that knows its symbol's object id, and only after
    // the definition they belong to.
    if (!pSketch->symbolObjId().isNull())
        pSketch->createDefinitionConstraints();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::setModelEdgeType(int32_t type)
{
    // Setting the current type again returns before the write assertion, so it needs no write
    // access and never marks an override.
    if (type == mFields.mModelEdgeType)
        return Tyrn::eOk;
    owner()->assertWriteEnabled();
    // The override bit is set the first time the type departs from the style's. Nothing here
    // clears it, so a later return to the style's value still counts as overridden and
    // updateFromStyle() leaves the type alone.
    if (!(mFields.mOverrideBits & kModelEdgeOverridden)) {
        TyDbObjectPointer<TyDbDetailViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
        if (pStyle.openStatus() == Tyrn::eOk && pStyle->modelEdge() != type)
            mFields.mOverrideBits |= kModelEdgeOverridden;
    }
    mFields.mModelEdgeType = type;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::setBoundarySize(const TyGeVector2d& size)
{
    // Only a size with both parts zero is refused, since a circle is stored with y = 0. Signs are
    // dropped: (-4, 2) is stored as (4, 2).
    if (size.isZeroLength())
        return Tyrn::eInvalidInput;
    writableFields().mSize.set(std::fabs(size.x), std::fabs(size.y));
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::setModelEdgeDirection(const TyGeVector3d& direction)
{
    TyGeVector3d inPlane = flat(direction);
    // Checked after flattening, because a direction can vanish in the plane, and a zero vector
    // cannot be normalized. An in-plane (3, 4) is stored as (0.6, 0.8).
    if (inPlane.isZeroLength())
        return Tyrn::eInvalidInput;
    writableFields().mModelEdgeDirection = inPlane.normalize();
    return Tyrn::eOk;
}

TyGePoint3d TyDbImpDetailSymbol::identifierPosition() const
{
    return fields().mOrigin + mFields.mIdentifierOffset;
}

void TyDbImpDetailSymbol::setIdentifierPosition(const TyGePoint3d& position)
{
    // The place is kept relative to the origin, so the identifier follows when the origin moves.
    // With origin (10, 5) and position (13, 9) the offset is (3, 4); moving the origin to (20, 5)
    // puts the identifier at (23, 9). The override bits stay as they are.
    writableFields().mIdentifierOffset = position - mFields.mOrigin;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::modelEdgeBorderExtents(TyDbExtents& extents) const
{
    TyDbObjectPointer<TyDbDetailViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    // A style that does not open still gives eOk and leaves the extents as the caller passed them.
    if (pStyle.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    TyDbDetailSymbolDrawContext context(owner(), pStyle.object(), nullptr);
    fillContext(context, *pStyle);
    return context.modelEdgeBorderExtents(extents);
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::updateFromStyle()
{
    TyDbObjectPointer<TyDbDetailViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    const int32_t styleEdge = pStyle->modelEdge();
    // Closed before the calls below, which open the same style again themselves; the one value
    // needed has been copied.
    pStyle.close();
    if (!(mFields.mOverrideBits & kModelEdgeOverridden)) {
        const int32_t own = mFields.mModelEdgeType;
        // A change is worth reporting when it leads to or from the jagged edge, or to or from the
        // plain smooth one. Switching between border and connection line changes neither
        // comparison and raises no mark.
        const bool jaggedChanges = (own == TyDbDetailViewStyle::kJagged) != (styleEdge == TyDbDetailViewStyle::kJagged);
        const bool smoothChanges = (own == TyDbDetailViewStyle::kSmooth) != (styleEdge == TyDbDetailViewStyle::kSmooth);
        // The mark is raised only while an event reactor is installed, and before the type is
        // overwritten, since both comparisons need the old value.
        if (TyHalvornEventReactorMgr::halvornEventReactor() && (jaggedChanges || smoothChanges))
            mModelEdgeChangePending = true;
        // The new value equals the style's, so this call does not set the override bit and the
        // symbol goes on following its style.
        setModelEdgeType(styleEdge);
    }
    placeIdentifier();
    return Tyrn::eOk;
}

void TyDbImpDetailSymbol::setOwningViewRep(const TyDbObjectId& viewId)
{
    TyDbImpViewSymbol::setOwningViewRep(viewId);
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    // The scale is a copy taken at this moment; if the view does not open, the previous scale
    // stays.
    if (pView.openStatus() == Tyrn::eOk)
        mFields.mOwningViewScale = pView->scale();
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::getIdentifier(TyString& identifier) const
{
    identifier = mFields.mIdentifier;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::setIdentifier(const TyString& identifier)
{
    if (identifier.isEmpty())
        return Tyrn::eInvalidInput;
    // Identifiers are stored in upper case, so "a1" becomes "A1". An empty one is refused before
    // anything changes.
    TyString upper(identifier);
    upper.makeUpper();
    writableFields().mIdentifier = upper;
    // Marked only after the new text is in place, so that the associative update finds it.
    TyDbAssocViewRepActionBodyUtil::setDirtyFlagToAssocActionBody(owner(),
                                                                  TyDbAssocViewRepActionBody::kViewIdentifierDirty);
    return Tyrn::eOk;
}

bool TyDbImpDetailSymbol::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    if (!pWorldDraw)
        return true;
    TyDbObjectPointer<TyDbDetailViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return true;
    TyDbDetailSymbolDrawContext context(owner(), pStyle.object(), nullptr);
    fillContext(context, *pStyle);
    context.draw(pWorldDraw);
    // The drag kind applies to the drawing just made. The early returns above leave it set for the
    // next attempt.
    mDragKind = 0;
    return true;
}

void TyDbImpDetailSymbol::subSetDatabaseDefaults(TyDbDatabase* pDatabase)
{
    // Without a database the symbol keeps the style it has.
    if (pDatabase)
        takeDefaultStyle(pDatabase->detailViewStyle());
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::subGetClassID(GUID& classId) const
{
    classId = {0x258721ED, 0xFBDC, 0x4692, {0xAE, 0xF2, 0x1B, 0x30, 0xCC, 0x5C, 0xD2, 0x4F}};
    return Tyrn::eOk;
}

void TyDbImpDetailSymbol::subList() const
{
    TyDbImpViewSymbol::subList();
    listStyleAndIdentifier(kStyleLabel);
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = dwgOutSharedFieldsAndVersion(pFiler, kDetailVersion); es != Tyrn::eOk)
        return es;
    // The order must stay the same as in dwgInFields(). Both types are narrowed to one byte, and
    // whether the model-edge origin is known is not written.
    pFiler->writeUInt8(uint8_t(mFields.mModelEdgeType));
    pFiler->writeUInt8(uint8_t(mFields.mBoundaryType));
    pFiler->writePoint3d(mFields.mOrigin);
    pFiler->writeVector2d(mFields.mSize);
    pFiler->writeString(mFields.mIdentifier);
    pFiler->writeUInt32(mFields.mOverrideBits);
    pFiler->writePoint3d(mFields.mModelEdgeOrigin);
    pFiler->writeDouble(mFields.mDetailViewScale);
    pFiler->writeDouble(mFields.mOwningViewScale);
    pFiler->writeVector3d(mFields.mIdentifierOffset);
    pFiler->writeVector3d(mFields.mModelEdgeDirection);
    return tyhvDwgOutList(pFiler, mFields.mVertices);
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyHvViewSymbolFields shared;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = dwgInSharedFieldsAndVersion(pFiler, shared, version); es != Tyrn::eOk)
        return es;
    // A record newer than this code is turned down before any detail field is read, with the
    // status that asks for a proxy in place of the object.
    if (version > kDetailVersion)
        return Tyrn::eMakeMeProxy;
    // Everything is read into locals, so a failure at any point leaves the symbol's present fields
    // unchanged.
    TyHvDetailSymbolFields read;
    uint8_t modelEdge = 0;
    uint8_t boundary = 0;
    pFiler->readUInt8(&modelEdge);
    pFiler->readUInt8(&boundary);
    pFiler->readPoint3d(&read.mOrigin);
    pFiler->readVector2d(&read.mSize);
    pFiler->readString(read.mIdentifier);
    pFiler->readUInt32(&read.mOverrideBits);
    pFiler->readPoint3d(&read.mModelEdgeOrigin);
    read.mModelEdgeOriginKnown = true;
    pFiler->readDouble(&read.mDetailViewScale);
    pFiler->readDouble(&read.mOwningViewScale);
    pFiler->readVector3d(&read.mIdentifierOffset);
    pFiler->readVector3d(&read.mModelEdgeDirection);
    // One check covers all the reads above; no value is used before it.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.mModelEdgeType = modelEdge;
    read.mBoundaryType = boundary;
    // A record of version 0 carries no vertex list, and its vertices stay as a new fields object
    // has them.
    if (version == kDetailVersion) {
        if (const Tyrn::ErrorStatus es = tyhvDwgInList(pFiler, read.mVertices); es != Tyrn::eOk)
            return es;
    }
    // Shared and detail fields are taken over together, once the whole record has been read.
    storeSharedFields(shared);
    mFields = read;
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = dxfOutSharedFieldsAndVersion(pFiler, kSubclassName, kDetailVersion);
        es != Tyrn::eOk)
        return es;
    // The same sequence as in the DWG record, which readDxfDetailFields() expects; since group
    // codes repeat, a swapped pair of points would be read back without an error.
    pFiler->writeInt8(kByteGroup, int8_t(mFields.mModelEdgeType));
    pFiler->writeInt8(kByteGroup, int8_t(mFields.mBoundaryType));
    pFiler->writePoint3d(kPointGroup, mFields.mOrigin);
    pFiler->writePoint2d(kPointGroup, TyGePoint2d(mFields.mSize.x, mFields.mSize.y));
    pFiler->writeString(kTextGroup, mFields.mIdentifier);
    pFiler->writeUInt32(kWordGroup, mFields.mOverrideBits);
    pFiler->writePoint3d(kPointGroup, mFields.mModelEdgeOrigin);
    pFiler->writeDouble(kRealGroup, mFields.mDetailViewScale);
    pFiler->writeDouble(kRealGroup, mFields.mOwningViewScale);
    pFiler->writeVector3d(kPointGroup, mFields.mIdentifierOffset);
    pFiler->writeVector3d(kPointGroup, mFields.mModelEdgeDirection);
    return tyhvDxfOutList(pFiler, mFields.mVertices);
}

Tyrn::ErrorStatus TyDbImpDetailSymbol::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyHvViewSymbolFields shared;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = dxfInSharedFieldsAndVersion(pFiler, kSubclassName, shared, version);
        es != Tyrn::eOk)
        return es;
    if (version > kDetailVersion)
        return Tyrn::eMakeMeProxy;
    TyHvDetailSymbolFields read;
    // Stops at the first group that cannot be read; as with DWG, the symbol is changed only after
    // all groups and the vertex list have been read.
    if (const Tyrn::ErrorStatus es = readDxfDetailFields(pFiler, read); es != Tyrn::eOk)
        return es;
    if (version == kDetailVersion) {
        if (const Tyrn::ErrorStatus es = tyhvDxfInList(pFiler, read.mVertices); es != Tyrn::eOk)
            return es;
    }
    storeSharedFields(shared);
    mFields = read;
    return pFiler->filerStatus();
}
