/*
 * Draws entities onto a sheet by giving them this object as their drawing context. draw() filters
 * an entity, loads its properties into the traits and lets it draw itself, and the entity's calls
 * come back as image(), text() and addStroke(). Those read the current traits and the top of the
 * transform stack, both of which draw() sets up beforehand and puts back afterwards, so nested
 * block contents leave nothing behind. By-layer and by-block values stay symbolic in the traits
 * until pen() resolves them. Strokes are cut to the viewport's frame here, rasters carry the frame
 * along, and texts are kept or dropped whole.
 */
#include "TyPlotDraw.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbEntity.h"
#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "pal/TyString.h"

#include <cmath>

namespace {

// The pen of the default lineweight and of lineweight 0, in millimetres.
constexpr double kDefaultLineWeight = 0.25;
constexpr double kThinnestLineWeight = 0.05;

// Liang-Barsky: the parameters in [0, 1] of the part of the segment from `a` to `b` inside the
// box; false when no part is.
bool clipSegment(const TyGePoint2d& a, const TyGePoint2d& b, const TyPlotBox& box, double& t0, double& t1)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Each pair p, q stands for one box edge: the segment is inside that edge where p * t <= q.
    // With a = (0, 0), b = (10, 0) and a box from x = 2 to 6, the left edge gives t0 = -2 / -10 =
    // 0.2 and the right edge t1 = 6 / 10 = 0.6.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.min.x, box.max.x - a.x, a.y - box.min.y, box.max.y - a.y};
    t0 = 0.0;
    t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment lies wholly on one side of it, and dividing by p
        // would be a division by zero.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0 && t > t0)
            t0 = t;
        if (p[i] > 0.0 && t < t1)
            t1 = t;
    }
    // Equality counts as inside, so a segment that only touches a corner yields a single point.
    return t0 <= t1;
}

TyGePoint2d along(const TyGePoint2d& a, const TyGePoint2d& b, double t)
{
    return TyGePoint2d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// The dash pattern of a linetype as drawn and blank lengths in turn, starting with a drawn one:
// positive dashes are drawn, negative ones blank, zero ones dots; neighbours of one kind merge.
std::vector<double> dashesOf(const TyDbObjectId& linetypeId, double scale)
{
    TyDbObjectPointer<TyDbLinetypeTableRecord> pLinetype(linetypeId, TyDb::kForRead);
    // An empty list stands for a continuous line, also when the linetype cannot be opened.
    if (pLinetype.openStatus() != Tyrn::eOk || pLinetype->numDashes() == 0)
        return {};
    std::vector<double> dashes;
    for (int i = 0; i < pLinetype->numDashes(); ++i) {
        const double length = pLinetype->dashLengthAt(i);
        const bool drawn = length >= 0.0;
        // Even positions hold drawn lengths and odd ones blanks, so the parity of the size tells
        // which kind the next entry must be.
        const bool drawnSlot = dashes.size() % 2 == 0;
        // A pattern that opens with a blank gets a drawn length of zero before it: -1, 2 at scale
        // 1 becomes 0, 1, 2 and is then padded to 0, 1, 2, 0.
        if (dashes.empty() && !drawn)
            dashes.push_back(0.0);
        else if (!dashes.empty() && drawn != drawnSlot) {
            // Same kind as the entry before it, so it lengthens that entry; a new one would land
            // in a slot of the other kind.
            dashes.back() += std::abs(length) * scale;
            continue;
        }
        dashes.push_back(std::abs(length) * scale);
    }
    // An odd list would swap drawn and blank on every repeat.
    if (dashes.size() % 2 == 1)
        dashes.push_back(0.0);
    return dashes;
}

uint8_t alphaOf(uint8_t alpha, TyGiGeometry::TransparencyMode mode)
{
    if (mode == TyGiGeometry::kTransparencyOff)
        return 255;
    // One-bit transparency rounds to fully clear or fully opaque: 127 gives 0, 128 gives 255.
    if (mode == TyGiGeometry::kTransparency1Bit)
        return alpha < 128 ? 0 : 255;
    return alpha;
}

std::vector<uint8_t> rgbaOf(const TyGiImageBGRA32& image, TyGiGeometry::TransparencyMode mode)
{
    std::vector<uint8_t> rgba(size_t(image.byteCount()));
    const uint8_t* pBgra = image.image();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // The source stores blue first and the sheet wants red first, so bytes 0 and 2 of each
        // pixel change places.
        rgba[i] = pBgra[i + 2];
        rgba[i + 1] = pBgra[i + 1];
        rgba[i + 2] = pBgra[i];
        rgba[i + 3] = alphaOf(pBgra[i + 3], mode);
    }
    return rgba;
}

