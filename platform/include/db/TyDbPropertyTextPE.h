#pragma once
// The protocol extension through which the objects of a class answer their named properties as
// text, the way field evaluation reads them. A module attaches one to a class whose properties
// fields may show; a class without one has no property a field can read.
#include "TyHostExport.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

class TyDbObject;

class TYHOST_EXPORT TyDbPropertyTextPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbPropertyTextPE);

    // The property `name` (compared without regard to ASCII case) of the object, open for read,
    // shown with `format`; false when the object has no such property or cannot read it.
    virtual bool getPropertyText(const TyDbObject* pObject, const TyString& name, const TyString& format,
                                 TyString& text) const = 0;
};
