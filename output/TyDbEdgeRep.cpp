/*
 * Keeps an edge's segments, full curve and thread data in little memory, sets the visibility and
 * layers of its entities, and files it. A straight full curve lives as six coordinates in the same
 * bytes that otherwise hold a curve pointer, further segment stubs and a pointer to a Spill for
 * the rest. The curve kind in the header says which reading of those bytes holds, so it is tested
 * before they are used, and moveLineOut switches from the first to the second. Readers fill a
 * local edge and adopt it at the end, so a failed read leaves the edge as it was.
 */
#include "output/TyDbEdgeRep.h"

#include "TyDbViewRepLogicalFiling.h"
#include "output/TyHvGeDbFiling.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbFeatureRep.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyHvViewEdgeType.h"
#include "pal/TyHeap.h"
#include "viewutil/TyDbViewRepUtilEdgeStyle.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace {

TyDb::Visibility visibilityOf(bool visible)
{
    return visible ? TyDb::kVisible : TyDb::kInvisible;
}

// Opens the entity for writing just for this change. One that cannot be opened is left as it is,
// and its open status is returned.
Tyrn::ErrorStatus setEntityVisibility(const TyDbObjectId& entityId, bool visible)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    return pEntity->setVisibility(visibilityOf(visible));
}

// The geometry of a segment's entity, back in geometry-library form; null when the entity is
// not a curve or cannot be read.
TyGeCurve3d* segmentCurve(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbCurve> pCurve(entityId, TyDb::kForRead);
    if (pCurve.openStatus() != Tyrn::eOk)
        return nullptr;
    TyGeCurve3d* pGeCurve = nullptr;
    if (tydbConvertTyDbCurveToGelibCurve(pCurve.object(), pGeCurve, TyGeContext::gTol) != Tyrn::eOk) {
        // The conversion may have made a curve before it failed; deleting null does nothing.
        delete pGeCurve;
        return nullptr;
    }
    // The caller owns the curve from here on.
    return pGeCurve;
}

}

// Makes `target` a copy of `source` in place when both are curves of a kind that can be
// assigned; false, with `target` unchanged, otherwise.
bool assignSameKind(TyGeCurve3d& target, const TyGeCurve3d& source)
{
    // The casts below rest on this test, as assigning through the wrong class would be undefined.
    if (target.type() != source.type())
        return false;
    switch (source.type()) {
    case TyGe::kLineSeg3d:
        static_cast<TyGeLineSeg3d&>(target) = static_cast<const TyGeLineSeg3d&>(source);
        return true;
    case TyGe::kCircArc3d:
        static_cast<TyGeCircArc3d&>(target) = static_cast<const TyGeCircArc3d&>(source);
        return true;
    case TyGe::kEllipArc3d:
        static_cast<TyGeEllipArc3d&>(target) = static_cast<const TyGeEllipArc3d&>(source);
        return true;
    // Other kinds are not assigned in place, so setFullEdgeCurveCopy falls back on a new copy for
    // them.
    default:
        return false;
    }
}

// What an edge holds beyond its own room, made only for the edges that need it.
struct TyDbEdgeRep::Spill {
    // Owned here; while it is set, the edge cannot hold its line inline, because the spill pointer
    // needs the same bytes.
    std::unique_ptr<tybr::DVO::ThreadInfo> mpThreadInfo;
    // The edge type and feature-type bits the header cannot hold.
    uint32_t mEdgeType = kDefaultEdgeType;
    // Counts only while the header's mFeatureTypeHeldApart is set, just as mEdgeType counts only
    // while mEdgeTypeBit is kHeldApart.
    uint32_t mFeatureTypeBits = 0;
    // The segments after those the edge holds itself, in production order; emptying keeps the
    // block for the next regeneration.
    std::vector<TyDbEdgeSegment, TyPalAllocator<TyDbEdgeSegment>> mSegments;
};

// The logical tree's memory rests on it: most edges are a line held inline, one segment and
// their kind, index and parent.
static_assert(sizeof(TyDbEdgeRep) <= 72);

// A new field has to fit the limit above. With 8-byte pointers, the six coordinates take 48 bytes,
// the parent and first stub 16 and the index 4, which leaves 4 of the 72 for the header.
TyDbEdgeRep::TyDbEdgeRep() = default;

