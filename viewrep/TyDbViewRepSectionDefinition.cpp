/*
 * Keeps the settings of a section on top of a cut definition: two flag bits, a depth, a
 * participation value and a constraint value. The setters change one setting at a time and do not
 * adjust the others. DWG and DXF filing write the base part and then flags, depth, participation
 * and constraint in that order, which the read methods repeat. A read fills locals first and
 * changes the members after its last check.
 */
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <limits>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepSectionDefinition, TyDbViewRepCutDefinition, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvClassProxyFlags, u"TYDBVIEWREPSECTIONDEFINITION",
                        kTyHvClassAppName);

namespace {

// These bits are stored in files as part of mFlags, so changing their positions would change the
// meaning of saved records.
constexpr uint32_t kMethodAligned = 1u << 0;
constexpr uint32_t kFullDepth = 1u << 1;

// Flags, participation and constraint share group 90, so a reader can tell them apart by order
// alone.
constexpr int kInt32Group = 90;
constexpr int kRealGroup = 40;

}

// A new definition has full depth on and the aligned method off, so mFlags starts at 2. The depth
// starts at the lowest finite double, a large negative number, until setDepth or a read replaces
// it.
TyDbViewRepSectionDefinition::TyDbViewRepSectionDefinition()
    : mFlags(kFullDepth),
      mDepth(std::numeric_limits<double>::lowest()),
      mParticipation(tybr::ViewEnums::ESectionParticipation(2)),
      mConstrainTo(tybr::ViewEnums::eConstrainToFirstSegment)
{
}

TyDbViewRepSectionDefinition::~TyDbViewRepSectionDefinition() = default;

uint32_t TyDbViewRepSectionDefinition::flags() const
{
    assertReadEnabled();
    return mFlags;
}

// Sets or clears the bits in flag and leaves the others alone. From the initial 2,
// setMethodAligned(true) gives 2 | 1 = 3, and setFullDepth(false) then gives 3 & ~2 = 1.
void TyDbViewRepSectionDefinition::setFlag(uint32_t flag, bool on)
{
    assertWriteEnabled();
    mFlags = on ? (mFlags | flag) : (mFlags & ~flag);
}

// The read check is made inside flags(), as the write check for the two flag setters is made
// inside setFlag().
bool TyDbViewRepSectionDefinition::methodAligned() const
{
    return (flags() & kMethodAligned) != 0;
}

void TyDbViewRepSectionDefinition::setMethodAligned(bool aligned)
{
    setFlag(kMethodAligned, aligned);
}

bool TyDbViewRepSectionDefinition::fullDepth() const
{
    return (flags() & kFullDepth) != 0;
}

void TyDbViewRepSectionDefinition::setFullDepth(bool fullDepth)
{
    setFlag(kFullDepth, fullDepth);
}

double TyDbViewRepSectionDefinition::depth() const
{
    assertReadEnabled();
    return mDepth;
}

// Leaves the full-depth flag as it is; a caller who wants that flag changed must also call
// setFullDepth.
void TyDbViewRepSectionDefinition::setDepth(double depth)
{
    assertWriteEnabled();
    mDepth = depth;
}

tybr::ViewEnums::ESectionParticipation TyDbViewRepSectionDefinition::participation() const
{
    assertReadEnabled();
    return mParticipation;
}

void TyDbViewRepSectionDefinition::setParticipation(tybr::ViewEnums::ESectionParticipation participation)
{
    assertWriteEnabled();
    mParticipation = participation;
}

tybr::ViewEnums::ESectionConstrainTo TyDbViewRepSectionDefinition::constrainTo() const
{
    assertReadEnabled();
    return mConstrainTo;
}

void TyDbViewRepSectionDefinition::setConstrainTo(tybr::ViewEnums::ESectionConstrainTo constrainTo)
{
    assertWriteEnabled();
    mConstrainTo = constrainTo;
}

Tyrn::ErrorStatus TyDbViewRepSectionDefinition::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    const Tyrn::ErrorStatus es = TyDbViewRepCutDefinition::dwgOutFields(pFiler);
    pFiler->writeUInt32(mFlags);
    pFiler->writeDouble(mDepth);
    pFiler->writeUInt32(mParticipation);
    pFiler->writeUInt32(mConstrainTo);
    // An error from the base takes precedence over the filer's status, although the four fields
    // are written in either case.
    return es != Tyrn::eOk ? es : pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepSectionDefinition::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint32_t flags = 0;
    double depth = 0.0;
    uint32_t participation = 0;
    uint32_t constrainTo = 0;
    pFiler->readUInt32(&flags);
    pFiler->readDouble(&depth);
    pFiler->readUInt32(&participation);
    pFiler->readUInt32(&constrainTo);
    // The four reads are checked together here, before the locals are cast to their enum types and
    // stored.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mFlags = flags;
    mDepth = depth;
    mParticipation = tybr::ViewEnums::ESectionParticipation(participation);
    mConstrainTo = tybr::ViewEnums::ESectionConstrainTo(constrainTo);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepSectionDefinition::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    const Tyrn::ErrorStatus es = TyDbViewRepCutDefinition::dxfOutFields(pFiler);
    pFiler->writeSubclassData(className());
    // The order 90, 40, 90, 90 is what dxfInFields expects. Swapping participation and constraint
    // would still read without an error, but into the wrong members.
    pFiler->writeUInt32(kInt32Group, mFlags);
    pFiler->writeDouble(kRealGroup, mDepth);
    pFiler->writeUInt32(kInt32Group, mParticipation);
    pFiler->writeUInt32(kInt32Group, mConstrainTo);
    return es != Tyrn::eOk ? es : pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepSectionDefinition::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part, false); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kInt32Group, item); es != Tyrn::eOk)
        return es;
    // Each value is taken out of item before the next read overwrites it. The signed long is cast
    // back to the unsigned type it was written from.
    const uint32_t flags = uint32_t(item.resval.rlong);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kRealGroup, item); es != Tyrn::eOk)
        return es;
    const double depth = item.resval.rreal;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kInt32Group, item); es != Tyrn::eOk)
        return es;
    const uint32_t participation = uint32_t(item.resval.rlong);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kInt32Group, item); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mFlags = flags;
    mDepth = depth;
    mParticipation = tybr::ViewEnums::ESectionParticipation(participation);
    // The constraint comes straight from item, which still holds the last group read.
    mConstrainTo = tybr::ViewEnums::ESectionConstrainTo(uint32_t(item.resval.rlong));
    return Tyrn::eOk;
}
