#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewRepActionFactory.h"
#include "TyHvActionClass.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyXrecRoundTrip.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"

#include <memory>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewRepActionBody, TyDbAssocParamBasedActionBody, kTyHvActionClassDwgVersion,
                        kTyHvActionClassMaintenanceVersion, kTyHvActionClassProxyFlags,
                        u"TYDBASSOCVIEWREPACTIONBODY", kTyHvActionClassAppName);

void TyDbAssocViewRepActionBody::rxInit(TyRxAppNameChangeFuncPtr pAppNameCallBack)
{
    const bool registered = tyrxFindTyRxClass(className()) != nullptr;
    rxInit();
    if (!registered)
        desc()->setAppNameCallBack(pAppNameCallBack);
}

namespace {

constexpr int kRoundTripFlagsGroup = 90;
constexpr uint32_t kLabelUpdateMask = 0x07;
constexpr uint32_t kLabelFieldEvaluationMask = 0x38;

struct ResbufChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using ResbufChain = std::unique_ptr<resbuf, ResbufChainDeleter>;

}

TyDbAssocViewRepActionBody::TyDbAssocViewRepActionBody()
{
    mFlags = kNoAlignment;
}

TyDbAssocViewRepActionBody::~TyDbAssocViewRepActionBody() = default;

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::createInstance(const TyDbObjectId& viewId,
                                                             const TyDbObjectId& viewportId,
                                                             const TyDbObjectId& parentViewportId,
                                                             TyDbObjectId& actionId, TyDbObjectId& bodyId)
{
    return TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(viewId, viewportId,
                                                                                      parentViewportId, actionId,
                                                                                      bodyId);
}

TyDbObjectId TyDbAssocViewRepActionBody::viewRepId() const
{
    return mViewRepId;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewRepId(const TyDbObjectId& viewRepId)
{
    assertWriteEnabled();
    mViewRepId = TyDbHardOwnershipId(viewRepId);
    return Tyrn::eOk;
}

double TyDbAssocViewRepActionBody::alignmentAngle() const
{
    return mAlignmentAngle;
}

void TyDbAssocViewRepActionBody::setFlag(uint32_t bits)
{
    assertWriteEnabled();
    mFlags |= bits;
}

void TyDbAssocViewRepActionBody::unsetFlag(uint32_t bits)
{
    assertWriteEnabled();
    mFlags &= ~bits;
}

bool TyDbAssocViewRepActionBody::isFlagOn(uint32_t bits) const
{
    assertReadEnabled();
    return (mFlags & bits) != 0;
}

bool TyDbAssocViewRepActionBody::isShowLabelOverriden() const
{
    return isFlagOn(kShowLabelOverride);
}

void TyDbAssocViewRepActionBody::setShowLabelOverride(bool overridden)
{
    if (overridden)
        setFlag(kShowLabelOverride);
    else
        unsetFlag(kShowLabelOverride);
}

bool TyDbAssocViewRepActionBody::isNeedBeErased() const
{
    return isFlagOn(kNeedBeErased);
}

void TyDbAssocViewRepActionBody::setNeedBeErased(bool needBeErased)
{
    if (needBeErased)
        setFlag(kNeedBeErased);
    else
        unsetFlag(kNeedBeErased);
}

void TyDbAssocViewRepActionBody::clearDirtyFlags()
{
    assertWriteEnabled();
    mDirtyFlags = 0;
}

void TyDbAssocViewRepActionBody::setDirtyFlag(DirtyFlag flag)
{
    assertWriteEnabled();
    mDirtyFlags |= flag;
}

bool TyDbAssocViewRepActionBody::isViewStyleAssocStatusDirty() const
{
    return (mDirtyFlags & kViewStyleDirty) != 0;
}

bool TyDbAssocViewRepActionBody::isViewBorderAssocStatusDirty() const
{
    return (mDirtyFlags & kViewBorderDirty) != 0;
}

bool TyDbAssocViewRepActionBody::isViewLabelAssocStatusDirty() const
{
    return (mDirtyFlags & kViewLabelTextDirty) != 0;
}

bool TyDbAssocViewRepActionBody::isViewLabelUpdateNeeded() const
{
    return (mDirtyFlags & kLabelUpdateMask) != 0;
}

bool TyDbAssocViewRepActionBody::isViewLabelFieldEvaluationNeeded() const
{
    return (mDirtyFlags & kLabelFieldEvaluationMask) != 0;
}

TyDbAssocViewRepActionBody::InitialLabelVisibility TyDbAssocViewRepActionBody::initialLabelVisibility() const
{
    assertReadEnabled();
    return mInitialLabelVisibility;
}

void TyDbAssocViewRepActionBody::setInitialLabelVisibility(InitialLabelVisibility visibility)
{
    mInitialLabelVisibility = visibility;
}

bool TyDbAssocViewRepActionBody::isCurrentlyUndoing() const
{
    return database() && database()->isCurrentlyUndoing();
}

// ----- Round-trip section

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::roundTripOut()
{
    if (mFlags == kNoAlignment)
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || pView->viewType() != TyDbViewRep::kDetailView)
        return Tyrn::eNotApplicable;
    const ResbufChain pChain(tyutBuildList(kRoundTripFlagsGroup, int32_t(mFlags), 0));
    if (!pChain)
        return Tyrn::eListBuildFailed;
    return TyXrecRoundTrip::setRoundTrip(this, kRoundTripSectionName, pChain.get());
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::roundTripIn()
{
    resbuf* pTaken = nullptr;
    if (TyXrecRoundTrip::takeRoundTrip(this, kRoundTripSectionName, pTaken) != Tyrn::eOk)
        return Tyrn::eNotApplicable;
    const ResbufChain pChain(pTaken);
    if (pChain && pChain->restype == kRoundTripFlagsGroup)
        mFlags = uint32_t(pChain->resval.rlong);
    return Tyrn::eOk;
}