TyDbEdgeRep::~TyDbEdgeRep()
{
    release();
}

// Copies the bytes as they are, whichever reading holds, then empties the source so that two edges
// do not delete the same curve and spill. The source keeps its index and parent.
TyDbEdgeRep::TyDbEdgeRep(TyDbEdgeRep&& other) noexcept
    : mIndex(other.mIndex), mHeader(other.mHeader), mpParent(other.mpParent), mpFirstStub(other.mpFirstStub),
      mRoom(other.mRoom)
{
    other.forgetHeld();
}

TyDbEdgeRep& TyDbEdgeRep::operator=(TyDbEdgeRep&& other) noexcept
{
    // Without this test, release would destroy the very data about to be moved.
    if (this == &other)
        return *this;
    release();
    mIndex = other.mIndex;
    mHeader = other.mHeader;
    mpParent = other.mpParent;
    mpFirstStub = other.mpFirstStub;
    mRoom = other.mRoom;
    other.forgetHeld();
    return *this;
}

// Leaves the edge holding nothing, without deleting what it held: a move took it over.
void TyDbEdgeRep::forgetHeld() noexcept
{
    // The fresh header resets the curve kind as well, so the emptied room is read as null pointers
    // and not as coordinates.
    mHeader = Header{};
    mpFirstStub = nullptr;
    mRoom.mBeside = Beside{};
}

// Deletes the curve object or spare and the spill.
void TyDbEdgeRep::release() noexcept
{
    // For an inline line the bytes are coordinates and must not be deleted as pointers. The
    // pointers are not reset below, so a caller has to overwrite the room afterwards unless the
    // edge is being destroyed.
    if (curveKind() == Curve::kLine)
        return;
    if (curveKind() != Curve::kNone)
        delete mRoom.mBeside.mpCurve;
    delete mRoom.mBeside.mpSpill;
}

bool TyDbEdgeRep::holdsOwned() const
{
    // Lets setLineInline skip release for a bare edge or one that already holds a line inline.
    return curveKind() != Curve::kLine && (curveKind() != Curve::kNone || mRoom.mBeside.mpSpill);
}

TyDbEdgeRep::Spill* TyDbEdgeRep::spill() const
{
    // An inline line rules out a spill, and its coordinates must not be read as the pointer.
    return curveKind() == Curve::kLine ? nullptr : mRoom.mBeside.mpSpill;
}

// Makes the spill when the edge has none, and puts it in only once `change` is through.
template <class Change>
void TyDbEdgeRep::changeSpill(const Change& change)
{
    // The spill pointer shares its bytes with the coordinates, so an inline line becomes a curve
    // object first. If a later step throws, the edge still has the same full curve in its new
    // form.
    if (curveKind() == Curve::kLine)
        moveLineOut();
    if (Spill* pSpill = mRoom.mBeside.mpSpill) {
        change(*pSpill);
        return;
    }
    // Should `change` throw, the new spill is freed and the edge stays without one.
    auto pMade = std::make_unique<Spill>();
    change(*pMade);
    mRoom.mBeside.mpSpill = pMade.release();
}

uint32_t TyDbEdgeRep::segmentCount() const
{
    const Spill* pSpill = spill();
    return mHeader.mHeldSegments + (pSpill ? uint32_t(pSpill->mSegments.size()) : 0);
}

TyDbEdgeSegment TyDbEdgeRep::segmentAt(uint32_t i) const
{
    // Later segments live in the spill: with 3 held, i = 4 is spill entry 1. The index must be
    // below segmentCount(), as the spill is used without a null test.
    if (i >= mHeader.mHeldSegments)
        return spill()->mSegments[i - mHeader.mHeldSegments];
    TyDbStub* pStub = i == 0 ? mpFirstStub : mRoom.mBeside.mpStubs[i - 1];
    // Bit i belongs to held segment i: with bits 0b101, segments 0 and 2 are visible.
    return {TyDbObjectId(pStub), (mHeader.mVisibleBits & (1u << i)) != 0};
}

