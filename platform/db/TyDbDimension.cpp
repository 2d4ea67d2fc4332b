#include "db/TyDbDimension.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbExtents.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGeVector3d.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <cmath>

namespace {

constexpr const char16_t* kDimensionSubclass = u"TyDbDimension";
constexpr const char16_t* kRotatedSubclass = u"TyDbRotatedDimension";
constexpr int kTextPositionGroup = 11;
constexpr int kBlockGroup = 340;
constexpr int kTextGroup = 1;
constexpr int kStyleGroup = 341;
constexpr int kLinearFactorGroup = 144;
constexpr int kOverallScaleGroup = 40;
constexpr int kXLine1Group = 13;
constexpr int kXLine2Group = 14;
constexpr int kDimLineGroup = 10;
constexpr int kRotationGroup = 50;
constexpr const char16_t* kAlignedSubclass = u"TyDbAlignedDimension";
// The shown text's height at an overall scale of 1.
constexpr double kTextHeight = 2.5;

bool isLinearFactor(double factor)
{
    return std::isfinite(factor) && factor != 0.0;
}

bool isOverallScale(double scale)
{
    return std::isfinite(scale) && scale > 0.0;
}

bool isFinite(const TyGePoint3d& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Up to four decimals, without trailing zeros.
TyString decimalText(double value)
{
    const TyString text = TyString::format(u"%.4f", value);
    int length = text.length();
    while (length > 0 && text.getAt(length - 1) == u'0')
        --length;
    if (length > 0 && text.getAt(length - 1) == u'.')
        --length;
    return text.left(length);
}

}

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDimension, TyDbEntity);
TYRX_DXF_DEFINE_MEMBERS(TyDbRotatedDimension, TyDbDimension, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"ROTATEDDIMENSION", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbAlignedDimension, TyDbDimension, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"ALIGNEDDIMENSION", u"TyDb");

bool TyDbDimension::Fields::isValid() const
{
    return isFinite(textPosition) && isLinearFactor(dimlfac) && isOverallScale(dimscale);
}

TyDbDimension::TyDbDimension() : mpFields(new Fields) {}

TyDbDimension::~TyDbDimension()
{
    delete mpFields;
}

TyGePoint3d TyDbDimension::textPosition() const
{
    assertReadEnabled();
    return mpFields->textPosition;
}

Tyrn::ErrorStatus TyDbDimension::setTextPosition(const TyGePoint3d& position)
{
    assertWriteEnabled();
    mpFields->textPosition = position;
    return Tyrn::eOk;
}

TyDbObjectId TyDbDimension::dimBlockId() const
{
    assertReadEnabled();
    return mpFields->dimBlockId;
}

Tyrn::ErrorStatus TyDbDimension::setDimBlockId(const TyDbObjectId& blockId)
{
    assertWriteEnabled();
    mpFields->dimBlockId = blockId;
    return Tyrn::eOk;
}

TyString TyDbDimension::dimensionText() const
{
    assertReadEnabled();
    return mpFields->dimensionText;
}

Tyrn::ErrorStatus TyDbDimension::setDimensionText(const TyString& text)
{
    assertWriteEnabled();
    mpFields->dimensionText = text;
    return Tyrn::eOk;
}

TyDbObjectId TyDbDimension::dimensionStyle() const
{
    assertReadEnabled();
    return mpFields->dimensionStyle;
}

Tyrn::ErrorStatus TyDbDimension::setDimensionStyle(const TyDbObjectId& styleId)
{
    assertWriteEnabled();
    mpFields->dimensionStyle = styleId;
    return Tyrn::eOk;
}

double TyDbDimension::dimlfac() const
{
    assertReadEnabled();
    return mpFields->dimlfac;
}

Tyrn::ErrorStatus TyDbDimension::setDimlfac(double factor)
{
    assertWriteEnabled();
    if (!isLinearFactor(factor))
        return Tyrn::eInvalidInput;
    mpFields->dimlfac = factor;
    return Tyrn::eOk;
}

