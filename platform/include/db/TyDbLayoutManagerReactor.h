#pragma once
// A layout-manager reactor: a C++ object added to the layout manager that hears layouts being
// created, removed, renamed and made current. Every notification does nothing unless overridden.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "rx/TyRxObject.h"

class TYHOST_EXPORT TyDbLayoutManagerReactor : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbLayoutManagerReactor);
    TyDbLayoutManagerReactor();
    ~TyDbLayoutManagerReactor() override;

    virtual void layoutCreated(const char16_t* newLayoutName, const TyDbObjectId& layoutId);
    // Before the layout is erased; the layout and its block can still be read.
    virtual void layoutToBeRemoved(const char16_t* layoutName, const TyDbObjectId& layoutId);
    // After it was erased (its id names an erased layout).
    virtual void layoutRemoved(const char16_t* layoutName, const TyDbObjectId& layoutId);
    virtual void layoutToBeRenamed(const char16_t* oldName, const char16_t* newName, const TyDbObjectId& layoutId);
    virtual void layoutRenamed(const char16_t* oldName, const char16_t* newName, const TyDbObjectId& layoutId);
    // Another layout of the database became the active one.
    virtual void layoutSwitched(const char16_t* newLayoutName, const TyDbObjectId& layoutId);
};
