/*
 * Keeps a text with embedded codes, evaluates the codes and files the result in DWG and DXF form.
 * setFieldCode cuts the text into pieces around its child fields with the help of tydbFindField,
 * evaluate gives each code to the evaluator registered for its kind, and the pieces are joined
 * again with codes or with values. The evaluators sit in one process-wide map and must be
 * registered before fields of their kind are evaluated. tydbEvaluateFields does this for the
 * fields in the dictionary of an object.
 */
#include "db/TyDbField.h"

#include "TyDbCurveFiling.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"

#include "rx/TyRxClass.h"

#include <map>
#include <memory>

TYRX_DXF_DEFINE_MEMBERS(TyDbField, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"FIELD", u"TyDb");

namespace {

constexpr const char16_t* kSubclass = u"TyDbField";
constexpr const char16_t* kCodeStart = u"%<";
constexpr const char16_t* kCodeEnd = u">%";
constexpr int32_t kMaxDxfChildren = 4096;
// Each child files its code, its evaluated mark, its value and the text after it.
constexpr size_t kMinBytesPerChild = 4;

// The numbers follow the DXF ranges: 1 to 9 hold strings, 90 to 99 hold 32-bit integers and 290 to
// 299 hold booleans. Records are read back by these numbers, so changing one makes records already
// written unreadable.
enum Group : int {
    kCodeGroup = 1,
    kValueGroup = 3,
    kChildCodeGroup = 6,
    kChildValueGroup = 7,
    kChildTextAfterGroup = 8,
    kOptionGroup = 90,
    kChildCountGroup = 91,
    kEvaluatedGroup = 290,
    kChildEvaluatedGroup = 291,
};

// The map does not own the evaluators: each must stay alive until it is replaced or removed
// through tydbSetFieldEvaluator.
std::map<TyString, TyDbFieldEvaluator*>& evaluators()
{
    static std::map<TyString, TyDbFieldEvaluator*> msEvaluators;
    return msEvaluators;
}

bool isFieldCode(const TyString& code)
{
    // Four characters are the shortest code, the two markers with nothing between them.
    return code.length() >= 4 && code.left(2) == kCodeStart && code.right(2) == kCodeEnd;
}

// The word after "%<\", up to white space or the closing marker.
TyString kindOf(const TyString& code)
{
    // A code without the backslash has the empty kind. The length test keeps getAt(2) inside the
    // text.
    if (code.length() < 3 || code.getAt(2) != u'\\')
        return TyString();
    int end = 3;
    // In %<\Kind rest>% the scan starts at index 3 and stops at the space at index 7, so mid(3, 4)
    // gives Kind.
    while (end < code.length() && code.getAt(end) != u' ' && code.getAt(end) != u'>')
        ++end;
    return code.mid(3, end - 3);
}

// A code of a kind with an evaluator goes to it; any other well-formed code is its own value.
Tyrn::ErrorStatus evaluateCode(const TyString& code, TyDbDatabase* pDb, TyString& value)
{
    if (!isFieldCode(code))
        return Tyrn::eInvalidInput;
    const auto found = evaluators().find(kindOf(code));
    if (found == evaluators().end()) {
        value = code;
        return Tyrn::eOk;
    }
    return found->second->evaluate(code, pDb, value);
}

}

// A text field keeps its text in pieces: the text before the first child in mCode, then each
// child with the text after it, so that no text of the user can be taken for a child.
struct TyDbField::Data {
    // The code of a child is its whole text, with the codes of its own children already written
    // into it. The tree is thus flattened to one level, and the field objects of the children are
    // not referred to.
    struct Child {
        TyString mCode;
        TyString mValue;
        bool mEvaluated = false;
        TyString mTextAfter;
    };

    TyString mCode;
    TyString mValue;
    bool mEvaluated = false;
    int32_t mEvaluationOption = kEvalAutomatic;
    std::vector<Child> mChildren;

