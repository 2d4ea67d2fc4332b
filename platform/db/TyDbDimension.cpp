/*
 * Stores, measures, draws and files a linear dimension whose dimension line lies at a given angle.
 * The base class keeps the text, style, block and scaling values and turns measuredLength(), which
 * the rotated class computes from its own points, into the measurement and the shown text. Each
 * class owns one heap struct with its values, so copying and loading replace that struct by
 * assignment. A load gathers the base part and then the derived part in locals, and stores them
 * only when both are valid. Writers and readers must keep the same order of values.
 */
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
// Writer and reader share these group codes. Changing a number makes the reader ask for a group
// that drawings already written do not carry under it.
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
// The shown text's height at an overall scale of 1.
constexpr double kTextHeight = 2.5;

// A negative factor passes and gives a negative measurement. Zero, NaN and the infinities are
// refused, because the measured length is multiplied by this value.
bool isLinearFactor(double factor)
{
    return std::isfinite(factor) && factor != 0.0;
}

// Must be above zero because it multiplies the height of the drawn text.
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
    // 12.5 is formatted as 12.5000 and loses three zeros here. The loop stops at the decimal
    // point, so 100.0000 keeps the zeros of 100 and then loses only the point in the next step.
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

// Applied to values just read from a filer, which have not passed through setDimlfac() and
// setDimscale(). It repeats the tests of those two setters and also wants a finite text position.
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
    // Tested before the assignment, so a refused factor leaves the old one in place.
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

// A measured length of 10 with a dimlfac of 2 gives 20. The overall scale plays no part here.
double TyDbDimension::measurement() const
{
    assertReadEnabled();
    return measuredLength() * mpFields->dimlfac;
}

// A stored text that is not empty wins and is returned as it stands. Otherwise the measurement is
// formatted on each call, so it follows the points: a length of 6.25 at factor 2 shows as 12.5.
TyString TyDbDimension::shownText() const
{
    assertReadEnabled();
    if (!mpFields->dimensionText.isEmpty())
        return mpFields->dimensionText;
    return decimalText(measurement());
}

// Moves only the text position. Both scale values stay as they are, so enlarging a rotated
// dimension uniformly by 2 doubles its measurement through the moved points but keeps its text
// height.
Tyrn::ErrorStatus TyDbDimension::subTransformBy(const TyGeMatrix3d& transform)
{
    assertWriteEnabled();
    mpFields->textPosition.transformBy(transform);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDimension::copyFrom(const TyRxObject* pOther)
{
    // The entity part goes first, and a failure there returns before any dimension value changes.
    // The assignment below copies the contents of Fields and not the pointer, so the two objects
    // never share one allocation.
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
    // Nothing names the values in this form, so their position decides which is which. Swapping
    // the two doubles on one side only would still read without a type mismatch.
    pFiler->writePoint3d(mpFields->textPosition);
    pFiler->writeHardPointerId(mpFields->dimBlockId);
    pFiler->writeString(mpFields->dimensionText);
    pFiler->writeHardPointerId(mpFields->dimensionStyle);
    pFiler->writeDouble(mpFields->dimlfac);
    pFiler->writeDouble(mpFields->dimscale);
    return pFiler->filerStatus();
}

// Reads into the caller's holders and leaves mpFields alone, so a failure at any step here keeps
// the old dimension values. The caller hands both holders to storeDimensionPart() after checking
// its own part.
Tyrn::ErrorStatus TyDbDimension::dwgInDimensionPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& hostPart,
                                                    Fields& fields)
{
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    // The ids are read into locals and passed on to the fields only after the filer status has
    // been checked.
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
    // A file can be read without a filer error and still hold a dimscale of 0, which ends here as
    // eInvalidInput.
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

// The DXF counterpart of dwgInDimensionPart(), with the same contract: the result lands in the
// caller's holders and the stored fields stay untouched.
Tyrn::ErrorStatus TyDbDimension::dxfInDimensionPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& hostPart,
                                                    Fields& fields)
{
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, kDimensionSubclass); es != Tyrn::eOk)
        return es;
    // Each later read runs only while es is still eOk, so the first failure is the one returned.
    // The groups are asked for in the order in which dxfOutFields() writes them.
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

