/*
 * Keeps a view as one set of fields in its record and files it in DWG and DXF form. The accessors
 * assert the open mode and then go straight to mFields. Both writers let the base class write
 * first and then put out the record's own fields in a fixed order, which the readers repeat, so a
 * new field has to go in at the same place on both sides. The readers fill a local Fields and copy
 * it to mFields once every read has succeeded, so a failed read leaves mFields as it was.
 */
#include "db/TyDbViewTable.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

namespace {

// Marks where the record's own groups begin in DXF: dxfOutFields writes it after the base class
// part and dxfInFields asks for it at the same point.
constexpr const char16_t* kRecordSubclass = u"TyDbViewTableRecord";
constexpr int kTargetGroup = 17;
constexpr int kDirectionGroup = 11;
constexpr int kCenterGroup = 10;
// Width is 41 and height 40 here, while TyDbViewport.cpp files width as 40 and height as 41, so
// these constants can't be shared between the two.
constexpr int kWidthGroup = 41;
constexpr int kHeightGroup = 40;
constexpr int kTwistGroup = 50;
constexpr int kLensGroup = 42;
constexpr int kFrontClipGroup = 43;
constexpr int kBackClipGroup = 44;
constexpr int kFrontClipOnGroup = 290;
constexpr int kBackClipOnGroup = 291;
constexpr int kPerspectiveGroup = 292;
constexpr int kVisualStyleGroup = 348;

}

// Supplies the runtime class of the table, with its DXF name; the second use does the same for the
// record, whose desc() recordClass returns.
TYRX_DXF_DEFINE_MEMBERS(TyDbViewTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"VIEWTABLE",
                        u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbViewTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"VIEW", u"TyDb");

TyDbViewTable::TyDbViewTable() = default;

TyDbViewTable::~TyDbViewTable() = default;

// Ties the table to its record type through the runtime class, without creating a record.
TyRxClass* TyDbViewTable::recordClass() const
{
    return TyDbViewTableRecord::desc();
}

TyDbViewTableRecord::TyDbViewTableRecord() = default;

TyDbViewTableRecord::~TyDbViewTableRecord() = default;

TyGePoint3d TyDbViewTableRecord::target() const
{
    assertReadEnabled();
    return mFields.target;
}

// Like the other setters of this record, it stores the value as given and has no status to return;
// the only condition is that the record is open for write.
void TyDbViewTableRecord::setTarget(const TyGePoint3d& target)
{
    assertWriteEnabled();
    mFields.target = target;
}

TyGeVector3d TyDbViewTableRecord::viewDirection() const
{
    assertReadEnabled();
    return mFields.viewDirection;
}

// The vector keeps the length it was given; it is not made a unit vector here or when it is read.
void TyDbViewTableRecord::setViewDirection(const TyGeVector3d& direction)
{
    assertWriteEnabled();
    mFields.viewDirection = direction;
}

TyGePoint2d TyDbViewTableRecord::centerPoint() const
{
    assertReadEnabled();
    return mFields.center;
}

void TyDbViewTableRecord::setCenterPoint(const TyGePoint2d& center)
{
    assertWriteEnabled();
    mFields.center = center;
}

double TyDbViewTableRecord::width() const
{
    assertReadEnabled();
    return mFields.width;
}

void TyDbViewTableRecord::setWidth(double width)
{
    assertWriteEnabled();
    mFields.width = width;
}

double TyDbViewTableRecord::height() const
{
    assertReadEnabled();
    return mFields.height;
}

void TyDbViewTableRecord::setHeight(double height)
{
    assertWriteEnabled();
    mFields.height = height;
}

double TyDbViewTableRecord::viewTwist() const
{
    assertReadEnabled();
    return mFields.twist;
}

// The angle is neither converted nor brought into one turn, so viewTwist returns the very number
// set, and both writers file that same number.
void TyDbViewTableRecord::setViewTwist(double angle)
{
    assertWriteEnabled();
    mFields.twist = angle;
}