TyGePoint2d onSheet(TyGePoint3d point, const TyGeMatrix3d& transform)
{
    // transformBy changes its object in place, which is why the point is taken by value; dropping
    // z afterwards projects it onto the paper.
    point.transformBy(transform);
    return TyGePoint2d(point.x, point.y);
}

TyGeVector2d onSheet(TyGeVector3d vector, const TyGeMatrix3d& transform)
{
    vector.transformBy(transform);
    return TyGeVector2d(vector.x, vector.y);
}

}

TyPlotBox typlotViewportBox(const TyDbViewport& viewport)
{
    const TyGePoint3d center = viewport.centerPoint();
    const double halfWidth = viewport.width() / 2.0;
    const double halfHeight = viewport.height() / 2.0;
    return {TyGePoint2d(center.x - halfWidth, center.y - halfHeight),
            TyGePoint2d(center.x + halfWidth, center.y + halfHeight)};
}

TyPlotDraw::TyPlotDraw(TyPlotSheet& sheet, TyDbDatabase* pDatabase)
    : mSheet(sheet), mpDatabase(pDatabase), mTransforms{TyGeMatrix3d::kIdentity}
{
}

// The viewport is kept by pointer and must outlive this object. Its transform is the bottom of the
// stack and is never popped.
TyPlotDraw::TyPlotDraw(TyPlotSheet& sheet, const TyDbViewport& viewport, int viewportNumber)
    : mSheet(sheet),
      mpDatabase(viewport.database()),
      mpViewport(&viewport),
      mViewportId(viewport.objectId()),
      mViewportNumber(viewportNumber),
      mClip(typlotViewportBox(viewport)),
      mTransforms{typlotModelToPaperTransform(viewport)}
{
}

bool TyPlotDraw::isShown(const TyDbEntity& entity) const
{
    if (entity.visibility() != TyDb::kVisible)
        return false;
    if (mpViewport && mpViewport->isLayerFrozenInViewport(entity.layerId()))
        return false;
    if (isExcludedFromViewport(entity))
        return false;
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(entity.layerId(), TyDb::kForRead);
    // A layer that cannot be opened does not hide the entity.
    return pLayer.openStatus() != Tyrn::eOk || (!pLayer->isOff() && !pLayer->isFrozen());
}

// Exclusivity binds the entities of model space itself; what a block reference hands on shows
// wherever the reference does.
bool TyPlotDraw::isExcludedFromViewport(const TyDbEntity& entity) const
{
    // A stack deeper than the pass's own transform means a block reference is being drawn. draw()
    // asks before it pushes, so a reference in model space is itself still tested.
    if (!mpViewport || mTransforms.size() != 1)
        return false;
    const auto* pEntityExtension =
        TyDbEntityExclusiveViewportPE::cast(entity.queryX(TyDbEntityExclusiveViewportPE::desc()));
    const TyDbObjectId ownerViewport = pEntityExtension ? pEntityExtension->ownerViewport(&entity) : TyDbObjectId();
    // An entity bound to a viewport shows in that one alone; the exclusive test below concerns
    // only unbound entities.
    if (!ownerViewport.isNull())
        return ownerViewport != mViewportId;
    const auto* pViewportExtension =
        TyDbViewportExclusiveViewportPE::cast(mpViewport->queryX(TyDbViewportExclusiveViewportPE::desc()));
    return pViewportExtension && pViewportExtension->isExclusive(mpViewport);
}

