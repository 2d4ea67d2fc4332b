/*
 * Takes apart and builds the text of drawing fields, and makes field objects from such text.
 * Parsing works on the string alone, moving from the prefix over the name to the quoted format.
 * Building text needs the field evaluation service, whose module is loaded on demand, and gives
 * empty text when the service cannot be had. A new field reaches the caller only once it has been
 * evaluated.
 */
#include "viewutil/TyDbViewRepUtilFieldCode.h"

#include "db/TyDbField.h"
#include "db/TyResbuf.h"
#include "md/ITyFieldEvalServices.h"
#include "pal/TyHeap.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"

#include <cwctype>
#include <memory>

namespace {

constexpr const char16_t* kTyVarPrefix = u"%<\\TyVar";
// Counts the characters after the escape is resolved: %, <, one backslash and the five letters of
// TyVar make 8.
constexpr int kTyVarPrefixLength = 8;
constexpr const char16_t* kFieldEvalService = u"TyrnFieldEval";
constexpr const char16_t* kFieldEvalModule = u"TyFdEval.emod";
constexpr int32_t kWholeProperty = -1;
constexpr int32_t kEvaluationContext = 64;

bool isWhiteSpace(char16_t ch)
{
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r') || (ch > 127 && std::iswspace(wint_t(ch)));
}

bool isAlphanumeric(char16_t ch)
{
    if (ch < 128)
        return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
    return std::iswalnum(wint_t(ch));
}

char16_t foldCase(char16_t ch)
{
    if (ch >= u'A' && ch <= u'Z')
        return char16_t(ch + (u'a' - u'A'));
    if (ch > 127)
        return char16_t(std::towlower(wint_t(ch)));
    return ch;
}

bool startsWithTyVarPrefix(const TyString& code)
{
    // Reads eight characters with no length test of its own; the caller has already found white
    // space at index 8 or later.
    for (int i = 0; i < kTyVarPrefixLength; ++i) {
        if (foldCase(code.getAt(i)) != foldCase(kTyVarPrefix[i]))
            return false;
    }
    return true;
}

int firstWhiteSpace(const TyString& code)
{
    for (int i = 0; i < code.length(); ++i) {
        if (isWhiteSpace(code.getAt(i)))
            return i;
    }
    return -1;
}

// The quoted format after "\f" in the rest of the code: false for an unterminated format; an
// absent "\f" or quote gives the empty format.
bool parseFormat(const TyString& rest, TyString& format)
{
    const int marker = rest.find(TyString(u"\\f"));
    if (marker < 0)
        return true;
    const TyString afterMarker = rest.mid(marker + 2);
    const int openingQuote = afterMarker.find(u'"');
    if (openingQuote < 0)
        return true;
    const TyString quoted = afterMarker.mid(openingQuote + 1);
    // Searching from the end keeps quotes that stand inside the format: "a"b" yields a"b.
    const int closingQuote = quoted.findLast(u'"');
    if (closingQuote < 0)
        return true;
    // A backslash before the last quote escapes it, so the format has no end and the whole parse
    // fails.
    if (closingQuote > 0 && quoted.getAt(closingQuote - 1) == u'\\')
        return false;
    format = quoted.left(closingQuote);
    return true;
}

bool fieldEvalServiceAvailable()
{
    // The load is tried only when the service is not yet registered.
    return tyrxServiceIsRegistered(kFieldEvalService) || tyrxLoadModule(kFieldEvalModule, false);
}

}

bool TyDbViewRepUtil::parseTyVarFieldCode(const TyString& code, TyString& name, TyString& format)
{
    name.setEmpty();
    format.setEmpty();
    const int space = firstWhiteSpace(code);
    // The first test also catches -1, no white space at all. In %<\TyVar Title \f "x">% the space
    // is at 8, the name runs from 9 up to 14, and the format is x.
    if (space < kTyVarPrefixLength || !startsWithTyVarPrefix(code))
        return false;
    int nameStart = space + 1;
    while (nameStart < code.length() && !isAlphanumeric(code.getAt(nameStart)))
        ++nameStart;
    int nameEnd = nameStart;
    while (nameEnd < code.length() && isAlphanumeric(code.getAt(nameEnd)))
        ++nameEnd;
    // Something must follow the name: code that ends right after it is refused, as is code without
    // a name.
    if (nameStart == nameEnd || nameEnd == code.length())
        return false;
    // Parsed before the name is stored, so a failed format leaves both outputs empty.
    if (!parseFormat(code.mid(nameEnd), format))
        return false;
    name = code.mid(nameStart, nameEnd - nameStart);
    return true;
}

void TyDbViewRepUtil::formatFieldValue(TyString& fieldCode, TyDbObjectId objectId, const char16_t* propertyName,
                                       const char16_t* format)
{
    fieldCode.setEmpty();
    if (!fieldEvalServiceAvailable())
        return;
    ITyFieldEvalServices* pServices = tydbGetFieldEvalServices();
    if (!pServices)
        return;
    TyString made;
    if (!pServices->getFieldCode(objectId, kWholeProperty, propertyName, nullptr, format, nullptr, made))
        return;
    // The services' text passes through a host string, as the host hands field codes over; it is
    // freed also when copying it runs out of memory.
    const std::unique_ptr<char16_t, void (*)(void*)> pHostString(tyutNewString(made.constPtr()), tyHeapFree);
    fieldCode = pHostString.get();
}

Tyrn::ErrorStatus TyDbViewRepUtil::createEvaluatedField(TyDbDatabase* pDb, TyDbField*& pField, const TyString& code)
{
    pField = nullptr;
    auto pNew = std::make_unique<TyDbField>();
    pNew->setFieldCode(code, 0, nullptr);
    if (const Tyrn::ErrorStatus es = pNew->evaluate(kEvaluationContext, pDb); es != Tyrn::eOk)
        return es;
    TyString value;
    pNew->getValue(value);
    // Clears the one option bit for evaluation on save and keeps the others as they were.
    pNew->setEvaluationOption(pNew->evaluationOption() & ~TyDbField::kEvalOnSave);
    // Up to here a failure frees the field through the unique pointer; from here on the caller
    // owns it.
    pField = pNew.release();
    return Tyrn::eOk;
}
