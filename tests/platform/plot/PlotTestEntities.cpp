/*
 * Registers the tests' three entity classes and draws fixed shapes with them, steered by public
 * fields a test sets before plotting: which viewport, which raster mode and traits, which text.
 */
#include "PlotTestEntities.h"

#include "gi/TyGiViewportDraw.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(OneViewportReference, TyDbBlockReference, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYPLOTTESTREFERENCE", u"test_plot")
TYRX_DXF_DEFINE_MEMBERS(RasterEntity, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYPLOTTESTRASTER",
                        u"test_plot")
TYRX_DXF_DEFINE_MEMBERS(TextEntity, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYPLOTTESTTEXT",
                        u"test_plot")

void OneViewportReference::subViewportDraw(TyGiViewportDraw* pDraw)
{
    // Reached per viewport because subWorldDraw answers false; for another viewport nothing is
    // drawn.
    if (pDraw->viewportId() == mViewportId)
        TyDbBlockReference::subViewportDraw(pDraw);
}

bool RasterEntity::subWorldDraw(TyGiWorldDraw* pDraw)
{
    // Each pixel is blue, green, red, alpha, so 0, 0, 255, 255 is opaque red.
    static const uint8_t kPixels[] = {0, 0, 255, 255, 255, 0, 0, 128};
    TyGiSubEntityTraits& traits = pDraw->subEntityTraits();
    // The traits belong to the drawing in progress, so both are put back after the line for
    // whatever is drawn next.
    const TyCmTransparency savedTransparency = traits.transparency();
    const bool savedSelection = traits.selectionGeom();
    traits.setSelectionGeom(mSelectionOnly);
    traits.setTransparency(mTransparency);
    pDraw->geometry().image(TyGiImageBGRA32(2, 1, kPixels), TyGePoint3d(0, 0, 0), TyGeVector3d(20, 0, 0),
                            TyGeVector3d(0, 10, 0), mMode);
    const TyGePoint3d line[] = {TyGePoint3d(0, 0, 0), TyGePoint3d(20, 0, 0)};
    pDraw->geometry().polyline(2, line);
    traits.setTransparency(savedTransparency);
    traits.setSelectionGeom(savedSelection);
    return true;
}

bool TextEntity::subWorldDraw(TyGiWorldDraw* pDraw)
{
    pDraw->geometry().text(mPosition, TyGeVector3d::kZAxis, mDirection, 4.0, mpText);
    return true;
}
