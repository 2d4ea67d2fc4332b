// A stand-in of the host's field-evaluation module: loaded, it registers the service
// "TyrnFieldEval", installs field-evaluation services that make an object-property field code
// from the object's handle, the property and the format, and evaluates such codes through the
// object's properties (TyDbPropertyTextPE); unloaded, it removes all three.
#include "TyHostExport.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbField.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPropertyTextPE.h"
#include "md/ITyFieldEvalServices.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"

#include <cstdlib>

namespace {

constexpr const char16_t* kServiceName = u"TyrnFieldEval";
constexpr const char16_t* kObjectPropertyKind = u"TyObjProp";
constexpr const char16_t* kObjectStart = u"%<\\TyObjProp Object(";
constexpr const char16_t* kFormatStart = u" \\f \"";
constexpr const char16_t* kCodeEnd = u"\">%";
// What a field shows for a property it cannot read.
constexpr const char16_t* kUnreadable = u"####";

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

// The parts of a code the services made: handle, property and format.
struct ObjectPropertyCode {
    TyDbHandle mHandle;
    TyString mProperty;
    TyString mFormat;
};

bool parseObjectPropertyCode(const TyString& code, ObjectPropertyCode& parsed)
{
    const TyString start(kObjectStart);
    if (code.left(start.length()) != start || code.right(3) != kCodeEnd)
        return false;
    const int handleEnd = code.find(TyString(u")."), start.length());
    const int formatStart = code.find(TyString(kFormatStart), handleEnd < 0 ? 0 : handleEnd);
    if (handleEnd <= start.length() || formatStart < 0)
        return false;
    const std::string handleText = code.mid(start.length(), handleEnd - start.length()).utf8();
    char* pEnd = nullptr;
    const unsigned long long handle = std::strtoull(handleText.c_str(), &pEnd, 16);
    if (!pEnd || *pEnd != '\0')
        return false;
    parsed.mHandle = TyDbHandle(uint64_t(handle));
    parsed.mProperty = code.mid(handleEnd + 2, formatStart - handleEnd - 2);
    const int formatBegin = formatStart + TyString(kFormatStart).length();
    parsed.mFormat = code.mid(formatBegin, code.length() - 3 - formatBegin);
    return true;
}

// The property's text, or kUnreadable when the object is not there or does not answer it.
TyString propertyText(const ObjectPropertyCode& parsed, TyDbDatabase* pDb)
{
    TyDbObjectId objectId;
    if (pDb->getTyDbObjectId(objectId, false, parsed.mHandle) != Tyrn::eOk)
        return kUnreadable;
    TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
    if (pObject.openStatus() != Tyrn::eOk)
        return kUnreadable;
    const auto* pProperties = static_cast<TyDbPropertyTextPE*>(pObject->queryX(TyDbPropertyTextPE::desc()));
    TyString text;
    if (!pProperties || !pProperties->getPropertyText(pObject.object(), parsed.mProperty, parsed.mFormat, text))
        return kUnreadable;
    return text;
}

class TyHvObjectPropertyEvaluator : public TyDbFieldEvaluator {
public:
    Tyrn::ErrorStatus evaluate(const TyString& code, TyDbDatabase* pDb, TyString& value) override
    {
        ObjectPropertyCode parsed;
        if (!pDb || !parseObjectPropertyCode(code, parsed))
            return Tyrn::eInvalidInput;
        value = propertyText(parsed, pDb);
        return Tyrn::eOk;
    }
};

TyHvStandInFieldEvalServices msServices;
TyHvObjectPropertyEvaluator msEvaluator;

}

extern "C" TYHOST_EXPORT int32_t tyrxEntryPoint(int32_t message, void*)
{
    if (message == TyRx::kInitAppMsg) {
        tyrxRegisterService(kServiceName);
        tydbSetFieldEvalServices(&msServices);
        tydbSetFieldEvaluator(kObjectPropertyKind, &msEvaluator);
    } else if (message == TyRx::kUnloadAppMsg) {
        tydbSetFieldEvaluator(kObjectPropertyKind, nullptr);
        tydbSetFieldEvalServices(nullptr);
        if (TyRxDictionary* pServices = tyrxServiceDictionary())
            delete pServices->remove(kServiceName);
    }
    return TyRx::kRetOK;
}
