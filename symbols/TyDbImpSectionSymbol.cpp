/*
 * Keeps the point records and flag word of a section line, derives labels and label offsets from
 * them, and files them to DWG and DXF. Adding or removing a point, or renaming the first one,
 * leads to relabel, which spreads the first point's label along the line as the view style directs
 * and then has resetLabelOffsets recompute the offsets. Offsets and drawing both come from a draw
 * context that fillContext loads with the symbol's current state, so flags and points must be up
 * to date before either is asked for. The style is opened afresh by each method that needs it.
 */
#include "TyDbImpSectionSymbol.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbSectionSymbolDrawContext.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbSectionSymbol.h"
#include "viewutil/TyHvRecordLists.h"
#include "viewutil/TyHvRecordReading.h"

#include <cmath>

namespace {

// Written into the record and compared on reading; a record with another number is turned away
// before its flags are read.
constexpr uint16_t kSectionVersion = 0;
constexpr const char16_t* kSubclassName = u"TyDbSectionSymbol";
// Both words are filed under this one group, so only their order tells them apart.
constexpr int kWordGroup = 90;
// Inclusive upper bound of the name searches, so a name found nowhere costs 9999 generated names.
constexpr int kLastViewNameIndex = 9999;

// The smallest index from 1 below 10000 whose default name is `name`; 0 for none.
int defaultNameIndex(const TyDbSectionViewStyle& style, const TyString& name)
{
    // Names are generated and compared, not parsed, so the search works for whatever naming the
    // style uses. If two indices give the same name, the lower one wins.
    for (int i = 1; i <= kLastViewNameIndex; ++i) {
        if (style.defaultViewName(i) == name)
            return i;
    }
    return 0;
}

// The same among the alternative names.
int alternativeNameIndex(const TyDbSectionViewStyle& style, const TyString& name)
{
    // The last argument, true, selects the alternative series. Indices start at 1, which leaves 0
    // free to mean that nothing matched.
    for (int j = 1; j <= kLastViewNameIndex; ++j) {
        if (tydbiGetDefaultViewName(&style, j, true) == name)
            return j;
    }
    return 0;
}

}

TyDbImpSectionSymbol::TyDbImpSectionSymbol(TyDbSectionSymbol* pOwner) : TyDbImpViewSymbol(pOwner), mPoints(0, 8) {}

// Returns a reference to the live array, so later edits show through it; take a copy to keep a
// snapshot.
const TyArray<TyDbSectionLineVertexData>& TyDbImpSectionSymbol::points() const
{
    owner()->assertReadEnabled();
    return mPoints;
}

uint32_t TyDbImpSectionSymbol::flags() const
{
    owner()->assertReadEnabled();
    return mFlags;
}

// Touches just the bits in `flag`: with flags 0x3, clearing 0x1 leaves 0x2.
void TyDbImpSectionSymbol::setFlag(uint32_t flag, bool set)
{
    owner()->assertWriteEnabled();
    mFlags = set ? (mFlags | flag) : (mFlags & ~flag);
}

bool TyDbImpSectionSymbol::isValidIndex(int index) const
{
    return index >= 0 && index < mPoints.length();
}

// Segment i runs from point i to point i + 1 and takes its bulge from point i. The index is not
// checked here, so callers must pass a valid one. The sign of the bulge plays no part.
bool TyDbImpSectionSymbol::isStraight(int segment) const
{
    return std::fabs(mPoints[segment].mBulge) < TyDbDezirOzoSymbolDrawContext::kStraightBulge;
}

void TyDbImpSectionSymbol::fillContext(TyDbSectionSymbolDrawContext& context) const
{
    context.setVertices(mPoints);
    context.setScale(scale());
    // The normal is fixed because the points are stored flattened.
    context.setNormal(TyGeVector3d::kZAxis);
    context.setFlags(mFlags);
}

