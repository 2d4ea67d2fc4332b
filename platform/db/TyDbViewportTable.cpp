/*
 * Keeps view settings as symbol table records and files them to DWG and DXF. A record holds where
 * the view looks (target, direction, twist) and which part of it is shown (height, width, centre);
 * the table itself only tells which class its records have. Both readers gather their values in
 * locals, starting with the host part that belongs to the base class, and assign the members after
 * the last check, so a failed read leaves the record as it was. Writers and readers must keep the
 * same field order, since the DWG form carries no group codes.
 */
#include "db/TyDbViewportTable.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

#include <cmath>

namespace {

constexpr const char16_t* kRecordSubclass = u"TyDbViewportTableRecord";
// The writer and the reader share these codes: changing one changes both what is written and what
// is asked for on reading, so files written before would no longer match.
constexpr int kTargetGroup = 17;
constexpr int kDirectionGroup = 16;
constexpr int kTwistGroup = 51;
constexpr int kHeightGroup = 40;
constexpr int kWidthGroup = 41;
constexpr int kCenterGroup = 12;

// The part of the view a record shows; a record filed before it had one reads with these.
struct ShownPart {
    double height = 1.0;
    double width = 1.0;
    TyGePoint2d center;

    // Only finiteness is tested: a NaN or an infinite value is refused, while a height of 0
    // passes.
    bool isValid() const
    {
        return std::isfinite(height) && std::isfinite(width) && std::isfinite(center.x) && std::isfinite(center.y);
    }
};

Tyrn::ErrorStatus dwgInShownPart(TyDbDwgFiler* pFiler, ShownPart& part)
{
    // No bytes left means the data ended after the twist. That counts as success and leaves the
    // defaults, height and width 1.0. It works only while these fields are the last ones of the
    // record.
    if (pFiler->bytesLeft() == 0)
        return Tyrn::eOk;
    pFiler->readDouble(&part.height);
    pFiler->readDouble(&part.width);
    pFiler->readPoint2d(&part.center);
    // The status comes before the values are judged, so a filer error is reported as itself and
    // not as eInvalidInput.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    return part.isValid() ? Tyrn::eOk : Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus dxfInShownPart(TyDbDxfFiler* pFiler, ShownPart& part)
{
    // The end of the data before the height leaves the defaults here too. Once anything follows,
    // height, width and centre are read in that order and the first failure ends the read.
    if (pFiler->atEOF())
        return Tyrn::eOk;
    TyGePoint3d center;
    Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kHeightGroup, part.height);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kWidthGroup, part.width);
    if (es == Tyrn::eOk)
        es = tydbDxfInPoint(pFiler, kCenterGroup, center);
    if (es != Tyrn::eOk)
        return es;
    // The centre is read as a 3D point and its z is dropped: (4, 7, 0) gives (4, 7).
    part.center.set(center.x, center.y);
    return part.isValid() ? Tyrn::eOk : Tyrn::eInvalidInput;
}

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

double TyDbViewportTableRecord::height() const
{
    assertReadEnabled();
    return mHeight;
}

void TyDbViewportTableRecord::setHeight(double height)
{
    assertWriteEnabled();
    mHeight = height;
}

double TyDbViewportTableRecord::width() const
{
    assertReadEnabled();
    return mWidth;
}

void TyDbViewportTableRecord::setWidth(double width)
{
    assertWriteEnabled();
    mWidth = width;
}

TyGePoint2d TyDbViewportTableRecord::centerPoint() const
{
    assertReadEnabled();
    return mCenter;
}

void TyDbViewportTableRecord::setCenterPoint(const TyGePoint2d& center)
{
    assertWriteEnabled();
    mCenter = center;
}

Tyrn::ErrorStatus TyDbViewportTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writePoint3d(mTarget);
    pFiler->writeVector3d(mViewDirection);
    pFiler->writeDouble(mViewTwist);
    // These three go last, because dwgInShownPart takes an earlier end of the data for a record
    // without them.
    pFiler->writeDouble(mHeight);
    pFiler->writeDouble(mWidth);
    pFiler->writePoint2d(mCenter);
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
    // This has to be asked before the shown part: with no bytes left, dwgInShownPart returns eOk
    // without asking the filer, and a failed read of the target could pass for a record that has
    // no shown part.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    ShownPart shown;
    if (const Tyrn::ErrorStatus es = dwgInShownPart(pFiler, shown); es != Tyrn::eOk)
        return es;
    // No step from here on returns an error, so the host part and the members change together.
    storeHostPart(hostPart);
    mTarget = target;
    mViewDirection = direction;
    mViewTwist = twist;
    mHeight = shown.height;
    mWidth = shown.width;
    mCenter = shown.center;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewportTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The marker stands between the base class's items and this class's own; dxfInFields asks for
    // it at the same place.
    pFiler->writeSubclassData(kRecordSubclass);
    pFiler->writePoint3d(kTargetGroup, mTarget);
    pFiler->writeVector3d(kDirectionGroup, mViewDirection);
    pFiler->writeDouble(kTwistGroup, mViewTwist);
    pFiler->writeDouble(kHeightGroup, mHeight);
    pFiler->writeDouble(kWidthGroup, mWidth);
    pFiler->writePoint2d(kCenterGroup, mCenter);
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
    // The items are taken in the order dxfOutFields writes them: 17, 16, 51, then 40, 41 and 12.
    if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kTargetGroup, target); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInVector(pFiler, kDirectionGroup, direction); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kTwistGroup, twist); es != Tyrn::eOk)
        return es;
    ShownPart shown;
    if (const Tyrn::ErrorStatus es = dxfInShownPart(pFiler, shown); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    mTarget = target;
    mViewDirection = direction;
    mViewTwist = twist;
    mHeight = shown.height;
    mWidth = shown.width;
    mCenter = shown.center;
    return Tyrn::eOk;
}
