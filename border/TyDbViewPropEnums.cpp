// The value types of the drawing-view property enumerations and the display names of their
// tags.
#include "border/TyDbViewPropValueTypes.h"

#include "module/TyHvResourceLibrary.h"
#include "db/TyDbEntity.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxPropertyAttributes.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxResourceLoader.h"

#include <array>

namespace {

// How a tag finds its display name: the value-th token of the enumeration's text, the token of
// its place among the resolutions, or the host's name of a view kind.
enum class NameKind { kValueToken, kResolutionToken, kViewTypeName };

// One tag of an enumeration. The value is the enumerator's number; for resolutions it is the
// resolution itself, such as 150, and not a place in the list.
struct TagRow {
    const char16_t* mName;
    int32_t mValue;
};

// Describes one enumeration for both its value type and its tags, which keep a reference to the
// row, so rows must outlive them. The table's static storage ensures that.
struct EnumRow {
    const char16_t* mName;
    // Used twice: for the localized name of the enumeration itself and, except for view kinds, as
    // the token list for its tags.
    uint32_t mTextId;
    NameKind mNameKind;
    // The tag arrays live as long as the table because the rows are aggregates initialized in
    // place. With a constructor taking the list, the arrays would be gone after initialization and
    // this member would dangle.
    std::initializer_list<TagRow> mTags;
};

// The host's text of the view kinds' names, asked with source hint 1.
constexpr uint32_t kViewTypeNamesText = 7500;

// In the order of the slots, which is also the order of removal.
const EnumRow kEnumRows[] = {
    {u"TyDbViewRep::SourceType", 420, NameKind::kValueToken,
     {{u"TyDbViewRep::kSourceNotDefined", 0}, {u"TyDbViewRep::kBrontuleSource", 1},
      {u"TyDbViewRep::kLumbraSource", 2}, {u"TyDbViewRep::kModelSpaceSource", 3}}},
    {u"TyDbViewProp::ViewType", kViewTypeNamesText, NameKind::kViewTypeName,
     {{u"TyDbViewProp::kBaseView", 0}, {u"TyDbViewProp::kProjectedView", 1}, {u"TyDbViewProp::kSectionView", 2},
      {u"TyDbViewProp::kDetailView", 3}}},
    {u"TyDbViewRepStandard::ProjectionType", 426, NameKind::kValueToken,
     {{u"TyDbViewRepStandard::kFirstAngleProjection", 0}, {u"TyDbViewRepStandard::kThirdAngleProjection", 1}}},
    {u"TyDbViewProp::AlignmentType", 428, NameKind::kValueToken,
     {{u"TyDbViewProp::kAligned", 0}, {u"TyDbViewProp::kBroken", 1}}},
    {u"TyDbViewProp::ViewStyleType", 431, NameKind::kValueToken,
     {{u"TyDbViewProp::kFromBase", 0}, {u"TyDbViewProp::kWireframeVisibleEdges", 1},
      {u"TyDbViewProp::kWireframeHiddenEdges", 2}, {u"TyDbViewProp::kShadedVisibleEdges", 3},
      {u"TyDbViewProp::kShadedHiddenEdges", 4}}},
    {u"TyDbViewRepStandard::DpiResolutionType", 435, NameKind::kResolutionToken,
     {{u"TyDbViewRepStandard::kDPI_50", 50}, {u"TyDbViewRepStandard::kDPI_100", 100},
      {u"TyDbViewRepStandard::kDPI_150", 150}, {u"TyDbViewRepStandard::kDPI_200", 200},
      {u"TyDbViewRepStandard::kDPI_300", 300}}},
    {u"tybr::ViewEnums::EViewJustification", 443, NameKind::kValueToken,
     {{u"tybr::ViewEnums::eCentered", 0}, {u"tybr::ViewEnums::eFixed", 1}}},
    {u"TyDbViewProp::LineType", 445, NameKind::kValueToken,
     {{u"TyDbViewProp::kAsReference", 0}, {u"TyDbViewProp::kAsParts", 1}, {u"TyDbViewProp::kAsOff", 2}}},
    {u"tybr::ViewEnums::ERefAndNonRefTreatment", 447, NameKind::kValueToken,
     {{u"tybr::ViewEnums::eRefAndNonRefSeparate", 0}, {u"tybr::ViewEnums::eRefAndNonRefCombine", 1}}},
    {u"TyDbViewProp::WeldmentType", 453, NameKind::kValueToken,
     {{u"TyDbViewProp::kWeldmentAssembly ", 0}, {u"TyDbViewProp::kWeldmentMachining", 1},
      {u"TyDbViewProp::kWeldmentWelds", 2}, {u"TyDbViewProp::kWeldmentPreparation", 3}}},
    {u"TyDbViewFacet::OnOffType", 458, NameKind::kValueToken,
     {{u"TyDbViewFacet::kOff", 0}, {u"TyDbViewFacet::kOn", 1}}},
    {u"TyDbViewProp::SheetMetalType", 456, NameKind::kValueToken,
     {{u"TyDbViewProp::kFoldedModel ", 0}, {u"TyDbViewProp::kFlatPattern", 1}}},
    {u"TyDbViewProp::SectionProjectionType", 588, NameKind::kValueToken,
     {{u"TyDbViewProp::kProjectedProjection", 0}, {u"TyDbViewProp::kAlignedProjection", 1}}},
    {u"TyDbViewProp::SectionDepthType", 590, NameKind::kValueToken,
     {{u"TyDbViewProp::kFullDepth", 0}, {u"TyDbViewProp::kSlice", 1}, {u"TyDbViewProp::kDistance", 2}}},
    {u"TyDbViewProp::DetailBoundaryType", 593, NameKind::kValueToken,
     {{u"TyDbViewProp::kCircular", 0}, {u"TyDbViewProp::kRectangular", 1}}},
    {u"TyDbViewProp::LabelPositionType", 607, NameKind::kValueToken,
     {{u"TyDbViewProp::kAboveView", 0}, {u"TyDbViewProp::kBelowView", 1},
      {u"TyDbViewProp::kCustomLabelPosition", 2}}},
    {u"TyDbDetailViewStyle::ModelEdge", 611, NameKind::kValueToken,
     {{u"TyDbDetailViewStyle::kSmooth", 0}, {u"TyDbDetailViewStyle::kSmoothWithBorder", 1},
      {u"TyDbDetailViewStyle::kSmoothWithConnectionLine", 2}, {u"TyDbDetailViewStyle::kJagged", 3}}},
    {u"TyDbViewFacet::YesNoType", 613, NameKind::kValueToken,
     {{u"TyDbViewFacet::kYes", 0}, {u"TyDbViewFacet::kNo", 1}}},
};
// Taken from the table, so the array of value types grows along with the rows.
constexpr int kEnumCount = int(std::size(kEnumRows));

// Indexes into kEnumRows and msValueTypes. The names must stay in the order of the rows:
// kDpiResolutionTypeSlot is 5 and picks the sixth row. Nothing ties the two lists together at
// compile time, so a row put in the middle needs its slot at the same place.
enum Slot : int {
    kSourceTypeSlot,
    kViewTypeSlot,
    kProjectionTypeSlot,
    kAlignmentTypeSlot,
    kViewStyleTypeSlot,
    kDpiResolutionTypeSlot,
    kJustificationSlot,
    kLineTypeSlot,
    kRefAndNonRefSlot,
    kWeldmentTypeSlot,
    kOnOffTypeSlot,
    kSheetMetalTypeSlot,
    kSectionProjectionTypeSlot,
    kSectionDepthTypeSlot,
    kDetailBoundaryTypeSlot,
    kLabelPositionTypeSlot,
    kModelEdgeSlot,
    kYesNoTypeSlot,
};

// A resolution's token is its place among the resolutions; an unknown one takes the first.
int resolutionTokenOf(int32_t dpi)
{
    // Needed because a resolution's value can't serve as a token index: 150 is the third entry and
    // so gives 2. The lowest resolution, 50, has no case and gets its 0 from the default.
    switch (dpi) {
    case TyDbViewRepStandard::kDPI_100:
        return 1;
    case TyDbViewRepStandard::kDPI_150:
        return 2;
    case TyDbViewRepStandard::kDPI_200:
        return 3;
    case TyDbViewRepStandard::kDPI_300:
        return 4;
    default:
        return 0;
    }
}

// A tag of one of the enumerations: its display name comes from its enumeration's row.
class TyHvViewPropEnumTag : public TyRxEnumTag {
public:
    TyHvViewPropEnumTag(const TagRow& tag, const EnumRow& row) : TyRxEnumTag(tag.mName, tag.mValue), mRow(row) {}

protected:
    // Looks the name up on each call instead of storing it in the tag. The order of the tests
    // matters: view kinds and resolutions deal with odd values themselves, and the check for
    // negatives covers just the plain token lists.
    TyString subLocalName() const override
    {
        // A value that can't be read as a 32-bit integer has no name here and gives an empty
        // string.
        const int32_t* pValue = value().get<int32_t>();
        if (!pValue)
            return TyString();
        if (mRow.mNameKind == NameKind::kViewTypeName)
            return loadViewTypeName(*pValue);
        if (mRow.mNameKind == NameKind::kResolutionToken)
            return loadResourceStringToken(mRow.mTextId, resolutionTokenOf(*pValue));
        // tokenOf doesn't reject a negative index but would return the first token, so such a
        // value goes to the base class instead.
        if (*pValue < 0)
            return TyRxEnumTag::subLocalName();
        // The tokens of the text must follow the enumerators' values. For YesNoType the first
        // token is the one for yes, since kYes is 0, while for OnOffType the first belongs to
        // kOff.
        return loadResourceStringToken(mRow.mTextId, *pValue);
    }

private:
    // Refers into kEnumRows, not to a copy.
    const EnumRow& mRow;
};

// A value type of one enumeration; it owns its tags.
class TyHvViewPropEnumType : public TyRxEnumType {
public:
    explicit TyHvViewPropEnumType(const EnumRow& row) : TyRxEnumType(row.mName, 4)
    {
        // The hint has to match the one loadViewTypeName passes, because the view kinds' names
        // come from the host's text and the others from the library's own.
        const uint32_t hint = row.mNameKind == NameKind::kViewTypeName ? 1 : 0;
        attributes().add(new TyRxLocalizedNameAttribute(row.mTextId, hint));
        for (const TagRow& tag : row.mTags)
            append(new TyHvViewPropEnumTag(tag, row));
    }
};

// One entry per slot, null until the type is first asked for and null again after
// removeViewEnumValueTypes.
std::array<TyHvViewPropEnumType*, kEnumCount> msValueTypes = {};

// Builds the type on first use and returns the same object afterwards. The reference holds until
// removeViewEnumValueTypes deletes the object; a request after that builds a new one.
const TyRxValueType& valueTypeOf(Slot slot)
{
    if (!msValueTypes[slot])
        msValueTypes[slot] = new TyHvViewPropEnumType(kEnumRows[slot]);
    return *msValueTypes[slot];
}

}

