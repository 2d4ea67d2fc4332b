/*
 * Holds an eye point, a target point and an up vector as a database object, and files them to DWG
 * and DXF. Both formats carry the three values in the order eye, target, up vector after the base
 * object's data, and the read methods depend on that order. Reading gathers everything into locals
 * and assigns the members once the last read has succeeded, so a failed read leaves the three
 * values as they were.
 */
#include "viewrep/TyDbViewRepOrientation.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepOrientation, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPORIENTATION", kTyHvClassAppName);

namespace {

// Eye and target share this group code in DXF, so their position in the record alone tells them
// apart.
constexpr int kPointGroup = 10;
constexpr int kUpVectorGroup = 210;

TyGePoint3d pointOf(const resbuf& item)
{
    return {item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]};
}

TyGeVector3d vectorOf(const resbuf& item)
{
    return {item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]};
}

}

TyDbViewRepOrientation::TyDbViewRepOrientation() = default;

// The parameters run eye first, then target, unlike the initialiser list. Both are points, so a
// call with the two swapped still compiles.
TyDbViewRepOrientation::TyDbViewRepOrientation(const TyGePoint3d& eye, const TyGePoint3d& target,
                                               const TyGeVector3d& upVector)
    : mTarget(target), mEye(eye), mUpVector(upVector)
{
}

TyDbViewRepOrientation::~TyDbViewRepOrientation() = default;

// The getters return references to the members, so a reference kept by a caller shows later
// changes made by the setters or by a read.
const TyGePoint3d& TyDbViewRepOrientation::eye() const
{
    assertReadEnabled();
    return mEye;
}

const TyGePoint3d& TyDbViewRepOrientation::target() const
{
    assertReadEnabled();
    return mTarget;
}

const TyGeVector3d& TyDbViewRepOrientation::upVector() const
{
    assertReadEnabled();
    return mUpVector;
}

void TyDbViewRepOrientation::setEye(const TyGePoint3d& eye)
{
    assertWriteEnabled();
    mEye = eye;
}

void TyDbViewRepOrientation::setTarget(const TyGePoint3d& target)
{
    assertWriteEnabled();
    mTarget = target;
}

// The vector is kept as given, with its length unchanged.
void TyDbViewRepOrientation::setUpVector(const TyGeVector3d& upVector)
{
    assertWriteEnabled();
    mUpVector = upVector;
}

Tyrn::ErrorStatus TyDbViewRepOrientation::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writePoint3d(mEye);
    pFiler->writePoint3d(mTarget);
    pFiler->writeVector3d(mUpVector);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepOrientation::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    TyGePoint3d eye;
    TyGePoint3d target;
    TyGeVector3d upVector;
    pFiler->readPoint3d(&eye);
    pFiler->readPoint3d(&target);
    pFiler->readVector3d(&upVector);
    // One status check covers the three reads above, and it has to come before the members are
    // assigned.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mEye = eye;
    mTarget = target;
    mUpVector = upVector;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepOrientation::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(className());
    // The eye must be written before the target, because dxfInFields takes the first group 10 as
    // the eye and the second as the target.
    pFiler->writePoint3d(kPointGroup, mEye);
    pFiler->writePoint3d(kPointGroup, mTarget);
    pFiler->writeVector3d(kUpVectorGroup, mUpVector);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepOrientation::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kPointGroup, item); es != Tyrn::eOk)
        return es;
    // The point is copied out here because the next read reuses item.
    const TyGePoint3d eye = pointOf(item);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kPointGroup, item); es != Tyrn::eOk)
        return es;
    const TyGePoint3d target = pointOf(item);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kUpVectorGroup, item); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mEye = eye;
    mTarget = target;
    // No read follows the one for group 210, so item still holds the up vector and needs no local
    // copy.
    mUpVector = vectorOf(item);
    return Tyrn::eOk;
}
