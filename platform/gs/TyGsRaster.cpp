/*
 * Renders in two passes: the collector has each drawable draw itself and stores coloured strokes
 * in world coordinates, then the rasterizer clips, projects and plots them with a depth test.
 * Nested block content comes back through the collector's draw, which keeps a stack of transforms
 * and the current traits. Collecting needs no camera; everything that depends on the view or the
 * image size happens in the rasterizer.
 */
#include "TyGsRaster.h"

#include "db/TyDbBlockReference.h"
#include "db/TyDbEntity.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbStoredSubEntityTraits.h"
#include "db/TyDbStrokedGeometry.h"
#include "db/TyDbViewport.h"
#include "gi/TyGiViewportDraw.h"
#include "gi/TyGiWorldDraw.h"
#include "imaging/Ravo.h"

#include <cmath>
#include <limits>

namespace {

struct Stroke {
    std::vector<TyGePoint3d> points;
    uint32_t rgba = 0;
};

// The colour of a colour index as four bytes red, green, blue, alpha (alpha in the top byte).
uint32_t rgbaOfIndex(int16_t index)
{
    static const uint32_t kBasic[] = {0xff000000u, 0xff0000ffu, 0xff00ffffu, 0xff00ff00u,
                                      0xffffff00u, 0xffff0000u, 0xffff00ffu, 0xffffffffu};
    // Indexes outside 0 to 7 share one grey.
    if (index >= 0 && index < 8)
        return kBasic[index];
    return 0xff808080u;
}

class StrokeCollector : public TyGiWorldDraw,
                        public TyGiViewportDraw,
                        private TyDbStrokedGeometry,
                        private TyDbStoredSubEntityTraits,
                        private TyGiContext {
public:
    // The stack starts with the identity, and draw pairs each push with a pop, so there is a last
    // transform to apply at any time.
    StrokeCollector(TyDbDatabase* pDatabase, bool honourLayers)
        : mpDatabase(pDatabase), mHonourLayers(honourLayers), mTransforms{TyGeMatrix3d::kIdentity}
    {
    }

    TyGiGeometry& geometry() override { return *this; }
    TyGiSubEntityTraits& subEntityTraits() override { return *this; }
    TyGiRegenType regenType() const override { return kTyGiShadedDisplay; }
    TyGiContext& context() override { return *this; }
    TyDbObjectId viewportId() const override { return TyDbObjectId(); }

    bool draw(TyDbEntity* pEntity) override
    {
        // Skipped entities report success, so a hidden one does not look like a failed draw to its
        // caller.
        if (!pEntity || TyDbViewport::cast(pEntity) || !isShown(*pEntity))
            return true;
        // Drawing can come back here for nested entities, so the traits are saved and restored
        // around each one; otherwise a nested entity's colour and layer would carry over to its
        // parent's later strokes.
        const TyDbTraitValues saved = mTraits;
        mTraits = TyDbTraitValues();
        mTraits.color = pEntity->colorIndex();
        mTraits.layerId = pEntity->layerId();
        const TyDbBlockReference* pReference = TyDbBlockReference::cast(pEntity);
        // The reference's own transform goes on the right, so a nested point passes through the
        // innermost block first and the outermost last.
        if (pReference)
            mTransforms.push_back(mTransforms.back() * pReference->blockTransform());
        // A false return from worldDraw asks for the view-dependent drawing instead.
        if (!pEntity->worldDraw(this))
            pEntity->viewportDraw(this);
        if (pReference)
            mTransforms.pop_back();
        mTraits = saved;
        return true;
    }

    std::vector<Stroke> takeStrokes() { return std::move(mStrokes); }

private:
    bool isShown(const TyDbEntity& entity) const
    {
        if (entity.visibility() != TyDb::kVisible)
            return false;
        if (!mHonourLayers)
            return true;
        // An entity whose layer cannot be opened is shown.
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(entity.layerId(), TyDb::kForRead);
        return pLayer.openStatus() != Tyrn::eOk || (!pLayer->isOff() && !pLayer->isFrozen());
    }

    uint32_t currentColor() const
    {
        if (mTraits.color != TyDb::kColorByLayer)
            return rgbaOfIndex(mTraits.color);
        // A colour taken from the layer is resolved when the stroke is added, while the traits
        // still belong to its entity. White stands in when the layer cannot be opened.
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(mTraits.layerId, TyDb::kForRead);
        return rgbaOfIndex(pLayer.openStatus() == Tyrn::eOk ? pLayer->colorIndex() : int16_t(TyDb::kColorWhite));
    }

    void addStroke(std::vector<TyGePoint3d> points) override
    {
        // Geometry meant only for selection leaves no stroke.
        if (mTraits.selectionGeom)
            return;
        for (TyGePoint3d& point : points)
            point.transformBy(mTransforms.back());
        mStrokes.push_back({std::move(points), currentColor()});
    }

    // Rasters are not rendered by the offscreen views: the images they make are what rasters show.
    bool image(const TyGiImageBGRA32&, const TyGePoint3d&, const TyGeVector3d&, const TyGeVector3d&,
               TransparencyMode) override
    {
        return false;
    }

    bool isPostScriptOut() const override { return false; }
    TyDbDatabase* database() const override { return mpDatabase; }

    TyDbDatabase* mpDatabase;
    bool mHonourLayers;
    std::vector<TyGeMatrix3d> mTransforms;
    std::vector<Stroke> mStrokes;
};

// A point of the view: pixel column and row (from the top) and its depth (larger is nearer).
struct PixelPoint {
    double x;
    double y;
    double depth;
};

class Rasterizer {
public:
    // Depths start at minus infinity, so the first point plotted on a pixel passes the depth test.
    Rasterizer(const TyGsView& view, Ravo::Image& image)
        : mView(view), mImage(image), mWorldToView(view.viewingMatrix()),
          mDistance(view.position().distanceTo(view.target())),
          mDepth(size_t(image.width()) * image.height(), -std::numeric_limits<double>::infinity())
    {
    }

