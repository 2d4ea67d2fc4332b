/*
 * Implements a multi-line text entity whose filed state sits in one Imp structure. Size, corners
 * and drawing are worked out from the text shown, which contents() takes from a field when there
 * is one and from the stored string otherwise. A field set before the text is in a database is
 * held and owned by the text; setOwnerId moves it into the field dictionary once there is a
 * database. Setters check their input before asking for write access. Reads fill a separate Imp
 * and replace the live one after isValid has passed.
 */
#include "db/TyDbMText.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbExtents.h"
#include "db/TyDbField.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeMatrix3d.h"
#include "gi/TyGiWorldDraw.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <cmath>
#include <memory>

TYRX_DXF_DEFINE_MEMBERS(TyDbMText, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"MTEXT", u"TyDb");

namespace {

constexpr const char16_t* kSubclass = u"TyDbMText";
// Two characters, a backslash and a P; linesOf steps over it by that length.
constexpr const char16_t* kLineBreak = u"\\P";
// The range applies to setLineSpacingFactor and to filed values alike, so what the setter accepts
// can be read back.
constexpr double kMinLineSpacing = 0.25;
constexpr double kMaxLineSpacing = 4.0;
// Used relative to the scale in subTransformBy, with 1.0 as the floor, so that large scales are
// not refused for rounding.
constexpr double kShapeTolerance = 1e-9;

enum Group : int {
    kContentsGroup = 1,
    kLocationGroup = 10,
    kDirectionGroup = 11,
    kHeightGroup = 40,
    kWidthGroup = 41,
    kLineSpacingGroup = 44,
    kDefinedHeightGroup = 46,
    kAttachmentGroup = 71,
    kNormalGroup = 210,
    kStyleGroup = 340,
};

// Answers at least one line, even for an empty text, and a break at the end adds an empty line.
// For "AB\PC" the break is found at 2, "AB" is taken, the start moves to 4 and "C" is the rest.
std::vector<TyString> linesOf(const TyString& contents)
{
    std::vector<TyString> lines;
    int start = 0;
    for (int at = contents.find(kLineBreak); at >= 0; at = contents.find(kLineBreak, start)) {
        lines.push_back(contents.mid(start, at - start));
        start = at + 2;
    }
    lines.push_back(contents.mid(start));
    return lines;
}

// Zero is allowed because a width or height of zero means that none is set and the text's own size
// counts.
bool isSizeValue(double value)
{
    return std::isfinite(value) && value >= 0.0;
}

}

// Everything filed, read into a copy and stored whole.
struct TyDbMText::Imp {
    TyString mContents;
    TyGePoint3d mLocation;
    // Taken as a unit vector square to mNormal wherever it is multiplied by a length. The setters
    // and subTransformBy keep it so; code that changes either vector must do the same.
    TyGeVector3d mDirection = TyGeVector3d::kXAxis;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    // Runs row by row, three to a row; topLeft derives column and row from it by arithmetic, so
    // the order of the enum values matters.
    int16_t mAttachment = kTopLeft;
    TyDbObjectId mTextStyle;
    double mTextHeight = 0.2;
    double mLineSpacing = 1.0;
    double mWidth = 0.0;
    double mHeight = 0.0;

    // The gate for filed data, where the setters' checks have not run. A NaN line spacing fails
    // too, since its comparisons are false.
    bool isValid() const
    {
        return mAttachment >= kTopLeft && mAttachment <= kBottomRight && std::isfinite(mTextHeight)
            && mTextHeight > 0.0 && mLineSpacing >= kMinLineSpacing && mLineSpacing <= kMaxLineSpacing
            && isSizeValue(mWidth) && isSizeValue(mHeight) && !mNormal.isZeroLength()
            && !mDirection.isZeroLength() && !mDirection.isParallelTo(mNormal);
    }

    // The text's own size follows the text it shows, which a field may give.
    double ownWidth(const TyString& shown) const
    {
        // An estimate from the number of UTF-16 units in the longest line, not from font
        // measurements. An empty text has width 0.
        size_t longest = 0;
        for (const TyString& line : linesOf(shown))
            longest = std::max(longest, size_t(line.length()));
        return double(longest) * TyDbMText::kCharWidthFactor * mTextHeight;
    }

