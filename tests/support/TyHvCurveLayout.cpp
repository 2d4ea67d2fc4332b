/*
 * Builds drawing views with a chosen number of curves each, and attaches dimension associations to
 * those curves. make() prepares the sheet, then for each view writes a hidden-line result as
 * bytes, creates the view from it and reads back the ids of the curves that came out. curvePath()
 * turns those ids into subentity paths, attachDimension() stores such paths in an association, and
 * pointRefPath() and pointRefIntPath() read them back. Curve numbers and edge indices must map
 * both ways, so edgeIndexOf() and collectCurves() have to change together.
 */
#include "TyHvCurveLayout.h"

#include "TyHvResultStreamWriter.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "ge/TyGeLinearEnt3d.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyDbViewRepUtilCurveIdentity.h"

#include <memory>

namespace TyHvCurveLayout {

namespace {

using Writer = TyHvResultStreamWriter;

// The edges lie in the front plane (y = 0) in rows of this many, each a short line; engine
// lengths are centimetres.
constexpr int kEdgesPerRow = 40;
constexpr double kEdgePitch = 0.2;
// Shorter than the pitch, so neighbouring edges in a row keep a gap of 0.1 and never touch.
constexpr double kEdgeLength = 0.1;
constexpr int kViewsPerRow = 10;

// Fills a row along x before moving up in z: curve 41 is column 1 of row 1 and starts at (0.2, 0,
// 0.2).
TyGePoint3d edgeStart(int curve)
{
    return TyGePoint3d((curve % kEdgesPerRow) * kEdgePitch, 0.0, (curve / kEdgesPerRow) * kEdgePitch);
}

// The front view of view `view`'s body: every curve one visible segment of its edge.
std::vector<uint8_t> resultOf(int view, int curvesPerView)
{
    Writer writer;
    Writer::Header header;
    header.sourceDrawingViewId = kFirstSourceViewId + uint64_t(view);
    header.label = u"Curves";
    // Half of the row width, 40 * 0.2 / 2 = 4, centres the target in x; the eye then sits at (4,
    // -10, 1) and looks along +y at the plane of the edges.
    header.target = TyGePoint3d(kEdgesPerRow * kEdgePitch / 2, 0.0, 1.0);
    header.eye = header.target + TyGeVector3d(0.0, -10.0, 0.0);
    header.upVector = TyGeVector3d(0, 0, 1);
    writer.header(header);
    Writer::Body body;
    body.bodyId = bodyIdOf(view);
    body.occPath = {uint64_t(view + 1)};
    writer.body(body);
    for (int curve = 0; curve < curvesPerView; ++curve) {
        const TyGePoint3d start = edgeStart(curve);
        TyGeLineSeg3d seg(start, start + TyGeVector3d(kEdgeLength, 0.0, 0.0));
        Writer::Edge edge;
        edge.index = edgeIndexOf(curve, curvesPerView);
        edge.featureId = kFeatureId;
        edge.pFullCurve = &seg;
        edge.segments = {{&seg, true}};
        writer.edge(edge);
    }
    writer.endOfEdges().endOfBodies();
    return writer.bytes();
}

// The view's curves by the edge they show, read from their identity.
Tyrn::ErrorStatus collectCurves(const TyDbObjectId& blockId, int curvesPerView, TyDbObjectIdArray& curveIds)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    // Sized up front because the slots are filled by curve number, in whatever order the block
    // lists its entities. A curve that isn't found is not reported as an error.
    curveIds.setLogicalLength(curvesPerView);
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        TyDbViewEdgePath path;
        // An entity without an edge path is not one of the view's curves and is passed over.
        if (TyDbViewRepUtil::getEdgePathFromObjectId(entityId, path) != Tyrn::eOk)
            continue;
        // Reverses edgeIndexOf(): a negative index belongs to the last curve. With 5 curves,
        // indices 0 to 3 keep their slots and a negative one goes to slot 4.
        const int curve = path.mEdgeIndex < 0 ? curvesPerView - 1 : path.mEdgeIndex;
        if (curve >= 0 && curve < curvesPerView)
            curveIds[curve] = entityId;
    }
    return Tyrn::eOk;
}

