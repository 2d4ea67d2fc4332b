#pragma once
// One projected model edge in a view's logical tree: its kind, the curve entities of the view's
// geometry block drawn for it (each a visible or a hidden part of the edge), its full 3D curve
// and its thread data.
#include "TyHvExport.h"
#include "border/TyDbViewProp.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

#include <bit>
#include <cstdint>
#include <utility>

class TyDbDatabase;
class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbFeatureRep;
class TyGeCurve3d;

namespace tybr::DVO {
struct ThreadInfo;
}

// A curve entity drawn for an edge, and whether it shows a visible part of the edge (false: a
// part the projection found hidden).
using TyDbEdgeSegment = std::pair<TyDbObjectId, bool>;
using TyDbEdgeSegmentArray = TyArray<TyDbEdgeSegment, TyArrayObjectCopyReallocator<TyDbEdgeSegment>>;

class TyDbEdgeRep {
public:
    // The view edge type of an edge that was given none: an ordinary model edge.
    static constexpr uint32_t kDefaultEdgeType = 1;

    TYHV_EXPORT TyDbEdgeRep();
    // An edge type of other than one bit needs memory: without, the constructor throws
    // std::bad_alloc.
    TYHV_EXPORT explicit TyDbEdgeRep(int32_t index, uint32_t edgeType = kDefaultEdgeType) : mIndex(index)
    {
        setEdgeType(edgeType);
    }
    // Deletes the full curve and the thread data.
    TYHV_EXPORT ~TyDbEdgeRep();
    TyDbEdgeRep(const TyDbEdgeRep&) = delete;
    TyDbEdgeRep& operator=(const TyDbEdgeRep&) = delete;
    // A feature holds its edges by value and moves them as it grows and prunes: the moved edge
    // takes over everything the other held, which is left as a new edge of its index.
    TYHV_EXPORT TyDbEdgeRep(TyDbEdgeRep&& other) noexcept;
    TYHV_EXPORT TyDbEdgeRep& operator=(TyDbEdgeRep&& other) noexcept;

    // The edge index, a view edge id: zero or more for a model edge, negative for a silhouette.
    TYHV_EXPORT int32_t id() const { return mIndex; }
    TYHV_EXPORT void setId(int32_t index);
    // The kind of edge, a TyHalvornObj::ViewEdgeType bit. A value of other than one bit is held
    // apart: setting one throws std::bad_alloc, with the edge as it was, when memory runs out.
    TYHV_EXPORT uint32_t edgeType() const
    {
        return mHeader.mEdgeTypeBit == kHeldApart ? edgeTypeHeldApart() : 1u << mHeader.mEdgeTypeBit;
    }
    TYHV_EXPORT void setEdgeType(uint32_t edgeType)
    {
        // Spelled out rather than std::has_single_bit, which the target's baseline instruction
        // set turns into a library call on every edge a regeneration makes or renews.
        if (edgeType == 0 || (edgeType & (edgeType - 1)) != 0) {
            holdEdgeTypeApart(edgeType);
            return;
        }
        mHeader.mEdgeTypeBit = uint32_t(std::countr_zero(edgeType)) & 63u;
    }
    TYHV_EXPORT TyDbFeatureRep* parent() const { return mpParent; }
    TYHV_EXPORT void setParent(TyDbFeatureRep* pParent) { mpParent = pParent; }

    // The edge feature-type bits of the projection: setting replaces them all; the test answers
    // whether they share a bit with `bits`. Bits above the lowest 14 are held apart: setting them
    // throws std::bad_alloc, with the edge as it was, when memory runs out.
    TYHV_EXPORT void setEdgeFeatureType(uint32_t bits)
    {
        if (bits >= (1u << kFeatureTypeBitsHeld)) {
            holdFeatureTypeApart(bits);
            return;
        }
        mHeader.mFeatureTypeBits = bits & ((1u << kFeatureTypeBitsHeld) - 1);
        mHeader.mFeatureTypeHeldApart = 0;
    }
    TYHV_EXPORT bool isEdgeFeatureType(uint32_t bits) const;
    uint32_t edgeFeatureType() const
    {
        return mHeader.mFeatureTypeHeldApart ? featureTypeHeldApart() : mHeader.mFeatureTypeBits;
    }
    TYHV_EXPORT bool isInterferenceEdge() const;

