#pragma once
// One sheet of an imported mechanical-design drawing, the layout made for it, and the mappings
// of its views, which it owns. Ids need not be unique: every lookup answers the first match.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <vector>

class TyDbBrqViewMapping;
class TyDbDwgFiler;
class TyDbDxfFiler;

class TYHV_EXPORT TyDbBrqSheetMapping {
public:
    // Sheet id 0, a null layout and no views.
    TyDbBrqSheetMapping();
    TyDbBrqSheetMapping(uint32_t sheetId, const TyDbObjectId& layoutId);
    ~TyDbBrqSheetMapping();
    // Copies own view mappings of their own.
    TyDbBrqSheetMapping(const TyDbBrqSheetMapping& other);
    TyDbBrqSheetMapping& operator=(const TyDbBrqSheetMapping& other);

    // The stored sheet id; but the low 32 bits of the layout id's integer form when the events
    // interface answers true to isReplaceBrontule. Every lookup by sheet id compares with this.
    uint32_t brqSheetId() const;
    void setBrqSheetId(uint32_t sheetId);
    TyDbObjectId layoutId() const;
    void setLayoutId(const TyDbObjectId& layoutId);

    const TyDbBrqViewMapping* brqViewMappingByViewId(uint64_t viewId) const;
    TyDbBrqViewMapping* brqViewMappingByViewId(uint64_t viewId);
    const TyDbBrqViewMapping* brqViewMappingByViewportId(const TyDbObjectId& viewportId) const;
    TyDbBrqViewMapping* brqViewMappingByViewportId(const TyDbObjectId& viewportId);
    const TyDbBrqViewMapping* brqViewMappingByViewRepId(const TyDbObjectId& viewRepId) const;
    TyDbBrqViewMapping* brqViewMappingByViewRepId(const TyDbObjectId& viewRepId);

    // Appended at the end.
    TyDbBrqViewMapping* addBrqViewMapping(uint64_t viewId, const TyDbObjectId& viewportId,
                                          const TyDbObjectId& viewRepId);
    // Delete the first match; false when none matches.
    bool eraseViewMappingByViewId(uint64_t viewId);
    bool eraseViewMappingByViewportId(const TyDbObjectId& viewportId);
    bool eraseViewMappingByViewRepId(const TyDbObjectId& viewRepId);

    // A view mapping is invalid when its viewport or its drawing view is null or erased.
    // update deletes the invalid ones and appends their view ids, in order; invalidIds only
    // appends them. Both answer eOk.
    Tyrn::ErrorStatus update(std::vector<uint64_t>& removedViewIds);
    Tyrn::ErrorStatus invalidIds(std::vector<uint64_t>& viewIds) const;
    // Whether a mapped drawing view that opens has a mechanical-design source.
    bool hasBrontuleDezirOzoViews() const;

    // The stored sheet id, the layout (soft pointer), the view count and the view mappings. A
    // record that cannot be read whole leaves the mapping as it was; the text reader answers
    // eBadDxfSequence for a group out of order (pushed back) and the status of a failed read,
    // the binary reader the filer's status.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);

private:
    void eraseViewMappings();
    void copyViewMappings(const TyDbBrqSheetMapping& other);
    void swapWith(TyDbBrqSheetMapping& other) noexcept;
    bool eraseAt(int index);

    uint32_t mBrqSheetId = 0;
    TyDbObjectId mLayoutId;
    // Owned, each allocated on its own.
    TyArray<TyDbBrqViewMapping*> mViewMappings;
};