// Without a spill nothing is held apart: the common case is answered from the header alone.
bool TyDbEdgeRep::mayHoldLineInline() const
{
    // A second segment's stub needs bytes the line would take. The spill's segments need no test
    // of their own, since they start after the edge's own slots are full.
    if (mHeader.mHeldSegments > 1)
        return false;
    const Spill* pSpill = spill();
    return !pSpill
        || (!pSpill->mpThreadInfo && mHeader.mEdgeTypeBit != kHeldApart && !mHeader.mFeatureTypeHeldApart);
}

void TyDbEdgeRep::holdEdgeTypeApart(uint32_t edgeType)
{
    // The header is marked after the spill has the value, so if memory runs out it still describes
    // what the edge holds.
    changeSpill([&](Spill& spill) { spill.mEdgeType = edgeType; });
    mHeader.mEdgeTypeBit = kHeldApart;
}

uint32_t TyDbEdgeRep::edgeTypeHeldApart() const
{
    // Valid while mEdgeTypeBit is kHeldApart; otherwise there may be no spill to read.
    return spill()->mEdgeType;
}

void TyDbEdgeRep::holdFeatureTypeApart(uint32_t bits)
{
    // The spill comes before the header mark for the same reason as in holdEdgeTypeApart.
    changeSpill([&](Spill& spill) { spill.mFeatureTypeBits = bits; });
    mHeader.mFeatureTypeHeldApart = 1;
}

uint32_t TyDbEdgeRep::featureTypeHeldApart() const
{
    // Needs mFeatureTypeHeldApart to be set, as the spill is read without a null test.
    return spill()->mFeatureTypeBits;
}

void TyDbEdgeRep::moveLineOut()
{
    const double* p = mRoom.mLine;
    // The object is made while the coordinates are still in place, because the next line
    // overwrites them. If the allocation throws, the inline line is still whole.
    auto* pLine = new TyGeLineSeg3d(TyGePoint3d(p[0], p[1], p[2]), TyGePoint3d(p[3], p[4], p[5]));
    mRoom.mBeside = Beside{};
    mRoom.mBeside.mpCurve = pLine;
    setCurveKind(Curve::kObject);
}

// Only while the edge may hold its line inline: the spill, empty then but for its block, is
// given up with the curve object or spare.
void TyDbEdgeRep::setLineInline(const TyGeCurve3d& line)
{
    // The callers have checked the type, which the cast relies on. The end points are read before
    // release deletes the edge's own curve, and the coordinates are written after it, because they
    // overwrite the pointers release needs.
    const auto& segment = static_cast<const TyGeLineSeg3d&>(line);
    const TyGePoint3d& start = segment.startPoint();
    const TyGePoint3d& end = segment.endPoint();
    if (holdsOwned())
        release();
    mRoom.mLine[0] = start.x;
    mRoom.mLine[1] = start.y;
    mRoom.mLine[2] = start.z;
    mRoom.mLine[3] = end.x;
    mRoom.mLine[4] = end.y;
    mRoom.mLine[5] = end.z;
    setCurveKind(Curve::kLine);
}

template <class Use>
void TyDbEdgeRep::visitFullCurve(const Use& use) const
{
    // A spare is not passed on: it is an object kept for reuse and not the edge's present curve.
    if (curveKind() == Curve::kObject) {
        use(*mRoom.mBeside.mpCurve);
        return;
    }
    if (curveKind() != Curve::kLine)
        return;
    const double* p = mRoom.mLine;
    // This line exists for the duration of the call, so `use` has to copy what it wants to keep.
    use(TyGeLineSeg3d(TyGePoint3d(p[0], p[1], p[2]), TyGePoint3d(p[3], p[4], p[5])));
}

// Deletes the full curve or spare; the spill stays.
void TyDbEdgeRep::dropFullCurve()
{
    if (curveKind() == Curve::kLine) {
        // There is no object to delete, but the coordinates must give way to null pointers before
        // the kind changes, or they would later be read as a spill.
        mRoom.mBeside = Beside{};
        setCurveKind(Curve::kNone);
        return;
    }
    if (curveKind() != Curve::kNone)
        delete mRoom.mBeside.mpCurve;
    mRoom.mBeside.mpCurve = nullptr;
    setCurveKind(Curve::kNone);
}

