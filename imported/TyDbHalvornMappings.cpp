/*
 * Owns a list of sheet mappings and one layer mapping, finds sheets by sheet id or layout id, and
 * files everything in DWG and DXF. mSheetMappings holds raw pointers, so whatever drops a sheet
 * from it must delete it too, as eraseSheetAt, eraseBrqSheetMappings and storeRecord do. A sheet
 * whose layout is gone stays in the list until update removes it; allLayoutIds and allSheetIds
 * pass over it meanwhile. Both readers build new sheets and layers aside and give them to
 * storeRecord, so a record that cannot be read leaves the object unchanged.
 */
#include "imported/TyDbHalvornMappings.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "imported/TyDbBrqSheetMapping.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <memory>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbHalvornMappings, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBHALVORNMAPPINGS", kTyHvClassAppName);

namespace {

// The looser of two tests, used by update and allLayoutIds; invalidIds and allSheetIds also ask
// for a valid id. A layout id that is neither null nor erased but not valid is therefore reported
// by invalidIds, yet its sheet is kept by update.
bool isPresent(const TyDbObjectId& id)
{
    return !id.isNull() && !id.isErased();
}

bool isPresentAndValid(const TyDbObjectId& id)
{
    return isPresent(id) && id.isValid();
}

// The sheets read aside, in an array sized for them: handing them over cannot fail then.
TyArray<TyDbBrqSheetMapping*> sheetArray(std::vector<std::unique_ptr<TyDbBrqSheetMapping>>& sheets)
{
    TyArray<TyDbBrqSheetMapping*> array;
    // Room is made before the first release. If append had to grow the array and failed, the
    // pointer just released would belong to nobody.
    array.setPhysicalLength(int(sheets.size()));
    for (std::unique_ptr<TyDbBrqSheetMapping>& pSheet : sheets)
        array.append(pSheet.release());
    return array;
}

}

TyDbHalvornMappings::TyDbHalvornMappings() = default;

TyDbHalvornMappings::~TyDbHalvornMappings()
{
    eraseBrqSheetMappings();
}

// Gives the first match, or -1, which the callers turn into null or false. Adding a sheet does not
// check for a repeated id, so a later duplicate stays hidden behind the first.
int TyDbHalvornMappings::sheetIndexBySheetId(uint32_t sheetId) const
{
    for (int i = 0; i < mSheetMappings.length(); ++i) {
        if (mSheetMappings[i]->brqSheetId() == sheetId)
            return i;
    }
    return -1;
}

int TyDbHalvornMappings::sheetIndexByLayoutId(const TyDbObjectId& layoutId) const
{
    for (int i = 0; i < mSheetMappings.length(); ++i) {
        if (mSheetMappings[i]->layoutId() == layoutId)
            return i;
    }
    return -1;
}

const TyDbBrqSheetMapping* TyDbHalvornMappings::brqSheetMappingBySheetId(uint32_t sheetId) const
{
    assertReadEnabled();
    const int index = sheetIndexBySheetId(sheetId);
    return index < 0 ? nullptr : mSheetMappings[index];
}

// Asks for write access because the caller can change the sheet through the pointer. The sheet
// still belongs to this object, and the pointer dies when the sheet is erased or a new record is
// read in.
TyDbBrqSheetMapping* TyDbHalvornMappings::brqSheetMappingBySheetId(uint32_t sheetId)
{
    assertWriteEnabled();
    const int index = sheetIndexBySheetId(sheetId);
    return index < 0 ? nullptr : mSheetMappings[index];
}

const TyDbBrqSheetMapping* TyDbHalvornMappings::brqSheetMappingByLayoutId(const TyDbObjectId& layoutId) const
{
    assertReadEnabled();
    const int index = sheetIndexByLayoutId(layoutId);
    return index < 0 ? nullptr : mSheetMappings[index];
}

TyDbBrqSheetMapping* TyDbHalvornMappings::brqSheetMappingByLayoutId(const TyDbObjectId& layoutId)
{
    assertWriteEnabled();
    const int index = sheetIndexByLayoutId(layoutId);
    return index < 0 ? nullptr : mSheetMappings[index];
}

TyDbBrqSheetMapping* TyDbHalvornMappings::addBrqSheetMapping(uint32_t sheetId, const TyDbObjectId& layoutId)
{
    assertWriteEnabled();
    auto pSheet = std::make_unique<TyDbBrqSheetMapping>(sheetId, layoutId);
    // The unique_ptr keeps the sheet until append has succeeded, so a throwing append does not
    // leak it. After the release the list is the owner, and the caller only borrows the pointer.
    mSheetMappings.append(pSheet.get());
    return pSheet.release();
}

