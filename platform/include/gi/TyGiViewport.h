#pragma once
// What a viewport of the graphics system answers about itself: its camera, its transforms
// between model, world and eye coordinates, its device size, its clipping and its layer
// visibility. Drawing code and geometry projectors ask it; the stand-in host has no display,
// so only the module's viewports implement it.
#include <cstdint>

// Declared only: the drawing contexts sit below the database and the geometry they name.
class TyDbObjectId;
class TyGeMatrix3d;
class TyGePoint2d;
class TyGePoint3d;
class TyGeVector3d;
class TyGiContextualAttributes;

class TyGiViewport {
public:
    virtual ~TyGiViewport() = default;

    virtual void getModelToEyeTransform(TyGeMatrix3d& transform) const = 0;
    virtual void getEyeToModelTransform(TyGeMatrix3d& transform) const = 0;
    virtual void getWorldToEyeTransform(TyGeMatrix3d& transform) const = 0;
    virtual void getEyeToWorldTransform(TyGeMatrix3d& transform) const = 0;

    virtual bool isPerspective() const = 0;
    virtual bool doPerspective(TyGePoint3d& point) const = 0;
    virtual bool doInversePerspective(TyGePoint3d& point) const = 0;

    virtual void getNumPixelsInUnitSquare(const TyGePoint3d& givenWorldPoint, TyGePoint2d& pixelArea,
                                          bool includePerspective = true) const = 0;

    virtual void getCameraLocation(TyGePoint3d& location) const = 0;
    virtual void getCameraTarget(TyGePoint3d& target) const = 0;
    virtual void getCameraUpVector(TyGeVector3d& upVector) const = 0;

    virtual uint32_t viewportId() const = 0;
    virtual int16_t acadWindowId() const = 0;
    virtual void getViewportDcCorners(TyGePoint2d& lowerLeft, TyGePoint2d& upperRight) const = 0;
    virtual bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const = 0;

    virtual double linetypeScaleMultiplier() const = 0;
    virtual double linetypeGenerationCriteria() const = 0;
    virtual bool layerVisible(const TyDbObjectId& layerId) const = 0;
    // The unit vector from the target towards the camera.
    virtual TyGeVector3d viewDir() const = 0;
    virtual const TyGiContextualAttributes* contextualAttributes() const = 0;
};
