#pragma once
// The host's field-evaluation services, which a field-evaluation module installs when it loads:
// they make the field codes that name a property of an object.
#include "TyHostExport.h"
#include "db/TyDbObjectId.h"
#include "pal/TyString.h"

#include <cstdint>

class ITyFieldEvalServices {
public:
    // The field code of the property of the object, shown with the format. `index` picks an
    // element of a property that has several (-1: the property as a whole); the value and object
    // arguments are not used by callers that name the object by id. False when the services
    // refuse, `fieldCode` then left as it was.
    virtual bool getFieldCode(TyDbObjectId objectId, int32_t index, const char16_t* propertyName, const void* pValue,
                              const char16_t* format, const void* pObject, TyString& fieldCode) = 0;

protected:
    ~ITyFieldEvalServices() = default;
};

// The installed services; null while no field-evaluation module is loaded.
TYHOST_EXPORT ITyFieldEvalServices* tydbGetFieldEvalServices();
// Installs the services (null uninstalls); the installer keeps them alive while installed.
TYHOST_EXPORT void tydbSetFieldEvalServices(ITyFieldEvalServices* pServices);
