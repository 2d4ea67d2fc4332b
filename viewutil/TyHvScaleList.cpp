/*
 * Holds a drawing's annotation scales in three parallel arrays of names, factors and ids, where
 * one index addresses one entry. Filling the list comes first, and the lookups then search it by
 * id, by factor and name text, by nearest factor or by next larger factor. An optional from-parent
 * entry sits at index 0 with a negative factor, which the searches skip, so it is not mistaken for
 * a real scale.
 */
#include "viewutil/TyHvScaleList.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbScale.h"
#include "module/TyHvResourceLibrary.h"
#include "viewrep/TyDbViewRepInfo.h"

#include <cmath>
#include <memory>

namespace {

// The label of the entry that stands for the parent view's scale.
constexpr uint32_t kFromParentLabel = 218;
// The factor that marks the from-parent entry.
constexpr double kFromParentFactor = -1.0;
// Two factors count as equal when they differ by less than this, so 0.0208333 matches 1/48.
constexpr double kFactorTolerance = 1e-6;
// Scales of attached drawings carry this suffix.
constexpr const char16_t* kXrefSuffix = u"_XREF";

bool isXrefScale(const TyString& name)
{
    // The suffix has five characters, so the length test below ensures that the name has enough of
    // them to compare.
    const TyString suffix(kXrefSuffix);
    return name.length() > 4 && name.right(suffix.length()) == suffix;
}

// A ratio above 2 between two factors; a division by zero counts as one.
bool isMoreThanTwice(double larger, double smaller)
{
    return smaller == 0.0 || larger / smaller > 2.0;
}

// The annotation scales of the database, or of the host's working database; null when there is
// no database, no annotation-scale collection or no scale list.
std::unique_ptr<TyDbObjectContextCollectionIterator> scaleIterator(TyDbDatabase* pDatabase)
{
    TyDbDatabase* pScalesDatabase = pDatabase ? pDatabase : tydbHostApplicationServices()->workingDatabase();
    if (!pScalesDatabase)
        return nullptr;
    TyDbObjectContextManager* pManager = pScalesDatabase->objectContextManager();
    if (!pManager)
        return nullptr;
    TyDbObjectContextCollection* pScales = pManager->contextCollection(kTyDbAnnotationScalesCollection);
    if (!pScales)
        return nullptr;
    // The iterator is owned by the returned pointer and is deleted with it.
    return std::unique_ptr<TyDbObjectContextCollectionIterator>(pScales->newIterator());
}

}

TyHvScaleList::TyHvScaleList() = default;
TyHvScaleList::TyHvScaleList(const TyHvScaleList& other) = default;
TyHvScaleList::TyHvScaleList(TyHvScaleList&& other) noexcept = default;
TyHvScaleList& TyHvScaleList::operator=(const TyHvScaleList& other) = default;
TyHvScaleList& TyHvScaleList::operator=(TyHvScaleList&& other) noexcept = default;
TyHvScaleList::~TyHvScaleList() = default;

// Clearing the arrays lets the same list be filled again. The from-parent entry goes in before the
// scales to get index 0, but takes its final name after them, because the parent's scale is looked
// up among the loaded entries. Without an iterator it keeps the bare label and a null id.
void TyHvScaleList::init(TyDbDatabase* pDatabase, const TyDbViewRepInfo* pInfo, const char16_t* name)
{
    const TyString label = tyhvLoadResourceString(kFromParentLabel);
    mNames.removeAll();
    mFactors.removeAll();
    mIds.removeAll();
    if (pInfo)
        append(label, kFromParentFactor, TyDbObjectId());
    const std::unique_ptr<TyDbObjectContextCollectionIterator> pIterator = scaleIterator(pDatabase);
    if (!pIterator)
        return;
    for (; !pIterator->done(); pIterator->next())
        appendScale(pIterator->contextId());
    if (pInfo)
        nameFromParentEntry(pInfo->scaleId(), name, label);
}