double TyDbDimension::dimscale() const
{
    assertReadEnabled();
    return mpFields->dimscale;
}

Tyrn::ErrorStatus TyDbDimension::setDimscale(double scale)
{
    assertWriteEnabled();
    if (!isOverallScale(scale))
        return Tyrn::eInvalidInput;
    mpFields->dimscale = scale;
    return Tyrn::eOk;
}

double TyDbDimension::measurement() const
{
    assertReadEnabled();
    return measuredLength() * mpFields->dimlfac;
}

TyString TyDbDimension::shownText() const
{
    assertReadEnabled();
    if (!mpFields->dimensionText.isEmpty())
        return mpFields->dimensionText;
    return decimalText(measurement());
}

Tyrn::ErrorStatus TyDbDimension::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpFields->textPosition.transformBy(transform);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDimension::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpFields = *TyDbDimension::cast(pOther)->mpFields;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDimension::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpFields->textPosition);
    pFiler->writeHardPointerId(mpFields->dimBlockId);
    pFiler->writeString(mpFields->dimensionText);
    pFiler->writeHardPointerId(mpFields->dimensionStyle);
    pFiler->writeDouble(mpFields->dimlfac);
    pFiler->writeDouble(mpFields->dimscale);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbDimension::dwgInDimensionPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& hostPart,
                                                    Fields& fields)
{
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    TyDbHardPointerId blockId;
    TyDbHardPointerId styleId;
    pFiler->readPoint3d(&fields.textPosition);
    pFiler->readHardPointerId(&blockId);
    pFiler->readString(fields.dimensionText);
    pFiler->readHardPointerId(&styleId);
    pFiler->readDouble(&fields.dimlfac);
    pFiler->readDouble(&fields.dimscale);
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    fields.dimBlockId = blockId;
    fields.dimensionStyle = styleId;
    return fields.isValid() ? Tyrn::eOk : Tyrn::eInvalidInput;
}

Tyrn::ErrorStatus TyDbDimension::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, kDimensionSubclass);
    pFiler->writePoint3d(kTextPositionGroup, mpFields->textPosition);
    pFiler->writeObjectId(kBlockGroup, mpFields->dimBlockId);
    pFiler->writeString(kTextGroup, mpFields->dimensionText);
    pFiler->writeObjectId(kStyleGroup, mpFields->dimensionStyle);
    pFiler->writeDouble(kLinearFactorGroup, mpFields->dimlfac);
    return pFiler->writeDouble(kOverallScaleGroup, mpFields->dimscale);
}

Tyrn::ErrorStatus TyDbDimension::dxfInDimensionPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& hostPart,
                                                    Fields& fields)
{
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, kDimensionSubclass); es != Tyrn::eOk)
        return es;
    Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kTextPositionGroup, fields.textPosition);
    if (es == Tyrn::eOk)
        es = tydbDxfInId(pFiler, kBlockGroup, fields.dimBlockId);
    if (es == Tyrn::eOk)
        es = tydbDxfInString(pFiler, kTextGroup, fields.dimensionText);
    if (es == Tyrn::eOk)
        es = tydbDxfInId(pFiler, kStyleGroup, fields.dimensionStyle);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kLinearFactorGroup, fields.dimlfac);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kOverallScaleGroup, fields.dimscale);
    if (es != Tyrn::eOk)
        return es;
    return fields.isValid() ? Tyrn::eOk : Tyrn::eInvalidInput;
}

void TyDbDimension::storeDimensionPart(TyDbFiledHostPart& hostPart, const Fields& fields)
{
    storeHostPart(hostPart);
    *mpFields = fields;
}

namespace {

// The points of a dimension that measures a length: the two extension-line points and a point
// on the dimension line.
struct LinearPoints {
    TyGePoint3d xLine1;
    TyGePoint3d xLine2;
    TyGePoint3d dimLine;