    // The distance from one line to the next. ownHeight and subWorldDraw both use it, so the
    // computed box and the drawn lines agree.
    double linePitch() const { return TyDbMText::kLinePitchFactor * mTextHeight * mLineSpacing; }

    double ownHeight(const TyString& shown) const { return double(linesOf(shown).size()) * linePitch(); }

    // A defined size wins over the text's own; zero selects the latter.
    double actualWidth(const TyString& shown) const { return mWidth > 0.0 ? mWidth : ownWidth(shown); }
    double actualHeight(const TyString& shown) const { return mHeight > 0.0 ? mHeight : ownHeight(shown); }

    // Normal cross direction: Z cross X gives Y for the default axes. The result points from a
    // lower line to the one above.
    TyGeVector3d upVector() const { return mNormal.crossProduct(mDirection).normal(); }

    TyGePoint3d topLeft(const TyString& shown) const
    {
        // With an attachment value of 6, column is 5 % 3 = 2 and row is 5 / 3 = 1: the corner lies
        // a full width back along the direction and half the height up from the location.
        const int column = (mAttachment - 1) % 3;
        const int row = (mAttachment - 1) / 3;
        return mLocation - mDirection * (actualWidth(shown) * column / 2.0)
            + upVector() * (actualHeight(shown) * row / 2.0);
    }

    // The direction brought into the plane of the normal.
    void fitDirection()
    {
        // Takes away the part along the normal, which must be a unit vector for this: (1,0,1) with
        // normal (0,0,1) becomes (1,0,0). If nothing is left, as can happen after setNormal, a
        // perpendicular of the normal is used.
        const TyGeVector3d inPlane = mDirection - mNormal * mDirection.dotProduct(mNormal);
        mDirection = inPlane.isZeroLength() ? mNormal.perpVector().normal() : inPlane.normal();
    }
};

TyDbMText::TyDbMText() : mpImp(new Imp) {}

// A field still held has not gone to a database and is deleted here; setOwnerId clears the pointer
// after handing one over.
TyDbMText::~TyDbMText()
{
    delete mpHeldField;
    delete mpImp;
}

// Looks for a held field first, then for one in the field dictionary, and falls back to the stored
// string when neither can be had. Everything that measures or draws the text goes through here, so
// a field's text decides the size as well.
TyString TyDbMText::contents() const
{
    assertReadEnabled();
    if (mpHeldField && mHeldFieldName.compareNoCase(kTextFieldName) == 0)
        return mpHeldField->shownText();
    TyDbObjectId fieldId;
    if (getField(kTextFieldName, fieldId) != Tyrn::eOk)
        return mpImp->mContents;
    TyDbObjectPointer<TyDbField> pField(fieldId, TyDb::kForRead);
    return pField.openStatus() == Tyrn::eOk ? pField->shownText() : mpImp->mContents;
}

// A missing extension dictionary and a missing entry both give the null id; nothing is created
// here, unlike in setResidentField.
TyDbObjectId TyDbMText::fieldDictionary() const
{
    TyDbObjectPointer<TyDbDictionary> pExtension(extensionDictionary(), TyDb::kForRead);
    TyDbObjectId fieldsId;
    if (pExtension.openStatus() != Tyrn::eOk || pExtension->getAt(kTyDbFieldDictionaryKey, fieldsId) != Tyrn::eOk)
        return TyDbObjectId();
    return fieldsId;
}