namespace {
// Token `index` of a text whose tokens are separated by ';'; false when the text has fewer.
bool tokenOf(const TyString& text, int index, TyString& token)
{
    // For "A;B;C" and index 1 the loop finds the separator at 1 and sets start to 2; the next
    // separator is at 3, so the token is one character long: "B".
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int separator = text.find(u';', start);
        // Leaves before `token` is written, so the caller's string is unchanged when the text has
        // too few tokens.
        if (separator < 0)
            return false;
        start = separator + 1;
    }
    const int end = text.find(u';', start);
    // The last token has no separator behind it; the length -1 then takes the rest of the text.
    token = text.mid(start, end < 0 ? -1 : end - start);
    return true;
}
}

// A text with too few tokens gives an empty string, unlike loadViewTypeName, which falls back to
// the whole text.
TyString loadResourceStringToken(uint32_t id, int tokenIndex)
{
    TyString token;
    return tokenOf(tyhvLoadResourceString(id), tokenIndex, token) ? token : TyString();
}

// Splits the host's text by the kind's value: 2, a section view, takes the third token.
TyString loadViewTypeName(int32_t viewType)
{
    TyString text;
    // A negative kind returns the whole text here, since tokenOf would answer it with the first
    // token. After a failed load the string is returned as the loader left it.
    if (TyRxResourceLoader::loadString(TyDbEntity::desc(), kViewTypeNamesText, 1, text) != Tyrn::eOk || viewType < 0)
        return text;
    TyString token;
    return tokenOf(text, viewType, token) ? token : text;
}