    bool isValid() const { return isFinite(xLine1) && isFinite(xLine2) && isFinite(dimLine); }
    void transformBy(const TyGeMatrix3d& transform)
    {
        xLine1.transformBy(transform);
        xLine2.transformBy(transform);
        dimLine.transformBy(transform);
    }
    // Where the extension line from the point meets the dimension line along the unit vector.
    TyGePoint3d onDimensionLine(const TyGePoint3d& point, const TyGeVector3d& along) const
    {
        return dimLine + along * (point - dimLine).dotProduct(along);
    }
};

void dwgOutLinearPoints(TyDbDwgFiler* pFiler, const LinearPoints& points)
{
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(points.xLine1);
    pFiler->writePoint3d(points.xLine2);
    pFiler->writePoint3d(points.dimLine);
}

// The version and the points; the status stays in the filer.
Tyrn::ErrorStatus dwgInLinearPoints(TyDbDwgFiler* pFiler, LinearPoints& points)
{
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->readPoint3d(&points.xLine1);
    pFiler->readPoint3d(&points.xLine2);
    pFiler->readPoint3d(&points.dimLine);
    return pFiler->filerStatus();
}

void dxfOutLinearPoints(TyDbDxfFiler* pFiler, const char16_t* subclassName, const LinearPoints& points)
{
    tydbDxfOutClassVersion(pFiler, subclassName);
    pFiler->writePoint3d(kXLine1Group, points.xLine1);
    pFiler->writePoint3d(kXLine2Group, points.xLine2);
    pFiler->writePoint3d(kDimLineGroup, points.dimLine);
}

Tyrn::ErrorStatus dxfInLinearPoints(TyDbDxfFiler* pFiler, const char16_t* subclassName, LinearPoints& points)
{
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, subclassName); es != Tyrn::eOk)
        return es;
    Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kXLine1Group, points.xLine1);
    if (es == Tyrn::eOk)
        es = tydbDxfInPoint(pFiler, kXLine2Group, points.xLine2);
    if (es == Tyrn::eOk)
        es = tydbDxfInPoint(pFiler, kDimLineGroup, points.dimLine);
    return es;
}

// Both extension lines, the dimension line between their feet and the text along it.
void drawLinear(TyGiGeometry& geometry, const LinearPoints& points, const TyGeVector3d& along,
                const TyGePoint3d& textPosition, double textHeight, const TyString& text)
{
    const TyGePoint3d foot1 = points.onDimensionLine(points.xLine1, along);
    const TyGePoint3d foot2 = points.onDimensionLine(points.xLine2, along);
    const TyGePoint3d extension1[] = {points.xLine1, foot1};
    const TyGePoint3d extension2[] = {points.xLine2, foot2};
    const TyGePoint3d dimensionLine[] = {foot1, foot2};
    geometry.polyline(2, extension1);
    geometry.polyline(2, extension2);
    geometry.polyline(2, dimensionLine);
    geometry.text(textPosition, TyGeVector3d::kZAxis, along, textHeight, text.constPtr());
}

TyDbExtents linearExtents(const LinearPoints& points, const TyGeVector3d& along, const TyGePoint3d& textPosition)
{
    TyDbExtents extents(points.xLine1, points.xLine1);
    for (const TyGePoint3d& point : {points.xLine2, points.dimLine, points.onDimensionLine(points.xLine1, along),
                                     points.onDimensionLine(points.xLine2, along), textPosition})
        extents.addPoint(point);
    return extents;
}

}

struct TyDbRotatedDimension::Imp {
    LinearPoints mPoints;
    double mRotation = 0.0;

    bool isValid() const { return mPoints.isValid() && std::isfinite(mRotation); }
    TyGeVector3d direction() const { return TyGeVector3d(std::cos(mRotation), std::sin(mRotation), 0.0); }
};

TyDbRotatedDimension::TyDbRotatedDimension() : mpImp(new Imp) {}