void TyDbEdgeRep::takeFullCurve(TyGeCurve3d* pCurve)
{
    // Handing the edge the curve object it already owns must not delete it.
    if (curveKind() == Curve::kObject && pCurve == mRoom.mBeside.mpCurve)
        return;
    if (pCurve && pCurve->type() == TyGe::kLineSeg3d && mayHoldLineInline()) {
        // The coordinates are copied and the passed object is deleted, so the caller's pointer is
        // dead after this.
        setLineInline(*pCurve);
        delete pCurve;
        return;
    }
    // Deletes a spare too. A null pCurve stops after this step, which makes it the way to clear
    // the curve.
    dropFullCurve();
    if (!pCurve)
        return;
    mRoom.mBeside.mpCurve = pCurve;
    setCurveKind(Curve::kObject);
}

void TyDbEdgeRep::setId(int32_t index)
{
    mIndex = index;
}

// One common bit is enough for true; a mask of 0 gives false.
bool TyDbEdgeRep::isEdgeFeatureType(uint32_t bits) const
{
    return (edgeFeatureType() & bits) != 0;
}

bool TyDbEdgeRep::isInterferenceEdge() const
{
    return edgeType() == TyHalvornObj::kInterferenceEdge;
}

// Adds a segment after the first, which must already be held, since held - 1 indexes the stubs.
// With one held, the new stub goes to slot 0 and its visibility to bit 1. Once held exceeds
// kHeldBeside, segments go to the spill and the held count stays as it is.
void TyDbEdgeRep::addFurtherSegment(const TyDbEdgeSegment& segment)
{
    const uint32_t held = mHeader.mHeldSegments;
    // The stubs and the spill pointer share their bytes with an inline line, so it has to leave
    // first.
    if (curveKind() == Curve::kLine)
        moveLineOut();
    if (held > kHeldBeside) {
        changeSpill([&](Spill& spill) { spill.mSegments.push_back(segment); });
        return;
    }
    mRoom.mBeside.mpStubs[held - 1] = segment.first.stub();
    // The bit is set but not cleared here, which relies on it being zero, as setObsoleteHolding
    // leaves it.
    if (segment.second)
        mHeader.mVisibleBits = uint8_t(mHeader.mVisibleBits | (1u << held));
    mHeader.mHeldSegments = uint8_t(held + 1);
}

void TyDbEdgeRep::edgeSegments(TyDbEdgeSegmentArray& segments) const
{
    const uint32_t count = segmentCount();
    // Built apart and moved over at the end, so the caller's array changes once the list is
    // complete.
    TyDbEdgeSegmentArray copied{int(count)};
    for (uint32_t i = 0; i < count; ++i)
        copied.append(segmentAt(i));
    segments = std::move(copied);
}

bool TyDbEdgeRep::empty() const
{
    // The edge's own slots fill before the spill is used, so zero held means there are no
    // segments.
    return mHeader.mHeldSegments == 0;
}

bool TyDbEdgeRep::hasViewEntity(const TyDbObjectId& entityId) const
{
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i) {
        if (segmentAt(i).first == entityId)
            return true;
    }
    return false;
}

// A null filter accepts both sorts, true asks for a visible segment and false for a hidden one.
// Segments with a null entity id do not count.
bool TyDbEdgeRep::hasEdgeSegment(const bool* pFilter) const
{
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i) {
        const TyDbEdgeSegment segment = segmentAt(i);
        if (!segment.first.isNull() && isEdgeSegmentFilterSatisfied(pFilter, segment.second))
            return true;
    }
    return false;
}

// Appends the ids in production order after whatever the array already holds; the flag is ignored.
void TyDbEdgeRep::getSegments(TyDbObjectIdArray& entityIds, bool) const
{
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i)
        entityIds.append(segmentAt(i).first);
}

int64_t TyDbEdgeRep::getGsMarker() const
{
    // The count decides and not the pointer, because setObsoleteHolding leaves the old first stub
    // in place.
    if (mHeader.mHeldSegments == 0)
        return 0;
    return TyDbObjectId(mpFirstStub).asOldId();
}

// Gives the caller a curve of its own: a copy of the full curve or, when there is none, the
// geometry of the first segment's entity. With neither, the result is null.
TyGeCurve3d* TyDbEdgeRep::fullEdgeCurve() const
{
    TyGeCurve3d* pCopy = nullptr;
    visitFullCurve([&](const TyGeCurve3d& curve) { pCopy = static_cast<TyGeCurve3d*>(curve.copy()); });
    if (pCopy || mHeader.mHeldSegments == 0)
        return pCopy;
    return segmentCurve(TyDbObjectId(mpFirstStub));
}