// The commit step of a load. It replaces all the fields at once and reports no status, so the
// readers call it after their last check.
void TyDbDimension::storeDimensionPart(TyDbFiledHostPart& hostPart, const Fields& fields)
{
    storeHostPart(hostPart);
    *mpFields = fields;
}

// The rotated dimension's own geometry. A constructor fills it with a braced list, so the order of
// these members must match the list there: exchanging two points would still compile and mix them
// up.
struct TyDbRotatedDimension::Imp {
    TyGePoint3d mXLine1;
    TyGePoint3d mXLine2;
    TyGePoint3d mDimLine;
    // In radians, since it goes straight to std::cos and std::sin.
    double mRotation = 0.0;

    bool isValid() const
    {
        return isFinite(mXLine1) && isFinite(mXLine2) && isFinite(mDimLine) && std::isfinite(mRotation);
    }
    // Has unit length by construction and lies flat in the XY plane. The projections below use its
    // dot product directly as a distance, which holds only for a unit vector.
    TyGeVector3d direction() const { return TyGeVector3d(std::cos(mRotation), std::sin(mRotation), 0.0); }
    // Where the extension line from the point meets the dimension line.
    TyGePoint3d onDimensionLine(const TyGePoint3d& point) const
    {
        // Projects the point onto the line through mDimLine. With rotation 0, mDimLine (0, 5, 0)
        // and point (3, 1, 0), the difference is (3, -4, 0), the dot product is 3 and the foot is
        // (3, 5, 0).
        const TyGeVector3d along = direction();
        return mDimLine + along * (point - mDimLine).dotProduct(along);
    }
};

TyDbRotatedDimension::TyDbRotatedDimension() : mpImp(new Imp) {}

TyDbRotatedDimension::TyDbRotatedDimension(double rotation, const TyGePoint3d& xLine1Point,
                                           const TyGePoint3d& xLine2Point, const TyGePoint3d& dimLinePoint)
    : mpImp(new Imp{xLine1Point, xLine2Point, dimLinePoint, rotation})
{
}

TyDbRotatedDimension::~TyDbRotatedDimension()
{
    delete mpImp;
}

TyGePoint3d TyDbRotatedDimension::xLine1Point() const
{
    assertReadEnabled();
    return mpImp->mXLine1;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setXLine1Point(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mXLine1 = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbRotatedDimension::xLine2Point() const
{
    assertReadEnabled();
    return mpImp->mXLine2;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setXLine2Point(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mXLine2 = point;
    return Tyrn::eOk;
}

TyGePoint3d TyDbRotatedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return mpImp->mDimLine;
}

Tyrn::ErrorStatus TyDbRotatedDimension::setDimLinePoint(const TyGePoint3d& point)
{
    assertWriteEnabled();
    mpImp->mDimLine = point;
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

// Measures along the dimension line and not from point to point: (0, 0, 0) and (3, 4, 0) at
// rotation 0 give 3, not 5. The absolute value makes the order of the two points irrelevant.
double TyDbRotatedDimension::measuredLength() const
{
    return std::fabs((mpImp->mXLine2 - mpImp->mXLine1).dotProduct(mpImp->direction()));
}

Tyrn::ErrorStatus TyDbRotatedDimension::subTransformBy(const TyGeMatrix3d& transform)
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::subTransformBy(transform); es != Tyrn::eOk)
        return es;
    // The angle cannot be transformed as a number, so it is turned into a direction, transformed
    // like the points and read back as an angle.
    TyGeVector3d along = mpImp->direction();
    along.transformBy(transform);
    mpImp->mXLine1.transformBy(transform);
    mpImp->mXLine2.transformBy(transform);
    mpImp->mDimLine.transformBy(transform);
    // atan2 needs no unit vector, so a positive uniform scale leaves the angle alone. A quarter
    // turn about Z takes direction (1, 0, 0) to (0, 1, 0), and atan2(1, 0) gives pi/2. The result
    // lies between -pi and pi, whatever angle was set before.
    mpImp->mRotation = std::atan2(along.y, along.x);
    return Tyrn::eOk;
}

bool TyDbRotatedDimension::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    TyGiGeometry& geometry = pWorldDraw->geometry();
    // The feet end the extension lines and also bound the dimension line, so the three strokes
    // meet exactly.
    const TyGePoint3d foot1 = mpImp->onDimensionLine(mpImp->mXLine1);
    const TyGePoint3d foot2 = mpImp->onDimensionLine(mpImp->mXLine2);
    const TyGePoint3d extension1[] = {mpImp->mXLine1, foot1};
    const TyGePoint3d extension2[] = {mpImp->mXLine2, foot2};
    const TyGePoint3d dimensionLine[] = {foot1, foot2};
    geometry.polyline(2, extension1);
    geometry.polyline(2, extension2);
    geometry.polyline(2, dimensionLine);
    // Held in a local so that the characters behind constPtr() live through the drawing call.
    const TyString text = shownText();
    // At a dimscale of 4 the text is 2.5 * 4 = 10 high.
    geometry.text(textPosition(), TyGeVector3d::kZAxis, mpImp->direction(), kTextHeight * dimscale(), text.constPtr());
    return true;
}

