#pragma once
// The drawing context of one plot pass (the layout's own entities, or model space through one
// viewport): entities draw themselves into it, block references set the transform their block's
// entities are drawn through, and curves land on the sheet as polylines, clipped to the frame
// of the viewport.
#include "gi/TyGiViewportDraw.h"
#include "gi/TyGiWorldDraw.h"
#include "plot/TyPlotSheet.h"

#include "ge/TyGeMatrix3d.h"

#include <optional>
#include <vector>

class TyDbCurve;
class TyDbEntity;
class TyDbViewport;

// An axis-aligned rectangle of the sheet.
struct TyPlotBox {
    TyGePoint2d min;
    TyGePoint2d max;
};

class TyPlotDraw : public TyGiWorldDraw, public TyGiViewportDraw, private TyGiGeometry {
public:
    // Drawing the layout's own entities: no viewport, paper coordinates as they stand.
    explicit TyPlotDraw(TyPlotSheet& sheet);
    // Drawing model space through a viewport (open for read while the context is used), whose
    // number on the layout the strokes carry.
    TyPlotDraw(TyPlotSheet& sheet, const TyDbViewport& viewport, int viewportNumber);

    TyGiGeometry& geometry() override { return *this; }
    TyDbObjectId viewportId() const override { return mViewportId; }

    // Draws one entity and what it hands on; always goes on.
    bool draw(TyDbEntity* pEntity) override;

private:
    bool isShown(const TyDbEntity& entity) const;
    void drawCurve(const TyDbCurve& curve);
    // Adds the pieces of a paper-space polyline that lie inside the clip box.
    void addClipped(const std::vector<TyGePoint2d>& points, int16_t colorIndex);
    void addPath(std::vector<TyGePoint2d> points, int16_t colorIndex);

    TyPlotSheet& mSheet;
    const TyDbViewport* mpViewport = nullptr;
    TyDbObjectId mViewportId;
    int mViewportNumber = 0;
    std::optional<TyPlotBox> mClip;
    // The current block to paper space: the pass's transform, then each block reference being drawn.
    std::vector<TyGeMatrix3d> mTransforms;
};

// The frame of a viewport on the sheet.
TyPlotBox typlotViewportBox(const TyDbViewport& viewport);