// Lets the draw context compute the offsets and copies back only the offset and the moved mark;
// positions, bulges and labels stay. With no points, or a style that can't be opened, the old
// offsets remain. The style is opened here, so callers need not hold it.
void TyDbImpSectionSymbol::resetLabelOffsets(bool all, int index)
{
    if (mPoints.isEmpty())
        return;
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return;
    TyDbSectionSymbolDrawContext context(owner(), pStyle.object(), nullptr);
    fillContext(context);
    context.resetAnnotOffsets(all, index);
    owner()->assertWriteEnabled();
    // The context was filled from mPoints, so one index serves both arrays.
    const TyArray<TyDbSectionLineVertexData>& computed = context.vertices();
    for (int i = 0; i < mPoints.length(); ++i) {
        const TyGeVector3d& offset = computed[i].mLabelOffset;
        mPoints[i].mLabelOffset.set(offset.x, offset.y, 0.0);
        // Replaces the moved bit with the context's verdict and keeps the record's other flag
        // bits.
        const uint8_t moved = computed[i].mFlags & TyDbSectionLineVertexData::kLabelMovedByUser;
        mPoints[i].mFlags = uint8_t((mPoints[i].mFlags & ~TyDbSectionLineVertexData::kLabelMovedByUser) | moved);
    }
}

// The bit is set for exactly three points whose two segments meet at a right angle. Points (0,0),
// (10,0), (10,5) give differences (-10,0) and (0,-5) with dot product 0, so it is set; moving the
// last point to (20,5) gives about 0.89, so it is cleared.
void TyDbImpSectionSymbol::applyHalfSectionRule()
{
    bool half = false;
    if (mPoints.length() == 3) {
        const TyGeVector3d first = mPoints[0].mPosition - mPoints[1].mPosition;
        const TyGeVector3d second = mPoints[1].mPosition - mPoints[2].mPosition;
        // Zero lengths are ruled out first, since such a vector has no direction to normalize.
        half = !first.isZeroLength() && !second.isZeroLength()
               && std::fabs(TyGeVector3d(first).normalize().dotProduct(TyGeVector3d(second).normalize()))
                      <= TyGeContext::gTol.equalVector();
    }
    mFlags = half ? (mFlags | kHalfSection) : (mFlags & ~kHalfSection);
}

// Point 0 is the source and is never rewritten here. Below two points there is nothing to derive,
// so neither labels nor offsets are touched.
Tyrn::ErrorStatus TyDbImpSectionSymbol::relabel()
{
    const int n = mPoints.length();
    if (n < 2)
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    const TyDbSectionViewStyle& style = *pStyle;
    const TyString first = mPoints[0].mLabelName;
    owner()->assertWriteEnabled();
    bool labelled = false;
    if (style.isContinuousLabeling()) {
        // The first label is a default name with index i, so point k takes name i + k: for i = 3
        // and four points, the rest get names 4, 5 and 6.
        if (const int i = defaultNameIndex(style, first); i > 0) {
            for (int k = 1; k < n; ++k)
                mPoints[k].mLabelName = style.defaultViewName(i + k);
            labelled = true;
        } else if (const int j = alternativeNameIndex(style, first); j > 0) {
            // The first label is an alternative name, so the later alternative names are tried
            // until one is also a default name, and the labels go on from there. If j = 4, name 5
            // has no default match and name 6 matches default index 9, then points 1 and 2 get
            // default names 9 and 10.
            for (int v = j + 1; v <= kLastViewNameIndex && !labelled; ++v) {
                const int m = defaultNameIndex(style, tydbiGetDefaultViewName(&style, v, true));
                if (m == 0)
                    continue;
                // Here name m belongs to point 1, not point 0, hence the - 1.
                for (int k = 1; k < n; ++k)
                    mPoints[k].mLabelName = style.defaultViewName(m + k - 1);
                labelled = true;
            }
        }
    }
    // Reached when the style does not label continuously or when neither series led to a match;
    // the points then share the first label.
    if (!labelled) {
        for (int k = 1; k < n; ++k)
            mPoints[k].mLabelName = first;
    }
    // `style` refers to the opened object and must not be used past this line. resetLabelOffsets
    // opens the style itself.
    pStyle.close();
    resetLabelOffsets(false, -1);
    return Tyrn::eOk;
}