Tyrn::ErrorStatus TyDbRotatedDimension::subGetGeomExtents(TyDbExtents& extents) const
{
    // Starts as a box of zero size at a real point, so nothing but this dimension's points can
    // widen it. The feet are added too, because the dimension line may lie away from the measured
    // points.
    extents = TyDbExtents(mpImp->mXLine1, mpImp->mXLine1);
    for (const TyGePoint3d& point : {mpImp->mXLine2, mpImp->mDimLine, mpImp->onDimensionLine(mpImp->mXLine1),
                                     mpImp->onDimensionLine(mpImp->mXLine2), textPosition()})
        extents.addPoint(point);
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
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpImp->mXLine1);
    pFiler->writePoint3d(mpImp->mXLine2);
    pFiler->writePoint3d(mpImp->mDimLine);
    pFiler->writeDouble(mpImp->mRotation);
    return pFiler->filerStatus();
}

// The base part, this class's part and the validity check all come before the first store, so a
// drawing that fails halfway does not leave new base values beside old points.
Tyrn::ErrorStatus TyDbRotatedDimension::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    Fields fields;
    if (const Tyrn::ErrorStatus es = dwgInDimensionPart(pFiler, hostPart, fields); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    Imp filed;
    pFiler->readPoint3d(&filed.mXLine1);
    pFiler->readPoint3d(&filed.mXLine2);
    pFiler->readPoint3d(&filed.mDimLine);
    pFiler->readDouble(&filed.mRotation);
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    // Past the last check: from here the load reports only eOk.
    storeDimensionPart(hostPart, fields);
    *mpImp = filed;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbRotatedDimension::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDimension::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Starts this class's own part after the base part is complete. dxfInFields() expects the two
    // subclass names in that same order.
    tydbDxfOutClassVersion(pFiler, kRotatedSubclass);
    pFiler->writePoint3d(kXLine1Group, mpImp->mXLine1);
    pFiler->writePoint3d(kXLine2Group, mpImp->mXLine2);
    pFiler->writePoint3d(kDimLineGroup, mpImp->mDimLine);
    return pFiler->writeDouble(kRotationGroup, mpImp->mRotation);
}

Tyrn::ErrorStatus TyDbRotatedDimension::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    Fields fields;
    if (const Tyrn::ErrorStatus es = dxfInDimensionPart(pFiler, hostPart, fields); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, kRotatedSubclass); es != Tyrn::eOk)
        return es;
    // A fresh Imp takes the groups, so the current points survive a failed read.
    Imp filed;
    Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kXLine1Group, filed.mXLine1);
    if (es == Tyrn::eOk)
        es = tydbDxfInPoint(pFiler, kXLine2Group, filed.mXLine2);
    if (es == Tyrn::eOk)
        es = tydbDxfInPoint(pFiler, kDimLineGroup, filed.mDimLine);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kRotationGroup, filed.mRotation);
    if (es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    storeDimensionPart(hostPart, fields);
    *mpImp = filed;
    return Tyrn::eOk;
}