    // The text with `childText(child)` in the place of each child.
    template <class ChildText>
    TyString expanded(ChildText childText) const
    {
        // Without children the result is mCode alone, so callers need no separate case for a plain
        // code.
        TyString text = mCode;
        for (const Child& child : mChildren) {
            text += childText(child);
            text += child.mTextAfter;
        }
        return text;
    }
};

TyDbField::TyDbField() : mpData(std::make_unique<Data>()) {}

// Defined here, where Data is complete, because deleting it needs the full type.
TyDbField::~TyDbField() = default;

// The new content is built aside and moved in at the end, so a failed match leaves the field as it
// was. The evaluated mark starts as false, and the old value is dropped with the old code.
Tyrn::ErrorStatus TyDbField::setFieldCode(const TyString& code, int32_t flags, TyDbFieldArray* pChildFields)
{
    assertWriteEnabled();
    Data made;
    // The option belongs to the field rather than to its code, so it survives a change of code.
    made.mEvaluationOption = mpData->mEvaluationOption;
    // Without the text flag or without children the whole text is kept as one code. evaluate then
    // returns eInvalidInput unless the text begins with the opening marker and ends with the
    // closing one.
    if ((flags & kTextField) == 0 || !pChildFields || pChildFields->isEmpty()) {
        made.mCode = code;
        *mpData = std::move(made);
        return Tyrn::eOk;
    }
    // A code found in the text is the next child when it is that child's code; any other code
    // stays text.
    TyString* pTextSoFar = &made.mCode;
    int previousEnd = 0;
    int first = 0;
    int last = 0;
    // The step to last + 1 also runs on continue, so a code that is not the next child is passed
    // over whole, with anything nested in it.
    for (int search = 0; tydbFindField(code.constPtr(), search, first, last); search = last + 1) {
        const size_t index = made.mChildren.size();
        // Once the children are used up, the remaining codes stay text. A null entry also ends the
        // loop, and the count test below then fails.
        if (index >= size_t(pChildFields->length()) || !(*pChildFields)[int(index)])
            break;
        const Data& child = *(*pChildFields)[int(index)]->mpData;
        const TyString childCode = child.expanded([](const Data::Child& c) { return c.mCode; });
        // previousEnd is left alone here, which is how a skipped code ends up in the text. Take A
        // %<\X>% B %<\Y>% with the one child %<\Y>%: the code at 2 to 7 does not match, the one at
        // 11 to 16 does, and the 11 characters before it, %<\X>% included, go to mCode.
        if (code.mid(first, last - first + 1) != childCode)
            continue;
        *pTextSoFar += code.mid(previousEnd, first - previousEnd);
        // The value and mark come along, so a child evaluated earlier can be shown before this
        // field is evaluated.
        made.mChildren.push_back(Data::Child{childCode, child.mValue, child.mEvaluated, TyString()});
        // push_back may move the children in memory, so the pointer is taken anew after each one.
        // The text before the child has to be appended first, while the old pointer still holds.
        pTextSoFar = &made.mChildren.back().mTextAfter;
        previousEnd = last + 1;
    }
    // The children must occur in the text in the order of the array; one that is not found makes
    // the whole call fail.
    if (made.mChildren.size() != size_t(pChildFields->length()))
        return Tyrn::eInvalidInput;
    *pTextSoFar += code.mid(previousEnd);
    *mpData = std::move(made);
    return Tyrn::eOk;
}

// The flags are ignored: the text comes back with the code of each child in its place.
TyString TyDbField::getFieldCode(int32_t) const
{
    assertReadEnabled();
    return mpData->expanded([](const Data::Child& child) { return child.mCode; });
}

int TyDbField::childCount() const
{
    assertReadEnabled();
    return int(mpData->mChildren.size());
}

