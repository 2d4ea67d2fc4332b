#pragma once
// The output sink of one regeneration of a drawing view: it receives a decoded projection
// result and writes one curve entity per edge segment into the view's geometry block (reusing
// the entities of the previous regeneration), puts each on the layer of its kind, tags it with
// the model edge it shows, records it in the view's logical tree and collects the view's
// extents; section fills go to the view's hatch manager.
#include "border/TyDbViewProp.h"
#include "db/TyDbObjectId.h"
#include "db/TyDbXData.h"
#include "db/TyrnErrorStatus.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeMovedCurveBoxes.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "output/TyHvDrawingViewOutput.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <memory>

class TyDbAssocViewRepHatchManager;
class TyDbBlockTableRecord;
class TyDbBodyInstanceRep;
class TyDbDatabase;
class TyDbEdgeRep;
class TyDbEntity;
class TyDbFeatureRep;
class TyDbImpViewRep;
class TyDbPoint;
class TyDbViewRepEntityPool;
class TyDbViewRepLogical;
class TyGeCircArc3d;
class TyGeCurve3d;

// The extended-data applications of generated view curves: every curve carries the identity of
// its model edge (edge index, feature id, upper and lower half of the body id, four 1071
// groups); trail curves also carry their view edge type.
inline constexpr const char16_t* kTyViewEdgeIdAppName = u"TYRN_VIEW_EDGE_ID";
inline constexpr const char16_t* kTyViewEdgeTypeAppName = u"TYRN_VIEW_EDGE_TYPE";

class TyDbViewRepOutput : public tybr::DVO::DrawingViewOutputInterface {
public:
    // The view's settings are read here, with the view open; the block is open for write and
    // stays the caller's. Its curve and point entities are pooled for reuse and every other
    // entity but the persistent-id holders is erased; the view's logical tree is marked
    // obsolete. The hatch manager may be null. When memory runs out here, or the application of
    // the curves' extended data cannot be registered, the block keeps the curves of the
    // previous regeneration, the tree is left as it was and no edge is written: status()
    // answers why.
    TyDbViewRepOutput(TyDbImpViewRep* pImpViewRep, TyDbAssocViewRepHatchManager* pHatchManager,
                      TyDbBlockTableRecord* pBlock);
    // Called after the caller closed the block: erases the pooled entities no segment reused,
    // prunes the logical tree of what this regeneration did not name and clears the view's
    // has-no-associative-support flag.
    ~TyDbViewRepOutput() override;
    TyDbViewRepOutput(const TyDbViewRepOutput&) = delete;
    TyDbViewRepOutput& operator=(const TyDbViewRepOutput&) = delete;

    // Set by the view before the result is read.
    void setReferenceLineType(TyDbViewProp::LineType lineType) { mReferenceLineType = lineType; }
    void setSectionViewStyleId(const TyDbObjectId& styleId) { mSectionViewStyleId = styleId; }
    // From view model space into the view's own frame, in which the extents are collected.
    void setViewTransform(const TyGeMatrix3d& transform)
    {
        mViewTransform = transform;
        mpTransformsBody = nullptr;
    }

    void beginBodyInstance(const tybr::DVO::BodyInstanceInfo& info) override;
    void endBodyInstance() override;
    void outputEdge(tybr::DVO::EdgeInfo& edge) override;
    void outputBodyHatch(const tybr::DVO::BodyHatch& hatch) override;

    // Once the result has been read: when entities were reused, the block's draw order is set
    // to the order in which they were produced; new entities are in that order already. The
    // produced ids are then given up.
    void applyDrawOrder();

    // The extents of the curves the view shows, in its frame and in drawing units; both
    // corners are the origin while nothing was added.
    const TyGePoint3d& minPoint() const { return mMinPoint; }
    const TyGePoint3d& maxPoint() const { return mMaxPoint; }
    bool isExtentsEmpty() const { return mExtentsEmpty; }
    // The produced entities in production order, until applyDrawOrder.
    const TyArray<TyDbObjectId>& drawOrder() const { return mDrawOrder; }
    // eOk while every segment that made an entity was written whole; else the first failure
    // that left work undone (memory running out, an entity that could not be appended or
    // tagged). A segment that failed leaves no entity, no segment in its edge rep and no id in
    // the draw order; the other segments are written as usual.
    Tyrn::ErrorStatus status() const { return mStatus; }

