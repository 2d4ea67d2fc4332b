#pragma once
// The drawing context of one plot pass (the layout's own entities, or model space through one
// viewport): entities draw themselves into it with the traits of their properties, block
// references set the transform their block's entities are drawn through, primitives land on the
// sheet as polylines clipped to the frame of the viewport, rasters as placed images.
#include "db/TyDbStoredSubEntityTraits.h"
#include "db/TyDbStrokedGeometry.h"
#include "gi/TyGiViewportDraw.h"
#include "gi/TyGiWorldDraw.h"
#include "plot/TyPlotSheet.h"

#include "db/TyDb.h"
#include "ge/TyGeMatrix3d.h"

#include <optional>
#include <vector>

class TyDbEntity;
class TyDbViewport;

// An axis-aligned rectangle of the sheet.
struct TyPlotBox {
    TyGePoint2d min;
    TyGePoint2d max;
};

class TyPlotDraw : public TyGiWorldDraw,
                   public TyGiViewportDraw,
                   private TyDbStrokedGeometry,
                   private TyDbStoredSubEntityTraits,
                   private TyGiContext {
public:
    // Drawing the layout's own entities: no viewport, paper coordinates as they stand.
    TyPlotDraw(TyPlotSheet& sheet, TyDbDatabase* pDatabase);
    // Drawing model space through a viewport (open for read while the context is used), whose
    // number on the layout the strokes carry.
    TyPlotDraw(TyPlotSheet& sheet, const TyDbViewport& viewport, int viewportNumber);

    TyGiGeometry& geometry() override { return *this; }
    TyGiSubEntityTraits& subEntityTraits() override { return *this; }
    TyGiRegenType regenType() const override { return kTyGiStandardDisplay; }
    TyGiContext& context() override { return *this; }
    TyDbObjectId viewportId() const override { return mViewportId; }

    // Draws one entity and what it hands on; always goes on, as do the primitives.
    bool draw(TyDbEntity* pEntity) override;

    // What the traits hold while an entity draws.
    using Traits = TyDbTraitValues;

private:
    bool isShown(const TyDbEntity& entity) const;
    bool isExcludedFromViewport(const TyDbEntity& entity) const;
    // The entity's properties as traits.
    Traits traitsOf(const TyDbEntity& entity) const;
    // The traits with by-layer values taken from their layer and by-block values from the block
    // reference being drawn.
    Traits resolved(const Traits& traits) const;

    bool image(const TyGiImageBGRA32& image, const TyGePoint3d& origin, const TyGeVector3d& uVector,
               const TyGeVector3d& vVector, TransparencyMode transparencyMode) override;
    bool text(const TyGePoint3d& position, const TyGeVector3d& normal, const TyGeVector3d& direction, double height,
              const char16_t* pText) override;


    bool isPostScriptOut() const override { return false; }
    TyDbDatabase* database() const override { return mpDatabase; }

    // Whether what the traits draw now is seen on paper.
    bool isSeen() const;
    // Puts model (or paper) points through the current transform and onto the sheet.
    void addStroke(std::vector<TyGePoint3d> points) override;
    // Adds the pieces of a paper-space polyline that lie inside the clip box.
    void addClipped(const std::vector<TyGePoint2d>& points, const TyPlotPath& pen);
    void addPath(std::vector<TyGePoint2d> points, const TyPlotPath& pen);
    // The pen of the current traits: colour, width, dashes and alpha, by-layer and by-block resolved.
    TyPlotPath pen() const;

    TyPlotSheet& mSheet;
    TyDbDatabase* mpDatabase = nullptr;
    const TyDbViewport* mpViewport = nullptr;
    TyDbObjectId mViewportId;
    int mViewportNumber = 0;
    std::optional<TyPlotBox> mClip;
    // The current block to paper space: the pass's transform, then each block reference being drawn.
    std::vector<TyGeMatrix3d> mTransforms;
    // The traits of the block reference being drawn, which by-block values take.
    Traits mByBlock;
};

// The frame of a viewport on the sheet.
TyPlotBox typlotViewportBox(const TyDbViewport& viewport);
