#pragma once
// Which top-level model-space objects (bodies or block references) one model-space view shows.
// Owned by the model-space source and named by the view; an empty list means all of model
// space.
#include "TyHvExport.h"
#include "db/TyDbObject.h"

class TYHV_EXPORT TyDbViewRepModelSpaceViewSelSet : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepModelSpaceViewSelSet);
    TyDbViewRepModelSpaceViewSelSet();
    // The ids as given, not sorted.
    explicit TyDbViewRepModelSpaceViewSelSet(const TyDbObjectIdArray& ids);
    ~TyDbViewRepModelSpaceViewSelSet() override;

    const TyDbObjectIdArray& selectedObjIds() const;
    TyDbObjectIdArray& selectedObjIds();
    // Stores a sorted copy of `ids`; the set is open for write.
    void setSelectedObjIds(const TyDbObjectIdArray& ids);

    // The ids of the view's selection set into `pIds` (emptied first). False for a null `pIds`,
    // a view that does not open and a view without selection set; true, with nothing, when the
    // view names a selection set that does not open.
    static bool getSelectedObjIdsForView(const TyDbObjectId& viewId, TyDbObjectIdArray* pIds);

    // A class version newer than this program's is refused (eMakeMeProxy), a count is checked
    // against what the filer holds, and nothing is stored unless the whole record was read.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyDbObjectIdArray mSelectedObjIds = TyDbObjectIdArray(0, 8);
};
