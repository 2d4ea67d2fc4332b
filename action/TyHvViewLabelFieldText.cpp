/*
 * Turns a view label pattern into one text field whose placeholders are live child fields. The
 * pattern is walked from left to right: plain text is copied, and each field code is either
 * replaced by a reference to a new child field or copied as it is. The text and the list of
 * children are built side by side and joined in the last step. A pattern that yields no child
 * makes no field at all, and the caller then shows the pattern itself.
 */
#include "action/TyHvViewLabelFieldText.h"

#include "db/TyDbField.h"
#include "viewutil/TyDbViewRepUtilFieldCode.h"

#include <memory>
#include <vector>

namespace {

// A placeholder of a label pattern: the border's property it shows and the format it is shown
// with.
struct Placeholder {
    TyString mProperty;
    TyString mFormat;
};

constexpr const char16_t* kStandardScaleLabelFormat = u"%sn";
// A view type is shown by its name, not its number.
constexpr const char16_t* kViewTypeFormatSuffix = u"%en0";

bool isNamed(const TyString& name, const char16_t* placeholder)
{
    // The whole name must match, but upper and lower case do not matter.
    return name.compareNoCase(TyString(placeholder)) == 0;
}

// The placeholder a variable name stands for; false for a variable that is none.
bool placeholderOf(const TyString& name, const TyString& format, Placeholder& placeholder)
{
    struct Row {
        const char16_t* mName;
        const char16_t* mProperty;
    };
    static constexpr Row kRows[] = {
        {u"VIEWSTANDARDSCALE", u"StandardScale"},
        {u"ViewSectionStartId", u"StartIdentifier"},
        {u"ViewSectionEndId", u"EndIdentifier"},
        {u"ViewDetailId", u"DetailIdentifier"},
    };
    // Handled apart from the table because its format changes: the suffix is added behind whatever
    // format the pattern gave.
    if (isNamed(name, u"ViewType")) {
        placeholder = Placeholder{u"ViewType", format + kViewTypeFormatSuffix};
        return true;
    }
    if (isNamed(name, u"ViewScale")) {
        // The format picks the property: exactly "%sn" shows StandardScaleViewLabel, and anything
        // else shows CustomScale. Both keep the format as given.
        placeholder = format == kStandardScaleLabelFormat ? Placeholder{u"StandardScaleViewLabel", format}
                                                           : Placeholder{u"CustomScale", format};
        return true;
    }
    for (const Row& row : kRows) {
        if (isNamed(name, row.mName)) {
            placeholder = Placeholder{row.mProperty, format};
            return true;
        }
    }
    return false;
}

// The child field a code of the pattern becomes; null when it stays text.
std::unique_ptr<TyDbField> childFieldOf(TyDbDatabase* pDb, const TyString& code, const TyDbObjectId& objectId)
{
    TyString name;
    TyString format;
    // A code that is not a variable stays text, even if it is a valid field of another kind.
    if (!TyDbViewRepUtil::parseTyVarFieldCode(code, name, format))
        return nullptr;
    TyString childCode;
    Placeholder placeholder;
    // A known placeholder becomes a field on a property of the object. Any other variable is
    // evaluated from its own code, unchanged.
    if (placeholderOf(name, format, placeholder))
        TyDbViewRepUtil::formatFieldValue(childCode, objectId, placeholder.mProperty.constPtr(),
                                          placeholder.mFormat.constPtr());
    else if (tydbHasFields(code.constPtr()))
        childCode = code;
    else
        return nullptr;
    TyDbField* pChild = nullptr;
    if (TyDbViewRepUtil::createEvaluatedField(pDb, pChild, childCode) != Tyrn::eOk)
        return nullptr;
    return std::unique_ptr<TyDbField>(pChild);
}

}

Tyrn::ErrorStatus makeViewLabelFieldText(TyDbDatabase* pDb, TyDbField*& pField, const TyString& pattern,
                                         const TyDbObjectId& objectId)
{
    std::vector<std::unique_ptr<TyDbField>> children;
    TyString text;
    int previousEnd = 0;
    int first = 0;
    int last = 0;
    // first and last are both inclusive. With a code at 5 to 14 in a pattern of 20 characters,
    // characters 0 to 4 are copied, the code is mid(5, 10), and the search and the next plain text
    // both start at 15.
    for (int search = 0; tydbFindField(pattern.constPtr(), search, first, last); search = last + 1) {
        text += pattern.mid(previousEnd, first - previousEnd);
        previousEnd = last + 1;
        const TyString code = pattern.mid(first, last - first + 1);
        std::unique_ptr<TyDbField> pChild = childFieldOf(pDb, code, objectId);
        if (!pChild) {
            // A code without a child stays visible in the label as it was written.
            text += code;
            continue;
        }
        // The text refers to the child by object reference, so the child must also be in the list
        // given to setFieldCode below.
        text += pChild->getFieldCode(TyDbField::kObjectReference | TyDbField::kAddMarkers);
        children.push_back(std::move(pChild));
    }
    text += pattern.mid(previousEnd);
    // pField is not touched here, so the caller must set it to null beforehand to tell this case
    // apart.
    if (children.empty())
        return Tyrn::eOk;
    TyDbFieldArray childFields;
    // The array only borrows the pointers, in the order of their codes in the text; children
    // remains the owner until the return.
    for (const std::unique_ptr<TyDbField>& pChild : children)
        childFields.append(pChild.get());
    auto pTextField = std::make_unique<TyDbField>();
    const Tyrn::ErrorStatus es = pTextField->setFieldCode(text, TyDbField::kTextField, &childFields);
    // The field is handed out whatever the status is, so the caller owns it even when setFieldCode
    // failed.
    pField = pTextField.release();
    return es;
}