// The three arrays grow together here; the lookups use an index from one array in the others
// without a further check.
void TyHvScaleList::append(const TyString& name, double factor, TyDbObjectId scaleId)
{
    mNames.append(name);
    mFactors.append(factor);
    mIds.append(scaleId);
}

// A scale that cannot be opened or read, is temporary or carries the attached-drawing suffix is
// left out silently, so the list can be shorter than the collection.
void TyHvScaleList::appendScale(TyDbObjectId scaleId)
{
    TyDbObjectPointer<TyDbAnnotationScale> pScale(scaleId, TyDb::kForRead);
    if (pScale.openStatus() != Tyrn::eOk)
        return;
    double factor = 0.0;
    bool temporary = false;
    TyString name;
    if (pScale->getScale(factor) != Tyrn::eOk || pScale->isTemporaryScale(temporary) != Tyrn::eOk || temporary)
        return;
    if (pScale->getName(name) != Tyrn::eOk || isXrefScale(name))
        return;
    append(name, factor, pScale->uniqueIdentifier());
}

// The from-parent entry takes the name and id of the scale entry the view record names.
void TyHvScaleList::nameFromParentEntry(TyDbObjectId parentScaleId, const char16_t* name, const TyString& label)
{
    // The result is -1 for a null id and also for a scale that was left out of the list. The
    // from-parent entry already at index 0 cannot match itself, as its factor is negative.
    const int32_t index = parentScaleId.isNull() ? -1 : findScaleIdx(parentScaleId);
    if (index < 0) {
        mNames[0] = TyString::format(u"%s (%s)", name ? name : u"", label.constPtr());
        return;
    }
    // A parent scale named "1:2" gives "1:2 (label)", and its id is copied so that entry 0 leads
    // to the same scale.
    mNames[0] = TyString::format(u"%s (%s)", mNames[index].constPtr(), label.constPtr());
    mIds[0] = mIds[index];
}

void TyHvScaleList::getLists(NameArray& names, TyDbObjectIdArray& ids, FactorArray& factors) const
{
    // An argument that is the member array itself is left alone instead of being assigned to
    // itself.
    if (&names != &mNames)
        names = mNames;
    if (&ids != &mIds)
        ids = mIds;
    if (&factors != &mFactors)
        factors = mFactors;
}

// Out of range, both outputs stay unchanged. Index 0 may be the from-parent entry, so a caller can
// receive the factor -1.
bool TyHvScaleList::getScale(int32_t index, TyDbObjectId& scaleId, double& factor) const
{
    if (index < 0 || index >= mFactors.length())
        return false;
    scaleId = mIds[index];
    factor = mFactors[index];
    return true;
}

int32_t TyHvScaleList::fromParentIdx() const
{
    // Relies on the filling order: a from-parent entry can stand only at index 0.
    return !mFactors.isEmpty() && mFactors[0] < 0.0 ? 0 : -1;
}

int32_t TyHvScaleList::findScaleIdx(TyDbObjectId scaleId) const
{
    for (int32_t i = 0; i < mFactors.length(); ++i) {
        if (mFactors[i] >= 0.0 && mIds[i] == scaleId)
            return i;
    }
    return -1;
}

TyDbObjectId TyHvScaleList::findScaleId(double factor, TyDbDatabase* pDatabase) const
{
    if (!pDatabase)
        return TyDbObjectId();
    const int16_t lunits = pDatabase->lunits();
    // Linear units 3 and 4 look for names with "=", the others for names with ":".
    return findScaleId(factor, lunits != 3 && lunits != 4);
}