// Undoes what valueTypeOf built, slot by slot. References obtained from the value descriptors
// earlier must no longer be used afterwards.
void removeViewEnumValueTypes()
{
    // Bound by reference so that the reset at the end reaches the array itself and not a copy of
    // the pointer.
    for (TyHvViewPropEnumType*& pType : msValueTypes) {
        // Types that were not asked for were not built, so they have nothing to remove.
        if (!pType)
            continue;
        // The entry goes before the object is deleted: its key is read from the type, and the
        // class dictionary must not keep an entry for a deleted type. Without a dictionary the
        // type is still deleted.
        if (auto* pClasses = dynamic_cast<TyRxDictionary*>(tyrxSysRegistry()->at(kTyRxClassDictionary)))
            pClasses->remove(pType->name());
        delete pType;
        pType = nullptr;
    }
}

// Each use defines the descriptor of one enumeration. It calls valueTypeOf every time rather than
// keeping the reference, so it also works after the types were removed and are asked for again.
#define TYHV_VIEW_ENUM_DESC(TYPE, SLOT)                                \
    template <> const TyRxValueType& TyRxValueType::Desc<TYPE>::value() \
    {                                                                  \
        return valueTypeOf(SLOT);                                      \
    }

// Each line must pair an enumeration with the slot of its own row; a wrong slot would compile and
// give the enumeration another one's tags.
TYHV_VIEW_ENUM_DESC(TyDbViewRep::SourceType, kSourceTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::ViewType, kViewTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewRepStandard::ProjectionType, kProjectionTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::AlignmentType, kAlignmentTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::ViewStyleType, kViewStyleTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewRepStandard::DpiResolutionType, kDpiResolutionTypeSlot)
TYHV_VIEW_ENUM_DESC(tybr::ViewEnums::EViewJustification, kJustificationSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::LineType, kLineTypeSlot)
TYHV_VIEW_ENUM_DESC(tybr::ViewEnums::ERefAndNonRefTreatment, kRefAndNonRefSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::WeldmentType, kWeldmentTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewFacet::OnOffType, kOnOffTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::SheetMetalType, kSheetMetalTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::SectionProjectionType, kSectionProjectionTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::SectionDepthType, kSectionDepthTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::DetailBoundaryType, kDetailBoundaryTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewProp::LabelPositionType, kLabelPositionTypeSlot)
TYHV_VIEW_ENUM_DESC(TyDbDetailViewStyle::ModelEdge, kModelEdgeSlot)
TYHV_VIEW_ENUM_DESC(TyDbViewFacet::YesNoType, kYesNoTypeSlot)