// Takes ownership of pCurve, and a line may be deleted before this returns. A caller that needs to
// keep its object uses setFullEdgeCurveCopy.
void TyDbEdgeRep::setFullEdgeCurve(TyGeCurve3d* pCurve)
{
    takeFullCurve(pCurve);
}

void TyDbEdgeRep::setFullEdgeCurveCopy(const TyGeCurve3d& curve)
{
    if (curve.type() == TyGe::kLineSeg3d && mayHoldLineInline()) {
        setLineInline(curve);
        return;
    }
    // A spare of the same kind takes the new values without an allocation, for instance one
    // circular arc replacing another. Its pointer is already in place, so changing the kind makes
    // it current. A spare of another kind is deleted by takeFullCurve below.
    if (curveKind() == Curve::kSpare && assignSameKind(*mRoom.mBeside.mpCurve, curve)) {
        setCurveKind(Curve::kObject);
        return;
    }
    takeFullCurve(static_cast<TyGeCurve3d*>(curve.copy()));
}

// Takes ownership of pInfo. The pointer already held is ignored, as resetting to it would delete
// the data being kept. Null drops the data but leaves the spill, if there is one.
void TyDbEdgeRep::setThreadInfo(tybr::DVO::ThreadInfo* pInfo)
{
    if (pInfo == getThreadInfo())
        return;
    if (!pInfo) {
        if (Spill* pSpill = spill())
            pSpill->mpThreadInfo.reset();
        return;
    }
    // The reset runs once a spill exists, so if making one throws, the caller still owns pInfo;
    // holdThreadInfo relies on that.
    changeSpill([&](Spill& spill) { spill.mpThreadInfo.reset(pInfo); });
}

const tybr::DVO::ThreadInfo* TyDbEdgeRep::getThreadInfo() const
{
    const Spill* pSpill = spill();
    return pSpill ? pSpill->mpThreadInfo.get() : nullptr;
}

bool TyDbEdgeRep::bodyShowsHiddenLines() const
{
    // The way up is edge, feature, body. A missing link counts as not showing hidden lines.
    const TyDbBodyInstanceRep* pBody = mpParent ? mpParent->parent() : nullptr;
    return pBody && pBody->showHiddenLine();
}

// Visible segments take the value of `visible`, unless the filter is false, which skips them.
// Hidden segments follow the body's setting whatever the filter says. With hidden lines on and
// `visible` false, a bend extent's hidden parts are turned off while those of other edge types
// stay shown.
Tyrn::ErrorStatus TyDbEdgeRep::updateViewEdgeVisibility(const bool* pFilter, bool visible)
{
    const bool showHidden = bodyShowsHiddenLines();
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i) {
        const TyDbEdgeSegment segment = segmentAt(i);
        if (segment.first.isNull())
            continue;
        if (segment.second) {
            if (pFilter && !*pFilter)
                continue;
            es = setEntityVisibility(segment.first, visible);
            continue;
        }
        // A hidden part is drawn only while its body shows hidden lines; a bend extent's hidden
        // part then follows the caller like a visible one.
        const bool hiddenShown = showHidden && (edgeType() != TyHalvornObj::kBendExtentEdge || visible);
        es = setEntityVisibility(segment.first, hiddenShown);
    }
    return es;
}