// The two forms fail differently. A single code returns its error and keeps the earlier value and
// mark; a text with children puts kNoValueText in place of each child that fails and still returns
// eOk. The context is not used here; tydbEvaluateFields tests it before calling.
Tyrn::ErrorStatus TyDbField::evaluate(int32_t, TyDbDatabase* pDb)
{
    assertWriteEnabled();
    if (!pDb)
        return Tyrn::eNoDatabase;
    if (mpData->mChildren.empty()) {
        TyString value;
        if (const Tyrn::ErrorStatus es = evaluateCode(mpData->mCode, pDb, value); es != Tyrn::eOk)
            return es;
        mpData->mValue = value;
        mpData->mEvaluated = true;
        return Tyrn::eOk;
    }
    for (Data::Child& child : mpData->mChildren) {
        TyString value;
        child.mEvaluated = evaluateCode(child.mCode, pDb, value) == Tyrn::eOk;
        child.mValue = child.mEvaluated ? value : TyString(kNoValueText);
    }
    // Joins the values just stored in the children, so it has to follow the loop.
    mpData->mValue = mpData->expanded([](const Data::Child& child) { return child.mValue; });
    mpData->mEvaluated = true;
    return Tyrn::eOk;
}

bool TyDbField::isEvaluated() const
{
    assertReadEnabled();
    return mpData->mEvaluated;
}

Tyrn::ErrorStatus TyDbField::getValue(TyString& value) const
{
    assertReadEnabled();
    if (!mpData->mEvaluated)
        return Tyrn::eNotApplicable;
    value = mpData->mValue;
    return Tyrn::eOk;
}

// Before evaluation a plain code shows itself, while a text shows the values its children already
// have and kNoValueText for the others.
TyString TyDbField::shownText() const
{
    assertReadEnabled();
    if (mpData->mEvaluated)
        return mpData->mValue;
    if (mpData->mChildren.empty())
        return mpData->mCode;
    return mpData->expanded(
        [](const Data::Child& child) { return child.mEvaluated ? child.mValue : TyString(kNoValueText); });
}

int32_t TyDbField::evaluationOption() const
{
    assertReadEnabled();
    return mpData->mEvaluationOption;
}

Tyrn::ErrorStatus TyDbField::setEvaluationOption(int32_t option)
{
    assertWriteEnabled();
    mpData->mEvaluationOption = option;
    return Tyrn::eOk;
}

// Copies the contents, not the pointer: code, children, values, mark and evaluation option. The
// two fields share nothing afterwards.
Tyrn::ErrorStatus TyDbField::copyFieldFrom(const TyDbField& source)
{
    assertWriteEnabled();
    *mpData = *source.mpData;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbField::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // From here on the values carry no tags, so dwgInFields must read them in exactly this order;
    // a value added to one side has to be added to the other at the same place.
    tydbDwgOutClassVersion(pFiler);
    pFiler->writeInt32(mpData->mEvaluationOption);
    pFiler->writeString(mpData->mCode);
    pFiler->writeBool(mpData->mEvaluated);
    pFiler->writeString(mpData->mValue);
    pFiler->writeInt32(int32_t(mpData->mChildren.size()));
    for (const Data::Child& child : mpData->mChildren) {
        pFiler->writeString(child.mCode);
        pFiler->writeBool(child.mEvaluated);
        pFiler->writeString(child.mValue);
        pFiler->writeString(child.mTextAfter);
    }
    return pFiler->filerStatus();
}