TyPlotDraw::Traits TyPlotDraw::traitsOf(const TyDbEntity& entity) const
{
    // Starting from fresh values keeps settings made by an earlier entity out of this one.
    Traits traits;
    traits.color = entity.colorIndex();
    traits.layerId = entity.layerId();
    traits.linetypeId = entity.linetypeId();
    traits.linetypeScale = entity.linetypeScale();
    traits.lineWeight = entity.lineWeight();
    return traits;
}

bool TyPlotDraw::draw(TyDbEntity* pEntity)
{
    // Viewports are drawn by the layout's plot, never as content of a view.
    if (!pEntity || TyDbViewport::cast(pEntity) || !isShown(*pEntity))
        return true;
    const Traits savedTraits = mTraits;
    const Traits savedByBlock = mByBlock;
    mTraits = traitsOf(*pEntity);
    const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity);
    if (pReference) {
        // Resolved while mByBlock still belongs to the enclosing reference, so a by-block colour
        // on a nested reference passes the outer reference's colour inwards.
        mByBlock = resolved(mTraits);
        // The reference's own transform applies first, then those around it, down to the pass's
        // transform.
        mTransforms.push_back(mTransforms.back() * pReference->blockTransform());
    }
    // The viewport-dependent drawing runs only when worldDraw returns false.
    if (!pEntity->worldDraw(this))
        pEntity->viewportDraw(this);
    if (pReference)
        mTransforms.pop_back();
    mTraits = savedTraits;
    mByBlock = savedByBlock;
    return true;
}

TyPlotDraw::Traits TyPlotDraw::resolved(const Traits& traits) const
{
    Traits result = traits;
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(traits.layerId, TyDb::kForRead);
    const bool hasLayer = pLayer.openStatus() == Tyrn::eOk;
    if (traits.color == TyDb::kColorByLayer)
        result.color = hasLayer ? pLayer->colorIndex() : int16_t(TyDb::kColorWhite);
    else if (traits.color == TyDb::kColorByBlock)
        result.color = mByBlock.color;
    // Without a database the by-layer and by-block linetypes cannot be recognised, and the id
    // stays as it is.
    if (mpDatabase && traits.linetypeId == mpDatabase->byLayerLinetype())
        result.linetypeId = hasLayer ? pLayer->linetypeObjectId() : TyDbObjectId();
    else if (mpDatabase && traits.linetypeId == mpDatabase->byBlockLinetype())
        result.linetypeId = mByBlock.linetypeId;
    if (traits.lineWeight == TyDb::kLnWtByLayer)
        result.lineWeight = hasLayer ? pLayer->lineWeight() : TyDb::kLnWtByLwDefault;
    else if (traits.lineWeight == TyDb::kLnWtByBlock)
        result.lineWeight = mByBlock.lineWeight;
    return result;
}

TyPlotPath TyPlotDraw::pen() const
{
    const Traits traits = resolved(mTraits);
    TyPlotPath pen;
    pen.viewport = mViewportNumber;
    pen.colorIndex = traits.color;
    // Lineweights count hundredths of a millimetre: 25 gives 0.25. Negative values are symbolic
    // ones still left after resolving, such as a layer's default.
    if (traits.lineWeight >= 0)
        pen.lineWeight = traits.lineWeight == 0 ? kThinnestLineWeight : int(traits.lineWeight) / 100.0;
    else
        pen.lineWeight = kDefaultLineWeight;
    // Dash lengths take the linetype scale but not the viewport's, so they are lengths on paper.
    pen.dashes = dashesOf(traits.linetypeId, traits.linetypeScale);
    pen.alpha = traits.transparency.alpha();
    return pen;
}

bool TyPlotDraw::isSeen() const
{
    return !mTraits.selectionGeom && !mTraits.transparency.isClear();
}

