#pragma once
// The host's graphics system, offscreen only: a graphics kernel makes models (which reach the
// drawables of a database through two functions) and views; a manager makes an offscreen device
// for a kernel; a view shows drawables with its camera (eye, target, up, field, parallel or
// perspective projection, twist, front and back clipping) and renders what they draw into an
// image of the imaging library (pixels of red, green, blue, alpha), lines antialiased by nothing:
// each primitive becomes one-pixel strokes in its colour, nearer strokes over farther ones.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "gi/TyGiVisualStyle.h"

#include <cstdint>
#include <memory>
#include <vector>

class TyDbDatabase;
class TyDbEntity;
class TyGsDevice;
class TyGsView;
namespace Ravo {
class Image;
}

// A model: what its views draw, reached through the database's drawables.
class TYHOST_EXPORT TyGsModel {
public:
    // The drawable of an id, or null (checking first that the id is valid when asked); one answered
    // is handed back through the release function when the model no longer draws it.
    using GetDrawable = TyDbEntity* (*)(const TyDbObjectId& id, bool validate);
    using ReleaseDrawable = void (*)(TyDbEntity* pDrawable);

    TyGsModel(int renderType, TyDbDatabase* pDatabase, GetDrawable get, ReleaseDrawable release);

    int renderType() const { return mRenderType; }
    TyDbDatabase* database() const { return mpDatabase; }
    GetDrawable getDrawable() const { return mGet; }
    ReleaseDrawable releaseDrawable() const { return mRelease; }

private:
    int mRenderType;
    TyDbDatabase* mpDatabase;
    GetDrawable mGet;
    ReleaseDrawable mRelease;
};

// A view: a camera and the drawables it shows.
class TYHOST_EXPORT TyGsView {
public:
    enum Projection : int { kParallel = 0, kPerspective = 1 };

    explicit TyGsView(bool perViewLayerVisibility);

    void setView(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& up, double fieldWidth,
                 double fieldHeight, Projection projection);
    TyGePoint3d position() const { return mEye; }
    TyGePoint3d target() const { return mTarget; }
    TyGeVector3d upVector() const { return mUp; }
    double fieldWidth() const { return mFieldWidth; }
    double fieldHeight() const { return mFieldHeight; }
    Projection projection() const { return mProjection; }

    void setVisualStyle(const TyGiVisualStyle& style) { mVisualStyle = style; }
    const TyGiVisualStyle& visualStyle() const { return mVisualStyle; }
    // Whether the drawables' own layers decide what is shown (on by default of the host).
    void setLayerVisibilityHonoured(bool on) { mLayerVisibilityHonoured = on; }
    bool isLayerVisibilityHonoured() const { return mLayerVisibilityHonoured; }

    void setEnableFrontClip(bool on) { mFrontClipOn = on; }
    void setFrontClip(double distance) { mFrontClip = distance; }
    void setEnableBackClip(bool on) { mBackClipOn = on; }
    void setBackClip(double distance) { mBackClip = distance; }
    bool isFrontClipped() const { return mFrontClipOn; }
    bool isBackClipped() const { return mBackClipOn; }
    double frontClip() const { return mFrontClip; }
    double backClip() const { return mBackClip; }
    void setViewTwist(double twist) { mTwist = twist; }
    double viewTwist() const { return mTwist; }
    // The point of the view plane (in view coordinates) shown at the middle of the image.
    void setCenter(const TyGePoint3d& center) { mCenter = center; }
    const TyGePoint3d& center() const { return mCenter; }

    // World to view coordinates: x to the right, y up, z towards the eye, the target at the origin.
    TyGeMatrix3d viewingMatrix() const;

    bool add(TyDbEntity* pDrawable, TyGsModel* pModel);
    bool erase(TyDbEntity* pDrawable);
    void eraseAll();
    const std::vector<TyDbEntity*>& drawables() const { return mDrawables; }
    void update() { ++mUpdateCount; }
    int updateCount() const { return mUpdateCount; }

    // The device's pixel rectangle the view covers: (0, 0) to the device's size.
    void getViewport(int& left, int& bottom, int& right, int& top) const;
    // Renders the drawables into the image over its whole pixel area (the rectangle given is that
    // of the device; the image's own size decides the scale). False for an image without pixels.
    bool renderToImage(Ravo::Image* pImage, int left, int bottom, int right, int top) const;

private:
    friend class TyGsDevice;
    friend class TyGsGraphicsKernel;
    TyGePoint3d mEye{0, 0, 1};
    TyGePoint3d mTarget;
    TyGeVector3d mUp{0, 1, 0};
    double mFieldWidth = 1.0;
    double mFieldHeight = 1.0;
    Projection mProjection = kParallel;
    TyGiVisualStyle mVisualStyle;
    bool mLayerVisibilityHonoured;
    bool mFrontClipOn = false;
    bool mBackClipOn = false;
    double mFrontClip = 0.0;
    double mBackClip = 0.0;
    double mTwist = 0.0;
    TyGePoint3d mCenter;
    std::vector<TyDbEntity*> mDrawables;
    int mUpdateCount = 0;
    TyGsDevice* mpDevice = nullptr;
};

// An offscreen device: its views and its pixel size.
class TYHOST_EXPORT TyGsDevice {
public:
    TyGsDevice() = default;
    ~TyGsDevice();

    // The device's render option: 1 renders views without the host's on-screen decorations.
    void setRenderOption(int value) { mRenderOption = value; }
    int renderOption() const { return mRenderOption; }
    // The background the views are rendered over, four bytes red, green, blue, alpha.
    uint32_t backgroundColor() const { return mBackground; }
    void setBackgroundColor(uint32_t color) { mBackground = color; }

    bool add(TyGsView* pView);
    bool erase(TyGsView* pView);
    const std::vector<TyGsView*>& views() const { return mViews; }
    void update() { ++mUpdateCount; }
    int updateCount() const { return mUpdateCount; }
    void onSize(int width, int height);
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    int mRenderOption = 0;
    uint32_t mBackground = 0xff000000u;
    std::vector<TyGsView*> mViews;
    int mUpdateCount = 0;
    int mWidth = 0;
    int mHeight = 0;
};

// The graphics kernel: it makes and deletes models and views, and deletes devices.
class TYHOST_EXPORT TyGsGraphicsKernel {
public:
    TyGsModel* createModel(int renderType, TyDbDatabase* pDatabase, TyGsModel::GetDrawable get,
                           TyGsModel::ReleaseDrawable release);
    TyGsView* createView(const void* pCreationInfo, bool perViewLayerVisibility);
    void deleteModel(TyGsModel* pModel);
    void deleteView(TyGsView* pView);
    void deleteDevice(TyGsDevice* pDevice);
};

// The graphics-system manager: makes offscreen devices for a kernel.
class TYHOST_EXPORT TyGsManager {
public:
    TyGsDevice* createOffScreenDevice(TyGsGraphicsKernel& kernel);
};