// Everything is read into locals and stored at the end, so a record that fails half-way leaves the
// field unchanged.
Tyrn::ErrorStatus TyDbField::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    Data filed;
    pFiler->readInt32(&filed.mEvaluationOption);
    pFiler->readString(filed.mCode);
    pFiler->readBool(&filed.mEvaluated);
    pFiler->readString(filed.mValue);
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDwgInCount(pFiler, kMinBytesPerChild, count); es != Tyrn::eOk)
        return es;
    filed.mChildren.resize(size_t(count));
    for (Data::Child& child : filed.mChildren) {
        pFiler->readString(child.mCode);
        pFiler->readBool(&child.mEvaluated);
        pFiler->readString(child.mValue);
        pFiler->readString(child.mTextAfter);
    }
    // The single reads above are not checked one by one; the status of the filer is asked once,
    // before anything is stored.
    if (const Tyrn::ErrorStatus es = pFiler->filerStatus(); es != Tyrn::eOk)
        return es;
    storeHostPart(hostPart);
    *mpData = std::move(filed);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbField::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tydbDxfOutClassVersion(pFiler, kSubclass);
    pFiler->writeInt32(kOptionGroup, mpData->mEvaluationOption);
    pFiler->writeString(kCodeGroup, mpData->mCode);
    pFiler->writeBool(kEvaluatedGroup, mpData->mEvaluated);
    pFiler->writeString(kValueGroup, mpData->mValue);
    pFiler->writeInt32(kChildCountGroup, int32_t(mpData->mChildren.size()));
    // The same four groups repeat for each child, so their position in the sequence is what tells
    // the children apart.
    for (const Data::Child& child : mpData->mChildren) {
        pFiler->writeString(kChildCodeGroup, child.mCode);
        pFiler->writeBool(kChildEvaluatedGroup, child.mEvaluated);
        pFiler->writeString(kChildValueGroup, child.mValue);
        pFiler->writeString(kChildTextAfterGroup, child.mTextAfter);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbField::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    Data filed;
    int32_t count = 0;
    // After the first failure the remaining reads are skipped and that first error is returned. As
    // in dwgInFields, nothing is stored until the whole record has been read.
    Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kOptionGroup, filed.mEvaluationOption);
    if (es == Tyrn::eOk)
        es = tydbDxfInString(pFiler, kCodeGroup, filed.mCode);
    if (es == Tyrn::eOk)
        es = tydbDxfInBool(pFiler, kEvaluatedGroup, filed.mEvaluated);
    if (es == Tyrn::eOk)
        es = tydbDxfInString(pFiler, kValueGroup, filed.mValue);
    if (es == Tyrn::eOk)
        es = tydbDxfInCount(pFiler, kChildCountGroup, kMaxDxfChildren, count);
    if (es != Tyrn::eOk)
        return es;
    filed.mChildren.resize(size_t(count));
    for (Data::Child& child : filed.mChildren) {
        es = tydbDxfInString(pFiler, kChildCodeGroup, child.mCode);
        if (es == Tyrn::eOk)
            es = tydbDxfInBool(pFiler, kChildEvaluatedGroup, child.mEvaluated);
        if (es == Tyrn::eOk)
            es = tydbDxfInString(pFiler, kChildValueGroup, child.mValue);
        if (es == Tyrn::eOk)
            es = tydbDxfInString(pFiler, kChildTextAfterGroup, child.mTextAfter);
        if (es != Tyrn::eOk)
            return es;
    }
    storeHostPart(hostPart);
    *mpData = std::move(filed);
    return Tyrn::eOk;
}

// A null evaluator removes the kind, and a second one for the same kind replaces the first. The
// kind is the bare word, without the marker and backslash.
void tydbSetFieldEvaluator(const char16_t* kind, TyDbFieldEvaluator* pEvaluator)
{
    if (!pEvaluator) {
        evaluators().erase(TyString(kind));
        return;
    }
    evaluators()[TyString(kind)] = pEvaluator;
}

// Finds the first outermost code at or after start; first and last are the indexes of its first
// and last characters and are set only on success. In a %<b %<c>%>% the depth goes 1, 2, 1, 0 at
// indexes 2, 6, 9 and 11, which gives 2 and 12.
bool tydbFindField(const char16_t* text, int start, int& first, int& last)
{
    const TyString whole(text);
    const int opening = whole.find(TyString(kCodeStart), start < 0 ? 0 : start);
    if (opening < 0)
        return false;
    int depth = 0;
    for (int at = opening; at + 1 < whole.length(); ++at) {
        const TyString pair = whole.mid(at, 2);
        if (pair == kCodeStart) {
            ++depth;
            ++at;
            continue;
        }
        if (pair != kCodeEnd)
            continue;
        // Steps over the second character of the marker, so that in >%< the percent sign that
        // closes one code cannot also open another.
        ++at;
        if (--depth == 0) {
            first = opening;
            last = at;
            return true;
        }
    }
    // The first opening marker was never closed, which counts as no field.
    return false;
}