// Gathers the ids that curvePath() later chains together; the view stays open for reading while
// its implementation object is in use.
Tyrn::ErrorStatus collectView(const TyDbObjectId& viewId, int curvesPerView, LayoutView& view)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyDbImpViewRep& imp = *TyDbImpViewRep::of(pView.object());
    view.viewId = viewId;
    view.viewportId = imp.viewportId();
    view.sketchReferenceId = imp.blockReference();
    view.viewBlockReferenceId = imp.viewBlockReference();
    return collectCurves(imp.blockTableRecordId(), curvesPerView, view.curveIds);
}

Tyrn::ErrorStatus makeView(const TyHvPlateSheet::Sheet& sheet, int view, int curvesPerView, LayoutView& made)
{
    // Kept in a local that outlives the createViewRep() call, as the result object below is built
    // on a pointer into this buffer.
    const std::vector<uint8_t> bytes = resultOf(view, curvesPerView);
    TyDbViewRepHiddenLineData result(bytes.data(), bytes.size());
    TyHvPlateSheet::Record record(sheet, TyHvPlateSheet::kBase, TyDbObjectId());
    record.info().setViewRepHiddenLineData(&result);
    // Spreads the views over a grid ten wide: view 12 is column 2 of row 1, so its centre is (30 +
    // 76, 40 + 25) = (106, 65).
    record.info().setCenter(TyGePoint3d(30.0 + (view % kViewsPerRow) * 38.0, 40.0 + (view / kViewsPerRow) * 25.0, 0));
    TyDbObjectId viewId;
    if (Tyrn::ErrorStatus es = TyDbViewRepHelper::createViewRep(&record.info(), viewId); es != Tyrn::eOk)
        return es;
    return collectView(viewId, curvesPerView, made);
}

// The object that plays the dimension is a plain line in the layout's block; the association only
// needs an entity to hang on.
Tyrn::ErrorStatus addDimensionLine(const TyHvPlateSheet::Sheet& sheet, TyDbObjectId& lineId)
{
    TyDbObjectId blockId;
    {
        // The inner block closes the layout again before its block table record is opened for
        // writing.
        TyDbObjectPointer<TyDbLayout> pLayout(sheet.layoutId, TyDb::kForRead);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        blockId = pLayout->getBlockTableRecordId();
    }
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    auto pLine = std::make_unique<TyDbLine>(TyGePoint3d(10, 10, 0), TyGePoint3d(60, 10, 0));
    if (Tyrn::ErrorStatus es = pBlock->appendTyDbEntity(lineId, pLine.get()); es != Tyrn::eOk)
        return es;
    // Once appended, the line belongs to the database, so it is released and closed rather than
    // deleted. If the append fails, the unique_ptr still owns the line and deletes it.
    return pLine.release()->close();
}

