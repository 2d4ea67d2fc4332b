#pragma once
// One view of an imported mechanical-design drawing and what was made for it in the drawing:
// the paper-space viewport and the drawing view.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;

class TYHV_EXPORT TyDbBrqViewMapping {
public:
    // View id 0 and null ids.
    TyDbBrqViewMapping();
    TyDbBrqViewMapping(uint64_t brontuleViewId, const TyDbObjectId& viewportId, const TyDbObjectId& viewRepId);
    ~TyDbBrqViewMapping();
    TyDbBrqViewMapping(const TyDbBrqViewMapping& other);
    TyDbBrqViewMapping& operator=(const TyDbBrqViewMapping& other);

    // The id of the view in the imported document; its high 32 bits are the id of its sheet.
    uint64_t brontuleViewId() const;
    void setBrontuleViewId(uint64_t id);
    TyDbObjectId viewportId() const;
    void setViewportId(const TyDbObjectId& id);
    TyDbObjectId viewRepId() const;
    void setViewRepId(const TyDbObjectId& id);

    // The view id in the form the filer's drawing version asks for, then the viewport and the
    // drawing view as soft pointers (groups 330). A record that cannot be read whole leaves the
    // mapping as it was; the text reader answers eBadDxfSequence for a group out of order
    // (pushed back) and the status of a failed read, the binary reader the filer's status.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);

private:
    uint64_t mBrontuleViewId = 0;
    TyDbObjectId mViewportId;
    TyDbObjectId mViewRepId;
};
