/*
 * Holds the state of the action behind a view representation: the id of the view, a word of
 * lasting flags and a separate word of dirty bits that tell which parts of the view need updating.
 * Creating an instance is passed on to a factory. For detail views the lasting flags can also
 * travel in a round-trip section, which is written from the flags and removed again when it is
 * read. Reading either completes or, where a host part is given, puts that part back.
 */
#include "action/TyDbAssocViewRepActionBody.h"

#include "action/TyDbAssocViewRepActionFactory.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyXrecRoundTrip.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <memory>
#include <optional>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewRepActionBody, TyDbAssocParamBasedActionBody, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvActionClassProxyFlags, u"TYDBASSOCVIEWREPACTIONBODY",
                        kTyHvHalvornClassAppName);

void TyDbAssocViewRepActionBody::rxInit(TyRxAppNameChangeFuncPtr pAppNameCallBack)
{
    // Looked up before rxInit(), which registers the class; afterwards the answer would no longer
    // tell whether this call was the first. A class already registered keeps the callback it has.
    const bool registered = tyrxFindTyRxClass(className()) != nullptr;
    rxInit();
    if (!registered)
        desc()->setAppNameCallBack(pAppNameCallBack);
}

namespace {

constexpr int kRoundTripFlagsGroup = 90;
// The two masks split the dirty word into its low three bits and the next three. Dirty bits 0x0A
// meet both, as 0x02 and 0x08, while 0x10 asks for field evaluation only.
constexpr uint32_t kLabelUpdateMask = 0x07;
constexpr uint32_t kLabelFieldEvaluationMask = 0x38;

// Frees the whole chain, not just its first item; unique_ptr does not call it for a null pointer.
struct ResbufChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using ResbufChain = std::unique_ptr<resbuf, ResbufChainDeleter>;

}

TyDbAssocViewRepActionBody::TyDbAssocViewRepActionBody()
{
    // The starting value that roundTripOut recognises as nothing worth saving.
    mFlags = kNoAlignment;
}

TyDbAssocViewRepActionBody::~TyDbAssocViewRepActionBody()
{
    cleanupTransientEnts();
}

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

// True when at least one of the given bits is set, not only when all are.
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

// Clears the dirty word alone; the lasting flags in mFlags are a separate word and stay.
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
    // A body that is in no database answers false.
    return database() && database()->isCurrentlyUndoing();
}

// ----- Round-trip section

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::roundTripOut()
{
    // Compares the whole word, so a further flag beside kNoAlignment is enough to have the section
    // written.
    if (mFlags == kNoAlignment)
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk || pView->viewType() != TyDbViewRep::kDetailView)
        return Tyrn::eNotApplicable;
    // The closing 0 ends the argument list. The flags go out as a signed 32-bit value and
    // takeRoundTripFlags casts them back: 0x80000001 passes as -2147483647 and returns unchanged.
    const ResbufChain pChain(tyutBuildList(kRoundTripFlagsGroup, int32_t(mFlags), 0));
    if (!pChain)
        return Tyrn::eListBuildFailed;
    return TyXrecRoundTrip::setRoundTrip(this, kRoundTripSectionName, pChain.get());
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::roundTripIn()
{
    std::optional<uint32_t> flags;
    if (const Tyrn::ErrorStatus es = takeRoundTripFlags(flags); es != Tyrn::eOk)
        return es;
    // An empty optional means the section held no flags, which a plain 0 could not tell apart from
    // flags that are all off; the current flags are then kept.
    if (flags)
        mFlags = *flags;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::takeRoundTripFlags(std::optional<uint32_t>& flags)
{
    resbuf* pRead = nullptr;
    TyDbObjectId sectionId;
    const Tyrn::ErrorStatus es = tyhvReadRoundTripSection(this, kRoundTripSectionName, pRead, sectionId);
    // Takes over the chain before the status is looked at, so every return below frees it.
    const ResbufChain pChain(pRead);
    if (es == Tyrn::eKeyNotFound)
        return Tyrn::eNotApplicable;
    if (es != Tyrn::eOk)
        return es;
    // The section is removed before the flags are handed out, so a failed removal leaves the
    // caller's optional as it was.
    if (const Tyrn::ErrorStatus removed = tyhvRemoveRoundTripSection(this, sectionId); removed != Tyrn::eOk)
        return removed;
    // Only the first item of the chain is looked at; another group there is passed over without an
    // error.
    if (pChain && pChain->restype == kRoundTripFlagsGroup)
        flags = uint32_t(pChain->resval.rlong);
    return Tyrn::eOk;
}

// Reads the flags for a caller that has already stored a new host part. The flags go to the
// argument and not into mFlags. If reading fails, by status or by exception, the host part is
// swapped back so that the body is as it was before.
Tyrn::ErrorStatus TyDbAssocViewRepActionBody::takeRoundTripInto(std::optional<uint32_t>& flags, TyDbFiledHostPart& part)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    try {
        es = takeRoundTripFlags(flags);
    } catch (...) {
        // Storing the host part again puts back the one it replaced.
        storeHostPart(part);
        throw;
    }
    // A missing section is the normal case for a body that saved no flags, so the new host part
    // stays and the read counts as successful.
    if (es == Tyrn::eNotApplicable)
        return Tyrn::eOk;
    if (es != Tyrn::eOk)
        storeHostPart(part);
    return es;
}
