// The property system: members made by a class's member constructor, found along the class
// chain and through facets; property overrules; values and their types; enumerations; the
// resource loader; categories.
#include "TyRxTestFixture.h"
#include "rx/TyRxCategory.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxMemberQueryEngine.h"
#include "rx/TyRxPropertyAttributes.h"
#include "rx/TyRxResourceLoader.h"
#include "rx/TyRxValue.h"

#include <memory>

namespace {
using RxProperties = RxTest;

// A property that answers a fixed number and remembers the last number written to it.
class NumberProperty : public TyRxProperty {
public:
    // The value type is fixed to double here, which is why both accessors below deal in double
    // only.
    NumberProperty(const char16_t* name, double answer, bool editable)
        : TyRxProperty(name, TyRxValueType::Desc<double>::value()), mAnswer(answer), mEditable(editable)
    {
    }
    // Written from subSetValue, which is const, hence mutable. It stays 0.0 until a write is
    // accepted.
    mutable double mWritten = 0.0;

protected:
    Tyrn::ErrorStatus subGetValue(const TyRxObject*, TyRxValue& value) const override
    {
        value.set(mAnswer);
        return TyRxStatus::kOk;
    }
    // Editability is decided before the type, so a read-only property gives the base class's
    // refusal whatever the value holds. An editable one answers kInvalidInput for anything but a
    // double and leaves mWritten as it was.
    Tyrn::ErrorStatus subSetValue(TyRxObject* pObject, const TyRxValue& value) const override
    {
        // Null when the value is empty or holds another type; no conversion is tried.
        const double* pNumber = value.get<double>();
        if (!mEditable)
            return TyRxProperty::subSetValue(pObject, value);
        if (!pNumber)
            return TyRxStatus::kInvalidInput;
        mWritten = *pNumber;
        return TyRxStatus::kOk;
    }

private:
    double mAnswer;
    bool mEditable;
};

// The properties and the attribute are created here and handed over, and no test deletes them. The
// placement attribute names a category that nothing else in these tests creates, so finding it
// later shows that the attribute made it.
void shapeMembers(TyRxMemberCollectionBuilder& builder, void*)
{
    auto* pWidth = new NumberProperty(u"Width", 2.0, true);
    pWidth->attributes().add(new TyRxUiPlacementAttribute(u"Test Sizes", 1));
    builder.add(pWidth);
    builder.add(new NumberProperty(u"Area", 4.0, false));
}

// Width exists here too, with 99.0 instead of 2.0, so the number read tells which of the two
// members was found.
void facetMembers(TyRxMemberCollectionBuilder& builder, void*)
{
    builder.add(new NumberProperty(u"Depth", 7.0, true));
    builder.add(new NumberProperty(u"Width", 99.0, true));
}

// Gives every text object the facet class "TyRxTestFacet".
class TextFacetProvider : public TyRxFacetProvider {
public:
    // Adds to the list and leaves what is already in it. The facet class is looked up by name at
    // each call, so it must be registered before the provider is asked about a text object.
    void getFacets(const TyRxObject* pObject, const TyRxMemberQueryContext*,
                   TyArray<const TyRxClass*>& facets) const override
    {
        if (pObject->isKindOf(TyRxTestText::desc()))
            facets.append(tyrxFindTyRxClass(u"TyRxTestFacet"));
    }
};

// Registers a class with a member constructor the way a module's rxInit does.
TyRxClass* registerWithMembers(const char16_t* name, const char16_t* parent, TyRxMemberCollectionConstructorPtr members)
{
    return newTyRxClass(name, parent, 0, 0, 0, nullptr, nullptr, nullptr, members);
}

// Answers -1.0 when the value holds no double, a number that no property here gives. The status is
// checked with EXPECT because the ASSERT macros return without a value and so cannot be used in a
// function that returns one.
double numberOf(const TyRxProperty* pProperty, const TyRxObject* pObject)
{
    TyRxValue value;
    EXPECT_EQ(pProperty->getValue(pObject, value), TyRxStatus::kOk);
    const double* pNumber = value.get<double>();
    return pNumber ? *pNumber : -1.0;
}

// Members are searched in the object's class and its parents and then in the classes its facet
// providers name. A text object therefore finds Depth and Width through the facet, while an arc,
// for which the provider adds nothing, does not.
TEST_F(RxProperties, AnObjectShowsTheMembersOfItsClassChainThenOfItsFacets)
{
    TyRxClass* pMembered = registerWithMembers(u"TyRxTestMembered", u"TyRxTestShape", shapeMembers);
    registerWithMembers(u"TyRxTestFacet", u"TyRxObject", facetMembers);
    TextFacetProvider provider;
    TyRxMemberQueryEngine* pEngine = TyRxMemberQueryEngine::theEngine();
    pEngine->addFacetProvider(&provider);
    // Adding the same provider twice keeps one entry, which is why the single removal at the end
    // brings the count to 0.
    pEngine->addFacetProvider(&provider);
    EXPECT_EQ(pEngine->facetProviderCount(), 1);
    TyRxTestText text;
    TyRxTestArc arc;
    struct Case {
        const char* what;
        const TyRxObject* pObject;
        const char16_t* name;
        double expected;   // -1: not found
    };
    // An expected value of -2.0 means that the member must be found but its number is not read,
    // because LocalizedName holds text.
    const Case cases[] = {
        {"a facet member", &text, u"Depth", 7.0},
        {"a facet member named as a member of another class", &text, u"Width", 99.0},
        {"no facet for an arc", &arc, u"Depth", -1.0},
        {"a name no member has", &text, u"Height", -1.0},
        {"the root's member on every object", &arc, u"LocalizedName", -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxMember* pMember = pEngine->find(c.pObject, c.name);
        if (c.expected == -1.0) {
            EXPECT_EQ(pMember, nullptr);
            continue;
        }
        ASSERT_NE(pMember, nullptr);
        if (c.expected >= 0.0) {
            EXPECT_EQ(numberOf(TyRxProperty::cast(pMember), c.pObject), c.expected);
        }
    }
    // The engine also takes a class in place of an object. The member's owner is the class whose
    // member constructor made it.
    TyRxMember* pWidth = pEngine->find(tyrxFindTyRxClass(u"TyRxTestMembered"), u"Width");
    ASSERT_NE(pWidth, nullptr);
    EXPECT_EQ(pWidth->owner(), pMembered);
    // TyRxTestMembered and the arc's classes share an ancestor, but members of a class off the
    // arc's own chain stay invisible to it.
    EXPECT_EQ(pEngine->find(TyRxTestArc::desc(), u"Width"), nullptr);
    EXPECT_NE(TyRxCategory::rootCategory()->findDescendant(u"Test Sizes"), nullptr);
    // LocalizedName from the root plus Depth and Width from the facet. The facet class descends
    // from the root too, yet the root's member counts once.
    EXPECT_EQ(pEngine->members(&text).length(), 3);
    // The engine outlives this test while the provider is a local, so the provider has to be taken
    // out before it goes out of scope.
    pEngine->removeFacetProvider(&provider);
    EXPECT_EQ(pEngine->find(&text, u"Depth"), nullptr);
    EXPECT_EQ(pEngine->facetProviderCount(), 0);
}

// Answers 5.0 for arcs and passes every other object on.
class ArcOverrule : public TyRxPropertyOverrule {
public:
    // Calling the base class is what passes the question on, to the next overrule or finally to
    // the property itself. Answering without that call ends the chain, so overrules further back
    // are not asked.
    Tyrn::ErrorStatus getValue(const TyRxProperty* pProperty, const TyRxObject* pObject, TyRxValue& value) const override
    {
        if (!pObject->isKindOf(TyRxTestArc::desc()))
            return TyRxPropertyOverrule::getValue(pProperty, pObject, value);
        value.set(5.0);
        return TyRxStatus::kOk;
    }
};

// Refuses every object with status 2.
class RefusingOverrule : public TyRxPropertyOverrule {
public:
    Tyrn::ErrorStatus getValue(const TyRxProperty*, const TyRxObject*, TyRxValue&) const override
    {
        return Tyrn::ErrorStatus(2);
    }
};

// Overrules attach to one property here, not to a class, and the test does not turn on the switch
// that class overrules need.
TEST_F(RxProperties, OverrulesAnswerFirstAndPassWhatTheyDoNotTakeOn)
{
    NumberProperty width(u"Width", 2.0, true);
    ArcOverrule arcs;
    RefusingOverrule refusing;
    TyRxTestArc arc;
    TyRxTestCircle circle;
    ASSERT_EQ(TyRxMemberOverrule::addOverrule(&width, &arcs), TyRxStatus::kOk);
    EXPECT_EQ(TyRxMemberOverrule::addOverrule(&width, &arcs), TyRxStatus::kDuplicateKey);
    EXPECT_EQ(TyRxMemberOverrule::addOverrule(nullptr, &arcs), TyRxStatus::kInvalidInput);
    EXPECT_EQ(numberOf(&width, &arc), 5.0);
    // The circle is passed on by the overrule and gets the property's own 2.0.
    EXPECT_EQ(numberOf(&width, &circle), 2.0);

    // Attached at the end, so it is asked second. The circle gets past the first overrule and is
    // refused with status 2, while the arc is answered with 5.0 before the refusal is reached; in
    // the opposite order the arc would be refused as well.
    ASSERT_EQ(TyRxMemberOverrule::addOverrule(&width, &refusing, true), TyRxStatus::kOk);
    TyRxValue value;
    EXPECT_EQ(width.getValue(&circle, value), Tyrn::ErrorStatus(2));
    EXPECT_EQ(numberOf(&width, &arc), 5.0);

    ASSERT_EQ(TyRxMemberOverrule::removeOverrule(&width, &refusing), TyRxStatus::kOk);
    ASSERT_EQ(TyRxMemberOverrule::removeOverrule(&width, &arcs), TyRxStatus::kOk);
    // The duplicate was rejected when it was added, so one removal has already cleared the
    // overrule and a second finds nothing.
    EXPECT_EQ(TyRxMemberOverrule::removeOverrule(&width, &arcs), TyRxStatus::kKeyNotFound);
    EXPECT_EQ(numberOf(&width, &arc), 2.0);
}

// The text "3.5" is refused although it could be read as a number, since a write must carry the
// property's own type. The read-only row sends a proper double and still gets status 2, which
// comes from the base class.
TEST_F(RxProperties, WritesReachOnlyEditablePropertiesAndOnlyWithTheirType)
{
    NumberProperty editable(u"Width", 2.0, true);
    NumberProperty readOnly(u"Area", 4.0, false);
    TyRxTestCircle circle;
    struct Case {
        const char* what;
        const TyRxProperty* pProperty;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"a number", &editable, TyRxValue(3.5), TyRxStatus::kOk},
        {"text for a number", &editable, TyRxValue(TyString(u"3.5")), TyRxStatus::kInvalidInput},
        {"an empty value", &editable, TyRxValue(), TyRxStatus::kInvalidInput},
        {"a read-only property", &readOnly, TyRxValue(3.5), Tyrn::ErrorStatus(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pProperty->setValue(&circle, c.value), c.expected);
    }
    // The refused writes come after the accepted one, so this also shows that they did not touch
    // the stored number.
    EXPECT_EQ(editable.mWritten, 3.5);
}

// get hands out a pointer to the datum if the type asked for is exactly the stored one and null
// otherwise; even a double and an int32_t are not converted into each other. Comparing values of
// different types is allowed and gives false.
TEST_F(RxProperties, AValueAnswersItsDatumOnlyForItsOwnType)
{
    const TyRxValue number(2.5);
    const TyRxValue text(TyString(u"A"));
    const TyRxValue integer(int32_t(12));
    EXPECT_NE(number.get<double>(), nullptr);
    EXPECT_EQ(number.get<TyString>(), nullptr);
    EXPECT_EQ(number.get<int32_t>(), nullptr);
    ASSERT_NE(text.get<TyString>(), nullptr);
    EXPECT_EQ(*text.get<TyString>(), u"A");
    EXPECT_EQ(text.get<double>(), nullptr);
    EXPECT_EQ(integer.toString(), u"12");
    EXPECT_EQ(TyRxValue().toString(), u"");
    EXPECT_TRUE(TyRxValue(2.5) == number);
    EXPECT_FALSE(TyRxValue(2.0) == number);
    EXPECT_FALSE(text == number);
    int32_t enumValue = 0;
    // A plain integer is not an enumeration value, so it has neither an enumeration number nor a
    // tag.
    EXPECT_FALSE(integer.getEnumValue(enumValue));
    EXPECT_EQ(integer.getEnumTag(), nullptr);

    // The text "12" has 2 characters and needs 3 places with its terminator. A null buffer asks
    // for the length and gets 2, a buffer of 2 is too small and gives -1, and a buffer of 3 is
    // filled and gives 2 again.
    const int32_t twelve = 12;
    const TyRxValueType& type = TyRxValueType::Desc<int32_t>::value();
    char16_t buffer[3] = {};
    EXPECT_EQ(type.toString(&twelve, nullptr, 0), 2);
    EXPECT_EQ(type.toString(&twelve, buffer, 2), -1);
    EXPECT_EQ(type.toString(&twelve, buffer, 3), 2);
    EXPECT_EQ(TyString(buffer), u"12");
}

// The values leave a gap, so that a tag's value cannot be confused with its position in the
// enumeration.
enum class Shade : int32_t { kLight = 0, kDark = 5 };
}

// A member specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. It must also come before the first use
// of a TyRxValue made from a Shade.
template <> const TyRxValueType& TyRxValueType::Desc<Shade>::value()
{
    static const TyRxEnumType type(u"TyRxTest::Shade");
    return type;
}

namespace {
TEST_F(RxProperties, AnEnumerationOwnsItsTagsAndFindsTheTagOfAValue)
{
    // Constructing the type enters it in the class dictionary under its name, and destroying it
    // takes it out again, as the last lines of the test show.
    auto pShades = std::make_unique<TyRxEnumType>(u"TyRxTest::Shades");
    EXPECT_EQ(tyrxClassDictionary()->at(u"TyRxTest::Shades"), pShades.get());
    // The tags belong to the enumeration once appended, so the test does not delete them; pLight
    // and pDark must not be used after pShades is reset.
    auto* pLight = new TyRxEnumTag(u"kLight", 0);
    auto* pDark = new TyRxEnumTag(u"kDark", 5);
    pShades->append(pLight);
    pShades->append(pDark);
    EXPECT_EQ(pDark->owner(), pShades.get());
    EXPECT_EQ(pShades->count(), 2);
    EXPECT_EQ(&pShades->getAt(1), pDark);
    // Neither tag was given a display name, so both local names fall back to the tag's own name.
    EXPECT_EQ(pDark->localName(), u"kDark");
    EXPECT_EQ(pDark->alternateLocalName(), u"kDark");

    const TyRxEnumType& shade = static_cast<const TyRxEnumType&>(TyRxValueType::Desc<Shade>::value());
    const_cast<TyRxEnumType&>(shade).append(new TyRxEnumTag(u"kDark", 5));
    const TyRxValue dark(Shade::kDark);
    ASSERT_NE(dark.getEnumTag(), nullptr);
    EXPECT_EQ(TyString(dark.getEnumTag()->name()), u"kDark");
    // Only kDark has a tag in this enumeration. A value without one gives null, and the text of a
    // value is its number, "5", not the name of its tag.
    EXPECT_EQ(TyRxValue(Shade::kLight).getEnumTag(), nullptr);
    EXPECT_EQ(dark.toString(), u"5");
    pShades.reset();
    EXPECT_EQ(tyrxClassDictionary()->at(u"TyRxTest::Shades"), nullptr);
}

// Answers text 1 only ("One"); every other id is unknown.
class OneTextLoader : public TyRxResourceLoader {
protected:
    // Leaves text untouched for an unknown id, which the callers below rely on when they expect
    // their earlier text or a fallback name.
    Tyrn::ErrorStatus subLoadString(uint32_t id, uint32_t, TyString& text) override
    {
        if (id != 1)
            return TyRxStatus::kKeyNotFound;
        text = u"One";
        return TyRxStatus::kOk;
    }
};

// The search climbs from the class to its parents and stops at the first loader it meets. For the
// arc that is the loader on the shape class, so id 7500 is not found there, although the host has
// a text for it; the text class, which has no such loader above it, does reach the host's texts.
TEST_F(RxProperties, TextsLoadThroughTheNearestLoaderOfTheClassChain)
{
    OneTextLoader loader;
    TyRxTestShape::desc()->addX(TyRxResourceLoader::desc(), &loader);
    struct Case {
        const char* what;
        const TyRxClass* pClass;
        uint32_t id;
        Tyrn::ErrorStatus expected;
        const char16_t* text;
    };
    const Case cases[] = {
        {"the class's own loader", TyRxTestShape::desc(), 1, TyRxStatus::kOk, u"One"},
        {"a parent's loader", TyRxTestArc::desc(), 1, TyRxStatus::kOk, u"One"},
        {"a text the loader lacks", TyRxTestArc::desc(), 7500, TyRxStatus::kKeyNotFound, u"kept"},
        {"the host's own texts", TyRxTestText::desc(), 7500, TyRxStatus::kOk, u"Base;Projected;Section;Detail"},
        {"no class", nullptr, 1, TyRxStatus::kKeyNotFound, u"kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so that a failed load that wrote to its output would show.
        TyString text(u"kept");
        EXPECT_EQ(TyRxResourceLoader::loadString(c.pClass, c.id, 0, text), c.expected);
        EXPECT_EQ(text, c.text);
    }
    // The loader is a local, while the class stays registered, so the extension has to be removed
    // before the loader is destroyed.
    TyRxTestShape::desc()->delX(TyRxResourceLoader::desc());
}

// The arc inherits from the circle, whose attribute would give "One", but its own attribute is the
// one used. When that text cannot be loaded, the name falls back to the arc's class name and not
// to the parent's attribute.
TEST_F(RxProperties, AnObjectsLocalizedNameIsItsClassAttributeOrItsClassName)
{
    OneTextLoader loader;
    TyRxTestShape::desc()->addX(TyRxResourceLoader::desc(), &loader);
    TyRxTestCircle::desc()->attributes().add(new TyRxLocalizedNameAttribute(1));
    TyRxTestArc::desc()->attributes().add(new TyRxLocalizedNameAttribute(2));
    // The member is found once on the root class and then read for objects of three different
    // classes; the object passed to getValue decides the result.
    const auto* pName = TyRxProperty::cast(TyRxMemberQueryEngine::theEngine()->find(TyRxObject::desc(), u"LocalizedName"));
    ASSERT_NE(pName, nullptr);
    struct Case {
        const char* what;
        std::unique_ptr<TyRxObject> pObject;
        const char16_t* expected;
    };
    Case cases[] = {
        {"a loaded attribute", std::make_unique<TyRxTestCircle>(), u"One"},
        {"an attribute without text", std::make_unique<TyRxTestArc>(), u"TyRxTestArc"},
        {"no attribute", std::make_unique<TyRxTestText>(), u"TyRxTestText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxValue value;
        ASSERT_EQ(pName->getValue(c.pObject.get(), value), TyRxStatus::kOk);
        ASSERT_NE(value.get<TyString>(), nullptr);
        EXPECT_EQ(*value.get<TyString>(), c.expected);
    }
    TyRxTestShape::desc()->delX(TyRxResourceLoader::desc());
}

// The loader sits on the property class, because a member's texts are sought through the class of
// the member itself and not through the class that owns it. Id 9 is unknown to the loader, so the
// second property shows its plain name.
TEST_F(RxProperties, AMemberShowsItsLocalizedNameThroughTheLoaderOfItsClass)
{
    OneTextLoader loader;
    TyRxProperty::desc()->addX(TyRxResourceLoader::desc(), &loader);
    NumberProperty named(u"Width", 1.0, false);
    named.attributes().add(new TyRxLocalizedNameAttribute(1));
    NumberProperty unnamed(u"Area", 1.0, false);
    unnamed.attributes().add(new TyRxLocalizedNameAttribute(9));
    EXPECT_EQ(named.localName(), u"One");
    EXPECT_EQ(unnamed.localName(), u"Area");
    TyRxProperty::desc()->delX(TyRxResourceLoader::desc());
}

// A sub-property is built from a class name and a member name, and the caller owns it. It reads
// the member directly: the text object is not of the facet class and no provider is added here,
// yet Depth answers 7.0. If the class or the member is unknown, the result is null.
TEST_F(RxProperties, SubPropertiesReadTheMemberTheyStandFor)
{
    registerWithMembers(u"TyRxTestFacet", u"TyRxObject", facetMembers);
    std::unique_ptr<TyRxProperty> pDepth(TyRxProperty::makeSubProperty(u"TyRxTestFacet", u"Depth"));
    ASSERT_NE(pDepth, nullptr);
    TyRxTestText text;
    EXPECT_EQ(numberOf(pDepth.get(), &text), 7.0);
    EXPECT_EQ(TyString(pDepth->name()), u"Depth");
    EXPECT_EQ(TyRxProperty::makeSubProperty(u"TyRxTestFacet", u"Height"), nullptr);
    EXPECT_EQ(TyRxProperty::makeSubProperty(u"TyRxTestNoSuchClass", u"Depth"), nullptr);
}

TEST_F(RxProperties, TheRootHoldsTheHostsCategoriesAndFindsDescendants)
{
    TyRxCategory* pRoot = TyRxCategory::rootCategory();
    for (const char16_t* name : {u"General", u"Geometry", u"Misc", u"Appearance"})
        EXPECT_NE(pRoot->findDescendant(name), nullptr) << TyString(name).utf8();
    // The first call creates the category and the second returns the same object, so asking again
    // makes no duplicate.
    TyRxCategory* pMade = tyrxEnsureCategory(u"Test Made");
    EXPECT_EQ(tyrxEnsureCategory(u"Test Made"), pMade);
    // Naming the parent in the constructor is enough to attach the category. It lies two levels
    // below the root, so finding it shows that the search goes deeper than direct children.
    auto* pInner = new TyRxCategory(u"Test Inner", pMade);
    EXPECT_EQ(pRoot->findDescendant(u"Test Inner"), pInner);
    EXPECT_EQ(pInner->parent(), pMade);
    EXPECT_EQ(pRoot->findDescendant(u"Test Absent"), nullptr);
}
}