Tyrn::ErrorStatus TyDbEdgeRep::updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                   TyDbViewProp::LineType lineType)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    // Index 0 for the hidden parts, 1 for the visible ones; each layer is looked up once.
    TyDbObjectId layerIds[2];
    bool looked[2] = {false, false};
    // The line type kAsOff makes the entities invisible; another line type makes them visible.
    const TyDb::Visibility wanted = visibilityOf(lineType != TyDbViewProp::kAsOff);
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i) {
        const TyDbEdgeSegment segment = segmentAt(i);
        TyDbObjectPointer<TyDbEntity> pEntity(segment.first, TyDb::kForWrite);
        // An entity that cannot be opened is passed over and the remaining ones are still updated.
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        // Within one edge the style varies with the segment's visibility alone, so two slots are
        // enough. `looked` is kept apart from the ids because a lookup may leave a null id and
        // should not be repeated for that.
        const int slot = segment.second ? 1 : 0;
        if (!looked[slot]) {
            TyHalvornObj::ViewEdgeLayerStyleType styleType = TyHalvornObj::kNoViewEdgeLayer;
            TyDbViewRepUtil::getViewEdgeStyleIndex(pDb, bodyFlags, edgeType(), lineType, segment.second, styleType);
            TyDbHalvornMappingsUtil::getViewEdgeLayerId(pDb, styleType, layerIds[slot], true);
            looked[slot] = true;
        }
        // Without a layer the entity stays where it is. Layer and visibility are set only where
        // they differ, which spares an entity that is already right.
        if (!layerIds[slot].isNull() && pEntity->layerId() != layerIds[slot])
            pEntity->setLayer(layerIds[slot], true);
        if (pEntity->visibility() != wanted)
            pEntity->setVisibility(wanted);
    }
    return Tyrn::eOk;
}

void TyDbEdgeRep::setObsoleteHolding()
{
    // Empties the edge but keeps what can be reused. The first stub and an inline line stay in
    // place, and the zero count tells readers to ignore the stub.
    mHeader.mObsolete = 1;
    mHeader.mHeldSegments = 0;
    mHeader.mVisibleBits = 0;
    // The full curve's object is kept aside for the regeneration that makes this edge anew.
    if (curveKind() == Curve::kObject)
        setCurveKind(Curve::kSpare);
    if (Spill* pSpill = spill()) {
        pSpill->mpThreadInfo.reset();
        pSpill->mSegments.clear();
    }
}

bool TyDbEdgeRep::isEdgeSegmentFilterSatisfied(const bool* pFilter, bool visible)
{
    return !pFilter || *pFilter == visible;
}

// An edge read whole replaces this one, which keeps its parent.
void TyDbEdgeRep::adopt(TyDbEdgeRep& read)
{
    // The local edge was made without a parent, and the move would otherwise carry that over.
    read.mpParent = mpParent;
    *this = std::move(read);
}

// dwgInFields reads the fields back in this order, so a change here needs the same change there.
Tyrn::ErrorStatus TyDbEdgeRep::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeInt32(mIndex);
    pFiler->writeUInt32(edgeType());
    pFiler->writeInt32(int32_t(segmentCount()));
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i) {
        const TyDbEdgeSegment segment = segmentAt(i);
        pFiler->writeSoftPointerId(segment.first);
        pFiler->writeBool(segment.second);
    }
    pFiler->writeUInt32(edgeFeatureType());
    // A spare is filed as no curve. The two kinds named here are those visitFullCurve passes on,
    // so the flag agrees with whether curve data follows.
    pFiler->writeBool(curveKind() == Curve::kLine || curveKind() == Curve::kObject);
    visitFullCurve([&](const TyGeCurve3d& curve) { TyHvGeDbFiling::dwgOutCurve(pFiler, curve); });
    const tybr::DVO::ThreadInfo* pThreadInfo = getThreadInfo();
    pFiler->writeBool(pThreadInfo != nullptr);
    if (!pThreadInfo)
        return Tyrn::eOk;
    // The unsigned face id goes out as signed and is cast back on reading: 4294967295 is written
    // as -1 and returns unchanged.
    pFiler->writeInt32(int32_t(pThreadInfo->mFaceId));
    pFiler->writeInt32(pThreadInfo->mPairs.length());
    for (const auto& pair : pThreadInfo->mPairs) {
        pFiler->writeUInt32(pair.first);
        pFiler->writeUInt32(pair.second);
    }
    pFiler->writePoint3d(pThreadInfo->mAxisPoint);
    pFiler->writeVector3d(pThreadInfo->mAxisDirection);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEdgeRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    // Same sequence as dwgOutFields, with a group code for the values written here.
    pFiler->writeInt32(TyDb::kDxfInt32, mIndex);
    pFiler->writeUInt32(TyDb::kDxfInt32, edgeType());
    const Tyrn::ErrorStatus es = pFiler->writeInt32(TyDb::kDxfInt32, int32_t(segmentCount()));
    for (uint32_t i = 0, count = segmentCount(); i < count; ++i) {
        const TyDbEdgeSegment segment = segmentAt(i);
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, segment.first);
        pFiler->writeBool(TyDb::kDxfBool, segment.second);
    }
    pFiler->writeUInt32(TyDb::kDxfInt32, edgeFeatureType());
    // Must agree with visitFullCurve, or the reader would look for a curve that is not there.
    pFiler->writeBool(TyDb::kDxfBool, curveKind() == Curve::kLine || curveKind() == Curve::kObject);
    visitFullCurve([&](const TyGeCurve3d& curve) { TyHvGeDbFiling::dxfOutCurve(pFiler, curve); });
    const tybr::DVO::ThreadInfo* pThreadInfo = getThreadInfo();
    pFiler->writeBool(TyDb::kDxfBool, pThreadInfo != nullptr);
    if (!pThreadInfo)
        return es;
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(pThreadInfo->mFaceId));
    pFiler->writeInt32(TyDb::kDxfInt32, pThreadInfo->mPairs.length());
    for (const auto& pair : pThreadInfo->mPairs) {
        pFiler->writeUInt32(TyDb::kDxfInt32, pair.first);
        pFiler->writeUInt32(TyDb::kDxfInt32, pair.second);
    }
    TyHvGeDbFiling::dxfOutPoint(pFiler, pThreadInfo->mAxisPoint);
    TyHvGeDbFiling::dxfOutVector(pFiler, pThreadInfo->mAxisDirection);
    return es;
}