TyDbRotatedDimension::TyDbRotatedDimension(double rotation, const TyGePoint3d& xLine1Point,
                                           const TyGePoint3d& xLine2Point, const TyGePoint3d& dimLinePoint)
    : mpImp(new Imp{{xLine1Point, xLine2Point, dimLinePoint}, rotation})
{
}

TyDbRotatedDimension::~TyDbRotatedDimension()
{
    delete mpImp;
}

TyGePoint3d TyDbRotatedDimension::xLine1Point() const
{
    assertReadEnabled();
    return mpImp->mPoints.xLine1;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setXLine1Point(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mPoints.xLine1 = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbRotatedDimension::xLine2Point() const
{
    assertReadEnabled();
    return mpImp->mPoints.xLine2;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setXLine2Point(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mPoints.xLine2 = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbRotatedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return mpImp->mPoints.dimLine;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setDimLinePoint(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mPoints.dimLine = point;
    return Tyrn::eOk;
}

double TyDbRotatedDimension::rotation() const
{
    assertReadEnabled();
    return mpImp->mRotation;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setRotation(double rotation)
{
    assertWriteEnabled();
    mpImp->mRotation = rotation;
    return Tyrn::eOk;
}

double TyDbRotatedDimension::measuredLength() const
{
    return std::fabs((mpImp->mPoints.xLine2 - mpImp->mPoints.xLine1).dotProduct(mpImp->direction()));
}

Tyrn::ErrorStatus TyDbRotatedDimension::subTransformBy(const TyGeMatrix3d& transform)
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::subTransformBy(transform); es != Tyrn::eOk)
        return es;
    TyGeVector3d along = mpImp->direction();
    along.transformBy(transform);
    mpImp->mPoints.transformBy(transform);
    mpImp->mRotation = std::atan2(along.y, along.x);
    return Tyrn::eOk;
}

bool TyDbRotatedDimension::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    drawLinear(pWorldDraw->geometry(), mpImp->mPoints, mpImp->direction(), textPosition(), kTextHeight * dimscale(),
               shownText());
    return true;
}

Tyrn::ErrorStatus TyDbRotatedDimension::subGetGeomExtents(TyDbExtents& extents) const
{
    extents = linearExtents(mpImp->mPoints, mpImp->direction(), textPosition());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRotatedDimension::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbRotatedDimension::cast(pOther)->mpImp;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRotatedDimension::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    dwgOutLinearPoints(pFiler, mpImp->mPoints);
    pFiler->writeDouble(mpImp->mRotation);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbRotatedDimension::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    Fields fields;
    if (const Tyrn::ErrorStatus es = dwgInDimensionPart(pFiler, hostPart, fields); es != Tyrn::eOk)
        return es;
    Imp filed;
    if (const Tyrn::ErrorStatus es = dwgInLinearPoints(pFiler, filed.mPoints); es != Tyrn::eOk)
        return es;
    pFiler->readDouble(&filed.mRotation);
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    storeDimensionPart(hostPart, fields);
    *mpImp = filed;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRotatedDimension::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    dxfOutLinearPoints(pFiler, kRotatedSubclass, mpImp->mPoints);
    return pFiler->writeDouble(kRotationGroup, mpImp->mRotation);
}

Tyrn::ErrorStatus TyDbRotatedDimension::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    Fields fields;
    if (const Tyrn::ErrorStatus es = dxfInDimensionPart(pFiler, hostPart, fields); es != Tyrn::eOk)
        return es;
    Imp filed;
    if (const Tyrn::ErrorStatus es = dxfInLinearPoints(pFiler, kRotatedSubclass, filed.mPoints); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInDouble(pFiler, kRotationGroup, filed.mRotation); es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    storeDimensionPart(hostPart, fields);
    *mpImp = filed;
    return Tyrn::eOk;
}

struct TyDbAlignedDimension::Imp {
    LinearPoints mPoints;

    // Along the line of the extension-line points; along X while they coincide.
    TyGeVector3d direction() const
    {
        const TyGeVector3d span = mPoints.xLine2 - mPoints.xLine1;
        return span.isZeroLength() ? TyGeVector3d::kXAxis : span.normal();
    }
};

TyDbAlignedDimension::TyDbAlignedDimension() : mpImp(new Imp) {}

TyDbAlignedDimension::TyDbAlignedDimension(const TyGePoint3d& xLine1Point, const TyGePoint3d& xLine2Point,
                                           const TyGePoint3d& dimLinePoint)
    : mpImp(new Imp{{xLine1Point, xLine2Point, dimLinePoint}})
{
}

TyDbAlignedDimension::~TyDbAlignedDimension()
{
    delete mpImp;
}

TyGePoint3d TyDbAlignedDimension::xLine1Point() const
{
    assertReadEnabled();
    return mpImp->mPoints.xLine1;
}

Tyrn::ErrorStatus TyDbAlignedDimension::setXLine1Point(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mPoints.xLine1 = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbAlignedDimension::xLine2Point() const
{
    assertReadEnabled();
    return mpImp->mPoints.xLine2;
}

Tyrn::ErrorStatus TyDbAlignedDimension::setXLine2Point(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mPoints.xLine2 = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbAlignedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return mpImp->mPoints.dimLine;
}

Tyrn::ErrorStatus TyDbAlignedDimension::setDimLinePoint(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mPoints.dimLine = point;
    return Tyrn::eOk;
}

double TyDbAlignedDimension::measuredLength() const
{
    return mpImp->mPoints.xLine1.distanceTo(mpImp->mPoints.xLine2);
}

Tyrn::ErrorStatus TyDbAlignedDimension::subTransformBy(const TyGeMatrix3d& transform)
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::subTransformBy(transform); es != Tyrn::eOk)
        return es;
    mpImp->mPoints.transformBy(transform);
    return Tyrn::eOk;
}

bool TyDbAlignedDimension::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    drawLinear(pWorldDraw->geometry(), mpImp->mPoints, mpImp->direction(), textPosition(), kTextHeight * dimscale(),
               shownText());
    return true;
}

