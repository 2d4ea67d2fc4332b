/*
 * Keeps one sheet's list of view mappings, held by raw pointers that this class owns, and files it
 * in binary and text form. Finding and erasing by view, viewport or view representation go through
 * one linear search, whose -1 for no match becomes null or false. Copying, assigning and reading
 * build a second mapping aside and swap it in at the end, so one that fails part way leaves the
 * old content in place. Writers and readers must keep the same order: sheet id, layout id, view
 * count, views.
 */
#include "imported/TyDbBrqSheetMapping.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbBrqViewMapping.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvRecordReading.h"

#include <memory>
#include <utility>

namespace {

bool isPresent(const TyDbObjectId& id)
{
    return !id.isNull() && !id.isErased();
}

// Both ids must be present: a mapping whose viewport remains but whose view representation is
// erased is invalid. update and invalidIds share this test, so they agree on which mappings are
// stale.
bool isValidMapping(const TyDbBrqViewMapping& mapping)
{
    return isPresent(mapping.viewportId()) && isPresent(mapping.viewRepId());
}

// Where several mappings match, the lowest index wins, so both lookup and erase act on the
// earliest one added.
template <class Match>
int firstIndex(const TyArray<TyDbBrqViewMapping*>& mappings, Match match)
{
    for (int i = 0; i < mappings.length(); ++i) {
        if (match(*mappings[i]))
            return i;
    }
    return -1;
}

// Appends a mapping the array then owns; an append that fails deletes it.
TyDbBrqViewMapping* appendOwned(TyArray<TyDbBrqViewMapping*>& mappings, std::unique_ptr<TyDbBrqViewMapping> pMapping)
{
    mappings.append(pMapping.get());
    // Released only after the append has returned; until then the unique_ptr is what deletes the
    // mapping if the append throws.
    return pMapping.release();
}

TyDbBrqViewMapping* mappingAt(const TyArray<TyDbBrqViewMapping*>& mappings, int index)
{
    return index < 0 ? nullptr : mappings[index];
}

bool isBrontuleView(const TyDbObjectId& viewRepId)
{
    // A view that cannot be opened counts as not being of this source, rather than as an error.
    accessTyDbObjectForRead<TyDbViewRep> pView(viewRepId);
    return pView.openStatus() == Tyrn::eOk && pView->sourceType() == TyDbViewRep::kBrontuleSource;
}

}

TyDbBrqSheetMapping::TyDbBrqSheetMapping() = default;

TyDbBrqSheetMapping::TyDbBrqSheetMapping(uint32_t sheetId, const TyDbObjectId& layoutId)
    : mBrqSheetId(sheetId), mLayoutId(layoutId)
{
}

TyDbBrqSheetMapping::~TyDbBrqSheetMapping()
{
    // The array holds plain pointers and would not delete the mappings itself.
    eraseViewMappings();
}

TyDbBrqSheetMapping::TyDbBrqSheetMapping(const TyDbBrqSheetMapping& other)
    : mBrqSheetId(other.mBrqSheetId), mLayoutId(other.mLayoutId)
{
    // The mappings are cloned, not shared, because each sheet mapping deletes the ones in its own
    // list.
    copyViewMappings(other);
}

TyDbBrqSheetMapping& TyDbBrqSheetMapping::operator=(const TyDbBrqSheetMapping& other)
{
    if (this == &other)
        return *this;
    // The copy is finished before this object changes. After the swap it holds the old mappings
    // and deletes them when it goes out of scope.
    TyDbBrqSheetMapping copy(other);
    swapWith(copy);
    return *this;
}

// Into a mapping of its own first, so that a copy that fails part way leaves nothing behind.
void TyDbBrqSheetMapping::copyViewMappings(const TyDbBrqSheetMapping& other)
{
    TyDbBrqSheetMapping copies;
    for (const TyDbBrqViewMapping* pMapping : other.mViewMappings)
        appendOwned(copies.mViewMappings, std::make_unique<TyDbBrqViewMapping>(*pMapping));
    // The local mapping leaves with the list held before and deletes it.
    std::swap(mViewMappings, copies.mViewMappings);
}

void TyDbBrqSheetMapping::swapWith(TyDbBrqSheetMapping& other) noexcept
{
    std::swap(mBrqSheetId, other.mBrqSheetId);
    std::swap(mLayoutId, other.mLayoutId);
    std::swap(mViewMappings, other.mViewMappings);
}

void TyDbBrqSheetMapping::eraseViewMappings()
{
    for (TyDbBrqViewMapping* pMapping : mViewMappings)
        delete pMapping;
    // Emptied as well as deleted, so that no dangling pointer stays in the list.
    mViewMappings.removeAll();
}