// A given bulge array must be at least as long as `points`; the public setter checks this before
// calling.
void TyDbImpSectionSymbol::storePoints(const TyGePoint3dArray& points, const TyGeDoubleArray* pBulges)
{
    owner()->assertWriteEnabled();
    // Must be taken before the resize, after which the lengths are equal.
    const bool countChanged = points.length() != mPoints.length();
    // Records that stay keep their label, offset and flags, because the loop overwrites position
    // and bulge alone.
    mPoints.setLogicalLength(points.length());
    for (int i = 0; i < points.length(); ++i) {
        mPoints[i].mPosition = flat(points[i]);
        mPoints[i].mBulge = pBulges ? (*pBulges)[i] : 0.0;
    }
    applyHalfSectionRule();
    if (countChanged)
        relabel();
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::setSectionPoints(const TyGePoint3dArray& points)
{
    if (points.isEmpty()) {
        clearSectionPoints();
        return Tyrn::eOk;
    }
    // A single point has no segment, so it is refused, while an empty array is a request to clear.
    if (points.length() == 1)
        return Tyrn::eInvalidInput;
    storePoints(points, nullptr);
    // storePoints recomputes offsets only through relabel, when the count changed; this covers
    // moved points with an unchanged count.
    resetLabelOffsets(false, -1);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::setSectionPoints(const TyGePoint3dArray& points,
                                                         const TyGeDoubleArray& bulges)
{
    if (points.length() != bulges.length())
        return Tyrn::eInvalidInput;
    if (points.isEmpty()) {
        clearSectionPoints();
        return Tyrn::eOk;
    }
    if (points.length() == 1)
        return Tyrn::eInvalidInput;
    storePoints(points, &bulges);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::addSectionPoint(const TyGePoint3d& point, double bulge)
{
    owner()->assertWriteEnabled();
    TyDbSectionLineVertexData record;
    record.mPosition = flat(point);
    record.mBulge = bulge;
    mPoints.append(record);
    relabel();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::removeSectionPointAt(int index)
{
    if (!isValidIndex(index))
        return Tyrn::eInvalidInput;
    owner()->assertWriteEnabled();
    // Labels are derived from point 0, so its name is handed on before it goes. With A, B, C
    // labelled continuously, removing the first point leaves A, B instead of B, C.
    if (index == 0 && mPoints.length() >= 2)
        mPoints[1].mLabelName = mPoints[0].mLabelName;
    mPoints.removeAt(index);
    relabel();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::setSectionPointAt(int index, const TyGePoint3d& point, double bulge)
{
    if (!isValidIndex(index))
        return Tyrn::eInvalidInput;
    owner()->assertWriteEnabled();
    mPoints[index].mPosition = flat(point);
    mPoints[index].mBulge = bulge;
    return Tyrn::eOk;
}

void TyDbImpSectionSymbol::clearSectionPoints()
{
    owner()->assertWriteEnabled();
    mPoints.setLogicalLength(0);
}

// The text is checked as given but stored in upper case. A style that can't be opened also refuses
// the name, since nothing could validate it.
Tyrn::ErrorStatus TyDbImpSectionSymbol::setLabelNameAt(int index, const char16_t* label)
{
    if (!isValidIndex(index) || !label || !*label)
        return Tyrn::eInvalidInput;
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
        if (pStyle.openStatus() != Tyrn::eOk || !pStyle->isViewNameValid(label))
            return Tyrn::eInvalidInput;
    }
    owner()->assertWriteEnabled();
    TyString upper(label);
    upper.makeUpper();
    mPoints[index].mLabelName = upper;
    if (index != 0)
        return Tyrn::eOk;
    // Point 0's label is the symbol's identifier, so the action body is told of the change; other
    // points have returned above.
    TyDbAssocViewRepActionBodyUtil::setDirtyFlagToAssocActionBody(owner(),
                                                                  TyDbAssocViewRepActionBody::kViewIdentifierDirty);
    relabel();
    return Tyrn::eOk;
}

// Takes the labels as they are, without the style check, upper-casing or relabelling of
// setLabelNameAt.
Tyrn::ErrorStatus TyDbImpSectionSymbol::setLabelNames(const TyArray<TyString>& labels)
{
    if (labels.length() != mPoints.length())
        return Tyrn::eInvalidInput;
    owner()->assertWriteEnabled();
    for (int i = 0; i < labels.length(); ++i)
        mPoints[i].mLabelName = labels[i];
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::setLabelOffsetAt(int index, const TyGeVector3d& offset)
{
    if (!isValidIndex(index))
        return Tyrn::eInvalidInput;
    owner()->assertWriteEnabled();
    mPoints[index].mLabelOffset.set(offset.x, offset.y, 0.0);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::setLabelOffsets(const TyArray<TyGeVector3d>& offsets)
{
    if (offsets.length() != mPoints.length())
        return Tyrn::eInvalidInput;
    owner()->assertWriteEnabled();
    for (int i = 0; i < offsets.length(); ++i)
        mPoints[i].mLabelOffset.set(offsets[i].x, offsets[i].y, 0.0);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::getIdentifier(TyString& identifier) const
{
    if (mPoints.isEmpty())
        return Tyrn::eInvalidInput;
    identifier = mPoints[0].mLabelName;
    return Tyrn::eOk;
}

// Shares the checks of setLabelNameAt, so a line without points refuses an identifier, and success
// relabels the rest.
Tyrn::ErrorStatus TyDbImpSectionSymbol::setIdentifier(const TyString& identifier)
{
    return setLabelNameAt(0, identifier.kwszPtr());
}

bool TyDbImpSectionSymbol::canFlipDirection() const
{
    return true;
}

bool TyDbImpSectionSymbol::flipDirection()
{
    owner()->assertWriteEnabled();
    // Stays set until clearFlipPending, so a second flip before that does not cancel it.
    mFlipPending = true;
    // Toggled before the offsets are recomputed, because the context receives mFlags: 0x1 becomes
    // 0x3, and a second flip gives 0x1 again.
    mFlags ^= kViewDirectionLeft;
    resetLabelOffsets(false, -1);
    return true;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::updateFromStyle()
{
    relabel();
    return Tyrn::eOk;
}

bool TyDbImpSectionSymbol::subWorldDraw(TyGiWorldDraw* pWorldDraw)
{
    if (!pWorldDraw)
        return true;
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(symbolStyleId(), TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk)
        return true;
    TyDbSectionSymbolDrawContext context(owner(), pStyle.object(), nullptr);
    fillContext(context);
    return context.draw(pWorldDraw);
}

void TyDbImpSectionSymbol::subSetDatabaseDefaults(TyDbDatabase* pDatabase)
{
    if (pDatabase)
        takeDefaultStyle(pDatabase->sectionViewStyle());
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::subGetClassID(GUID& classId) const
{
    classId = {0x280E173C, 0xC350, 0x40CE, {0xA7, 0x45, 0x9E, 0x08, 0xBB, 0xAF, 0xA5, 0xA4}};
    return Tyrn::eOk;
}

// The order of writes is the format: shared fields with version, flags, second word, then points.
// dwgInFields must read in the same order.
Tyrn::ErrorStatus TyDbImpSectionSymbol::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = dwgOutSharedFieldsAndVersion(pFiler, kSectionVersion); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt32(mFlags);
    pFiler->writeUInt32(mSecondWord);
    return tyhvDwgOutList(pFiler, mPoints);
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyHvViewSymbolFields shared;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = dwgInSharedFieldsAndVersion(pFiler, shared, version); es != Tyrn::eOk)
        return es;
    if (version != kSectionVersion)
        return Tyrn::eMakeMeProxy;
    uint32_t flags = 0;
    uint32_t secondWord = 0;
    pFiler->readUInt32(&flags);
    pFiler->readUInt32(&secondWord);
    // One check covers both reads above.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    TyArray<TyDbSectionLineVertexData> points;
    if (const Tyrn::ErrorStatus es = tyhvDwgInList(pFiler, points); es != Tyrn::eOk)
        return es;
    // Reached only after the points were read without error, so a failed read leaves the symbol as
    // it was. Labels and offsets are taken as filed, with no relabelling.
    storeSharedFields(shared);
    mFlags = flags;
    mSecondWord = secondWord;
    mPoints = points;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = dxfOutSharedFieldsAndVersion(pFiler, kSubclassName, kSectionVersion);
        es != Tyrn::eOk)
        return es;
    pFiler->writeUInt32(kWordGroup, mFlags);
    pFiler->writeUInt32(kWordGroup, mSecondWord);
    return tyhvDxfOutList(pFiler, mPoints);
}

Tyrn::ErrorStatus TyDbImpSectionSymbol::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyHvViewSymbolFields shared;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = dxfInSharedFieldsAndVersion(pFiler, kSubclassName, shared, version);
        es != Tyrn::eOk)
        return es;
    if (version != kSectionVersion)
        return Tyrn::eMakeMeProxy;
    uint32_t flags = 0;
    uint32_t secondWord = 0;
    // The first word of the group is the flags and the next the second word, as dxfOutFields
    // writes them; swapping the reads would exchange the values.
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, kWordGroup, flags); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, kWordGroup, secondWord); es != Tyrn::eOk)
        return es;
    TyArray<TyDbSectionLineVertexData> points;
    if (const Tyrn::ErrorStatus es = tyhvDxfInList(pFiler, points); es != Tyrn::eOk)
        return es;
    storeSharedFields(shared);
    mFlags = flags;
    mSecondWord = secondWord;
    mPoints = points;
    return pFiler->filerStatus();
}
