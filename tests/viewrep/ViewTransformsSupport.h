#pragma once
// What the tests of a drawing view's transforms share: a drawing with a view (left open for write),
// block references, viewports and layers put into the drawing, and a matrix comparison that prints
// both matrices.
#include "ViewRepStateSupport.h"

#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "pal/TyString.h"

::testing::AssertionResult isSameMatrix(const TyGeMatrix3d& actual, const TyGeMatrix3d& expected,
                                        double tolerance = 1e-12);
// A matrix from its first three rows; the last row is (0, 0, 0, 1).
TyGeMatrix3d matrixOfRows(const double (&rows)[3][4]);

// Where a test viewport stands and how it looks.
struct ViewportSetting {
    TyGePoint3d center = TyGePoint3d::kOrigin;
    TyGePoint2d viewCenter = TyGePoint2d::kOrigin;
    double scale = 1.0;
    double twist = 0.0;
    TyGePoint3d ucsOrigin = TyGePoint3d::kOrigin;
    TyGeVector3d ucsXAxis = TyGeVector3d::kXAxis;
    TyGeVector3d ucsYAxis = TyGeVector3d::kYAxis;
};

class ViewTransformsTest : public ViewRepStateTest {
protected:
    void TearDown() override;

    TyDbImpViewRep& imp() { return *TyDbImpViewRep::of(mpView); }

public:
    // Public for the cases' set-up functions.
    // A model-space block reference without a block: its transform is
    // translation(position) x rotation(angle about z) x scaling(scale).
    TyDbObjectId addBlockReference(const TyGeVector3d& position, double rotation = 0.0, double scale = 1.0);
    // A paper-space viewport, one unit high before the scale is set.
    TyDbObjectId addViewport(const ViewportSetting& setting);
    TyDbObjectId addLayer(const char16_t* name);
    // The view border entity, in paper space.
    TyDbObjectId addBorder();
    // A hard-owned orientation object carrying the camera, given to the view.
    void setCamera(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& upVector);
    void erase(TyDbObjectId id);
    TyString layerOf(TyDbObjectId entityId);
};