// Before the text is in a database, success passes ownership of pField to the text and leaves
// fieldId null, as there is no id to give yet. In a database the field goes straight to the
// dictionary and gets its id. The argument checks return before ownership changes.
Tyrn::ErrorStatus TyDbMText::setField(const char16_t* name, TyDbField* pField, TyDbObjectId& fieldId)
{
    fieldId = TyDbObjectId();
    if (!pField)
        return Tyrn::eNullObjectPointer;
    if (!name || !name[0])
        return Tyrn::eInvalidInput;
    if (pField->database())
        return Tyrn::eAlreadyInDb;
    assertWriteEnabled();
    if (database())
        return setResidentField(name, pField, fieldId);
    // One field is held at a time, so a new one replaces the former whatever its name.
    delete mpHeldField;
    mpHeldField = pField;
    mHeldFieldName = name;
    return Tyrn::eOk;
}

// The field dictionary hangs in the extension dictionary, each made when missing.
Tyrn::ErrorStatus TyDbMText::setResidentField(const char16_t* name, TyDbField* pField, TyDbObjectId& fieldId)
{
    // An erased extension dictionary still has a non-null id, so both states are tested.
    if (extensionDictionary().isNull() || extensionDictionary().isErased()) {
        if (const Tyrn::ErrorStatus es = createExtensionDictionary(); es != Tyrn::eOk)
            return es;
    }
    TyDbObjectId fieldsId = fieldDictionary();
    if (fieldsId.isNull()) {
        TyDbObjectPointer<TyDbDictionary> pExtension(extensionDictionary(), TyDb::kForWrite);
        if (pExtension.openStatus() != Tyrn::eOk)
            return pExtension.openStatus();
        // The unique_ptr frees the new dictionary if setAt refuses it. After success the database
        // has it, so it is released rather than deleted, and closed so that it can be opened again
        // for write below.
        auto pFields = std::make_unique<TyDbDictionary>();
        if (const Tyrn::ErrorStatus es = pExtension->setAt(kTyDbFieldDictionaryKey, pFields.get(), fieldsId);
            es != Tyrn::eOk)
            return es;
        pFields.release()->close();
    }
    TyDbObjectPointer<TyDbDictionary> pFields(fieldsId, TyDb::kForWrite);
    if (pFields.openStatus() != Tyrn::eOk)
        return pFields.openStatus();
    return pFields->setAt(name, pField, fieldId);
}

// Finds fields in the dictionary only. A held field has no id and is not reported here, though
// hasFields counts it.
Tyrn::ErrorStatus TyDbMText::getField(const char16_t* name, TyDbObjectId& fieldId) const
{
    TyDbObjectPointer<TyDbDictionary> pFields(fieldDictionary(), TyDb::kForRead);
    if (pFields.openStatus() != Tyrn::eOk)
        return Tyrn::eKeyNotFound;
    return pFields->getAt(name, fieldId);
}

bool TyDbMText::hasFields() const
{
    if (mpHeldField)
        return true;
    TyDbObjectPointer<TyDbDictionary> pFields(fieldDictionary(), TyDb::kForRead);
    return pFields.openStatus() == Tyrn::eOk && pFields->numEntries() > 0;
}

// A held field is simply deleted. A resident one is taken out of its dictionary and then erased.
Tyrn::ErrorStatus TyDbMText::removeField(const char16_t* name)
{
    if (mpHeldField && mHeldFieldName.compareNoCase(name) == 0) {
        assertWriteEnabled();
        delete mpHeldField;
        mpHeldField = nullptr;
        mHeldFieldName.setEmpty();
        return Tyrn::eOk;
    }
    TyDbObjectPointer<TyDbDictionary> pFields(fieldDictionary(), TyDb::kForWrite);
    if (pFields.openStatus() != Tyrn::eOk)
        return Tyrn::eKeyNotFound;
    TyDbObjectId removedId;
    // The field is erased after the dictionary has let go of it, so a name that is not found
    // erases nothing.
    if (const Tyrn::ErrorStatus es = pFields->remove(name, removedId); es != Tyrn::eOk)
        return es;
    assertWriteEnabled();
    TyDbObjectPointer<TyDbField> pRemoved(removedId, TyDb::kForWrite);
    if (pRemoved.openStatus() == Tyrn::eOk)
        pRemoved->erase();
    return Tyrn::eOk;
}