    void fill(uint32_t rgba)
    {
        // The background goes in without touching the depths, so it hides no stroke, however far
        // away.
        for (uint32_t row = 0; row < mImage.height(); ++row)
            for (uint32_t column = 0; column < mImage.width(); ++column)
                put(column, row, rgba);
    }

    // Each segment of the stroke, the first and last run past the stroke's ends by the style's
    // line extension, and drawn again beside itself by the style's edge jitter.
    void stroke(const Stroke& stroke)
    {
        if (stroke.points.size() < 2)
            return;
        const size_t last = stroke.points.size() - 1;
        for (size_t i = 1; i <= last; ++i) {
            TyGePoint3d from = stroke.points[i - 1];
            TyGePoint3d to = stroke.points[i];
            from.transformBy(mWorldToView);
            to.transformBy(mWorldToView);
            // Clipping must come before projection: a point at or behind the eye has no usable
            // perspective scale.
            if (!clip(from, to))
                continue;
            PixelPoint start = project(from);
            PixelPoint end = project(to);
            if (i == 1)
                extend(start, end);
            if (i == last)
                extend(end, start);
            segment(start, end, stroke.rgba);
            // The jittered copy is shifted in columns only and keeps its depths.
            if (const int jitter = mView.visualStyle().edgeJitter(); jitter != 0)
                segment({start.x + jitter, start.y, start.depth}, {end.x + jitter, end.y, end.depth}, stroke.rgba);
        }
    }

private:
    // Cuts the segment (in view coordinates) to the part between the clipping planes and, in
    // perspective, in front of the eye; false when nothing is left.
    bool clip(TyGePoint3d& from, TyGePoint3d& to) const
    {
        const double nearest = mView.isFrontClipped() ? mView.frontClip() : std::numeric_limits<double>::infinity();
        // The limit stays just short of the eye, which keeps the divisor in project above zero. In
        // parallel projection there is no eye limit, and the front clip alone counts.
        const double eyeLimit = mView.projection() == TyGsView::kPerspective ? mDistance * (1 - 1e-9) : nearest;
        return keepBelow(from, to, std::min(nearest, eyeLimit)) &&
               (!mView.isBackClipped() || keepAbove(from, to, mView.backClip()));
    }

    static bool keepBelow(TyGePoint3d& from, TyGePoint3d& to, double limit)
    {
        if (from.z > limit && to.z > limit)
            return false;
        // Only one end lies beyond the limit here, so the divisor is not zero. From z 8 to z 2
        // with limit 5, the start moves (8 - 5) / (8 - 2) = half of the way.
        if (from.z > limit)
            from = from + (to - from) * ((from.z - limit) / (from.z - to.z));
        else if (to.z > limit)
            to = to + (from - to) * ((to.z - limit) / (to.z - from.z));
        return true;
    }