// Tells whether a text contains fields, as opposed to being one: a lone code counts only when
// another code is nested in it.
bool tydbHasFields(const char16_t* text)
{
    const TyString whole(text);
    int first = 0;
    int last = 0;
    if (!tydbFindField(whole.constPtr(), 0, first, last))
        return false;
    if (first != 0 || last != whole.length() - 1)
        return true;
    int nestedFirst = 0;
    int nestedLast = 0;
    // Starting at 2 skips the outer opening marker. For %<\A %<\B>%>% the nested code ends at 10,
    // before the outer end at 12, so the answer is true; for %<\A>% nothing is found.
    return tydbFindField(whole.constPtr(), 2, nestedFirst, nestedLast) && nestedLast < last;
}

Tyrn::ErrorStatus tydbCopyField(TyDbField* pTarget, const TyDbField* pSource)
{
    if (!pTarget || !pSource)
        return Tyrn::eNullObjectPointer;
    return pTarget->copyFieldFrom(*pSource);
}

namespace {

// The field dictionary of an object; null when it has none.
TyDbObjectId fieldDictionaryOf(const TyDbObject& object)
{
    // The dictionary may be used only after a successful open, so the status is tested before
    // getAt.
    TyDbObjectPointer<TyDbDictionary> pExtension(object.extensionDictionary(), TyDb::kForRead);
    TyDbObjectId fieldsId;
    if (pExtension.openStatus() != Tyrn::eOk || pExtension->getAt(kTyDbFieldDictionaryKey, fieldsId) != Tyrn::eOk)
        return TyDbObjectId();
    return fieldsId;
}

}

// Evaluates the fields whose option shares a bit with the context. One failure does not stop the
// rest; the first is returned at the end. The counts are zeroed before any early return, and
// either pointer may be null.
Tyrn::ErrorStatus tydbEvaluateFields(const TyDbObjectId& objectId, int32_t context, const TyString*,
                                     TyDbDatabase* pDb, int32_t, int32_t* pFoundCount, int32_t* pEvaluatedCount)
{
    if (pFoundCount)
        *pFoundCount = 0;
    if (pEvaluatedCount)
        *pEvaluatedCount = 0;
    if (objectId.isNull())
        return Tyrn::eNullObjectId;
    TyDbObjectId fieldsId;
    {
        // The inner block closes the object again before its fields are opened for write and
        // evaluated.
        TyDbObjectPointer<TyDbObject> pObject(objectId, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            return pObject.openStatus();
        fieldsId = fieldDictionaryOf(*pObject.object());
        if (!pDb)
            pDb = pObject->database();
    }
    TyDbObjectPointer<TyDbDictionary> pFields(fieldsId, TyDb::kForRead);
    // An object without a field dictionary is no error: the result is eOk with both counts at 0.
    if (pFields.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    Tyrn::ErrorStatus firstFailure = Tyrn::eOk;
    std::unique_ptr<TyDbDictionaryIterator> pEntry(pFields->newIterator());
    for (; !pEntry->done(); pEntry->next()) {
        TyDbObjectPointer<TyDbField> pField(pEntry->objectId(), TyDb::kForWrite);
        if (pField.openStatus() != Tyrn::eOk)
            continue;
        // Counted before the option is tested, so the found count includes fields that this
        // context leaves out.
        if (pFoundCount)
            ++*pFoundCount;
        // With option 5, context 4 shares a bit and the field is evaluated; context 2 shares none
        // and it is skipped.
        if ((pField->evaluationOption() & context) == 0)
            continue;
        const Tyrn::ErrorStatus status = pField->evaluate(context, pDb);
        if (status == Tyrn::eOk && pEvaluatedCount)
            ++*pEvaluatedCount;
        if (status != Tyrn::eOk && firstFailure == Tyrn::eOk)
            firstFailure = status;
    }
    return firstFailure;
}