    // The segments in the order they were produced; edgeSegments replaces the content of
    // `segments` by them. Adding throws, with the edge as it was, when memory runs out.
    TYHV_EXPORT void addEdgeSegment(const TyDbEdgeSegment& segment)
    {
        if (mHeader.mHeldSegments != 0) {
            addFurtherSegment(segment);
            return;
        }
        mpFirstStub = segment.first.stub();
        mHeader.mVisibleBits = segment.second ? 1u : 0u;
        mHeader.mHeldSegments = 1;
    }
    TYHV_EXPORT void edgeSegments(TyDbEdgeSegmentArray& segments) const;
    TYHV_EXPORT bool empty() const;
    TYHV_EXPORT bool hasViewEntity(const TyDbObjectId& entityId) const;
    // Whether a segment has an entity and, when a filter is given, a visible flag equal to it.
    TYHV_EXPORT bool hasEdgeSegment(const bool* pFilter) const;
    // Appends the entity ids of all segments; the flag has no effect.
    TYHV_EXPORT void getSegments(TyDbObjectIdArray& entityIds, bool unused) const;
    // The first segment's entity id as a number; 0 without segments.
    TYHV_EXPORT int64_t getGsMarker() const;

    // A copy of the full curve, in view model space, that the caller deletes. Without a full
    // curve, the geometry of the first segment's entity when that is a curve that can be read;
    // otherwise null.
    TYHV_EXPORT TyGeCurve3d* fullEdgeCurve() const;
    // Takes the curve over, deleting one held before (a line is kept as its end points and the
    // object deleted at once).
    TYHV_EXPORT void setFullEdgeCurve(TyGeCurve3d* pCurve);
    // Holds a copy of the curve as the full curve, made in the storage of the full curve this
    // edge held before it was last made obsolete when that is a curve of the same kind.
    TYHV_EXPORT void setFullEdgeCurveCopy(const TyGeCurve3d& curve);
    // Takes the thread data over (none for null), deleting what was held before. Throws
    // std::bad_alloc, taking nothing over and with the edge as it was, when memory runs out.
    TYHV_EXPORT void setThreadInfo(tybr::DVO::ThreadInfo* pInfo);
    TYHV_EXPORT const tybr::DVO::ThreadInfo* getThreadInfo() const;

    // Shows or hides the segments' entities, each opened for write for the change. Visible
    // segments take `visible`, unless a filter is given that is not true; hidden segments are
    // shown only while the body above shows hidden lines, bend-extent edges then taking
    // `visible`. Answers the status of the last segment handled, 0 when none.
    TYHV_EXPORT Tyrn::ErrorStatus updateViewEdgeVisibility(const bool* pFilter, bool visible);
    // Puts every segment's entity on the view-edge layer of its kind and visibility, and shows
    // it, or hides it when reference edges are off. eInvalidInput without a database, else 0.
    TYHV_EXPORT Tyrn::ErrorStatus updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                      TyDbViewProp::LineType lineType);

    // Marking obsolete also drops the segments, the full curve and the thread data. An edge is
    // obsolete while marked or without segments; unmarking clears the mark only.
    TYHV_EXPORT void setObsolete()
    {
        // Most edges hold a line inline and nothing else: a regeneration marks every edge.
        if (curveKind() != Curve::kLine) {
            setObsoleteHolding();
            return;
        }
        mHeader.mObsolete = 1;
        mHeader.mHeldSegments = 0;
        mHeader.mVisibleBits = 0;
        setCurveKind(Curve::kNone);
        mRoom.mBeside = Beside{};
    }
    TYHV_EXPORT void unsetObsolete() { mHeader.mObsolete = 0; }
    TYHV_EXPORT bool isObsolete() const { return mHeader.mObsolete || mHeader.mHeldSegments == 0; }

    // The edge's record inside the view's record. The writers answer 0, the text writer the
    // status of writing the segment count. The readers take `version`, the view record's
    // version: above 1 is refused with eVersionTooNew; 0 from a drawing file has no edge record,
    // so nothing is read. A record that fails to read leaves the edge as it was.
    TYHV_EXPORT Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, int32_t version);
    TYHV_EXPORT Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, int32_t version);

