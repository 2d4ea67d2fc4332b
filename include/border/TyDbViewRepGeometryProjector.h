#pragma once
// Projects model geometry into one drawing view: onto the plane through the view camera's target,
// normal along the camera's direction; and the graphics viewport that answers the projector's
// camera questions from that view.
#include "TyHvExport.h"
#include "db/TyDbGeometryProjector.h"
#include "db/TyDbObjectId.h"
#include "gi/TyGiViewport.h"

class TyGePlane;

// A graphics viewport that knows one drawing view and answers its camera: location and target
// in drawing units (the view keeps engine centimetres), the up vector as stored. Everything
// else it answers neutrally: transforms, pixel sizes and device corners untouched, no
// perspective and no clipping, ids 1, linetype scales 1.0, every layer visible.
class TYHV_EXPORT TyGiViewRepViewport : public TyGiViewport {
public:
    TyDbObjectId viewRepId() const { return mViewRepId; }
    void setViewRepId(const TyDbObjectId& viewRepId) { mViewRepId = viewRepId; }

    // The whole camera of the view: 506 for a view without implementation, the status of
    // opening the view or of reading its camera; the outputs are then as they were.
    Tyrn::ErrorStatus camera(TyGePoint3d& location, TyGePoint3d& target, TyGeVector3d& upVector) const;

    void getModelToEyeTransform(TyGeMatrix3d& transform) const override;
    void getEyeToModelTransform(TyGeMatrix3d& transform) const override;
    void getWorldToEyeTransform(TyGeMatrix3d& transform) const override;
    void getEyeToWorldTransform(TyGeMatrix3d& transform) const override;
    bool isPerspective() const override;
    bool doPerspective(TyGePoint3d& point) const override;
    bool doInversePerspective(TyGePoint3d& point) const override;
    void getNumPixelsInUnitSquare(const TyGePoint3d& givenWorldPoint, TyGePoint2d& pixelArea,
                                  bool includePerspective = true) const override;
    void getCameraLocation(TyGePoint3d& location) const override;
    void getCameraTarget(TyGePoint3d& target) const override;
    void getCameraUpVector(TyGeVector3d& upVector) const override;
    uint32_t viewportId() const override;
    int16_t acadWindowId() const override;
    void getViewportDcCorners(TyGePoint2d& lowerLeft, TyGePoint2d& upperRight) const override;
    bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const override;
    double linetypeScaleMultiplier() const override;
    double linetypeGenerationCriteria() const override;
    bool layerVisible(const TyDbObjectId& layerId) const override;
    // Normalised from the camera's target towards its location; the zero vector when the camera
    // cannot be read.
    TyGeVector3d viewDir() const override;
    const TyGiContextualAttributes* contextualAttributes() const override;

private:
    TyDbObjectId mViewRepId;
};

class TYHV_EXPORT TyDbViewRepGeometryProjector : public TyDbGeometryProjector {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepGeometryProjector);
    // A projector of no view.
    TyDbViewRepGeometryProjector();
    ~TyDbViewRepGeometryProjector() override;
    TyDbViewRepGeometryProjector(const TyDbViewRepGeometryProjector&) = delete;
    TyDbViewRepGeometryProjector& operator=(const TyDbViewRepGeometryProjector&) = delete;

    // The view projected into: the embedded viewport's.
    TyDbObjectId viewRepId() const { return mViewport.viewRepId(); }
    void setViewRepId(const TyDbObjectId& viewRepId) { mViewport.setViewRepId(viewRepId); }

    TyGiViewport* viewport() override;
    // A curve onto the view plane, the caller owning the result: 506 without a curve, 3 when
    // only a test is asked (`bProject` false) or the camera looks from its target, the
    // camera's status when it cannot be read, 153 when the projection gives no curve. A NURBS
    // curve that is a circle or an arc becomes that arc, a straight one a line segment, both
    // before projection.
    Tyrn::ErrorStatus projectCurve(const TyGeCurve3d* pCurve, bool bProject, TyGeCurve3d*& pProjected) override;
    // Answers true.
    bool isParameterPreserving() const override;
    // A point onto the view plane (`bProject` is not asked): the camera's status when it cannot
    // be read, 3 and the point as it was when the camera looks from its target.
    Tyrn::ErrorStatus projectPoint(const TyGePoint3d& point, bool bProject, TyGePoint3d& projected) override;
    // Answers true.
    bool isPlanar() const override;

private:
    // The plane through the camera's target, normal from the target towards the camera.
    Tyrn::ErrorStatus viewPlane(TyGePlane& plane) const;

    TyGiViewRepViewport mViewport;
};

// The creation function registered with the projector's run-time class: a projector of no view.
TyRxObject* createViewRepGeometryProjector();
