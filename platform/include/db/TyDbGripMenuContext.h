#pragma once
// The base of what a grip's menu shows: the host asks the context's members for the entries of
// the menu of a grip that hands one out.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

class TYHOST_EXPORT TyDbGripMenuContext : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbGripMenuContext);
    ~TyDbGripMenuContext() override;
};