bool TyPlotDraw::image(const TyGiImageBGRA32& image, const TyGePoint3d& origin, const TyGeVector3d& uVector,
                       const TyGeVector3d& vVector, TransparencyMode transparencyMode)
{
    if (!image.image() || image.width() == 0 || image.height() == 0 || !isSeen())
        return false;
    TyPlotRaster raster;
    raster.viewport = mViewportNumber;
    raster.origin = onSheet(origin, mTransforms.back());
    raster.u = onSheet(uVector, mTransforms.back());
    raster.v = onSheet(vVector, mTransforms.back());
    raster.width = image.width();
    raster.height = image.height();
    raster.rgba = rgbaOf(image, transparencyMode);
    // The pixels stay whole; the frame travels with the raster for whoever renders the sheet.
    if (mClip) {
        raster.clipped = true;
        raster.clipMin = mClip->min;
        raster.clipMax = mClip->max;
    }
    mSheet.rasters.push_back(std::move(raster));
    return false;
}

bool TyPlotDraw::text(const TyGePoint3d& position, const TyGeVector3d& normal, const TyGeVector3d& direction,
                      double height, const char16_t* pText)
{
    if (!pText || !*pText || height <= 0.0 || !isSeen())
        return false;
    const TyGeMatrix3d& toSheet = mTransforms.back();
    // This local hides the function along() for the rest of the method.
    const TyGeVector2d along = onSheet(direction, toSheet);
    // The height runs up from the baseline, across the direction in the plane of the normal.
    const TyGeVector2d up = onSheet(normal.crossProduct(direction).normal() * height, toSheet);
    // Text seen edge-on collapses to no length on the sheet and has no direction to normalise.
    if (along.isZeroLength() || up.isZeroLength())
        return false;
    TyPlotText placed;
    placed.viewport = mViewportNumber;
    placed.colorIndex = pen().colorIndex;
    placed.position = onSheet(position, toSheet);
    placed.direction = along.normal();
    // Measured after the transform: a height of 5 lying flat to the sheet in a viewport of scale
    // 0.5 becomes 2.5.
    placed.height = up.length();
    placed.text = TyString(pText).utf8();
    const TyGePoint2d& corner = placed.position;
    // Only the position is tested, so a text starting inside the frame is kept whole even if it
    // runs past it.
    const bool outside = mClip
        && (corner.x < mClip->min.x || corner.x > mClip->max.x || corner.y < mClip->min.y || corner.y > mClip->max.y);
    if (outside)
        return false;
    mSheet.texts.push_back(std::move(placed));
    return false;
}

void TyPlotDraw::addStroke(std::vector<TyGePoint3d> points)
{
    if (!isSeen())
        return;
    std::vector<TyGePoint2d> onPaper;
    onPaper.reserve(points.size());
    for (const TyGePoint3d& point : points)
        onPaper.push_back(onSheet(point, mTransforms.back()));
    const TyPlotPath stroke = pen();
    if (!mClip) {
        addPath(std::move(onPaper), stroke);
        return;
    }
    addClipped(onPaper, stroke);
}

void TyPlotDraw::addClipped(const std::vector<TyGePoint2d>& points, const TyPlotPath& pen)
{
    // The piece being built; while it is not empty, its last point is the start of the next
    // segment.
    std::vector<TyGePoint2d> run;
    for (size_t i = 1; i < points.size(); ++i) {
        double t0 = 0.0;
        double t1 = 1.0;
        if (!clipSegment(points[i - 1], points[i], *mClip, t0, t1)) {
            addPath(std::move(run), pen);
            // The moved-from vector has no guaranteed content, so it is emptied before the next
            // piece starts.
            run.clear();
            continue;
        }
        // Only a new piece needs its entry point; otherwise the previous segment ended inside and
        // already supplied it.
        if (run.empty())
            run.push_back(along(points[i - 1], points[i], t0));
        run.push_back(along(points[i - 1], points[i], t1));
        // A segment that leaves the box ends the piece.
        if (t1 < 1.0) {
            addPath(std::move(run), pen);
            run.clear();
        }
    }
    addPath(std::move(run), pen);
}

void TyPlotDraw::addPath(std::vector<TyGePoint2d> points, const TyPlotPath& pen)
{
    // Drops the empty runs that addClipped hands over freely, as well as single points.
    if (points.size() < 2)
        return;
    TyPlotPath path = pen;
    path.points = std::move(points);
    mSheet.paths.push_back(std::move(path));
}
