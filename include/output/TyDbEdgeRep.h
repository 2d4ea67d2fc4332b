#pragma once
// One projected model edge in a view's logical tree: its kind, the curve entities of the view's
// geometry block drawn for it (each a visible or a hidden part of the edge), its full 3D curve
// and its thread data.
#include "TyHvExport.h"
#include "border/TyDbViewProp.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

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
    TYHV_EXPORT explicit TyDbEdgeRep(int32_t index, uint32_t edgeType = kDefaultEdgeType);
    // Deletes the full curve and the thread data.
    TYHV_EXPORT ~TyDbEdgeRep();
    TyDbEdgeRep(const TyDbEdgeRep&) = delete;
    TyDbEdgeRep& operator=(const TyDbEdgeRep&) = delete;
    // A feature holds its edges by value and moves them as it adds and drops edges: the moved
    // edge takes over everything the other held, which is left as a new edge of its index.
    TYHV_EXPORT TyDbEdgeRep(TyDbEdgeRep&& other) noexcept;
    TYHV_EXPORT TyDbEdgeRep& operator=(TyDbEdgeRep&& other) noexcept;

    // The edge index, a view edge id: zero or more for a model edge, negative for a silhouette.
    TYHV_EXPORT int32_t id() const;
    TYHV_EXPORT void setId(int32_t index);
    // The kind of edge, a TyHalvornObj::ViewEdgeType bit.
    TYHV_EXPORT uint32_t edgeType() const;
    TYHV_EXPORT void setEdgeType(uint32_t edgeType);
    TYHV_EXPORT TyDbFeatureRep* parent() const;
    TYHV_EXPORT void setParent(TyDbFeatureRep* pParent);

    // The edge feature-type bits of the projection: setting replaces them all; the test answers
    // whether they share a bit with `bits`.
    TYHV_EXPORT void setEdgeFeatureType(uint32_t bits);
    TYHV_EXPORT bool isEdgeFeatureType(uint32_t bits) const;
    uint32_t edgeFeatureType() const { return mFeatureTypeBits; }
    TYHV_EXPORT bool isInterferenceEdge() const;

    // The segments in the order they were produced; edgeSegments replaces the content of
    // `segments` by them.
    TYHV_EXPORT void addEdgeSegment(const TyDbEdgeSegment& segment);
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
    // Takes the thread data over (none for null), deleting what was held before.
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
    TYHV_EXPORT void setObsolete();
    TYHV_EXPORT void unsetObsolete();
    TYHV_EXPORT bool isObsolete() const;

    // The edge's record inside the view's record. The writers answer 0, the text writer the
    // status of writing the segment count. The readers take `version`, the view record's
    // version: above 1 is refused with eVersionTooNew; 0 from a drawing file has no edge record,
    // so nothing is read. A record that fails to read leaves the edge as it was.
    TYHV_EXPORT Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    TYHV_EXPORT Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, int32_t version);
    TYHV_EXPORT Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, int32_t version);

private:
    struct Record;

    // The segments in production order, kept in the edge itself up to two (most edges have
    // one, an edge cut into a visible and a hidden part two) and on the platform heap beyond.
    // Emptying keeps the heap block for the next regeneration.
    class Segments {
    public:
        Segments() noexcept {}
        Segments(const Segments&) = delete;
        Segments& operator=(const Segments&) = delete;
        Segments(Segments&& other) noexcept;
        Segments& operator=(Segments&& other) noexcept;
        ~Segments();

        const TyDbEdgeSegment* begin() const { return mCapacity > kInPlace ? mpHeap : mInPlace; }
        const TyDbEdgeSegment* end() const { return begin() + mCount; }
        uint32_t size() const { return mCount; }
        bool empty() const { return mCount == 0; }
        // Throws std::bad_alloc, with the segments as they were, when a larger block cannot be
        // had.
        void append(const TyDbEdgeSegment& segment);
        void clear() { mCount = 0; }

    private:
        static constexpr uint32_t kInPlace = 2;
        TyDbEdgeSegment* data() { return mCapacity > kInPlace ? mpHeap : mInPlace; }
        void release() noexcept;

        uint32_t mCount = 0;
        uint32_t mCapacity = kInPlace;
        union {
            TyDbEdgeSegment mInPlace[kInPlace];
            TyDbEdgeSegment* mpHeap;   // owned, while mCapacity is above kInPlace
        };
    };

    // The full curve: a line segment kept as its two points in the edge itself (the full curve
    // of most edges is a copy of their one line segment), any other curve as an owned object.
    // While the edge is obsolete the object of the last full curve may stay as a spare, seen by
    // nothing but setFullEdgeCurveCopy, which makes the next full curve in it.
    class FullCurve {
    public:
        FullCurve() noexcept {}
        FullCurve(const FullCurve&) = delete;
        FullCurve& operator=(const FullCurve&) = delete;
        FullCurve(FullCurve&& other) noexcept;
        FullCurve& operator=(FullCurve&& other) noexcept;
        ~FullCurve() { clear(); }

        bool has() const { return mKind == Kind::kLine || mKind == Kind::kObject; }
        // Calls `use` with the curve, made on the stack for a line; nothing without one.
        template <class Use>
        void visit(const Use& use) const;
        // A copy the caller deletes; null without a full curve.
        TyGeCurve3d* copy() const;
        // Takes the curve over (null: none); a line is kept as its points and deleted.
        void take(TyGeCurve3d* pCurve);
        // Holds a copy of `curve`, in the spare when it is of the same kind. Throws
        // std::bad_alloc, with the full curve and spare as they were, when a copy cannot be had.
        void assign(const TyGeCurve3d& curve);
        // The full curve, when it is an object, becomes the spare.
        void keepAsSpare();
        // Deletes the full curve or spare.
        void clear();

    private:
        enum class Kind : uint8_t { kNone, kLine, kObject, kSpare };
        void setLine(const TyGeCurve3d& line);

        union {
            double mLine[6];         // start point, then end point
            TyGeCurve3d* mpObject;   // owned, for kObject and kSpare
        };
        Kind mKind = Kind::kNone;
    };

    void clearEdgeThreadInfo();
    static bool isEdgeSegmentFilterSatisfied(const bool* pFilter, bool visible);
    bool bodyShowsHiddenLines() const;
    void takeRecord(Record& record);

    int32_t mIndex = 0;
    uint32_t mEdgeType = kDefaultEdgeType;
    uint32_t mFeatureTypeBits = 0;
    bool mObsolete = false;
    TyDbFeatureRep* mpParent = nullptr;
    tybr::DVO::ThreadInfo* mpThreadInfo = nullptr;   // owned
    Segments mSegments;
    FullCurve mFullCurve;
};