// The dim assoc of the paths, posted into the dimension's extension dictionary.
Tyrn::ErrorStatus addDimAssoc(const TyDbObjectId& dimensionId, const std::vector<TyDbFullSubentPath>& paths,
                              const std::vector<TyDbFullSubentPath>& intPaths, TyDbObjectId& dimAssocId)
{
    TyDbObjectPointer<TyDbEntity> pDimension(dimensionId, TyDb::kForWrite);
    if (pDimension.openStatus() != Tyrn::eOk)
        return pDimension.openStatus();
    if (Tyrn::ErrorStatus es = pDimension->createExtensionDictionary(); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbDictionary> pExtension(pDimension->extensionDictionary(), TyDb::kForWrite);
    if (pExtension.openStatus() != Tyrn::eOk)
        return pExtension.openStatus();
    auto pDimAssoc = std::make_unique<TyDbDimAssoc>();
    pDimAssoc->setDimObjId(dimensionId);
    // Paths beyond kMaxPointRefs are dropped without an error.
    for (size_t i = 0; i < paths.size() && i < size_t(TyDbDimAssoc::kMaxPointRefs); ++i) {
        // intPaths may be shorter than paths; a point without a partner gets an empty intersection
        // path.
        const TyDbFullSubentPath intPath = i < intPaths.size() ? intPaths[i] : TyDbFullSubentPath();
        auto pPointRef = std::make_unique<TyDbOsnapPointRef>(TyDbPointRef::kOsnapNear, paths[i], intPath);
        if (Tyrn::ErrorStatus es = pDimAssoc->setPointRef(int(i), pPointRef.get()); es != Tyrn::eOk)
            return es;
        // The association owns the point reference only after setPointRef() succeeds, so ownership
        // is given up here and not earlier.
        pPointRef.release();
    }
    // Storing the association in the dictionary makes it database-resident and yields its id; from
    // then on it is closed, not deleted.
    if (Tyrn::ErrorStatus es = pExtension->setAt(kTyDbDimAssocKey, pDimAssoc.get(), dimAssocId); es != Tyrn::eOk)
        return es;
    return pDimAssoc.release()->close();
}

// Answers an empty path when the association can't be opened or the slot holds no osnap point
// reference, so callers can't tell these cases from a path stored empty.
TyDbFullSubentPath pathOf(const TyDbObjectId& dimAssocId, int index, bool intersection)
{
    TyDbObjectPointer<TyDbDimAssoc> pDimAssoc(dimAssocId, TyDb::kForRead);
    if (pDimAssoc.openStatus() != Tyrn::eOk)
        return TyDbFullSubentPath();
    const TyDbOsnapPointRef* pPointRef = TyDbOsnapPointRef::cast(pDimAssoc->pointRef(index));
    TyDbFullSubentPath path;
    if (pPointRef && intersection)
        pPointRef->getIntIdPath(path);
    if (pPointRef && !intersection)
        pPointRef->getIdPath(path);
    return path;
}

}

uint64_t bodyIdOf(int view)
{
    // The cast comes before the shift so that the view number lands in the upper 32 bits: view 0
    // gives 0x180000001 and view 2 gives 0x380000001.
    return uint64_t(view + 1) << 32 | 0x80000001u;
}

int32_t edgeIndexOf(int curve, int curvesPerView)
{
    // The last curve becomes the silhouette only when there are at least two, so a single-curve
    // view keeps an ordinary edge with index 0.
    return curvesPerView >= 2 && curve == curvesPerView - 1 ? kSilhouetteEdgeIndex : int32_t(curve);
}

Tyrn::ErrorStatus make(TyDbDatabase& database, int viewCount, int curvesPerView, Layout& layout)
{
    if (Tyrn::ErrorStatus es = TyHvPlateSheet::prepare(database, layout.sheet); es != Tyrn::eOk)
        return es;
    layout.views.assign(size_t(viewCount), LayoutView());
    for (int view = 0; view < viewCount; ++view) {
        // Stops at the first view that fails; the views before it stay in the database and in the
        // layout.
        if (Tyrn::ErrorStatus es = makeView(layout.sheet, view, curvesPerView, layout.views[size_t(view)]);
            es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

TyDbFullSubentPath curvePath(const LayoutView& view, int curve, int64_t subentIndex)
{
    // The ids run from the outermost reference down to the curve itself. The curve number is not
    // checked here and must be below the count given to make().
    const TyDbObjectIdArray ids{view.sketchReferenceId, view.viewBlockReferenceId, view.curveIds[curve]};
    return TyDbFullSubentPath(ids, TyDbSubentId(TyDb::kEdgeSubentType, subentIndex));
}

Tyrn::ErrorStatus attachDimension(const Layout& layout, const std::vector<TyDbFullSubentPath>& paths,
                                  const std::vector<TyDbFullSubentPath>& intPaths, Dimension& dimension)
{
    // The line is added first because the association needs its id; if the second step fails, the
    // line remains on the sheet.
    if (Tyrn::ErrorStatus es = addDimensionLine(layout.sheet, dimension.dimensionId); es != Tyrn::eOk)
        return es;
    return addDimAssoc(dimension.dimensionId, paths, intPaths, dimension.dimAssocId);
}

TyDbFullSubentPath pointRefPath(const TyDbObjectId& dimAssocId, int index)
{
    return pathOf(dimAssocId, index, false);
}

TyDbFullSubentPath pointRefIntPath(const TyDbObjectId& dimAssocId, int index)
{
    return pathOf(dimAssocId, index, true);
}

}