double TyDbViewTableRecord::lensLength() const
{
    assertReadEnabled();
    return mFields.lensLength;
}

void TyDbViewTableRecord::setLensLength(double length)
{
    assertWriteEnabled();
    mFields.lensLength = length;
}

double TyDbViewTableRecord::frontClipDistance() const
{
    assertReadEnabled();
    return mFields.frontClip;
}

void TyDbViewTableRecord::setFrontClipDistance(double distance)
{
    assertWriteEnabled();
    mFields.frontClip = distance;
}

double TyDbViewTableRecord::backClipDistance() const
{
    assertReadEnabled();
    return mFields.backClip;
}

void TyDbViewTableRecord::setBackClipDistance(double distance)
{
    assertWriteEnabled();
    mFields.backClip = distance;
}

bool TyDbViewTableRecord::frontClipEnabled() const
{
    assertReadEnabled();
    return mFields.frontClipOn;
}

// The switch and the distance are separate fields: turning clipping off leaves frontClip in place,
// and it is still filed, so turning it on again brings back the old distance. The back clip works
// the same way.
void TyDbViewTableRecord::setFrontClipEnabled(bool on)
{
    assertWriteEnabled();
    mFields.frontClipOn = on;
}

bool TyDbViewTableRecord::backClipEnabled() const
{
    assertReadEnabled();
    return mFields.backClipOn;
}

void TyDbViewTableRecord::setBackClipEnabled(bool on)
{
    assertWriteEnabled();
    mFields.backClipOn = on;
}

bool TyDbViewTableRecord::perspectiveEnabled() const
{
    assertReadEnabled();
    return mFields.perspective;
}

void TyDbViewTableRecord::setPerspectiveEnabled(bool on)
{
    assertWriteEnabled();
    mFields.perspective = on;
}

TyDbObjectId TyDbViewTableRecord::visualStyle() const
{
    assertReadEnabled();
    return mFields.visualStyle;
}

void TyDbViewTableRecord::setVisualStyle(const TyDbObjectId& visualStyleId)
{
    assertWriteEnabled();
    mFields.visualStyle = visualStyleId;
}

