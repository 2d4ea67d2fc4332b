#pragma once
// The one object per drawing that records what an imported mechanical-design drawing became:
// its sheets as layouts, its views as viewports with drawing views; it also carries the record
// of the drawing's view-edge layers. Kept in the model-documentation root dictionary.
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "imported/TyDbHalvornLayerMapping.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class TyDbBrqSheetMapping;

class TYHV_EXPORT TyDbHalvornMappings : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbHalvornMappings);
    // No sheets, no layers.
    TyDbHalvornMappings();
    ~TyDbHalvornMappings() override;

    // The first match, or null. The forms that hand out a changeable mapping need the object
    // open for write, the others for read.
    const TyDbBrqSheetMapping* brqSheetMappingBySheetId(uint32_t sheetId) const;
    TyDbBrqSheetMapping* brqSheetMappingBySheetId(uint32_t sheetId);
    const TyDbBrqSheetMapping* brqSheetMappingByLayoutId(const TyDbObjectId& layoutId) const;
    TyDbBrqSheetMapping* brqSheetMappingByLayoutId(const TyDbObjectId& layoutId);

    // Appended at the end, whether or not the ids are recorded already.
    TyDbBrqSheetMapping* addBrqSheetMapping(uint32_t sheetId, const TyDbObjectId& layoutId);
    // Delete the first match; false when none matches.
    bool eraseBrqSheetMappingBySheetId(uint32_t sheetId);
    bool eraseBrqSheetMappingByLayoutId(const TyDbObjectId& layoutId);
    // Deletes every sheet mapping; the layer record stays. Always true.
    bool eraseAllBrqSheetMappings();

    // Reconciles the record with the drawing: a sheet whose layout is null or erased is deleted
    // with its views and its sheet id reported (its view ids are not); the other sheets delete
    // and report their invalid views. Both lists are emptied first. Answers eOk.
    Tyrn::ErrorStatus update(std::vector<uint32_t>& removedSheetIds, std::vector<uint64_t>& removedViewIds);
    // Appends, without emptying the lists and changing nothing, the sheet id of each sheet whose
    // layout is null, erased or not valid, and the invalid view ids of the other sheets.
    // Answers eOk.
    Tyrn::ErrorStatus invalidIds(std::vector<uint32_t>& sheetIds, std::vector<uint64_t>& viewIds) const;
    // The layout ids that are non-null and not erased; the array is emptied first. Answers eOk.
    Tyrn::ErrorStatus allLayoutIds(TyArray<TyDbObjectId>& layoutIds) const;
    // The sheet ids of the sheets whose layout is non-null, not erased and valid; the list is
    // emptied first. Answers eOk.
    Tyrn::ErrorStatus allSheetIds(std::vector<uint32_t>& sheetIds) const;
    // Whether any mapped drawing view that opens has a mechanical-design source.
    bool hasBrontuleDezirOzoViews(TyDbDatabase* pDb) const;

    // The changeable form needs the object open for write.
    const TyDbHalvornLayerMapping& layerMapping() const;
    TyDbHalvornLayerMapping& layerMapping();

    // After the base data: the sheets and then the layer record; no class version. A record
    // that cannot be read whole leaves the object as it was and answers the first failure: the
    // filer's status in binary filing; in text filing eMissingDxfField without the subclass
    // marker, eBadDxfSequence for a group out of order (pushed back) and the status of a failed
    // read.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // Erasing, outside an undo or redo, deletes the sheet mappings; the layer record stays.
    Tyrn::ErrorStatus subErase(bool erasing) override;

private:
    using SheetList = std::vector<std::unique_ptr<TyDbBrqSheetMapping>>;

    void storeRecord(TyDbFiledHostPart& hostPart, SheetList& sheets, TyDbHalvornLayerMapping& layers);
    void eraseBrqSheetMappings();
    bool eraseSheetAt(int index);
    int sheetIndexBySheetId(uint32_t sheetId) const;
    int sheetIndexByLayoutId(const TyDbObjectId& layoutId) const;

    // Owned, each allocated on its own.
    TyArray<TyDbBrqSheetMapping*> mSheetMappings;
    TyDbHalvornLayerMapping mLayerMapping;
};
