// A stand-in of the host's field-evaluation module: loaded, it registers the service
// "TyrnFieldEval" and installs field-evaluation services that make an object-property field
// code from the object's handle, the property and the format; unloaded, it removes both.
#include "TyHostExport.h"
#include "db/TyDbHandle.h"
#include "md/ITyFieldEvalServices.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"

namespace {

constexpr const char16_t* kServiceName = u"TyrnFieldEval";

// Refuses an object without id or a property without name, as the host's services do.
class TyHvStandInFieldEvalServices : public ITyFieldEvalServices {
public:
    bool getFieldCode(TyDbObjectId objectId, int32_t, const char16_t* propertyName, const void*,
                      const char16_t* format, const void*, TyString& fieldCode) override
    {
        if (objectId.isNull() || !propertyName || !*propertyName)
            return false;
        fieldCode = TyString::format(u"%%<\\TyObjProp Object(%llX).%ls \\f \"%ls\">%%",
                                     static_cast<unsigned long long>(objectId.handle().value()), propertyName,
                                     format ? format : u"");
        return true;
    }
};

TyHvStandInFieldEvalServices msServices;

}

extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t message, void*)
{
    if (message == TyRx::kInitAppMsg) {
        tyrxRegisterService(kServiceName);
        tydbSetFieldEvalServices(&msServices);
    } else if (message == TyRx::kUnloadAppMsg) {
        tydbSetFieldEvalServices(nullptr);
        if (TyRxDictionary* pServices = tyrxServiceDictionary())
            delete pServices->remove(kServiceName);
    }
    return TyRx::kRetOK;
}
