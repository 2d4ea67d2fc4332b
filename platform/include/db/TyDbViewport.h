#pragma once
// A paper-space viewport: an entity of a layout's block that frames a view of model space on
// the sheet: where it stands and how large it is, what it looks at and how, its coordinate
// system, its switches and the layers it leaves out.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"

class TYHOST_EXPORT TyDbViewport : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewport);
    // Centre at the origin, one unit wide and high, view height 1 (scale 1), looking from +z at
    // the origin untwisted, the world coordinate system, on, unlocked, UCS icon shown, grid off,
    // no visual style, no frozen layers.
    TyDbViewport();
    ~TyDbViewport() override;

    // Where the viewport stands on the sheet, in paper-space coordinates.
    TyGePoint3d centerPoint() const;
    Tyrn::ErrorStatus setCenterPoint(const TyGePoint3d& center);
    // Size on the sheet; eInvalidInput for a negative value.
    double width() const;
    Tyrn::ErrorStatus setWidth(double width);
    double height() const;
    Tyrn::ErrorStatus setHeight(double height);

    // The model-space height the viewport shows; eInvalidInput for a value not above 0.
    double viewHeight() const;
    Tyrn::ErrorStatus setViewHeight(double viewHeight);
    // Paper units per model unit: height / view height. Setting it sets the view height to
    // height / scale: eInvalidInput for a scale not above 0, eNotApplicable while the height
    // is 0.
    double customScale() const;
    Tyrn::ErrorStatus setCustomScale(double scale);

    // What the viewport looks at, from which direction (towards the target), turned by the
    // twist angle (radians) in the display, and the centre of the display in the view's 2D
    // frame. eInvalidInput for a zero direction.
    TyGePoint3d viewTarget() const;
    Tyrn::ErrorStatus setViewTarget(const TyGePoint3d& target);
    TyGeVector3d viewDirection() const;
    Tyrn::ErrorStatus setViewDirection(const TyGeVector3d& direction);
    double twistAngle() const;
    Tyrn::ErrorStatus setTwistAngle(double angle);
    TyGePoint2d viewCenter() const;
    Tyrn::ErrorStatus setViewCenter(const TyGePoint2d& center);

    // The user coordinate system of the viewport: origin and unit x and y axes.
    Tyrn::ErrorStatus getUcs(TyGePoint3d& origin, TyGeVector3d& xAxis, TyGeVector3d& yAxis) const;
    // eInvalidInput for a zero axis or axes that are not perpendicular; the axes are kept as
    // unit vectors.
    Tyrn::ErrorStatus setUcs(const TyGePoint3d& origin, const TyGeVector3d& xAxis, const TyGeVector3d& yAxis);

    bool isOn() const;
    Tyrn::ErrorStatus setOn();
    Tyrn::ErrorStatus setOff();
    // A locked viewport keeps its view while the user pans and zooms.
    bool isLocked() const;
    Tyrn::ErrorStatus setLocked();
    Tyrn::ErrorStatus setUnlocked();
    bool isUcsIconVisible() const;
    Tyrn::ErrorStatus setUcsIconVisible();
    Tyrn::ErrorStatus setUcsIconInvisible();
    bool isGridOn() const;
    Tyrn::ErrorStatus setGridOn();
    Tyrn::ErrorStatus setGridOff();

    // The visual style the viewport draws with (a hard pointer); null for none.
    TyDbObjectId visualStyle() const;
    Tyrn::ErrorStatus setVisualStyle(TyDbObjectId visualStyleId);

    // Layers frozen in this viewport only, in the order they were frozen. Freezing refuses an
    // id that is not a layer with eInvalidInput and then freezes none; a layer already frozen
    // stays where it is. Thawing a layer that is not frozen changes nothing.
    Tyrn::ErrorStatus getFrozenLayerList(TyDbObjectIdArray& layerIds) const;
    bool isLayerFrozenInViewport(TyDbObjectId layerId) const;
    Tyrn::ErrorStatus freezeLayersInViewport(const TyDbObjectIdArray& layerIds);
    Tyrn::ErrorStatus thawLayersInViewport(const TyDbObjectIdArray& layerIds);
    Tyrn::ErrorStatus thawAllLayersInViewport();

    // The viewport's place among the viewports of its block that are not erased, from 1; -1 for
    // a viewport in no block (or whose block cannot be read).
    int number() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

private:
    Imp* mpImp;
};
