// A stand-in of the host's field-evaluation module: loaded, it registers the service
// "TyrnFieldEval", installs field-evaluation services that make an object-property field code
// from the object's handle, the property and the format, and evaluates such codes through the
// object's members (its class's and its facets', through the host's member query engine), then
// through its property texts (TyDbPropertyTextPE); unloaded, it removes all three.
#include "TyHostExport.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbField.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPropertyTextPE.h"
#include "md/ITyFieldEvalServices.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxMemberQueryEngine.h"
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

// The digits a format asks for with "%prN"; the drawing's linear-units precision otherwise.
int precisionOf(const TyString& format, const TyDbDatabase* pDb)
{
    const int at = format.find(TyString(u"%pr"));
    if (at >= 0 && at + 3 < format.length() && format.getAt(at + 3) >= u'0' && format.getAt(at + 3) <= u'9')
        return format.getAt(at + 3) - u'0';
    return pDb->luprec();
}

// A member's value as a field shows it: an enumeration by its tag's name when the format asks
// for names ("%en"), a number with the format's or the drawing's precision, text as it is, upper
// case when the format asks for it ("%tc1").
TyString formattedValue(const TyRxValue& value, const TyString& format, const TyDbDatabase* pDb)
{
    TyString text;
    const TyRxEnumTag* pTag = value.getEnumTag();
    if (pTag && format.find(TyString(u"%en")) >= 0)
        text = pTag->localName();
    else if (const double* pNumber = value.get<double>())
        text = TyString::format(TyString::format(u"%%.%df", precisionOf(format, pDb)).constPtr(), *pNumber);
    else if (const TyString* pText = value.get<TyString>())
        text = *pText;
    else
        text = value.toString();
    if (format.find(TyString(u"%tc1")) >= 0)
        text.makeUpper();
    return text;
}

// The property read as a member of the object; false when the object shows no such member or
// the member does not answer for it.
bool memberText(const TyDbObject* pObject, const ObjectPropertyCode& parsed, const TyDbDatabase* pDb, TyString& text)
{
    const auto* pProperty =
        TyRxProperty::cast(TyRxMemberQueryEngine::theEngine()->find(pObject, parsed.mProperty.constPtr()));
    TyRxValue value;
    if (!pProperty || pProperty->getValue(pObject, value) != Tyrn::eOk || value.isEmpty())
        return false;
    text = formattedValue(value, parsed.mFormat, pDb);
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
    TyString text;
    if (memberText(pObject.object(), parsed, pDb, text))
        return text;
    const auto* pProperties = static_cast<TyDbPropertyTextPE*>(pObject->queryX(TyDbPropertyTextPE::desc()));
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
