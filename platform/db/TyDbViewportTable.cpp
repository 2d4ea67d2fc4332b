#include "db/TyDbViewportTable.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

namespace {

constexpr const char16_t* kRecordSubclass = u"TyDbViewportTableRecord";
constexpr int kTargetGroup = 17;
constexpr int kDirectionGroup = 16;
constexpr int kTwistGroup = 51;

}

TYRX_DXF_DEFINE_MEMBERS(TyDbViewportTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"VPORTTABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbViewportTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"VPORT", u"TyDb");

TyDbViewportTable::TyDbViewportTable() = default;

TyDbViewportTable::~TyDbViewportTable() = default;

TyRxClass* TyDbViewportTable::recordClass() const
{
    return TyDbViewportTableRecord::desc();
}

TyDbViewportTableRecord::TyDbViewportTableRecord() = default;

TyDbViewportTableRecord::~TyDbViewportTableRecord() = default;

TyGePoint3d TyDbViewportTableRecord::target() const
{
    assertReadEnabled();
    return mTarget;
}

void TyDbViewportTableRecord::setTarget(const TyGePoint3d& target)
{
    assertWriteEnabled();
    mTarget = target;
}

TyGeVector3d TyDbViewportTableRecord::viewDirection() const
{
    assertReadEnabled();
    return mViewDirection;
}

void TyDbViewportTableRecord::setViewDirection(const TyGeVector3d& direction)
{
    assertWriteEnabled();
    mViewDirection = direction;
}

double TyDbViewportTableRecord::viewTwist() const
{
    assertReadEnabled();
    return mViewTwist;
}

void TyDbViewportTableRecord::setViewTwist(double angle)
{
    assertWriteEnabled();
    mViewTwist = angle;
}

Tyrn::ErrorStatus TyDbViewportTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writePoint3d(mTarget);
    pFiler->writeVector3d(mViewDirection);
    pFiler->writeDouble(mViewTwist);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewportTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    TyGePoint3d target;
    TyGeVector3d direction;
    double twist = 0.0;
    pFiler->readPoint3d(&target);
    pFiler->readVector3d(&direction);
    pFiler->readDouble(&twist);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(hostPart);
    mTarget = target;
    mViewDirection = direction;
    mViewTwist = twist;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewportTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kRecordSubclass);
    pFiler->writePoint3d(kTargetGroup, mTarget);
    pFiler->writeVector3d(kDirectionGroup, mViewDirection);
    pFiler->writeDouble(kTwistGroup, mViewTwist);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewportTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, kRecordSubclass); es != Tyrn::eOk)
        return es;
    TyGePoint3d target;
    TyGeVector3d direction;
    double twist = 0.0;
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kTargetGroup, target); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kDirectionGroup, direction); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kTwistGroup, twist); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    mTarget = target;
    mViewDirection = direction;
    mViewTwist = twist;
    return Tyrn::eOk;
}