// Gaining an owner is the moment the text may have entered a database, so a held field is moved to
// the dictionary here.
Tyrn::ErrorStatus TyDbMText::setOwnerId(TyDbObjectId ownerId)
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::setOwnerId(ownerId); es != Tyrn::eOk)
        return es;
    if (!mpHeldField || !database())
        return Tyrn::eOk;
    TyDbObjectId fieldId;
    // A failed move does not fail the change of owner: the field stays held, and contents() goes
    // on showing it.
    if (setResidentField(mHeldFieldName.constPtr(), mpHeldField, fieldId) != Tyrn::eOk)
        return Tyrn::eOk;
    // The database has the field now. It is closed instead of deleted, and the pointer is cleared
    // so that the destructor leaves it alone.
    mpHeldField->close();
    mpHeldField = nullptr;
    mHeldFieldName.setEmpty();
    return Tyrn::eOk;
}

// Replaces the stored string and leaves fields alone; while a field can be read, contents() still
// answers the field's text.
Tyrn::ErrorStatus TyDbMText::setContents(const char16_t* text)
{
    if (!text)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mContents = TyString(text);
    return Tyrn::eOk;
}

TyGePoint3d TyDbMText::location() const
{
    assertReadEnabled();
    return mpImp->mLocation;
}

Tyrn::ErrorStatus TyDbMText::setLocation(const TyGePoint3d& location)
{
    assertWriteEnabled();
    mpImp->mLocation = location;
    return Tyrn::eOk;
}

TyGeVector3d TyDbMText::direction() const
{
    assertReadEnabled();
    return mpImp->mDirection;
}

// Any direction with a part in the text plane will do; fitDirection projects it and makes it a
// unit vector.
Tyrn::ErrorStatus TyDbMText::setDirection(const TyGeVector3d& direction)
{
    if (direction.isZeroLength() || direction.isParallelTo(mpImp->mNormal))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mDirection = direction;
    mpImp->fitDirection();
    return Tyrn::eOk;
}

TyGeVector3d TyDbMText::normal() const
{
    assertReadEnabled();
    return mpImp->mNormal;
}

Tyrn::ErrorStatus TyDbMText::setNormal(const TyGeVector3d& normal)
{
    if (normal.isZeroLength())
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mNormal = normal.normal();
    // The old direction may lean out of the new plane, so it is refitted at once.
    mpImp->fitDirection();
    return Tyrn::eOk;
}

TyDbMText::AttachmentPoint TyDbMText::attachment() const
{
    assertReadEnabled();
    return AttachmentPoint(mpImp->mAttachment);
}

Tyrn::ErrorStatus TyDbMText::setAttachment(AttachmentPoint attachment)
{
    if (attachment < kTopLeft || attachment > kBottomRight)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mAttachment = attachment;
    return Tyrn::eOk;
}

TyDbObjectId TyDbMText::textStyle() const
{
    assertReadEnabled();
    return mpImp->mTextStyle;
}

Tyrn::ErrorStatus TyDbMText::setTextStyle(const TyDbObjectId& textStyleId)
{
    assertWriteEnabled();
    mpImp->mTextStyle = textStyleId;
    return Tyrn::eOk;
}

double TyDbMText::textHeight() const
{
    assertReadEnabled();
    return mpImp->mTextHeight;
}

Tyrn::ErrorStatus TyDbMText::setTextHeight(double height)
{
    if (!std::isfinite(height) || height <= 0.0)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mTextHeight = height;
    return Tyrn::eOk;
}

double TyDbMText::lineSpacingFactor() const
{
    assertReadEnabled();
    return mpImp->mLineSpacing;
}

Tyrn::ErrorStatus TyDbMText::setLineSpacingFactor(double factor)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(factor >= kMinLineSpacing && factor <= kMaxLineSpacing))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mLineSpacing = factor;
    return Tyrn::eOk;
}

double TyDbMText::width() const
{
    assertReadEnabled();
    return mpImp->mWidth;
}

Tyrn::ErrorStatus TyDbMText::setWidth(double width)
{
    if (!isSizeValue(width))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mWidth = width;
    return Tyrn::eOk;
}