uint32_t TyDbBrqSheetMapping::brqSheetId() const
{
    // While the reactor reports replacement, the id comes from the layout and the stored one is
    // ignored, so a value given to setBrqSheetId does not show here. Only the low 32 bits are
    // kept: an old id of 0x10000002A gives 0x2A.
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    if (pReactor && pReactor->isReplaceBrontule())
        return uint32_t(uint64_t(mLayoutId.asOldId()));
    return mBrqSheetId;
}

void TyDbBrqSheetMapping::setBrqSheetId(uint32_t sheetId)
{
    mBrqSheetId = sheetId;
}

TyDbObjectId TyDbBrqSheetMapping::layoutId() const
{
    return mLayoutId;
}

void TyDbBrqSheetMapping::setLayoutId(const TyDbObjectId& layoutId)
{
    mLayoutId = layoutId;
}

const TyDbBrqViewMapping* TyDbBrqSheetMapping::brqViewMappingByViewId(uint64_t viewId) const
{
    return mappingAt(mViewMappings, firstIndex(mViewMappings, [viewId](const TyDbBrqViewMapping& mapping) {
                  return mapping.brontuleViewId() == viewId;
              }));
}

TyDbBrqViewMapping* TyDbBrqSheetMapping::brqViewMappingByViewId(uint64_t viewId)
{
    // Reuses the const search; the cast only takes off the const that as_const put on, since this
    // object is not const here.
    return const_cast<TyDbBrqViewMapping*>(std::as_const(*this).brqViewMappingByViewId(viewId));
}

const TyDbBrqViewMapping* TyDbBrqSheetMapping::brqViewMappingByViewportId(const TyDbObjectId& viewportId) const
{
    return mappingAt(mViewMappings, firstIndex(mViewMappings, [&viewportId](const TyDbBrqViewMapping& mapping) {
                  return mapping.viewportId() == viewportId;
              }));
}

TyDbBrqViewMapping* TyDbBrqSheetMapping::brqViewMappingByViewportId(const TyDbObjectId& viewportId)
{
    return const_cast<TyDbBrqViewMapping*>(std::as_const(*this).brqViewMappingByViewportId(viewportId));
}

const TyDbBrqViewMapping* TyDbBrqSheetMapping::brqViewMappingByViewRepId(const TyDbObjectId& viewRepId) const
{
    return mappingAt(mViewMappings, firstIndex(mViewMappings, [&viewRepId](const TyDbBrqViewMapping& mapping) {
                  return mapping.viewRepId() == viewRepId;
              }));
}

TyDbBrqViewMapping* TyDbBrqSheetMapping::brqViewMappingByViewRepId(const TyDbObjectId& viewRepId)
{
    return const_cast<TyDbBrqViewMapping*>(std::as_const(*this).brqViewMappingByViewRepId(viewRepId));
}

TyDbBrqViewMapping* TyDbBrqSheetMapping::addBrqViewMapping(uint64_t viewId, const TyDbObjectId& viewportId,
                                                           const TyDbObjectId& viewRepId)
{
    // Nothing looks for an existing mapping with the same ids. A duplicate goes to the end, and
    // lookups reach it only after the earlier one is erased.
    return appendOwned(mViewMappings, std::make_unique<TyDbBrqViewMapping>(viewId, viewportId, viewRepId));
}

// Takes the result of firstIndex directly, so a negative index means nothing matched. The mappings
// after the erased one move down by one place, which update relies on.
bool TyDbBrqSheetMapping::eraseAt(int index)
{
    if (index < 0)
        return false;
    delete mViewMappings[index];
    mViewMappings.removeAt(index);
    return true;
}

bool TyDbBrqSheetMapping::eraseViewMappingByViewId(uint64_t viewId)
{
    return eraseAt(firstIndex(mViewMappings, [viewId](const TyDbBrqViewMapping& mapping) {
        return mapping.brontuleViewId() == viewId;
    }));
}

bool TyDbBrqSheetMapping::eraseViewMappingByViewportId(const TyDbObjectId& viewportId)
{
    return eraseAt(firstIndex(mViewMappings, [&viewportId](const TyDbBrqViewMapping& mapping) {
        return mapping.viewportId() == viewportId;
    }));
}

bool TyDbBrqSheetMapping::eraseViewMappingByViewRepId(const TyDbObjectId& viewRepId)
{
    return eraseAt(firstIndex(mViewMappings, [&viewRepId](const TyDbBrqViewMapping& mapping) {
        return mapping.viewRepId() == viewRepId;
    }));
}