Tyrn::ErrorStatus TyDbViewTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The base class part has to come first, since dwgInFields takes it off the filer before it
    // reads the record's own fields.
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // DWG data carries no group numbers here, so a value is known only by its place. Swapping two
    // of these lines without the same swap in dwgInFields would, for example, exchange width and
    // height unnoticed, as both are doubles.
    pFiler->writePoint3d(mFields.target);
    pFiler->writeVector3d(mFields.viewDirection);
    pFiler->writePoint2d(mFields.center);
    pFiler->writeDouble(mFields.width);
    pFiler->writeDouble(mFields.height);
    pFiler->writeDouble(mFields.twist);
    pFiler->writeDouble(mFields.lensLength);
    pFiler->writeDouble(mFields.frontClip);
    pFiler->writeDouble(mFields.backClip);
    pFiler->writeBool(mFields.frontClipOn);
    pFiler->writeBool(mFields.backClipOn);
    pFiler->writeBool(mFields.perspective);
    pFiler->writeHardPointerId(mFields.visualStyle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The base class part is kept aside in hostPart and stored only at the end, together with the
    // record's own fields, so that the two change together or not at all.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    Fields read;
    // The filer reads a hard pointer into an id of its own type, so the visual style goes through
    // this local and is copied to the plain object id in the fields afterwards.
    TyDbHardPointerId visualStyleId;
    pFiler->readPoint3d(&read.target);
    pFiler->readVector3d(&read.viewDirection);
    pFiler->readPoint2d(&read.center);
    pFiler->readDouble(&read.width);
    pFiler->readDouble(&read.height);
    pFiler->readDouble(&read.twist);
    pFiler->readDouble(&read.lensLength);
    pFiler->readDouble(&read.frontClip);
    pFiler->readDouble(&read.backClip);
    pFiler->readBool(&read.frontClipOn);
    pFiler->readBool(&read.backClipOn);
    pFiler->readBool(&read.perspective);
    pFiler->readHardPointerId(&visualStyleId);
    // The single reads are not checked one by one; the filer's status is asked once here, before
    // any of the values is used.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.visualStyle = visualStyleId;
    // From here on no step returns an error, so the record takes over both parts in full.
    storeHostPart(hostPart);
    mFields = read;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kRecordSubclass);
    pFiler->writePoint3d(kTargetGroup, mFields.target);
    pFiler->writeVector3d(kDirectionGroup, mFields.viewDirection);
    pFiler->writePoint2d(kCenterGroup, mFields.center);
    pFiler->writeDouble(kWidthGroup, mFields.width);
    pFiler->writeDouble(kHeightGroup, mFields.height);
    pFiler->writeDouble(kTwistGroup, mFields.twist);
    pFiler->writeDouble(kLensGroup, mFields.lensLength);
    pFiler->writeDouble(kFrontClipGroup, mFields.frontClip);
    pFiler->writeDouble(kBackClipGroup, mFields.backClip);
    pFiler->writeBool(kFrontClipOnGroup, mFields.frontClipOn);
    pFiler->writeBool(kBackClipOnGroup, mFields.backClipOn);
    pFiler->writeBool(kPerspectiveGroup, mFields.perspective);
    // The DXF form files the visual style as a plain object id under group 348, where the DWG form
    // uses a hard pointer.
    pFiler->writeObjectId(kVisualStyleGroup, mFields.visualStyle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInSubclass(pFiler, kRecordSubclass); es != Tyrn::eOk)
        return es;
    Fields read;
    // The center is a 2D point in the record but is read as a 3D point, so it needs a local of its
    // own; its z is dropped below.
    TyGePoint3d center;
    // es carries the first failure through the rest of the method: each later read runs only while
    // it is eOk, so the status returned is that of the read that failed first.
    Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kTargetGroup, read.target);
    if (es == Tyrn::eOk)
        es = tydbDxfInVector(pFiler, kDirectionGroup, read.viewDirection);
    if (es == Tyrn::eOk)
        es = tydbDxfInPoint(pFiler, kCenterGroup, center);
    // The order of the pairs is the order in the file, not just a list of fields. With a failure
    // at height, for instance, the passes for twist, lens and both clip distances do nothing.
    for (auto [group, pValue] : {std::pair{kWidthGroup, &read.width}, std::pair{kHeightGroup, &read.height},
                                 std::pair{kTwistGroup, &read.twist}, std::pair{kLensGroup, &read.lensLength},
                                 std::pair{kFrontClipGroup, &read.frontClip}, std::pair{kBackClipGroup, &read.backClip}})
        if (es == Tyrn::eOk)
            es = tydbDxfInDouble(pFiler, group, *pValue);
    // The switches need a loop of their own because the elements of a braced list must share one
    // type, and these pairs point to bool rather than double.
    for (auto [group, pValue] : {std::pair{kFrontClipOnGroup, &read.frontClipOn},
                                 std::pair{kBackClipOnGroup, &read.backClipOn},
                                 std::pair{kPerspectiveGroup, &read.perspective}})
        if (es == Tyrn::eOk)
            es = tydbDxfInBool(pFiler, group, *pValue);
    if (es == Tyrn::eOk)
        es = tydbDxfInId(pFiler, kVisualStyleGroup, read.visualStyle);
    if (es != Tyrn::eOk)
        return es;
    // Keeps x and y only: a center read as (3, 4, 0) is stored as (3, 4).
    read.center.set(center.x, center.y);
    storeHostPart(hostPart);
    mFields = read;
    return Tyrn::eOk;
}