bool TyDbHalvornMappings::eraseSheetAt(int index)
{
    // Takes the -1 of a failed search, so the erase methods can pass their search result straight
    // in. Any other index must lie within the list.
    if (index < 0)
        return false;
    delete mSheetMappings[index];
    mSheetMappings.removeAt(index);
    return true;
}

bool TyDbHalvornMappings::eraseBrqSheetMappingBySheetId(uint32_t sheetId)
{
    assertWriteEnabled();
    return eraseSheetAt(sheetIndexBySheetId(sheetId));
}

bool TyDbHalvornMappings::eraseBrqSheetMappingByLayoutId(const TyDbObjectId& layoutId)
{
    assertWriteEnabled();
    return eraseSheetAt(sheetIndexByLayoutId(layoutId));
}

bool TyDbHalvornMappings::eraseAllBrqSheetMappings()
{
    assertWriteEnabled();
    eraseBrqSheetMappings();
    return true;
}

// Does not assert write access, since the destructor uses it too; the other callers assert first.
void TyDbHalvornMappings::eraseBrqSheetMappings()
{
    for (TyDbBrqSheetMapping* pSheet : mSheetMappings)
        delete pSheet;
    mSheetMappings.removeAll();
}

Tyrn::ErrorStatus TyDbHalvornMappings::update(std::vector<uint32_t>& removedSheetIds,
                                              std::vector<uint64_t>& removedViewIds)
{
    assertWriteEnabled();
    // Both lists are emptied first, so they describe this call alone.
    removedSheetIds.clear();
    removedViewIds.clear();
    Tyrn::ErrorStatus es = Tyrn::eOk;
    int i = 0;
    while (i < mSheetMappings.length()) {
        TyDbBrqSheetMapping* pSheet = mSheetMappings[i];
        if (isPresent(pSheet->layoutId())) {
            es = pSheet->update(removedViewIds);
            // Only a kept sheet moves the index on. With sheets A, B and C and B's layout erased,
            // removing B at index 1 brings C to index 1, where the next round finds it.
            ++i;
            continue;
        }
        // The id must be taken before eraseSheetAt deletes the sheet. Only the sheet id is
        // reported; the views of a removed sheet are not added to removedViewIds.
        removedSheetIds.push_back(pSheet->brqSheetId());
        eraseSheetAt(i);
    }
    return es;
}