// Several entries can share a factor, and the separator picks between them: for 0.5 with colon
// set, "1:2" is preferred to an entry named with "=". If no such name matches, the first entry
// with the factor is taken.
TyDbObjectId TyHvScaleList::findScaleId(double factor, bool colon) const
{
    const TyString separator(colon ? u":" : u"=");
    for (int32_t i = 0; i < mFactors.length(); ++i) {
        if (mFactors[i] < 0.0 || std::fabs(mFactors[i] - factor) >= kFactorTolerance || mNames[i].find(separator) < 0)
            continue;
        if (!mIds[i].isNull())
            return mIds[i];
        // A matching entry with a null id ends this search and leaves the choice to the factor
        // alone.
        break;
    }
    // The cast selects the text overload; a bare nullptr would also fit the database one and be
    // ambiguous.
    return findScaleId(factor, static_cast<const char16_t*>(nullptr));
}

TyDbObjectId TyHvScaleList::findScaleId(double factor, const char16_t* text) const
{
    const TyString wanted(text);
    for (int32_t i = 0; i < mFactors.length(); ++i) {
        if (mFactors[i] < 0.0 || std::fabs(mFactors[i] - factor) >= kFactorTolerance)
            continue;
        // With empty text the factor alone decides, and the first match in list order wins.
        if (wanted.isEmpty() || mNames[i].find(wanted) >= 0)
            return mIds[i];
    }
    return TyDbObjectId();
}

// Finds the nearest factor, but refuses one too far outside the list. With factors 0.5, 1 and 2,
// asking for 4 gives the entry for 2, while 5 gives -1 because 5 / 2 exceeds 2; 0.2 gives -1
// because 0.5 / 0.2 does.
int32_t TyHvScaleList::findClosestScaleIdx(double factor) const
{
    int32_t smallest = -1;
    int32_t largest = -1;
    int32_t closest = -1;
    for (int32_t i = 0; i < mFactors.length(); ++i) {
        const double candidate = mFactors[i];
        if (candidate < 0.0)
            continue;
        if (smallest < 0 || candidate < mFactors[smallest])
            smallest = i;
        if (largest < 0 || candidate > mFactors[largest])
            largest = i;
        // The strict comparison keeps the earlier entry on a tie.
        if (closest < 0 || std::fabs(candidate - factor) < std::fabs(mFactors[closest] - factor))
            closest = i;
    }
    if (closest < 0)
        return -1;
    if (closest == smallest && mFactors[smallest] > factor && isMoreThanTwice(mFactors[smallest], factor))
        return -1;
    // This upper limit does not apply when the smallest and largest are the same entry.
    if (closest == largest && closest != smallest && factor > mFactors[largest]
        && isMoreThanTwice(factor, mFactors[largest]))
        return -1;
    return closest;
}

TyDbObjectId TyHvScaleList::findNextBiggerScaleFactor(TyDbObjectId currentScaleId, double factor) const
{
    // The passed factor is a fallback, used when the current scale is null or cannot be opened.
    double threshold = factor;
    if (!currentScaleId.isNull()) {
        double currentFactor = 0.0;
        if (getScale(currentFactor, currentScaleId) == Tyrn::eOk)
            threshold = currentFactor;
    }
    int32_t next = -1;
    for (int32_t i = 0; i < mFactors.length(); ++i) {
        // Strictly greater, so the current scale is not returned: from 0.5 in a list of 2, 0.5 and
        // 1 the result is 1. Past the largest factor the result is a null id.
        if (mFactors[i] >= 0.0 && mFactors[i] > threshold && (next < 0 || mFactors[i] < mFactors[next]))
            next = i;
    }
    return next < 0 ? TyDbObjectId() : mIds[next];
}

// Reads the factor from the scale object, not from the arrays, so it also works for an id that is
// not in the list.
Tyrn::ErrorStatus TyHvScaleList::getScale(double& factor, TyDbObjectId scaleId)
{
    TyDbObjectPointer<TyDbScale> pScale(scaleId, TyDb::kForRead);
    if (pScale.openStatus() != Tyrn::eOk)
        return pScale.openStatus();
    factor = pScale->scale();
    return Tyrn::eOk;
}