private:
    struct Spill;
    // The form of the full curve: a line kept inline as its two points, an owned curve object,
    // an object kept aside as a spare while the edge is obsolete (seen by nothing but
    // setFullEdgeCurveCopy, which makes the next full curve in it), or none.
    enum class Curve : uint8_t { kNone, kLine, kObject, kSpare };
    // Segments held beside the first in the room of an inline line, while the full curve is
    // not one: most edges have one segment, an edge cut into a visible and a hidden part two.
    static constexpr uint32_t kHeldBeside = 4;
    // What the room of an inline line holds while the full curve is not one.
    struct Beside {
        TyGeCurve3d* mpCurve;   // owned, for kObject and kSpare
        Spill* mpSpill;         // owned; thread data and the segments beyond those held
        TyDbStub* mpStubs[kHeldBeside];
    };
    // An inline line takes the room only while the edge holds no more than one segment and
    // nothing in the spill: the full curve of most edges is a copy of their one line segment.
    union Room {
        double mLine[6];   // start point, then end point
        Beside mBeside{};
    };
    // The edge type's bit when it is held apart, in the spill.
    static constexpr uint32_t kHeldApart = 63;
    static constexpr uint32_t kFeatureTypeBitsHeld = 14;
    // The edge's kind and flags in one word; all zero for a new edge of the default type.
    struct Header {
        uint32_t mCurve : 2;                  // a Curve
        uint32_t mObsolete : 1;
        uint32_t mHeldSegments : 3;           // the first, then those beside it
        uint32_t mVisibleBits : 5;            // bit i: the i-th held segment shows a visible part
        uint32_t mEdgeTypeBit : 6;            // the edge type's one bit, or kHeldApart
        uint32_t mFeatureTypeHeldApart : 1;   // the feature-type bits are in the spill
        uint32_t mFeatureTypeBits : kFeatureTypeBitsHeld;
    };

    Curve curveKind() const { return Curve(mHeader.mCurve); }
    void setCurveKind(Curve kind) { mHeader.mCurve = uint32_t(kind) & 3u; }
    uint32_t edgeTypeHeldApart() const;
    uint32_t featureTypeHeldApart() const;
    void holdEdgeTypeApart(uint32_t edgeType);
    void holdFeatureTypeApart(uint32_t bits);
    uint32_t segmentCount() const;
    TyDbEdgeSegment segmentAt(uint32_t i) const;
    Spill* spill() const;
    // Throws, with the spill as it was, when memory runs out.
    template <class Change>
    void changeSpill(const Change& change);
    bool mayHoldLineInline() const;
    // Marking obsolete an edge whose room holds a curve object, a spare, a spill or nothing.
    TYHV_EXPORT void setObsoleteHolding();
    // The inline line becomes an owned object, so that the room holds segments and the spill.
    // Throws std::bad_alloc, with the edge as it was, when the object cannot be had.
    void moveLineOut();
    // A segment after the first: beside it in the room, or in the spill.
    TYHV_EXPORT void addFurtherSegment(const TyDbEdgeSegment& segment);
    void setLineInline(const TyGeCurve3d& line);
    template <class Use>
    void visitFullCurve(const Use& use) const;
    void takeFullCurve(TyGeCurve3d* pCurve);
    void dropFullCurve();
    // Whether the room holds a curve object, a spare or a spill that release deletes.
    bool holdsOwned() const;
    void release() noexcept;
    void forgetHeld() noexcept;
    void adopt(TyDbEdgeRep& read);
    static bool isEdgeSegmentFilterSatisfied(const bool* pFilter, bool visible);
    bool bodyShowsHiddenLines() const;

    int32_t mIndex = 0;
    Header mHeader{};
    TyDbFeatureRep* mpParent = nullptr;
    TyDbStub* mpFirstStub = nullptr;
    Room mRoom;
};
