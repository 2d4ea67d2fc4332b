/*
 * Keeps how a detail view's boundary is drawn: a word of flag bits and a fence type, filed after
 * the cut definition's part. The boolean accessors go through flags() and setFlag(), which make
 * the read and write checks for them. Both read methods gather the base part and the two values in
 * locals first and store them together at the end, so the write order and the read order must stay
 * the same.
 */
#include "viewrep/TyDbViewRepDetailDefinition.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepDetailDefinition, TyDbViewRepCutDefinition, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvClassProxyFlags, u"TYDBVIEWREPDETAILDEFINITION",
                        kTyHvClassAppName);

namespace {

constexpr uint32_t kJagged = 1u << 0;
constexpr uint32_t kDisplayFullBoundary = 1u << 1;
constexpr uint32_t kDisplayConnectLine = 1u << 2;

constexpr int kInt32Group = 90;

}

// A new definition shows the full boundary and the connect line and is not jagged: the flag word
// starts at 2 | 4 = 6.
TyDbViewRepDetailDefinition::TyDbViewRepDetailDefinition()
    : mFlags(kDisplayFullBoundary | kDisplayConnectLine), mBoundaryType(tybr::ViewEnums::eCircularFence)
{
}

TyDbViewRepDetailDefinition::~TyDbViewRepDetailDefinition() = default;

uint32_t TyDbViewRepDetailDefinition::flags() const
{
    assertReadEnabled();
    return mFlags;
}

// Changes the given bit and leaves the others as they are, including bits that have no name here
// but came in from a file. Switching jagged on in a new definition turns 6 into 7.
void TyDbViewRepDetailDefinition::setFlag(uint32_t flag, bool on)
{
    assertWriteEnabled();
    mFlags = on ? (mFlags | flag) : (mFlags & ~flag);
}

bool TyDbViewRepDetailDefinition::jagged() const
{
    return (flags() & kJagged) != 0;
}

void TyDbViewRepDetailDefinition::setJagged(bool jagged)
{
    setFlag(kJagged, jagged);
}

bool TyDbViewRepDetailDefinition::displayFullBoundary() const
{
    return (flags() & kDisplayFullBoundary) != 0;
}

void TyDbViewRepDetailDefinition::setDisplayFullBoundary(bool display)
{
    setFlag(kDisplayFullBoundary, display);
}

bool TyDbViewRepDetailDefinition::displayConnectLine() const
{
    return (flags() & kDisplayConnectLine) != 0;
}

void TyDbViewRepDetailDefinition::setDisplayConnectLine(bool display)
{
    setFlag(kDisplayConnectLine, display);
}

tybr::ViewEnums::EDetailViewFenceType TyDbViewRepDetailDefinition::boundaryType() const
{
    assertReadEnabled();
    return mBoundaryType;
}

void TyDbViewRepDetailDefinition::setBoundaryType(tybr::ViewEnums::EDetailViewFenceType boundaryType)
{
    assertWriteEnabled();
    mBoundaryType = boundaryType;
}

Tyrn::ErrorStatus TyDbViewRepDetailDefinition::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The base status is held while the fields are still written; an error from the base is
    // returned ahead of the filer's own.
    const Tyrn::ErrorStatus es = TyDbViewRepCutDefinition::dwgOutFields(pFiler);
    pFiler->writeUInt32(mFlags);
    pFiler->writeUInt32(mBoundaryType);
    return es != Tyrn::eOk ? es : pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepDetailDefinition::dwgInFields(TyDbDwgFiler* pFiler)
{
    // Nothing is stored until the filer reports success after both reads, so a truncated record
    // leaves the flags and the fence type unchanged.
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint32_t flags = 0;
    uint32_t boundaryType = 0;
    pFiler->readUInt32(&flags);
    pFiler->readUInt32(&boundaryType);
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mFlags = flags;
    mBoundaryType = tybr::ViewEnums::EDetailViewFenceType(boundaryType);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepDetailDefinition::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    const Tyrn::ErrorStatus es = TyDbViewRepCutDefinition::dxfOutFields(pFiler);
    pFiler->writeSubclassData(className());
    // Both values use the same group code, so only their order tells them apart: flags first, then
    // the fence type.
    pFiler->writeUInt32(kInt32Group, mFlags);
    pFiler->writeUInt32(kInt32Group, mBoundaryType);
    return es != Tyrn::eOk ? es : pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepDetailDefinition::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    // The cut definition's marker may be absent here, but this class's own marker, read next, is
    // required.
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part, false); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kInt32Group, item); es != Tyrn::eOk)
        return es;
    // Taken out before the next read, which reuses item.
    const uint32_t flags = uint32_t(item.resval.rlong);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kInt32Group, item); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mFlags = flags;
    mBoundaryType = tybr::ViewEnums::EDetailViewFenceType(uint32_t(item.resval.rlong));
    return Tyrn::eOk;
}