// Erases the stale mappings and adds their view ids to the caller's list, which is not cleared
// first.
Tyrn::ErrorStatus TyDbBrqSheetMapping::update(std::vector<uint64_t>& removedViewIds)
{
    int i = 0;
    while (i < mViewMappings.length()) {
        if (isValidMapping(*mViewMappings[i])) {
            ++i;
            continue;
        }
        // The id must be read before eraseAt deletes the mapping. The index then stays put,
        // because the next mapping has moved into this place: with views 5, 6, 7 and 6 stale,
        // erasing at index 1 brings 7 to index 1, where the next pass tests it.
        removedViewIds.push_back(mViewMappings[i]->brontuleViewId());
        eraseAt(i);
    }
    return Tyrn::eOk;
}

// Reports what update would remove, leaving the mappings in place.
Tyrn::ErrorStatus TyDbBrqSheetMapping::invalidIds(std::vector<uint64_t>& viewIds) const
{
    for (const TyDbBrqViewMapping* pMapping : mViewMappings) {
        if (!isValidMapping(*pMapping))
            viewIds.push_back(pMapping->brontuleViewId());
    }
    return Tyrn::eOk;
}

// Opens the view representations one after another and stops at the first match.
bool TyDbBrqSheetMapping::hasBrontuleDezirOzoViews() const
{
    for (const TyDbBrqViewMapping* pMapping : mViewMappings) {
        if (isBrontuleView(pMapping->viewRepId()))
            return true;
    }
    return false;
}

Tyrn::ErrorStatus TyDbBrqSheetMapping::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // Writes the stored id, not the result of brqSheetId(), so the record does not depend on the
    // reactor's state.
    pFiler->writeUInt32(mBrqSheetId);
    pFiler->writeSoftPointerId(mLayoutId);
    pFiler->writeInt32(mViewMappings.length());
    for (const TyDbBrqViewMapping* pMapping : mViewMappings)
        pMapping->dwgOutFields(pFiler);
    return pFiler->filerStatus();
}

// The view count comes from the record and sizes nothing: the view mappings are read one by one
// into a mapping made aside, and the first that cannot be read ends the reading. The mapping
// takes the record only once it is read whole.
Tyrn::ErrorStatus TyDbBrqSheetMapping::dwgInFields(TyDbDwgFiler* pFiler)
{
    uint32_t sheetId = 0;
    TyDbSoftPointerId layoutId;
    int32_t viewCount = 0;
    if (pFiler->readUInt32(&sheetId) != Tyrn::eOk || pFiler->readSoftPointerId(&layoutId) != Tyrn::eOk
        || pFiler->readInt32(&viewCount) != Tyrn::eOk)
        return pFiler->filerStatus();
    // Owns the views read so far: if the count says 3 and the third view fails, its destructor
    // deletes the first two and this object keeps its old content. A count of zero or less reads
    // no views.
    TyDbBrqSheetMapping read(sheetId, layoutId);
    for (int32_t i = 0; i < viewCount; ++i) {
        TyDbBrqViewMapping view;
        if (view.dwgInFields(pFiler) != Tyrn::eOk)
            return pFiler->filerStatus();
        appendOwned(read.mViewMappings, std::make_unique<TyDbBrqViewMapping>(view));
    }
    // The previous views pass to the local mapping, which deletes them on return.
    swapWith(read);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqSheetMapping::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    // The sheet id and the view count share one group code, so only their position tells them
    // apart.
    pFiler->writeUInt32(TyDb::kDxfInt32, mBrqSheetId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mLayoutId);
    pFiler->writeInt32(TyDb::kDxfInt32, mViewMappings.length());
    for (const TyDbBrqViewMapping* pMapping : mViewMappings)
        pMapping->dxfOutFields(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqSheetMapping::dxfInFields(TyDbDxfFiler* pFiler)
{
    // Read as a signed number and cast back below, which keeps the 32 bits: -1 becomes 4294967295.
    int32_t sheetId = 0;
    TyDbObjectId layoutId;
    int32_t viewCount = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, sheetId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, layoutId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, viewCount); es != Tyrn::eOk)
        return es;
    TyDbBrqSheetMapping read(uint32_t(sheetId), layoutId);
    for (int32_t i = 0; i < viewCount; ++i) {
        TyDbBrqViewMapping view;
        if (const Tyrn::ErrorStatus es = view.dxfInFields(pFiler); es != Tyrn::eOk)
            return es;
        appendOwned(read.mViewMappings, std::make_unique<TyDbBrqViewMapping>(view));
    }
    swapWith(read);
    return Tyrn::eOk;
}
