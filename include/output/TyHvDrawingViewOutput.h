#pragma once
// The output interface through which a decoded projection result reaches its receiver (the
// view's output sink), and the records it hands over: per body its instance, then its edges;
// after the bodies their section fills.
#include "ge/TyGeCurve2d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <utility>

namespace tybr::DVO {

// One projected body: its identity, placement (body to view model space), where it sits in
// the model's occurrence tree (root first) and how it is drawn.
struct BodyInstanceInfo {
    enum Flag : uint8_t {
        kReferenceBody = 0x01,
        kTrailBody = 0x02,
        kThreadBody = 0x04,
        kCarriedFlag = 0x08,   // carried unchanged
        kStandardPart = 0x10,
        kShowHiddenLines = 0x20,
        kCutBySections = 0x40,
        kMayBeSliced = 0x80,
    };
    static constexpr uint64_t kNoBody = UINT64_MAX;

    uint64_t mBodyId = kNoBody;
    GUID mGuid{};
    TyGeMatrix3d mTransform;
    TyArray<uint64_t> mOccPath;
    uint8_t mFlags = 0;
};

// The thread of an edge of engine type 2 to 4: the face it packs (a view edge id), pairs that
// travel unchanged, and the thread's axis.
struct ThreadInfo {
    static constexpr std::pair<uint32_t, uint32_t> kNewPair{0, 0xFFFFFFFF};

    uint32_t mFaceId = 0;
    TyArray<std::pair<uint32_t, uint32_t>> mPairs;
    TyGePoint3d mAxisPoint;
    TyGeVector3d mAxisDirection;

    // Pairs added by growing start as kNewPair.
    void resizePairs(int count)
    {
        int old = mPairs.length();
        mPairs.setLogicalLength(count);
        for (int i = old; i < count; ++i)
            mPairs[i] = kNewPair;
    }
};

// One model edge or silhouette of a body: what it is, the whole curve when the engine gives
// it, and its projected pieces, each visible or hidden.
struct EdgeInfo {
    // The engine's edge codes (0 to 15); TyHalvornObj::viewEdgeTypeOfEngineCode gives the kept
    // view edge type.
    enum EdgeType : uint32_t {
        kModelEdge = 0,
        kFirstThreadEdge = 2,
        kLastThreadEdge = 4,
        kTrailEdge = 5,
        kBendExtentEdge = 6,
        kPointEdge = 15,
    };
    // Feature-type bits the system reads; the others travel unchanged.
    enum EdgeFeatureType : uint32_t {
        kOnDetailCutBoundary = 2,
    };
    // The edge index of the record that ends a body's edges.
    static constexpr int32_t kEndOfEdges = INT32_MIN;

    using Segment = std::pair<TyGeCurve3d*, bool>;   // owned curve, visible

    EdgeInfo() = default;
    EdgeInfo(const EdgeInfo&) = delete;
    EdgeInfo& operator=(const EdgeInfo&) = delete;

    bool carriesThreadInfo() const { return mEdgeType >= kFirstThreadEdge && mEdgeType <= kLastThreadEdge; }

    int32_t mEdgeIndex = kEndOfEdges;   // a view edge id: negative for a silhouette
    uint32_t mEdgeType = kModelEdge;
    uint32_t mFeatureId = 0;
    uint32_t mFeatureTypeBits = 0;
    TyGeCurve3d* mpFullCurve = nullptr;   // may be null
    ThreadInfo* mpThreadInfo = nullptr;   // null unless the edge carries thread data
    TyArray<Segment> mSegments;
};

// One fill region set of a body's section: the plane's normal and its regions, each a list of
// loops of 2D curves in the section plane; the boundary owns its curves.
struct HatchBoundary {
    using Loop = TyArray<TyGeCurve2d*>;
    using Region = TyArray<Loop>;

    HatchBoundary() = default;
    HatchBoundary(const HatchBoundary&) = delete;
    HatchBoundary& operator=(const HatchBoundary&) = delete;
    ~HatchBoundary() { clear(); }

    // Deletes every curve and forgets the regions; the normal is left as it is.
    void clear()
    {
        for (Region& region : mRegions)
            for (Loop& loop : region)
                for (TyGeCurve2d* pCurve : loop)
                    delete pCurve;
        mRegions.removeAll();
    }

    TyGeVector3d mNormal{1.0, 0.0, 0.0};
    TyArray<Region> mRegions;
};

// The section fills of one body; the record owns its boundaries.
struct BodyHatch {
    BodyHatch() = default;
    BodyHatch(const BodyHatch&) = delete;
    BodyHatch& operator=(const BodyHatch&) = delete;
    ~BodyHatch() { clear(); }

    // Back to the empty record: no body, no boundaries.
    void clear()
    {
        for (HatchBoundary* pBoundary : mBoundaries)
            delete pBoundary;
        mBoundaries.removeAll();
        mBodyId = BodyInstanceInfo::kNoBody;
    }

    uint64_t mBodyId = BodyInstanceInfo::kNoBody;
    TyArray<HatchBoundary*> mBoundaries;
};

// The shaded image the engine wrote for the view, with the two points the image code receives.
struct ImageInfo {
    bool mPresent = false;
    TyString mPath;
    TyGePoint3d mPoint1;
    TyGePoint3d mPoint2;
};

// Receives one projection result in order: for each body beginBodyInstance, outputEdge per
// edge, endBodyInstance; then outputBodyHatch per body with section fills. The receiver may
// transform the curves of an edge in place; it takes over the edge's full curve and thread
// info (and must keep or delete them), while the segment curves and everything of a hatch stay
// the reader's: after the call the reader deletes them or reads later segments into them.
class DrawingViewOutputInterface {
public:
    virtual void beginBodyInstance(const BodyInstanceInfo& info) = 0;
    virtual void endBodyInstance() = 0;
    virtual void outputEdge(EdgeInfo& edge) = 0;
    virtual void outputBodyHatch(const BodyHatch& hatch) = 0;
    virtual ~DrawingViewOutputInterface() = default;
};

}