namespace {

Tyrn::ErrorStatus dwgInThreadInfo(TyDbDwgFiler* pFiler, std::unique_ptr<tybr::DVO::ThreadInfo>& pInfo)
{
    // Fills a local object and hands it over after the last field, so on an error the caller's
    // pointer is unchanged and the partial data is freed.
    auto pRead = std::make_unique<tybr::DVO::ThreadInfo>();
    int32_t faceId = 0;
    int32_t pairCount = 0;
    pFiler->readInt32(&faceId);
    if (pFiler->readInt32(&pairCount) != Tyrn::eOk)
        return pFiler->filerStatus();
    // The count comes from the file and is checked before it drives the loop.
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, pairCount); es != Tyrn::eOk)
        return es;
    pRead->mFaceId = uint32_t(faceId);
    for (int32_t i = 0; i < pairCount; ++i) {
        std::pair<uint32_t, uint32_t> pair;
        pFiler->readUInt32(&pair.first);
        if (pFiler->readUInt32(&pair.second) != Tyrn::eOk)
            return pFiler->filerStatus();
        pRead->mPairs.append(pair);
    }
    pFiler->readPoint3d(&pRead->mAxisPoint);
    pFiler->readVector3d(&pRead->mAxisDirection);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    pInfo = std::move(pRead);
    return Tyrn::eOk;
}

void holdSegments(TyDbEdgeRep& edge, const TyDbEdgeSegmentArray& segments)
{
    // The order is kept because the first segment supplies the marker and the fallback curve.
    for (const TyDbEdgeSegment& segment : segments)
        edge.addEdgeSegment(segment);
}

// The edge takes the thread data over only once it can hold it.
void holdThreadInfo(TyDbEdgeRep& edge, std::unique_ptr<tybr::DVO::ThreadInfo>& pInfo)
{
    // If this throws, pInfo still owns the data and frees it; release comes after it so that the
    // data has one owner in the end.
    edge.setThreadInfo(pInfo.get());
    pInfo.release();
}