// Unlike update, it neither changes the sheets nor clears the lists passed in. A sheet with a bad
// layout is reported by its own id, and its views are not examined.
Tyrn::ErrorStatus TyDbHalvornMappings::invalidIds(std::vector<uint32_t>& sheetIds, std::vector<uint64_t>& viewIds) const
{
    assertReadEnabled();
    for (const TyDbBrqSheetMapping* pSheet : mSheetMappings) {
        if (isPresentAndValid(pSheet->layoutId()))
            pSheet->invalidIds(viewIds);
        else
            sheetIds.push_back(pSheet->brqSheetId());
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHalvornMappings::allLayoutIds(TyArray<TyDbObjectId>& layoutIds) const
{
    assertReadEnabled();
    layoutIds.removeAll();
    for (const TyDbBrqSheetMapping* pSheet : mSheetMappings) {
        if (isPresent(pSheet->layoutId()))
            layoutIds.append(pSheet->layoutId());
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHalvornMappings::allSheetIds(std::vector<uint32_t>& sheetIds) const
{
    assertReadEnabled();
    sheetIds.clear();
    for (const TyDbBrqSheetMapping* pSheet : mSheetMappings) {
        // Stricter than allLayoutIds, so the two results can differ in length and must not be
        // paired by index.
        if (isPresentAndValid(pSheet->layoutId()))
            sheetIds.push_back(pSheet->brqSheetId());
    }
    return Tyrn::eOk;
}

bool TyDbHalvornMappings::hasBrontuleDezirOzoViews(TyDbDatabase*) const
{
    assertReadEnabled();
    for (const TyDbBrqSheetMapping* pSheet : mSheetMappings) {
        if (pSheet->hasBrontuleDezirOzoViews())
            return true;
    }
    return false;
}

const TyDbHalvornLayerMapping& TyDbHalvornMappings::layerMapping() const
{
    assertReadEnabled();
    return mLayerMapping;
}

// The reference gives direct access to the stored mapping, hence the demand for write access.
TyDbHalvornLayerMapping& TyDbHalvornMappings::layerMapping()
{
    assertWriteEnabled();
    return mLayerMapping;
}

Tyrn::ErrorStatus TyDbHalvornMappings::subErase(bool erasing)
{
    // While an undo is running, the erase leaves the sheet list alone.
    const bool undoing = (database() && database()->isCurrentlyUndoing()) || isUndoing();
    if (erasing && !undoing) {
        // Must come before the deletion: this call puts the object's state into the undo stream,
        // and the sheets have to be in it to be brought back.
        assertWriteEnabled();
        eraseBrqSheetMappings();
    }
    return TyDbObject::subErase(erasing);
}

Tyrn::ErrorStatus TyDbHalvornMappings::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The readers depend on this order: sheet count, that many sheets, then the layer record.
    pFiler->writeInt32(mSheetMappings.length());
    for (const TyDbBrqSheetMapping* pSheet : mSheetMappings)
        pSheet->dwgOutFields(pFiler);
    mLayerMapping.dwgOutFields(pFiler);
    return pFiler->filerStatus();
}

// The sheets read aside and the layer record take the place of the object's own, with the host
// part read with them; the sheets replaced are deleted.
void TyDbHalvornMappings::storeRecord(TyDbFiledHostPart& hostPart, SheetList& sheets, TyDbHalvornLayerMapping& layers)
{
    // The array is built first, since it needs memory, and the object is still untouched if that
    // fails. After the swap, `replaced` holds the old sheets, which the loop below deletes.
    TyArray<TyDbBrqSheetMapping*> replaced = sheetArray(sheets);
    storeHostPart(hostPart);
    std::swap(mSheetMappings, replaced);
    mLayerMapping.swap(layers);
    for (TyDbBrqSheetMapping* pSheet : replaced)
        delete pSheet;
}

// The sheet count comes from the record and sizes nothing: the sheets are read one by one into
// a list made aside, which replaces the object's only once the layer record is read too.
Tyrn::ErrorStatus TyDbHalvornMappings::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    int32_t sheetCount = 0;
    if (pFiler->readInt32(&sheetCount) != Tyrn::eOk)
        return pFiler->filerStatus();
    SheetList sheets;
    // A negative count reads no sheets, and the record then gives an empty list.
    for (int32_t i = 0; i < sheetCount; ++i) {
        // The list owns each sheet as soon as it is made, so an early return frees all those read
        // so far.
        sheets.push_back(std::make_unique<TyDbBrqSheetMapping>());
        if (sheets.back()->dwgInFields(pFiler) != Tyrn::eOk)
            return pFiler->filerStatus();
    }
    TyDbHalvornLayerMapping layers;
    if (layers.dwgInFields(pFiler) != Tyrn::eOk)
        return pFiler->filerStatus();
    storeRecord(hostPart, sheets, layers);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbHalvornMappings::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(className());
    pFiler->writeInt32(TyDb::kDxfInt32, mSheetMappings.length());
    for (const TyDbBrqSheetMapping* pSheet : mSheetMappings)
        pSheet->dxfOutFields(pFiler);
    mLayerMapping.dxfOutFields(pFiler);
    return pFiler->filerStatus();
}

// A damaged sheet, view or layer record answers its status: the object is left as it was
// rather than loaded as a truncated mapping.
Tyrn::ErrorStatus TyDbHalvornMappings::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // The subclass marker has to come before the count; without it nothing more is read.
    if (!pFiler->atSubclassData(className()))
        return Tyrn::eMissingDxfField;
    int32_t sheetCount = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, sheetCount); es != Tyrn::eOk)
        return es;
    SheetList sheets;
    for (int32_t i = 0; i < sheetCount; ++i) {
        sheets.push_back(std::make_unique<TyDbBrqSheetMapping>());
        if (const Tyrn::ErrorStatus es = sheets.back()->dxfInFields(pFiler); es != Tyrn::eOk)
            return es;
    }
    TyDbHalvornLayerMapping layers;
    if (const Tyrn::ErrorStatus es = layers.dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    // Reached only when every sheet and the layer record have been read. It empties `sheets` of
    // its pointers, so the local list deletes nothing on return.
    storeRecord(hostPart, sheets, layers);
    return Tyrn::eOk;
}