double TyDbMText::height() const
{
    assertReadEnabled();
    return mpImp->mHeight;
}

Tyrn::ErrorStatus TyDbMText::setHeight(double height)
{
    if (!isSizeValue(height))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpImp->mHeight = height;
    return Tyrn::eOk;
}

double TyDbMText::actualWidth() const
{
    assertReadEnabled();
    return mpImp->actualWidth(contents());
}

double TyDbMText::actualHeight() const
{
    assertReadEnabled();
    return mpImp->actualHeight(contents());
}

// Order is top left, top right, bottom left, bottom right: rows, not a walk round the outline, so
// a caller drawing a closed loop must swap the last two.
void TyDbMText::getBoundingPoints(TyGePoint3dArray& points) const
{
    assertReadEnabled();
    // Fetched once so that all four corners are measured from the same text.
    const TyString shown = contents();
    const TyGePoint3d topLeft = mpImp->topLeft(shown);
    const TyGeVector3d across = mpImp->mDirection * mpImp->actualWidth(shown);
    const TyGeVector3d down = -mpImp->upVector() * mpImp->actualHeight(shown);
    points.setLogicalLength(0);
    points.append(topLeft);
    points.append(topLeft + across);
    points.append(topLeft + down);
    points.append(topLeft + down + across);
}

// Transforms the direction and the up vector and requires them to stay equally long and at right
// angles. Scaling by 2 in all axes gives scale 2 and turns a height of 0.2 into 0.4; doubling X
// alone makes the default vectors 2 and 1 long and is refused before anything changes.
Tyrn::ErrorStatus TyDbMText::subTransformBy(const TyGeMatrix3d& transform)
{
    TyGeVector3d direction = mpImp->mDirection;
    direction.transformBy(transform);
    TyGeVector3d up = mpImp->upVector();
    up.transformBy(transform);
    const double scale = direction.length();
    if (scale <= kShapeTolerance || std::fabs(up.length() - scale) > kShapeTolerance * std::max(1.0, scale)
        || std::fabs(direction.dotProduct(up)) > kShapeTolerance * std::max(1.0, scale * scale))
        return Tyrn::eCannotScaleNonUniformly;
    assertWriteEnabled();
    mpImp->mLocation.transformBy(transform);
    mpImp->mDirection = direction.normal();
    // Rebuilt from the two transformed axes, so it stays square to them. Mirroring X turns the
    // default direction to -X, keeps up at Y and gives a normal of -Z.
    mpImp->mNormal = direction.crossProduct(up).normal();
    mpImp->mTextHeight *= scale;
    // An unset size of zero stays zero and keeps its meaning.
    mpImp->mWidth *= scale;
    mpImp->mHeight *= scale;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbMText::subGetGeomExtents(TyDbExtents& extents) const
{
    TyGePoint3dArray corners;
    getBoundingPoints(corners);
    // Starts the box at a real corner, so no other point gets into it.
    extents = TyDbExtents(corners[0], corners[0]);
    for (const TyGePoint3d& corner : corners)
        extents.addPoint(corner);
    return Tyrn::eOk;
}

bool TyDbMText::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    TyGiGeometry& geometry = pWorldDraw->geometry();
    const TyString shown = contents();
    TyGePoint3d lineStart = mpImp->topLeft(shown);
    // Lines run downward, against the up vector. They are split at the break code alone; a defined
    // width moves the start through topLeft but wraps nothing.
    const TyGeVector3d nextLine = -mpImp->upVector() * mpImp->linePitch();
    for (const TyString& line : linesOf(shown)) {
        // A true answer from text ends the drawing before the remaining lines.
        if (geometry.text(lineStart, mpImp->mNormal, mpImp->mDirection, mpImp->mTextHeight, line.constPtr()))
            return true;
        lineStart += nextLine;
    }
    return true;
}