Tyrn::ErrorStatus dxfInThreadInfo(TyDbDxfFiler* pFiler, std::unique_ptr<tybr::DVO::ThreadInfo>& pInfo)
{
    // Works like dwgInThreadInfo, but tests the status of the values one by one and reads the face
    // id straight into its unsigned field.
    auto pRead = std::make_unique<tybr::DVO::ThreadInfo>();
    int32_t pairCount = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, pRead->mFaceId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, pairCount); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, pairCount); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < pairCount; ++i) {
        std::pair<uint32_t, uint32_t> pair;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, pair.first); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, pair.second); es != Tyrn::eOk)
            return es;
        pRead->mPairs.append(pair);
    }
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInPoint(pFiler, pRead->mAxisPoint); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInVector(pFiler, pRead->mAxisDirection); es != Tyrn::eOk)
        return es;
    pInfo = std::move(pRead);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbEdgeRep::dwgInFields(TyDbDwgFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    // The older layout keeps no edge records: its features read their edges' segments.
    if (layout == TyHvLogicalLayout::kOlder)
        return Tyrn::eOk;
    // The fields go into this local edge. A return before adopt destroys it with what it already
    // owns and leaves the present edge alone.
    TyDbEdgeRep read;
    TyDbEdgeSegmentArray segments;
    uint32_t edgeType = kDefaultEdgeType;
    uint32_t featureTypeBits = 0;
    pFiler->readInt32(&read.mIndex);
    if (pFiler->readUInt32(&edgeType) != Tyrn::eOk)
        return pFiler->filerStatus();
    read.setEdgeType(edgeType);
    if (const Tyrn::ErrorStatus es = tyhvDwgInEdgeSegments(pFiler, segments); es != Tyrn::eOk)
        return es;
    holdSegments(read, segments);
    bool hasCurve = false;
    pFiler->readUInt32(&featureTypeBits);
    if (pFiler->readBool(&hasCurve) != Tyrn::eOk)
        return pFiler->filerStatus();
    // The edge type and feature bits are in before the curve. If one of them has to be held apart,
    // a line then becomes an object at once instead of going inline and being moved out.
    read.setEdgeFeatureType(featureTypeBits);
    if (hasCurve) {
        TyGeCurve3d* pCurve = nullptr;
        if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dwgInCurve(pFiler, pCurve); es != Tyrn::eOk)
            return es;
        // `read` now owns the curve, so the error returns below need not delete it.
        read.setFullEdgeCurve(pCurve);
    }
    bool hasThreadInfo = false;
    if (pFiler->readBool(&hasThreadInfo) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (hasThreadInfo) {
        std::unique_ptr<tybr::DVO::ThreadInfo> pInfo;
        if (const Tyrn::ErrorStatus es = dwgInThreadInfo(pFiler, pInfo); es != Tyrn::eOk)
            return es;
        // Thread data needs the spill, so a line stored inline a moment ago is moved out into an
        // object here.
        holdThreadInfo(read, pInfo);
    }
    adopt(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEdgeRep::dxfInFields(TyDbDxfFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    // Nothing is read and the edge keeps what it has, for the reason given in dwgInFields.
    if (layout == TyHvLogicalLayout::kOlder)
        return Tyrn::eOk;
    TyDbEdgeRep read;
    TyDbEdgeSegmentArray segments;
    // From here the reads follow the order of dxfOutFields, and the first failure returns without
    // touching this edge.
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, read.mIndex); es != Tyrn::eOk)
        return es;
    uint32_t edgeType = kDefaultEdgeType;
    uint32_t featureTypeBits = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, edgeType); es != Tyrn::eOk)
        return es;
    read.setEdgeType(edgeType);
    if (const Tyrn::ErrorStatus es = tyhvDxfInEdgeSegments(pFiler, segments); es != Tyrn::eOk)
        return es;
    holdSegments(read, segments);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, featureTypeBits); es != Tyrn::eOk)
        return es;
    read.setEdgeFeatureType(featureTypeBits);
    bool hasCurve = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, hasCurve); es != Tyrn::eOk)
        return es;
    if (hasCurve) {
        TyGeCurve3d* pCurve = nullptr;
        if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInCurve(pFiler, pCurve); es != Tyrn::eOk)
            return es;
        // Ownership passes to `read`, which stores a line inline if its types and segment count
        // allow it.
        read.setFullEdgeCurve(pCurve);
    }
    bool hasThreadInfo = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, hasThreadInfo); es != Tyrn::eOk)
        return es;
    if (hasThreadInfo) {
        std::unique_ptr<tybr::DVO::ThreadInfo> pInfo;
        if (const Tyrn::ErrorStatus es = dxfInThreadInfo(pFiler, pInfo); es != Tyrn::eOk)
            return es;
        holdThreadInfo(read, pInfo);
    }
    // Reached after the last field was read without error; the former segments, curve and thread
    // data are released by the move.
    adopt(read);
    return Tyrn::eOk;
}