Tyrn::ErrorStatus TyDbAlignedDimension::subGetGeomExtents(TyDbExtents& extents) const
{
    extents = linearExtents(mpImp->mPoints, mpImp->direction(), textPosition());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAlignedDimension::copyFrom(const TyRxObject* pOther)
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::copyFrom(pOther); es != Tyrn::eOk)
        return es;
    *mpImp = *TyDbAlignedDimension::cast(pOther)->mpImp;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAlignedDimension::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    dwgOutLinearPoints(pFiler, mpImp->mPoints);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAlignedDimension::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    Fields fields;
    if (const Tyrn::ErrorStatus es = dwgInDimensionPart(pFiler, hostPart, fields); es != Tyrn::eOk)
        return es;
    Imp filed;
    if (const Tyrn::ErrorStatus es = dwgInLinearPoints(pFiler, filed.mPoints); es != Tyrn::eOk)
        return es;
    if (!filed.mPoints.isValid())
        return Tyrn::eInvalidInput;
    storeDimensionPart(hostPart, fields);
    *mpImp = filed;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAlignedDimension::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    dxfOutLinearPoints(pFiler, kAlignedSubclass, mpImp->mPoints);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAlignedDimension::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    Fields fields;
    if (const Tyrn::ErrorStatus es = dxfInDimensionPart(pFiler, hostPart, fields); es != Tyrn::eOk)
        return es;
    Imp filed;
    if (const Tyrn::ErrorStatus es = dxfInLinearPoints(pFiler, kAlignedSubclass, filed.mPoints); es != Tyrn::eOk)
        return es;
    if (!filed.mPoints.isValid())
        return Tyrn::eInvalidInput;
    storeDimensionPart(hostPart, fields);
    *mpImp = filed;
    return Tyrn::eOk;
}