Tyrn::ErrorStatus TyDbMText::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDwgOutClassVersion(pFiler);
    pFiler->writePoint3d(mpImp->mLocation);
    pFiler->writeVector3d(mpImp->mDirection);
    pFiler->writeVector3d(mpImp->mNormal);
    pFiler->writeInt16(mpImp->mAttachment);
    pFiler->writeHardPointerId(mpImp->mTextStyle);
    pFiler->writeDouble(mpImp->mTextHeight);
    pFiler->writeDouble(mpImp->mLineSpacing);
    pFiler->writeDouble(mpImp->mWidth);
    pFiler->writeDouble(mpImp->mHeight);
    // The stored string is filed, not the text a field shows.
    pFiler->writeString(mpImp->mContents);
    return pFiler->filerStatus();
}

// The reads follow the order of dwgOutFields one for one. The entity keeps its former state unless
// every read and isValid succeed.
Tyrn::ErrorStatus TyDbMText::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    Imp filed;
    // Read through the hard pointer type the filer call takes, then copied to the plain id once
    // the data has passed.
    TyDbHardPointerId style;
    pFiler->readPoint3d(&filed.mLocation);
    pFiler->readVector3d(&filed.mDirection);
    pFiler->readVector3d(&filed.mNormal);
    pFiler->readInt16(&filed.mAttachment);
    pFiler->readHardPointerId(&style);
    pFiler->readDouble(&filed.mTextHeight);
    pFiler->readDouble(&filed.mLineSpacing);
    pFiler->readDouble(&filed.mWidth);
    pFiler->readDouble(&filed.mHeight);
    pFiler->readString(filed.mContents);
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    filed.mTextStyle = style;
    storeHostPart(hostPart);
    *mpImp = filed;
    return Tyrn::eOk;
}

// dxfInFields asks for these groups in the same order, so moving a line here means moving its
// counterpart there.
Tyrn::ErrorStatus TyDbMText::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, kSubclass);
    pFiler->writePoint3d(kLocationGroup, mpImp->mLocation);
    pFiler->writeVector3d(kDirectionGroup, mpImp->mDirection);
    pFiler->writeVector3d(kNormalGroup, mpImp->mNormal);
    pFiler->writeInt16(kAttachmentGroup, mpImp->mAttachment);
    pFiler->writeObjectId(kStyleGroup, mpImp->mTextStyle);
    pFiler->writeDouble(kHeightGroup, mpImp->mTextHeight);
    pFiler->writeDouble(kLineSpacingGroup, mpImp->mLineSpacing);
    pFiler->writeDouble(kWidthGroup, mpImp->mWidth);
    pFiler->writeDouble(kDefinedHeightGroup, mpImp->mHeight);
    return pFiler->writeString(kContentsGroup, mpImp->mContents);
}

Tyrn::ErrorStatus TyDbMText::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    Imp filed;
    // Each read runs only if the one before it succeeded, so the first error is the one returned.
    Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kLocationGroup, filed.mLocation);
    if (es == Tyrn::eOk)
        es = tydbDxfInVector(pFiler, kDirectionGroup, filed.mDirection);
    if (es == Tyrn::eOk)
        es = tydbDxfInVector(pFiler, kNormalGroup, filed.mNormal);
    if (es == Tyrn::eOk)
        es = tydbDxfInInt16(pFiler, kAttachmentGroup, filed.mAttachment);
    if (es == Tyrn::eOk)
        es = tydbDxfInId(pFiler, kStyleGroup, filed.mTextStyle);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kHeightGroup, filed.mTextHeight);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kLineSpacingGroup, filed.mLineSpacing);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kWidthGroup, filed.mWidth);
    if (es == Tyrn::eOk)
        es = tydbDxfInDouble(pFiler, kDefinedHeightGroup, filed.mHeight);
    if (es == Tyrn::eOk)
        es = tydbDxfInString(pFiler, kContentsGroup, filed.mContents);
    if (es != Tyrn::eOk)
        return es;
    if (!filed.isValid())
        return Tyrn::eInvalidInput;
    // Base part and Imp are stored together, after the last check that can refuse the data.
    storeHostPart(hostPart);
    *mpImp = filed;
    return Tyrn::eOk;
}