    // The entity for a curve already in block coordinates: a pooled entity of the matching
    // class, still open for write and keeping its id, or a new one outside the database. No
    // entity (null) with eOk for a curve kind without entity, a vanishing ellipse or a
    // degenerate spline; eNotApplicable for a line without both end points; an ellipse whose
    // geometry is refused gives the refusal; eOutOfMemory when a new entity cannot be made.
    Tyrn::ErrorStatus curveToEntity(const TyGeCurve3d& curve, TyDbEntity*& pEntity);
    // A pooled point moved to the position, or a new one there; null when memory ran out.
    TyDbPoint* pointToEntity(const TyGePoint3d& position);
    // The layer of a segment's kind, looked up (or made) once per kind and regeneration.
    Tyrn::ErrorStatus edgeLayerId(uint8_t bodyFlags, uint32_t viewEdgeType, bool visible, TyDbObjectId& layerId);

private:
    struct EdgeContext;
    // A kind's layer and the answer of asking for it; each kind is asked for once.
    struct LayerSlot {
        bool asked = false;
        Tyrn::ErrorStatus status = Tyrn::eOk;
        TyDbObjectId layerId;
    };
    // The corners of a box in the view's frame.
    struct FrameBox {
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
    };
    // The frame the angles of the last arc were measured in, from its normal: the arcs of a
    // view mostly share their normal, and the frame costs a matrix inversion to make.
    struct ArcFrame {
        bool made = false;
        TyGeVector3d normal;
        TyGeMatrix3d toFrame;
    };

    void start();
    // Gives up the regeneration before it changed anything: status() answers why.
    void abandon(Tyrn::ErrorStatus status);
    void fail(Tyrn::ErrorStatus status);
    // Sets the block's draw order to the produced one when entities were reused.
    void handDrawOrder();
    void beginBody(const tybr::DVO::BodyInstanceInfo& info);
    void writeEdge(tybr::DVO::EdgeInfo& edge);
    // Null when memory ran out.
    TyDbEdgeRep* edgeRepFor(const tybr::DVO::EdgeInfo& edge);
    void outputSegment(const EdgeContext& context, TyGeCurve3d* pCurve, bool visible);
    Tyrn::ErrorStatus makeEntity(const EdgeContext& context, const TyGeCurve3d& curve, TyDbEntity*& pEntity);
    // A circle for a closed arc, else an arc whose angles are measured in the frame of its
    // normal.
    Tyrn::ErrorStatus circularArcToEntity(const TyGeCircArc3d& arc, TyDbEntity*& pEntity);
    void applyVisibility(const EdgeContext& context, TyDbEntity* pEntity, bool visible) const;
    Tyrn::ErrorStatus tagEntity(const EdgeContext& context, TyDbEntity* pEntity);
    // Builds the extended data every curve is tagged with; false when memory ran out.
    bool makeTags();
    bool viewHidesEdgeType(uint32_t viewEdgeType) const;
    // The box a curve of view model space adds to the extents, in the view's frame: bit for bit
    // that of the curve's copy moved into the frame. `frameTransform` is the current body's.
    FrameBox curveBoxInFrame(const TyGeCurve3d& curve, const TyGeMatrix3d& frameTransform);
    // The box a point entity of the block adds to the extents, in the view's frame.
    FrameBox pointBoxInFrame(const TyDbEntity* pEntity) const;
    void addToExtents(const FrameBox& box);
    void storeFullCurve(tybr::DVO::EdgeInfo& edge, const EdgeContext& context);
    // Makes the current body's transforms unless they were made for it and the view transform.
    void updateBodyTransforms();

    TyDbDatabase* mpDatabase = nullptr;
    TyDbBlockTableRecord* mpBlock;
    TyDbViewRepLogical* mpLogical = nullptr;
    TyDbAssocViewRepHatchManager* mpHatchManager;
    TyDbBodyInstanceRep* mpCurrentBody = nullptr;
    TyDbFeatureRep* mpCurrentFeature = nullptr;
    TyDbImpViewRep* mpImpViewRep;
    // Indexed by layer kind; kinds without an entry of their own share that of kind 7.
    LayerSlot mLayers[12];
    ArcFrame mArcFrame;
    // The boxes of segments moved by the frame transform, which it is given with each new one;
    // it keeps the shapes of the last arcs boxed.
    TyGeMovedCurveBoxes mFrameBoxes;
    TyDbObjectId mSectionViewStyleId;
    TyGePoint3d mMinPoint;
    TyGePoint3d mMaxPoint;
    bool mExtentsEmpty = true;
    TyDbViewProp::LineType mReferenceLineType = TyDbViewProp::kAsReference;
    TyGeMatrix3d mViewTransform;
    // The current body's segments into the block and into the view's frame, in drawing units:
    // the same for every edge of a body.
    const TyDbBodyInstanceRep* mpTransformsBody = nullptr;
    TyGeMatrix3d mBlockTransform;
    TyGeMatrix3d mFrameTransform;
    std::unique_ptr<TyDbViewRepEntityPool> mpPools;
    TyArray<TyDbObjectId> mDrawOrder = TyArray<TyDbObjectId>(0, 8);
    bool mNoReuse = false;
    Tyrn::ErrorStatus mStatus = Tyrn::eOk;

    // The extended data written on every curve, built once: only the values change per curve.
    TyDbXDataTag mEdgeIdTag;
    TyDbXDataTag mEdgeTypeTag;
    // Whether the application of the trail curves' data was made sure of in this regeneration.
    bool mEdgeTypeAppEnsured = false;

    // The view's settings, read once at construction.
    double mUnitFactor = 1.0;
    bool mTrailVisible = true;
    bool mBendExtentVisible = true;
    TyDbObjectId mDetailDefinitionId;
};
