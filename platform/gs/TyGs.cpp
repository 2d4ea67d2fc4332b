/*
 * Keeps the links between views and devices, works out a view's camera matrix, and hands a view to
 * the rasterizer. A device lists its views and each view points back to its device; adding,
 * erasing and destroying must change both sides together. The kernel makes models and views on the
 * heap, and its delete methods free them. A view only lists its drawables' pointers, so erasing
 * them from the view deletes nothing.
 */
#include "gs/TyGs.h"

#include "TyGsRaster.h"
#include "imaging/Ravo.h"

#include <algorithm>
#include <cmath>

TyGsModel::TyGsModel(int renderType, TyDbDatabase* pDatabase, GetDrawable get, ReleaseDrawable release)
    : mRenderType(renderType), mpDatabase(pDatabase), mGet(get), mRelease(release)
{
}

// The flag is stored inverted: a view with layer visibility of its own ignores the off and frozen
// states of the layers when rendered.
TyGsView::TyGsView(bool perViewLayerVisibility) : mLayerVisibilityHonoured(!perViewLayerVisibility) {}

void TyGsView::setView(const TyGePoint3d& eye, const TyGePoint3d& target, const TyGeVector3d& up, double fieldWidth,
                       double fieldHeight, Projection projection)
{
    mEye = eye;
    mTarget = target;
    mUp = up;
    mFieldWidth = fieldWidth;
    mFieldHeight = fieldHeight;
    mProjection = projection;
}

TyGeMatrix3d TyGsView::viewingMatrix() const
{
    // The view's z axis points from the target to the eye, so larger z is nearer. World z stands
    // in when the two points coincide.
    TyGeVector3d zAxis = mEye - mTarget;
    zAxis = zAxis.isZeroLength() ? TyGeVector3d(0, 0, 1) : zAxis.normal();
    TyGeVector3d xAxis = mUp.crossProduct(zAxis);
    // An up vector along the line of sight gives no x axis, so any perpendicular serves.
    if (xAxis.isZeroLength())
        xAxis = zAxis.perpVector();
    xAxis = xAxis.normal();
    const TyGeVector3d yAxis = zAxis.crossProduct(xAxis);
    // The twist turns the picture about the line of sight.
    const double c = std::cos(mTwist);
    const double s = std::sin(mTwist);
    const TyGeVector3d twistedX = xAxis * c - yAxis * s;
    const TyGeVector3d twistedY = xAxis * s + yAxis * c;
    TyGeMatrix3d viewToWorld;
    // The origin is the target, which puts the eye at z equal to its distance.
    viewToWorld.setCoordSystem(mTarget, twistedX, twistedY, zAxis);
    return viewToWorld.inverse();
}

bool TyGsView::add(TyDbEntity* pDrawable, TyGsModel*)
{
    if (!pDrawable)
        return false;
    // A drawable added twice is listed twice, and erase takes out one entry at a time.
    mDrawables.push_back(pDrawable);
    return true;
}

bool TyGsView::erase(TyDbEntity* pDrawable)
{
    const auto found = std::find(mDrawables.begin(), mDrawables.end(), pDrawable);
    if (found == mDrawables.end())
        return false;
    mDrawables.erase(found);
    return true;
}

void TyGsView::eraseAll()
{
    mDrawables.clear();
}

void TyGsView::getViewport(int& left, int& bottom, int& right, int& top) const
{
    left = 0;
    bottom = 0;
    right = mpDevice ? mpDevice->width() : 0;
    top = mpDevice ? mpDevice->height() : 0;
}

bool TyGsView::renderToImage(Ravo::Image* pImage, int, int, int, int) const
{
    if (!pImage || !pImage->pixels())
        return false;
    tygsRender(*this, mpDevice ? mpDevice->backgroundColor() : 0u, *pImage);
    return true;
}

TyGsDevice::~TyGsDevice()
{
    // Views outlive their device, so they must not keep pointing to it.
    for (TyGsView* pView : mViews)
        pView->mpDevice = nullptr;
}

bool TyGsDevice::add(TyGsView* pView)
{
    // A view belongs to one device at most; it must be erased from that one before another accepts
    // it.
    if (!pView || pView->mpDevice)
        return false;
    pView->mpDevice = this;
    mViews.push_back(pView);
    return true;
}

bool TyGsDevice::erase(TyGsView* pView)
{
    const auto found = std::find(mViews.begin(), mViews.end(), pView);
    if (found == mViews.end())
        return false;
    pView->mpDevice = nullptr;
    mViews.erase(found);
    return true;
}

void TyGsDevice::onSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

TyGsModel* TyGsGraphicsKernel::createModel(int renderType, TyDbDatabase* pDatabase, TyGsModel::GetDrawable get,
                                           TyGsModel::ReleaseDrawable release)
{
    return new TyGsModel(renderType, pDatabase, get, release);
}

TyGsView* TyGsGraphicsKernel::createView(const void*, bool perViewLayerVisibility)
{
    return new TyGsView(perViewLayerVisibility);
}

void TyGsGraphicsKernel::deleteModel(TyGsModel* pModel)
{
    delete pModel;
}

void TyGsGraphicsKernel::deleteView(TyGsView* pView)
{
    // Detached first, or the device would keep a pointer to a deleted view.
    if (pView && pView->mpDevice)
        pView->mpDevice->erase(pView);
    delete pView;
}

void TyGsGraphicsKernel::deleteDevice(TyGsDevice* pDevice)
{
    delete pDevice;
}

TyGsDevice* TyGsManager::createOffScreenDevice(TyGsGraphicsKernel&)
{
    return new TyGsDevice();
}