    static bool keepAbove(TyGePoint3d& from, TyGePoint3d& to, double limit)
    {
        if (from.z < limit && to.z < limit)
            return false;
        if (from.z < limit)
            from = from + (to - from) * ((limit - from.z) / (to.z - from.z));
        else if (to.z < limit)
            to = to + (from - to) * ((limit - to.z) / (from.z - to.z));
        return true;
    }

    // Moves the end point away from the other by the style's line extension, in pixels.
    void extend(PixelPoint& end, const PixelPoint& other) const
    {
        const double extension = mView.visualStyle().lineExtension();
        const double length = std::hypot(end.x - other.x, end.y - other.y);
        // A segment shorter than this has no usable direction.
        if (extension == 0.0 || length < 1e-12)
            return;
        end.x += (end.x - other.x) * extension / length;
        end.y += (end.y - other.y) * extension / length;
    }

    PixelPoint project(const TyGePoint3d& point) const
    {
        double scale = 1.0;
        // With the eye at distance 10, a point at z 5 is scaled by 10 / (10 - 5) = 2, and one in
        // the target's plane by 1.
        if (mView.projection() == TyGsView::kPerspective)
            scale = mDistance / (mDistance - point.z);
        const double x = point.x * scale - mView.center().x;
        const double y = point.y * scale - mView.center().y;
        // The field's centre lands in the middle of the image: for a field 20 wide and an image of
        // 200 columns, x = 5 gives (0.25 + 0.5) * 200 = 150. Rows count downwards, so y is
        // subtracted.
        return {(x / mView.fieldWidth() + 0.5) * mImage.width(), (0.5 - y / mView.fieldHeight()) * mImage.height(),
                point.z};
    }

    void segment(const PixelPoint& from, const PixelPoint& to, uint32_t rgba)
    {
        // One step per pixel along the longer direction leaves no gaps: from (10, 5) to (13, 6)
        // takes 3 steps and plots 4 points.
        const double steps = std::ceil(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)));
        // A segment far beyond the image is not walked pixel by pixel.
        const double limit = 4.0 * (double(mImage.width()) + mImage.height());
        // Written as a negation so that a NaN length is rejected too, before the conversion to
        // int.
        if (!(steps <= limit))
            return;
        const int count = int(steps);
        for (int i = 0; i <= count; ++i) {
            const double t = count == 0 ? 0.0 : double(i) / count;
            plot(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.depth + (to.depth - from.depth) * t,
                 rgba);
        }
    }

    void plot(double x, double y, double depth, uint32_t rgba)
    {
        // Tested before the conversion, which would cut -0.5 to column 0; NaN fails the test as
        // well.
        if (!(x >= 0 && y >= 0 && x < mImage.width() && y < mImage.height()))
            return;
        const uint32_t column = uint32_t(x);
        const uint32_t row = uint32_t(y);
        double& kept = mDepth[size_t(row) * mImage.width() + column];
        // At equal depth the later stroke wins.
        if (depth < kept)
            return;
        kept = depth;
        put(column, row, rgba);
    }

    void put(uint32_t column, uint32_t row, uint32_t rgba)
    {
        // Rows are found by the image's own row size, which need not be width times 4. The lowest
        // byte goes first whatever the machine's byte order: 0xff0000ff is stored as ff, 00, 00,
        // ff, opaque red.
        uint8_t* pPixel = mImage.pixels() + row * mImage.rowBytes() + uint64_t(column) * 4;
        pPixel[0] = uint8_t(rgba);
        pPixel[1] = uint8_t(rgba >> 8);
        pPixel[2] = uint8_t(rgba >> 16);
        pPixel[3] = uint8_t(rgba >> 24);
    }

    const TyGsView& mView;
    Ravo::Image& mImage;
    TyGeMatrix3d mWorldToView;
    double mDistance;
    std::vector<double> mDepth;
};

}

void tygsRender(const TyGsView& view, uint32_t background, Ravo::Image& image)
{
    // Layers are opened by their ids, so the collector works without a database.
    StrokeCollector collector(nullptr, view.isLayerVisibilityHonoured());
    for (TyDbEntity* pDrawable : view.drawables())
        collector.draw(pDrawable);
    Rasterizer rasterizer(view, image);
    rasterizer.fill(background);
    for (const Stroke& stroke : collector.takeStrokes())
        rasterizer.stroke(stroke);
}
