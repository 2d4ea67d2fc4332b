// The drawing-view property facet on the plate's graph of views with its section line A-A and
// detail boundary B: the enumerations and their value types, the record conversions, the
// standard-scale enumeration, the facet's members and overrules, the access paths of the
// properties and a section view's label read through them.
#include "TyHvCaseFolder.h"
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvSymbolBuilder.h"
#include "TyHvViewGraph.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbViewLabels.h"
#include "assoc/TyDbAssocAction.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "border/TyDbViewFacet.h"
#include "border/TyDbViewProp.h"
#include "border/TyDbViewPropValueTypes.h"
#include "border/TyDbViewScaleEnum.h"
#include "db/TyDbAnnotationScale.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRxValueTypes.h"
#include "module/TyHvResourceLibrary.h"
#include "pal/TyPal.h"
#include "rx/TyRxCategory.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxPropertyAttributes.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"
#include "sources/TyDbViewRepSource.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TyHvViewGraph;

// Reads and writes the drawing-view properties by name on the borders of a small graph of views,
// and compares the status, the value left behind and the state reached in border, symbol, view or
// record. The fixture builds database, graph and symbols anew for each test and installs an events
// interface that logs calls and gives prepared answers. Its read and write helpers open a border,
// look the property up and return its status. Derived fixtures add the user-interface service,
// then a reactor that keeps the records handed back, so edits can be followed to their end.
class ViewFacet : public ::testing::Test {
protected:
    // The module's texts are loaded before its registration pass, as the module's start-up does:
    // the fixed tags of the standard-scale enumeration take theirs when the facet is registered.
    void SetUp() override
    {
        ASSERT_TRUE(TyHvResourceLibrary::load());
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        // The graph comes before the symbols, because the symbol builder is given view ids that
        // make() has put into mGraph. A failed ASSERT here skips the test body, but gtest still
        // runs TearDown, so TearDown can meet a fixture that was built only in part.
        ASSERT_EQ(mGraph.make(*mpDatabase), Tyrn::eOk);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpDatabase.get());
        ASSERT_EQ(TyHvSymbolBuilder::addPlateSymbols(mGraph[kBase].viewId, mGraph[kSection].viewId,
                                                     mGraph[kDetail].viewId, mSymbols),
                  Tyrn::eOk);
        // The manager receives the bare address of a member of this fixture. It has to be taken
        // out again before the fixture dies, which TearDown does, and a derived fixture may put
        // another reactor in its place.
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);
    }
    // Undoes SetUp roughly backwards. The two global pointers, to the events interface and to the
    // current database, are cleared before the database is destroyed, so that nothing global
    // refers to a dead object while it goes. The host stops once the database is gone, and the
    // texts are released last.
    void TearDown() override
    {
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
        mpDatabase.reset();
        TyHvHost::stop();
        TyHvResourceLibrary::release();
    }

    // The engine finds a member of whatever kind, and the cast narrows it to a property. An
    // unknown name gives null, which the tests use as an answer of its own, as with ViewAlignment;
    // callers that go on to use the result have to know that the name exists.
    static const TyRxProperty* property(const TyRxObject* pObject, const char16_t* name)
    {
        return TyRxProperty::cast(TyRxMemberQueryEngine::theEngine()->find(pObject, name));
    }

    // The property's value on the view's border, opened for read.
    Tyrn::ErrorStatus read(GraphView view, const char16_t* name, TyRxValue& value) const
    {
        // The border is open only for the length of this call and closes when the pointer goes out
        // of scope. That lets a test alternate read and write on the same border without one
        // opening standing in the way of the next.
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[view].borderId, TyDb::kForRead);
        // EXPECT is used in place of ASSERT because a fatal gtest assertion can only stand in a
        // function that returns void. The conditional at the end then keeps a missing property
        // from being followed.
        EXPECT_EQ(pBorder.openStatus(), Tyrn::eOk);
        const TyRxProperty* pProperty = property(pBorder.object(), name);
        EXPECT_NE(pProperty, nullptr) << TyString(name).utf8();
        return pProperty ? pProperty->getValue(pBorder.object(), value) : Tyrn::eKeyNotFound;
    }

    // Demands eOk itself, so it suits only reads that are meant to succeed. A value that holds
    // something other than a text comes back as the marker "(no text)", which makes the caller's
    // comparison fail with a readable message and avoids following a null pointer.
    TyString readText(GraphView view, const char16_t* name) const
    {
        TyRxValue value;
        EXPECT_EQ(read(view, name, value), Tyrn::eOk) << TyString(name).utf8();
        const TyString* pText = value.get<TyString>();
        return pText ? *pText : TyString(u"(no text)");
    }

    // Reports a missing property through the status alone. No test expects eKeyNotFound, so a
    // misspelt name still fails at the caller's comparison. The border is closed again on return,
    // so a later read opens it afresh and sees what was written.
    Tyrn::ErrorStatus write(GraphView view, const char16_t* name, const TyRxValue& value)
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[view].borderId, TyDb::kForWrite);
        EXPECT_EQ(pBorder.openStatus(), Tyrn::eOk);
        const TyRxProperty* pProperty = property(pBorder.object(), name);
        return pProperty ? pProperty->setValue(pBorder.object(), value) : Tyrn::eKeyNotFound;
    }

    // The events interface answers a record of `viewType` with the flags `flags` set.
    void answerRecords(TyDbViewRep::ViewType viewType)
    {
        // Status and fill function belong together: while the status is not eOk, the properties
        // that depend on a record answer eNotApplicable, however well the record could be filled.
        mEvents.answers.viewRepInfo = Tyrn::eOk;
        // The kind is captured by value because the function is kept in the answers and runs long
        // after this call has returned. Each view asked about gets the same kind, whatever its
        // real kind in the graph, which some tests make use of.
        mEvents.answers.fillViewRepInfo = [viewType](const TyDbObjectId& viewId, TyDbViewRepInfo& info) {
            info.setViewRepId(viewId);
            info.setViewType(viewType);
        };
    }

    // Owned here and reset by hand in TearDown, because it has to go while the host is still
    // running; waiting for the fixture's destructor would be too late.
    std::unique_ptr<TyDbDatabase> mpDatabase;
    // Indexed by GraphView; an entry gives the ids of a view, its border, its action and its
    // action body together with its kind, and sheet() gives the section and detail styles.
    Graph mGraph;
    TyHvSymbolBuilder::PlateSymbols mSymbols;
    // Installed by address in SetUp. Tests change its answers in the middle of their run, and the
    // next property access sees the change, since the record is asked for again at that access.
    TyHvRecordingEventReactor mEvents;
};

// Takes one tag from each of five enumerations and checks both of its names: the qualified tag
// name, and the local name that comes from the token at the tag's place. Index 2 of the
// resolutions, for example, has to show the third token, 150 DPI.
TEST_F(ViewFacet, EnumerationTagsShowTheTokensOfTheirTexts)
{
    struct Case {
        const char* what;
        // Held by reference because a value type is one registered object. The checks on the tag's
        // owner and on the dictionary entry compare addresses, which a copy would break.
        const TyRxValueType& type;
        int index;
        const char16_t* tagName;
        const char16_t* localName;
    };
    const Case cases[] = {
        {"a resolution shows the token of its place", TyRxValueType::Desc<TyDbViewRepStandard::DpiResolutionType>::value(),
         2, u"TyDbViewRepStandard::kDPI_150", u"150 DPI"},
        {"yes is the first token", TyRxValueType::Desc<TyDbViewFacet::YesNoType>::value(), 0, u"TyDbViewFacet::kYes",
         u"Yes"},
        {"a tag name keeps its trailing blank", TyRxValueType::Desc<TyDbViewProp::SheetMetalType>::value(), 0,
         u"TyDbViewProp::kFoldedModel ", u"Folded model"},
        {"a view kind is named by the host's text", TyRxValueType::Desc<TyDbViewProp::ViewType>::value(), 2,
         u"TyDbViewProp::kSectionView", u"Section"},
        {"a model edge of the host's enumeration", TyRxValueType::Desc<TyDbDetailViewStyle::ModelEdge>::value(), 3,
         u"TyDbDetailViewStyle::kJagged", u"Jagged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.type.enumeration(), nullptr);
        const TyRxEnumTag& tag = c.type.enumeration()->getAt(c.index);
        EXPECT_EQ(TyString(tag.name()), c.tagName);
        EXPECT_EQ(tag.localName(), c.localName);
        EXPECT_EQ(tag.owner(), &c.type);
        // The dictionary has to hold this very object under the type's own name, so that a lookup
        // by name and a request through Desc lead to the same enumeration.
        EXPECT_EQ(tyrxClassDictionary()->at(c.type.name()), &c.type);
    }
    // The codes follow the order of the tokens, so Yes is 0 and No is 1, the reverse of a bool.
    // Code that tested the value as a truth value would turn the answer round. The text of a bare
    // value is its number, "1", and not the word No.
    EXPECT_EQ(TyDbViewFacet::kYes, 0);
    EXPECT_EQ(TyDbViewFacet::kNo, 1);
    EXPECT_EQ(TyRxValue(TyDbViewFacet::kNo).toString(), u"1");
}

// Covers the edges of the token lookup. Tokens count from 0, so index 1 of a two-token text is the
// last and index 2 already gives an empty text; nothing is reported as an error.
TEST_F(ViewFacet, TokensPastTheLastAreEmptyAndAViewKindOutOfRangeShowsTheWholeText)
{
    EXPECT_EQ(loadResourceStringToken(613, 1), u"No");
    EXPECT_EQ(loadResourceStringToken(613, 2), u"");
    EXPECT_EQ(loadResourceStringToken(1, 0), u"");
    EXPECT_EQ(loadViewTypeName(3), u"Detail");
    // A kind outside the range, on either side, gives back the whole unsplit text, while index 3
    // gives Detail. A non-empty result therefore does not prove that the kind was valid.
    EXPECT_EQ(loadViewTypeName(9), u"Base;Projected;Section;Detail");
    EXPECT_EQ(loadViewTypeName(-1), u"Base;Projected;Section;Detail");
}

TEST_F(ViewFacet, RemovingTheValueTypesTakesThemOutAndANewRequestMakesThemAgain)
{
    // Requesting the type makes sure that it exists, so that the removal has something to take
    // out. The pointer is not followed after the removal, and comparing it with the new one would
    // prove nothing, since a new object may land at the same address.
    const TyRxValueType* pBefore = &TyRxValueType::Desc<TyDbViewProp::LineType>::value();
    removeViewEnumValueTypes();
    EXPECT_EQ(tyrxClassDictionary()->at(u"TyDbViewProp::LineType"), nullptr);
    // A second removal finds nothing left to remove and must pass without harm; the type is
    // already absent from the dictionary.
    removeViewEnumValueTypes();
    // The request itself builds and registers the type again, with its three tags. Code that kept
    // a reference from before a removal has to ask again through Desc and not go on with the old
    // one.
    const TyRxValueType& again = TyRxValueType::Desc<TyDbViewProp::LineType>::value();
    EXPECT_EQ(tyrxClassDictionary()->at(u"TyDbViewProp::LineType"), &again);
    EXPECT_EQ(again.enumeration()->count(), 3);
    static_cast<void>(pBefore);
}

TEST_F(ViewFacet, RecordConversionsMapStoredCodesToPropertyValues)
{
    TyDbViewRepInfo info;
    info.setViewType(TyDbViewRep::kPassThroughView);
    // The pass-through kind has no property value of its own and is shown as a base view.
    EXPECT_EQ(TyDbViewProp::getViewType(info), TyDbViewProp::kBaseView);
    info.setViewType(TyDbViewRep::kSectionView);
    EXPECT_EQ(TyDbViewProp::getViewType(info), TyDbViewProp::kSectionView);
    info.setIsShaded(true);
    // Two stored fields decide the style together: with the shaded flag on, stored style 0 reads
    // as shaded with hidden edges.
    info.setViewStyleType(TyDbViewRep::ViewStyleType(0));
    EXPECT_EQ(TyDbViewProp::getViewStyleType(info), TyDbViewProp::kShadedHiddenEdges);

    info.setSectionFullDepth(false);
    // Just above the slice mark of 3e-5, so the depth still counts as a distance. Exactly 3e-5
    // would read as a slice, as the test of the record properties shows.
    info.setSectionDepth(3.00001e-5);
    EXPECT_EQ(TyDbViewProp::getSectionDepthType(info), TyDbViewProp::kDistance);
    TyDbViewProp::setSectionDepthType(info, TyDbViewProp::kFullDepth);
    // Full depth is stored in the depth itself, as the lowest double. The conversion to display
    // units must hand this mark through unscaled, or a reader could no longer recognise it; the
    // next check holds it to that.
    EXPECT_EQ(info.sectionDepth(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(TyDbViewProp::getConvertedSectionDepth(info), std::numeric_limits<double>::lowest());

    // The record needs a database because the conversion depends on the drawing's measurement.
    // With the metric setting chosen here, a stored depth is shown ten times as large: 0.5 is
    // shown as 5.0.
    info.setDatabase(mpDatabase.get());
    ASSERT_EQ(mpDatabase->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    struct Case {
        const char* what;
        double stored;
        double set;
        double storedAfter;
    };
    // Traced with the factor of ten: setting 5.0 stores 5.0 / 10 = 0.5. Setting 0.0001 would store
    // 0.00001, which lies below the slice mark, so 3e-5 is stored. When the stored depth is
    // already the slice mark, 7.0 is stored undivided.
    const Case cases[] = {
        {"a distance in display units", 0.5, 5.0, 0.5},
        {"a tiny distance stops at the slice mark", 0.5, 0.0001, 3e-5},
        {"at the slice mark a value is taken as it is", 3e-5, 7.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The type is set before the stored depth because setting the type may itself write the
        // depth, as kFullDepth did above. The other way round, the case's starting value could be
        // lost.
        TyDbViewProp::setSectionDepthType(info, TyDbViewProp::kDistance);
        info.setSectionDepth(c.stored);
        TyDbViewProp::setConvertedSectionDepth(info, c.set);
        EXPECT_DOUBLE_EQ(info.sectionDepth(), c.storedAfter);
    }
    info.setSectionDepth(0.5);
    EXPECT_DOUBLE_EQ(TyDbViewProp::getConvertedSectionDepth(info), 5.0);
}

// The setter's result says whether the view has to be projected again. Smooth to smooth with
// border gives false, since only the drawing of the edge differs; a change into or out of jagged
// gives true.
TEST_F(ViewFacet, AModelEdgeChangeAsksForANewProjectionOnlyToOrFromJagged)
{
    TyDbViewRepInfo info;
    EXPECT_FALSE(TyDbViewProp::setDetailModelEdgeType(info, TyDbDetailViewStyle::kSmooth));
    EXPECT_FALSE(TyDbViewProp::setDetailModelEdgeType(info, TyDbDetailViewStyle::kSmoothWithBorder));
    EXPECT_EQ(TyDbViewProp::getDetailModelEdgeType(info, false), TyDbDetailViewStyle::kSmoothWithBorder);
    EXPECT_TRUE(TyDbViewProp::setDetailModelEdgeType(info, TyDbDetailViewStyle::kJagged));
    // The record now names a view whose symbol is not jagged, and the answer asked for with true
    // is still jagged: the record's own jagged flag outweighs the symbol.
    info.setViewRepId(mGraph[kDetail].viewId);
    EXPECT_EQ(TyDbViewProp::getDetailModelEdgeType(info, true), TyDbDetailViewStyle::kJagged);
    EXPECT_TRUE(TyDbViewProp::setDetailModelEdgeType(info, TyDbDetailViewStyle::kSmooth));
}

TEST_F(ViewFacet, TheScaleNameIsFromParentCustomOrTheAnnotationScales)
{
    TyDbViewRepInfo info;
    // With the inherit switch off and no annotation scale set, the name falls back to Custom. The
    // switch alone then turns the answer to From parent, without a parent being named in the
    // record.
    info.setInheritScale(false);
    EXPECT_EQ(TyDbViewProp::getScaleName(info), u"Custom");
    info.setInheritScale(true);
    EXPECT_EQ(TyDbViewProp::getScaleName(info), u"From parent");
}

TEST_F(ViewFacet, ScaleTagsAreMadeOncePerNameFactorAndScale)
{
    // Desc hands out a const reference, but adding tags changes the type, hence the const_cast.
    // The static_cast is not checked at run time; it relies on ViewScaleEnumeration being
    // registered with this dynamic enumeration.
    auto& type = static_cast<StandardScaleDynamicEnum&>(
        const_cast<TyRxValueType&>(TyRxValueType::Desc<ViewScaleEnumeration>::value()));
    ASSERT_NE(StandardScaleDynamicEnum::fromBaseTag(), nullptr);
    // The two fixed tags have the fixed values 0 for the parent's scale and 1 for the custom
    // scale. Other tests write these numbers directly as ViewScaleEnumeration(0) and
    // ViewScaleEnumeration(1), so changing them would change what those tests choose.
    EXPECT_EQ(*StandardScaleDynamicEnum::fromBaseTag()->value().get<int32_t>(), 0);
    EXPECT_EQ(*StandardScaleDynamicEnum::customTag()->value().get<int32_t>(), 1);
    EXPECT_EQ(StandardScaleDynamicEnum::customTag()->localName(), u"Custom");
    const TyDbObjectId firstId = mGraph[kBase].viewId;
    const TyDbObjectId secondId = mGraph[kTop].viewId;
    // A tag is identified by name, factor and scale id together. Repeating all three gives the
    // same pointer; another id gives another tag, although name and factor agree.
    TyRxHvDynamicEnumTag* pHalf = findOrAddScaleTag(type, u"1:2", 0.5, firstId);
    EXPECT_EQ(findOrAddScaleTag(type, u"1:2", 0.5, firstId), pHalf);
    EXPECT_NE(findOrAddScaleTag(type, u"1:2", 0.5, secondId), pHalf);
    // NaN compares unequal to every number, so a tag asked for with it cannot be taken for the one
    // with factor 0.5.
    EXPECT_NE(findOrAddScaleTag(type, u"1:2", std::numeric_limits<double>::quiet_NaN(), firstId), pHalf);
    // A tag's value is its index in the list of owned tags. Removing or reordering tags would make
    // values already handed out point at other scales.
    EXPECT_EQ(*pHalf->value().get<int32_t>(), type.ownedTags().find(pHalf));
    const int32_t twelve = 12;
    // With a null buffer of size 0 the call only measures: 12 takes two characters, so the result
    // is 2. A caller can size its buffer this way first.
    EXPECT_EQ(type.toString(&twelve, nullptr, 0), 2);
}

// The facet has to attach to borders alone and just once; a second entry would list each of its
// properties twice. The line serves as the counterexample: it has no facet, and a lookup of a
// facet property on it finds nothing.
TEST_F(ViewFacet, ABorderGetsTheFacetOnceAtTheEndAndOtherEntitiesNone)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
    TyDbLine line;
    TyArray<const TyRxClass*> facets = TyRxMemberQueryEngine::theEngine()->facets(pBorder.object());
    ASSERT_EQ(facets.length(), 1);
    EXPECT_EQ(facets[0], TyDbViewFacet::desc());
    EXPECT_TRUE(TyRxMemberQueryEngine::theEngine()->facets(&line).isEmpty());
    // The property is registered under the name ViewAignment, and the lookup compares names
    // exactly. Anything that reaches it by name has to use this spelling.
    EXPECT_NE(property(pBorder.object(), u"ViewAignment"), nullptr);
    EXPECT_EQ(property(pBorder.object(), u"ViewAlignment"), nullptr);
    EXPECT_EQ(property(&line, u"StartIdentifier"), nullptr);
}

TEST_F(ViewFacet, ThePaletteListsEveryPropertyButTheLabelScale)
{
    const TyArray<TyRxMember*>& members = tyrxClassMembers(TyDbViewFacet::desc());
    // The count pins the size of the member list, so adding or removing a property means changing
    // it, and the count of placed members below along with it.
    ASSERT_EQ(members.length(), 46);
    int placed = 0;
    for (const TyRxMember* pMember : members) {
        const bool hasPlacement = pMember->attributes().get(TyRxUiPlacementAttribute::desc()) != nullptr;
        placed += hasPlacement ? 1 : 0;
        // A member without a placement attribute must be the label scale. Together with 45 placed
        // out of 46, this leaves room for exactly one such member.
        if (!hasPlacement) {
            EXPECT_EQ(TyString(pMember->name()), u"StandardScaleViewLabel");
        }
        // Tests the exact class and not a base of it, so a member made from another property class
        // would fail here.
        EXPECT_EQ(pMember->isA(), TyDbViewFacetPropertyBase::desc());
    }
    EXPECT_EQ(placed, 45);
    EXPECT_EQ(members[0]->localName(), u"Position X");
    EXPECT_EQ(members[0]->attributes().get(TyRxUnitTypeAttribute::desc()) != nullptr, true);
    // The first pair fixes the element type of the list, which lets the other entries be written
    // as plain braces. Each entry gives a category's name and its expected place in the order.
    for (const auto& [name, order] : {std::pair{u"View Definition", 5u}, {u"Annotation", 6u}, {u"Reference Data", 7u},
                                      {u"Representation", 8u}}) {
        const TyRxCategory* pCategory = TyRxCategory::rootCategory()->findDescendant(name);
        ASSERT_NE(pCategory, nullptr) << TyString(name).utf8();
        // The attribute was fetched by this class's own descriptor, which is what makes the
        // unchecked static_cast sound once null has been ruled out.
        const auto* pPlacement = static_cast<const TyRxUiPlacementAttribute*>(
            pCategory->attributes().get(TyRxUiPlacementAttribute::desc()));
        ASSERT_NE(pPlacement, nullptr);
        EXPECT_EQ(pPlacement->order(), order);
    }
}

// These properties belong to entities in general, and the facet overrules them for borders. Each
// name is also read on a plain line, which must answer eOk, so an overrule that reached beyond
// borders would be noticed.
TEST_F(ViewFacet, GeneralPropertiesThatDoNotApplyToABorderAnswerNotApplicable)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
    TyDbLine line;
    for (const char16_t* name : {u"LinetypeId", u"LinetypeScale", u"LineWeight", u"MaterialId", u"ShadowDisplay"}) {
        SCOPED_TRACE(TyString(name).utf8());
        // Filled with 7.0 beforehand so that a getter which refuses but still writes would be
        // caught. Here a refusal must leave the caller's value alone, unlike the facet's own
        // getters, which fill in a default.
        TyRxValue kept(7.0);
        EXPECT_EQ(property(pBorder.object(), name)->getValue(pBorder.object(), kept), Tyrn::eNotApplicable);
        EXPECT_TRUE(kept == TyRxValue(7.0));
        TyRxValue lineValue;
        EXPECT_EQ(property(&line, name)->getValue(&line, lineValue), Tyrn::eOk);
    }
    TyRxValue name;
    // The overrule gives the border a readable name, while the line goes on showing its class
    // name. The same value is reused, so the second read also has to replace the first text.
    ASSERT_EQ(property(pBorder.object(), u"LocalizedName")->getValue(pBorder.object(), name), Tyrn::eOk);
    EXPECT_EQ(*name.get<TyString>(), u"Drawing View");
    ASSERT_EQ(property(&line, u"LocalizedName")->getValue(&line, name), Tyrn::eOk);
    EXPECT_EQ(*name.get<TyString>(), u"TyDbLine");
}

TEST_F(ViewFacet, TheLabelPropertiesReadTheViewsIdentifiersKindAndScale)
{
    struct Case {
        const char* what;
        GraphView view;
        const char16_t* name;
        Tyrn::ErrorStatus expected;
        const char16_t* text;
    };
    // The last label of the section line and the detail view's identifier are both B, but they
    // come from different symbols. The lower three cases ask views for an identifier they do not
    // have.
    const Case cases[] = {
        {"a section view's identifier", kSection, u"StartIdentifier", Tyrn::eOk, u"A"},
        {"the section line's last label", kSection, u"EndIdentifier", Tyrn::eOk, u"B"},
        {"a detail view's identifier", kDetail, u"DetailIdentifier", Tyrn::eOk, u"B"},
        {"a detail view has no section identifier", kDetail, u"StartIdentifier", Tyrn::eNotApplicable, u""},
        {"a base view has no identifier", kBase, u"DetailIdentifier", Tyrn::eNotApplicable, u""},
        {"a base view has no section line", kBase, u"EndIdentifier", Tyrn::eNotApplicable, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxValue value;
        EXPECT_EQ(read(c.view, c.name, value), c.expected);
        // The value must hold a text even when the status is eNotApplicable, because the facet's
        // getters leave an empty text behind on refusal.
        ASSERT_NE(value.get<TyString>(), nullptr);
        EXPECT_EQ(*value.get<TyString>(), c.text);
    }
    // No record is prepared in this test, so the kind has to be found without the events
    // interface, unlike the properties that need its record.
    const std::pair<GraphView, TyDbViewProp::ViewType> kinds[] = {
        {kBase, TyDbViewProp::kBaseView}, {kTop, TyDbViewProp::kProjectedView},
        {kSection, TyDbViewProp::kSectionView}, {kDetail, TyDbViewProp::kDetailView}};
    for (const auto& [view, kind] : kinds) {
        TyRxValue value;
        ASSERT_EQ(read(view, u"ViewType", value), Tyrn::eOk);
        EXPECT_EQ(*value.get<TyDbViewProp::ViewType>(), kind) << int(view);
    }
}

TEST_F(ViewFacet, TheLabelScaleIsTheAnnotationScalesNameOrTheScaleAtTheDrawingsPrecision)
{
    // Two decimals, which turns a scale of 0.5 into the text 0.50 below.
    ASSERT_EQ(mpDatabase->setLuprec(2), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForWrite);
        // With the annotation scale taken away, the label has no scale name to show and falls back
        // to the number. The block closes the border before readText opens it again.
        ASSERT_EQ(TyDbImpViewBorder::of(pBorder.object())->setStandardScale(TyDbObjectId()), Tyrn::eOk);
        ASSERT_EQ(pBorder->setScale(0.5), Tyrn::eOk);
    }
    EXPECT_EQ(readText(kBase, u"StandardScaleViewLabel"), u"0.50");
    const TyString detailScale = readText(kDetail, u"StandardScaleViewLabel");
    EXPECT_FALSE(detailScale.isEmpty());
}

TEST_F(ViewFacet, BorderGettersAnswerItsPlaceAndSizeAndMovesMoveIt)
{
    // The centre is measured apart from the properties, so that the move below is judged on the
    // border itself and not on the getter that is under test.
    const TyGePoint2d center = borderCenter(mGraph[kBase].borderId);
    TyRxValue x;
    ASSERT_EQ(read(kBase, u"InsertionPointX", x), Tyrn::eOk);
    TyGePoint3d insertion;
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
        insertion = pBorder->insertionPoint();
        TyRxValue height;
        ASSERT_EQ(property(pBorder.object(), u"Height")->getValue(pBorder.object(), height), Tyrn::eOk);
        EXPECT_NEAR(*height.get<double>(), pBorder->height(), 1e-9);
    }
    EXPECT_DOUBLE_EQ(*x.get<double>(), insertion.x);
    // Writing a new X shifts the whole border: the centre moves by the same 10 as the insertion
    // point, so the border is moved and not stretched.
    EXPECT_EQ(write(kBase, u"InsertionPointX", TyRxValue(insertion.x + 10.0)), Tyrn::eOk);
    EXPECT_NEAR(borderCenter(mGraph[kBase].borderId).x, center.x + 10.0, 1e-9);
    // The text 10 is not converted to a number; the setter takes only a value of its own type.
    EXPECT_EQ(write(kBase, u"InsertionPointX", TyRxValue(TyString(u"10"))), Tyrn::eInvalidInput);
    // Height can be read but not set, and a sensible number is refused like any other value.
    EXPECT_EQ(write(kBase, u"Height", TyRxValue(1.0)), Tyrn::eNotApplicable);
    // A base view has no detail identifier, and reading it answers eNotApplicable, yet the empty
    // text is refused with eInvalidInput. The value is therefore tested before the view.
    EXPECT_EQ(write(kBase, u"DetailIdentifier", TyRxValue(TyString(u""))), Tyrn::eInvalidInput);
}

TEST_F(ViewFacet, RecordPropertiesNeedTheEventsInterfaceAndShowItsRecord)
{
    TyRxValue tangent;
    // Nothing has been prepared, so there is no record. The getter refuses but still leaves its
    // default, On, which means the value must not be trusted without looking at the status.
    EXPECT_EQ(read(kBase, u"TangentEdges", tangent), Tyrn::eNotApplicable);
    EXPECT_EQ(*tangent.get<TyDbViewFacet::OnOffType>(), TyDbViewFacet::kOn);
    mEvents.answers.viewRepInfo = Tyrn::eOk;
    // Gives the record the opposite of the default for tangent edges, so the next read shows that
    // the record was used. The depth is put exactly on the slice mark for the reads further down.
    mEvents.answers.fillViewRepInfo = [](const TyDbObjectId& viewId, TyDbViewRepInfo& info) {
        info.setViewRepId(viewId);
        info.setShowTangentEdges(false);
        info.setSectionFullDepth(false);
        info.setSectionDepth(3e-5);
    };
    EXPECT_EQ(read(kBase, u"TangentEdges", tangent), Tyrn::eOk);
    EXPECT_EQ(*tangent.get<TyDbViewFacet::OnOffType>(), TyDbViewFacet::kOff);
    TyRxValue depth;
    // The record carries a slice depth, but a base view is no section view: the getter refuses and
    // leaves full depth as its default.
    EXPECT_EQ(read(kBase, u"SectionDepth", depth), Tyrn::eNotApplicable);
    EXPECT_EQ(*depth.get<TyDbViewProp::SectionDepthType>(), TyDbViewProp::kFullDepth);
    EXPECT_EQ(read(kSection, u"SectionDepth", depth), Tyrn::eOk);
    EXPECT_EQ(*depth.get<TyDbViewProp::SectionDepthType>(), TyDbViewProp::kSlice);
    TyRxValue distance;
    // A slice has no distance, so even the section view refuses and leaves 0.0.
    EXPECT_EQ(read(kSection, u"SectionDistance", distance), Tyrn::eNotApplicable);
    EXPECT_EQ(*distance.get<double>(), 0.0);
}

// Reading the property rebuilds the list of offered tags in the one shared enumeration type. The
// list therefore belongs to the view read last, which is why each look at offeredTags follows a
// read.
TEST_F(ViewFacet, TheStandardScaleOffersTheParentsScaleOnlyToADependentView)
{
    answerRecords(TyDbViewRep::kBaseView);
    TyRxValue value;
    ASSERT_EQ(read(kBase, u"StandardScale", value), Tyrn::eOk);
    const auto& type = static_cast<const StandardScaleDynamicEnum&>(TyRxValueType::Desc<ViewScaleEnumeration>::value());
    ASSERT_GE(type.offeredTags().length(), 2);
    EXPECT_EQ(type.offeredTags()[0], StandardScaleDynamicEnum::customTag());
    EXPECT_EQ(type.fixedTagCount(), 1);
    // The prepared record calls this view a base view too, yet the parent's scale is offered.
    // Whether a view depends on another is thus not taken from the kind in the record.
    ASSERT_EQ(read(kTop, u"StandardScale", value), Tyrn::eOk);
    EXPECT_EQ(type.offeredTags()[0], StandardScaleDynamicEnum::fromBaseTag());
    EXPECT_EQ(type.offeredTags()[1], StandardScaleDynamicEnum::customTag());
    EXPECT_EQ(type.fixedTagCount(), 2);
    ASSERT_NE(value.getEnumTag(), nullptr);
    // Even the custom scale, which would change nothing, is refused here, because the
    // user-interface service is not registered in this fixture.
    EXPECT_EQ(write(kTop, u"StandardScale", TyRxValue(ViewScaleEnumeration(1))), Tyrn::eNotApplicable);
}

TEST_F(ViewFacet, ASectionViewsLabelReadsItsIdentifiersAndScale)
{
    TyHvCaseFolder folder;
    folder.copySibling("TyFdEval.emod");
    // The fields in the label are evaluated by this module, so it is loaded from the case's folder
    // before the label is made.
    ASSERT_TRUE(tyrxLoadModule(tyFromPosixPath((folder.path() / "TyFdEval.emod").string()).constPtr(), true));
    TyDbMText* pMade = nullptr;
    const Tyrn::ErrorStatus es =
        tydbMakeSectionViewLabel(nullptr, mGraph[kSection].borderId, mGraph.sheet().sectionStyleId, pMade);
    // Takes ownership of the label at once, before the first ASSERT, so it is freed however the
    // test ends.
    const std::unique_ptr<TyDbMText> pLabel(pMade);
    // Unloaded before the result is tested. An ASSERT that failed earlier would leave the function
    // with the module still loaded for the tests that follow.
    tyrxUnloadModule(u"TyFdEval.emod");
    ASSERT_EQ(es, Tyrn::eOk);
    ASSERT_NE(pLabel, nullptr);
    // The plate's section line is labelled A at its start and B at its end.
    EXPECT_EQ(pLabel->contents().utf8(), "SECTION A-B\\PSCALE " + readText(kSection, u"StandardScaleViewLabel").utf8());
    EXPECT_EQ(pLabel->contents().find(TyString(u"#")), -1);
}

}

namespace {

// Counts the logged calls of one operation. The log grows through a whole test, so a caller
// interested in a single step takes the count before and after it and subtracts.
size_t callsNamed(const TyHvRecordingEventReactor& events, const std::string& operation)
{
    size_t count = 0;
    for (const TyHvRecordingEventReactor::Call& call : events.calls())
        count += call.operation == operation ? 1 : 0;
    return count;
}

// The user-interface service registered, as when the user-interface module is loaded: the
// setters that ask whether the view may be edited then go on.
class ViewFacetEditing : public ViewFacet {
protected:
    void SetUp() override
    {
        ViewFacet::SetUp();
        // This registration is what sets the fixture apart. Without it, the same valid writes of
        // Rotation and SectionDistance answer eNotApplicable, and no record is handed back.
        tyrxRegisterService(u"TYHALVORNUI");
    }
};

TEST_F(ViewFacetEditing, EditsThatTheUserInterfaceLocksOrTheValueRefusesChangeNothing)
{
    answerRecords(TyDbViewRep::kSectionView);
    struct Case {
        const char* what;
        const char16_t* name;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
        // How many records the write should hand back to the events interface: 1 for an accepted
        // edit and 0 for a refused one, so a setter that refuses after changing something is
        // caught.
        int handedBack;
    };
    const Case cases[] = {
        {"a negative section distance", u"SectionDistance", TyRxValue(-1.0), Tyrn::eInvalidInput, 0},
        {"a section distance of 0", u"SectionDistance", TyRxValue(0.0), Tyrn::eOk, 1},
        {"a section depth of another type", u"SectionDepth", TyRxValue(1.0), Tyrn::eInvalidInput, 0},
        {"a slice", u"SectionDepth", TyRxValue(TyDbViewProp::kSlice), Tyrn::eOk, 1},
        {"an empty identifier", u"StartIdentifier", TyRxValue(TyString()), Tyrn::eInvalidInput, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, because accepted cases before it have already added to the
        // log.
        const size_t before = callsNamed(mEvents, "setViewRepInfo");
        EXPECT_EQ(write(kSection, c.name, c.value), c.expected);
        EXPECT_EQ(callsNamed(mEvents, "setViewRepInfo") - before, size_t(c.handedBack));
    }
    mEvents.answers.propertyEditLocked = true;
    EXPECT_EQ(write(kSection, u"SectionDepth", TyRxValue(TyDbViewProp::kSlice)), Tyrn::eInvalidInput);
    // The lock stays on as well, and the answer becomes eNotApplicable: that the view is busy is
    // found out before the lock is asked about.
    mEvents.answers.viewRepBusy = true;
    EXPECT_EQ(write(kSection, u"SectionDistance", TyRxValue(1.0)), Tyrn::eNotApplicable);
}

// The value 1.0 would be acceptable for either property, so the refusal comes from the missing
// service and not from the value.
TEST_F(ViewFacet, WithoutTheUserInterfaceTheLockedSettersAnswerNotApplicable)
{
    answerRecords(TyDbViewRep::kSectionView);
    for (const char16_t* name : {u"Rotation", u"SectionDistance"}) {
        SCOPED_TRACE(TyString(name).utf8());
        EXPECT_EQ(write(kSection, name, TyRxValue(1.0)), Tyrn::eNotApplicable);
    }
    EXPECT_EQ(callsNamed(mEvents, "setViewRepInfo"), 0u);
}

TEST_F(ViewFacetEditing, ChoosingAHalfScaleHalvesTheBorderAndKeepsTheAnnotationScale)
{
    answerRecords(TyDbViewRep::kBaseView);
    TyRxValue value;
    // The read fills the list of offered tags that the loop below searches. Without it, the list
    // would be whatever an earlier read had left in the shared type.
    ASSERT_EQ(read(kBase, u"StandardScale", value), Tyrn::eOk);
    const auto& type = static_cast<const StandardScaleDynamicEnum&>(TyRxValueType::Desc<ViewScaleEnumeration>::value());
    const TyRxHvDynamicEnumTag* pHalf = nullptr;
    for (const TyRxHvDynamicEnumTag* pTag : type.offeredTags()) {
        // The null test keeps to tags that stand for a real annotation scale of the drawing, so
        // that the border can be checked against a scale id afterwards. The loop runs to its end,
        // so the last match is kept.
        if (pTag->scaleFactor() == 0.5 && !pTag->scaleId().isNull())
            pHalf = pTag;
    }
    ASSERT_NE(pHalf, nullptr) << "the drawing has no annotation scale of 0.5";
    double before = 0.0;
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
        before = pBorder->scale();
    }
    // The value written is the tag's number, that is, its index among the owned tags; the setter
    // finds the tag again from it.
    ASSERT_EQ(write(kBase, u"StandardScale", TyRxValue(ViewScaleEnumeration(*pHalf->value().get<int32_t>()))),
              Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
        EXPECT_NEAR(pBorder->scale(), 0.5, 1e-12);
        // Besides the factor, the border must keep which annotation scale was chosen. With the
        // factor alone, the scale's name could not be shown later.
        EXPECT_EQ(TyDbImpViewBorder::of(pBorder.object())->standardScaleId(), pHalf->scaleId());
    }
    EXPECT_NE(before, 0.0);
    // The custom scale and a value of another type change nothing.
    EXPECT_EQ(write(kBase, u"StandardScale", TyRxValue(ViewScaleEnumeration(1))), Tyrn::eOk);
    // A scale's name is not looked up; the setter needs a value that leads to a tag.
    EXPECT_EQ(write(kBase, u"StandardScale", TyRxValue(TyString(u"1:2"))), Tyrn::eInvalidInput);
}

// The menu entry belongs to a context class of its own. Its value is the id of the border, and its
// single child names the property to open on that border, so the path goes from StdScale over the
// border to StandardScale.
TEST_F(ViewFacet, TheGripMenusScaleEntryNamesTheBorderAndLeadsToTheStandardScale)
{
    const TyRxClass* pContextClass = TyDbViewFacetGripMenuContext::desc();
    ASSERT_NE(pContextClass, nullptr);
    const auto* pEntry = TyRxProperty::cast(TyRxMemberQueryEngine::theEngine()->find(pContextClass, u"StdScale"));
    ASSERT_NE(pEntry, nullptr);
    TyDbViewFacetGripMenuContext context;
    context.setObjectId(mGraph[kBase].borderId);
    TyRxValue value;
    ASSERT_EQ(pEntry->getValue(&context, value), Tyrn::eOk);
    EXPECT_EQ(*value.get<TyDbObjectId>(), mGraph[kBase].borderId);
    TyDbLine line;
    // The line is no menu context, so the entry refuses it by its class and does not read an id
    // out of a foreign object.
    EXPECT_EQ(pEntry->getValue(&line, value), Tyrn::eWrongObjectType);
    EXPECT_EQ(pEntry->setValue(&context, value), Tyrn::eNotApplicable);
    ASSERT_EQ(pEntry->children().length(), 1);
    EXPECT_EQ(TyString(pEntry->children()[0]->name()), u"StandardScale");
}

}

namespace {

TEST_F(ViewFacet, TheNameIsTheSourcesFileNameWithoutFolderAndExtension)
{
    TyDbObjectId sourceId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[kBase].viewId, TyDb::kForRead);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        // The name is read from the source and not stored in the view, so changing the source's
        // path is enough to change what the property shows.
        sourceId = TyDbImpViewRep::of(pView.object())->getSourceId();
    }
    struct Case {
        const char* what;
        const char16_t* path;
        const char16_t* name;
    };
    // The text after the last separator is cut at its dot: from C:\work\plates\plate.ipt first
    // plate.ipt remains, then plate. Without a separator nothing is cut, so plate.ipt stays whole.
    // In C:\work.v2\plate the last dot lies before the last separator and cuts nothing.
    const Case cases[] = {
        {"folders and an extension", u"C:\\work\\plates\\plate.ipt", u"plate"},
        {"no separator keeps the extension", u"plate.ipt", u"plate.ipt"},
        {"forward slashes only", u"work/plates/plate.ipt", u"plate"},
        {"the last dot in a folder name", u"C:\\work.v2\\plate", u"plate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Kept in a block of its own so that the source is closed before the property is read
            // through the border.
            TyDbObjectPointer<TyDbViewRepBrontuleSource> pSource(sourceId, TyDb::kForWrite);
            ASSERT_EQ(pSource.openStatus(), Tyrn::eOk);
            pSource->setPath(c.path);
        }
        EXPECT_EQ(readText(kBase, u"Name"), c.name);
    }
}

}

namespace {

TEST_F(ViewFacetEditing, ChoosingTheParentsScaleTakesItAndInheritsItFromThenOn)
{
    answerRecords(TyDbViewRep::kProjectedView);
    TyRxValue value;
    ASSERT_EQ(read(kTop, u"StandardScale", value), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kTop].borderId, TyDb::kForWrite);
        // Takes the annotation scale away and gives the view a scale of its own, 0.25, so that
        // taking over the parent's scale shows as a change.
        ASSERT_EQ(TyDbImpViewBorder::of(pBorder.object())->setStandardScale(TyDbObjectId()), Tyrn::eOk);
        ASSERT_EQ(pBorder->setScale(0.25), Tyrn::eOk);
    }
    double parentScale = 0.0;
    {
        TyDbObjectPointer<TyDbViewRep> pParent(mGraph[kBase].viewId, TyDb::kForRead);
        parentScale = TyDbImpViewRep::of(pParent.object())->scale(false);
    }
    // The number 0 is the fixed tag for the parent's scale. Two things must follow: the border
    // takes the parent's present scale, and the view's inherit switch goes on, so that it follows
    // the parent from then on.
    ASSERT_EQ(write(kTop, u"StandardScale", TyRxValue(ViewScaleEnumeration(0))), Tyrn::eOk);
    TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kTop].borderId, TyDb::kForRead);
    EXPECT_NEAR(pBorder->scale(), parentScale, 1e-12);
    TyDbObjectPointer<TyDbViewRep> pView(mGraph[kTop].viewId, TyDb::kForRead);
    EXPECT_TRUE(TyDbImpViewRep::of(pView.object())->inheritScale());
}

}

// Reaches the dirty bits the view action keeps privately, to see what a setter marked.
class TyDbAssocViewRepActionBodyTestPeer {
public:
    // Reading a private member from here works only because the action body grants this class
    // friendship. The class therefore stands outside the unnamed namespace, since a class inside
    // it would be a different one from the friend named in the header.
    static uint32_t dirtyFlags(const TyDbAssocViewRepActionBody& body) { return body.mDirtyFlags; }
};

namespace {

// The recording events interface that also keeps a copy of every record handed back to it, so
// that a test reads what a setter changed in the record.
class KeepingEventReactor : public TyHvRecordingEventReactor {
public:
    void setViewRepInfo(const TyDbObjectId& viewId, TyDbViewRepInfo* pInfo) override
    {
        // The base class still logs the call, so counting by name keeps working next to the
        // copies.
        TyHvRecordingEventReactor::setViewRepInfo(viewId, pInfo);
        // A copy is kept and not the pointer, because the record belongs to the setter and may be
        // gone when the test looks. The pointer is followed without a test, so the caller must
        // pass a record.
        handedBack.push_back(*pInfo);
    }
    // In the order of the calls. Tests clear it between cases when they want to see the records of
    // one write alone.
    std::vector<TyDbViewRepInfo> handedBack;
};

// Editing on the plate's views with the user-interface service registered and an events
// interface that fills each record with the view's own kind and keeps what is handed back.
class ViewFacetSetters : public ViewFacetEditing {
protected:
    void SetUp() override
    {
        ViewFacetEditing::SetUp();
        // Replaces the reactor that the base fixture installed. From here on only mKept is asked,
        // so answers prepared in mEvents, also those from answerRecords, have no effect in this
        // fixture. TearDown of the base fixture clears whichever one is installed.
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mKept);
        // An empty addition: by default, records carry only the id and the real kind of their
        // view.
        answerWith([](TyDbViewRepInfo&) {});
    }

    // Records of each view carry its id and kind, then what `more` sets.
    void answerWith(std::function<void(TyDbViewRepInfo&)> more)
    {
        mKept.answers.viewRepInfo = Tyrn::eOk;
        // The addition is captured by copy, since it runs again at each request for a record, long
        // after this call.
        mKept.answers.fillViewRepInfo = [this, more](const TyDbObjectId& viewId, TyDbViewRepInfo& info) {
            info.setViewRepId(viewId);
            for (GraphView view : kGraphViews) {
                if (mGraph[view].viewId == viewId)
                    info.setViewType(mGraph[view].viewType);
            }
            // Runs last, so it can override the kind set above. The test for inherited section
            // cuts does this to pass a detail view's record off on a projected view.
            more(info);
        };
    }

    // The facet's property, written on an object that is not the border the property was found on
    // (the detail symbol that shares its getter and setter, or a border outside the drawing).
    Tyrn::ErrorStatus writeOn(TyRxObject* pObject, const char16_t* name, const TyRxValue& value) const
    {
        // The base view's border serves only to look up the property and is open for read. The
        // object written to is the caller's, who must have opened it for write if it lies in the
        // drawing.
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
        const TyRxProperty* pProperty = property(pBorder.object(), name);
        EXPECT_NE(pProperty, nullptr) << TyString(name).utf8();
        return pProperty ? pProperty->setValue(pObject, value) : Tyrn::eKeyNotFound;
    }
    Tyrn::ErrorStatus readOn(const TyRxObject* pObject, const char16_t* name, TyRxValue& value) const
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kBase].borderId, TyDb::kForRead);
        const TyRxProperty* pProperty = property(pBorder.object(), name);
        return pProperty ? pProperty->getValue(pObject, value) : Tyrn::eKeyNotFound;
    }

    // Checks the status and the type of the value together. Passing a refusal as the expected
    // status still returns the default that the getter left behind. If the value has another type,
    // T() is returned, which for an enumeration is 0 and may look like a real answer, so the
    // EXPECT on the pointer is what reports it.
    template <class T>
    T readAs(GraphView view, const char16_t* name, Tyrn::ErrorStatus expected = Tyrn::eOk) const
    {
        TyRxValue value;
        EXPECT_EQ(read(view, name, value), expected) << TyString(name).utf8();
        const T* pValue = value.get<T>();
        EXPECT_NE(pValue, nullptr) << TyString(name).utf8();
        return pValue ? *pValue : T();
    }

    uint32_t dirtyFlagsOf(GraphView view) const
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mGraph[view].bodyId, TyDb::kForRead);
        EXPECT_EQ(pBody.openStatus(), Tyrn::eOk);
        // A body that cannot be opened has already been reported above; 0 only keeps the helper
        // from following an empty pointer.
        return pBody.openStatus() == Tyrn::eOk ? TyDbAssocViewRepActionBodyTestPeer::dirtyFlags(*pBody.object()) : 0;
    }

    bool inheritsScale(GraphView view) const
    {
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[view].viewId, TyDb::kForRead);
        return TyDbImpViewRep::of(pView.object())->inheritScale();
    }

    // Sets the switch directly in the view, past the property, to prepare a starting state. The
    // view action's scale mark stays clear, which the tests rely on when they look at that mark
    // after a write.
    void setInheritScale(GraphView view, bool on)
    {
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[view].viewId, TyDb::kForWrite);
        ASSERT_EQ(pView.openStatus(), Tyrn::eOk);
        TyDbImpViewRep::of(pView.object())->setInheritScale(on);
    }

    // Reads the symbol in the drawing and not the record, so a test can tell which of the two a
    // setter has changed.
    TyDbDetailSymbol::BoundaryType detailBoundary() const
    {
        TyDbObjectPointer<TyDbDetailSymbol> pSymbol(mSymbols.detail.symbolId, TyDb::kForRead);
        return pSymbol->boundaryType();
    }

    TyDbDetailViewStyle::ModelEdge detailModelEdge() const
    {
        TyDbObjectPointer<TyDbDetailSymbol> pSymbol(mSymbols.detail.symbolId, TyDb::kForRead);
        return pSymbol->modelEdgeType();
    }

    // Styles the section or detail view with the sheet's style of its kind and makes its label, as
    // the user-interface side does when it places the view.
    void giveLabel(GraphView view)
    {
        // Anything but the section view gets the detail style, so the helper is meant for the
        // section and the detail view alone.
        const TyDbObjectId styleId = view == kSection ? mGraph.sheet().sectionStyleId : mGraph.sheet().detailStyleId;
        ASSERT_EQ(TyDbAssocViewRepActionBodyUtil::setViewStyleToViewRep(mGraph[view].viewId, styleId), Tyrn::eOk);
        ASSERT_EQ(TyDbAssocViewRepActionBodyUtil::setShowViewLabel(mGraph[view].viewId, true), Tyrn::eOk);
    }

    // Gives the plate's section line A-A the points in paper space, about the base view's centre.
    void setSectionLine(const std::vector<TyGePoint2d>& offsets)
    {
        // The offsets count from the base view's centre, so a test need not know where the plate
        // lies. With a centre at (100, 50), the offset (0, 40) becomes the point (100, 90, 0).
        const TyGePoint2d center = borderCenter(mGraph[kBase].borderId);
        TyGePoint3dArray points;
        for (const TyGePoint2d& offset : offsets)
            points.append(TyGePoint3d(center.x + offset.x, center.y + offset.y, 0.0));
        TyDbObjectPointer<TyDbSectionSymbol> pSymbol(mSymbols.section.symbolId, TyDb::kForWrite);
        ASSERT_EQ(pSymbol.openStatus(), Tyrn::eOk);
        ASSERT_EQ(pSymbol->setSectionPoints(points), Tyrn::eOk);
    }

    KeepingEventReactor mKept;
};

// Checks each step twice, on the view itself and through the getter, so a setter that changed only
// what the property shows would be found out. The view is not moved in between, which is why it
// can be aligned again.
TEST_F(ViewFacetSetters, BreakingAndRepairingTheAlignmentOfAProjectedView)
{
    EXPECT_EQ(readAs<TyDbViewProp::AlignmentType>(kTop, u"ViewAignment"), TyDbViewProp::kAligned);
    EXPECT_EQ(write(kTop, u"ViewAignment", TyRxValue(TyDbViewProp::kBroken)), Tyrn::eOk);
    EXPECT_FALSE(TyDbAssocViewRepActionBodyUtil::isAligned(mGraph[kTop].viewId));
    EXPECT_EQ(readAs<TyDbViewProp::AlignmentType>(kTop, u"ViewAignment"), TyDbViewProp::kBroken);
    EXPECT_EQ(write(kTop, u"ViewAignment", TyRxValue(TyDbViewProp::kAligned)), Tyrn::eOk);
    EXPECT_TRUE(TyDbAssocViewRepActionBodyUtil::isAligned(mGraph[kTop].viewId));
    EXPECT_EQ(readAs<TyDbViewProp::AlignmentType>(kTop, u"ViewAignment"), TyDbViewProp::kAligned);
}

TEST_F(ViewFacetSetters, RepairingTheAlignmentMarksTheBorderModified)
{
    // Held open for write over both steps. The write helper would close the border after each step
    // and leave no open object to ask whether it was modified.
    TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kTop].borderId, TyDb::kForWrite);
    ASSERT_EQ(pBorder.openStatus(), Tyrn::eOk);
    const TyRxProperty* pAlignment = property(pBorder.object(), u"ViewAignment");
    ASSERT_EQ(pAlignment->setValue(pBorder.object(), TyRxValue(TyDbViewProp::kBroken)), Tyrn::eOk);
    // Breaking the alignment changes only the view side and leaves the border unmarked. Repairing
    // it marks the border, although nothing has moved it since.
    EXPECT_FALSE(pBorder->isModified());
    ASSERT_EQ(pAlignment->setValue(pBorder.object(), TyRxValue(TyDbViewProp::kAligned)), Tyrn::eOk);
    EXPECT_TRUE(pBorder->isModified());
}

TEST_F(ViewFacetSetters, AnAlignmentThatDoesNotApplyOrCannotBeRepairedIsRefused)
{
    struct Case {
        const char* what;
        GraphView view;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    // The last case passes a value of another enumeration. Its number is a plain 1, so the setter
    // must look at the type of the value and not only at the integer inside it.
    const Case cases[] = {
        {"a base view has no parent to align to", kBase, TyRxValue(TyDbViewProp::kBroken), Tyrn::eNotApplicable},
        {"a detail view is never aligned", kDetail, TyRxValue(TyDbViewProp::kBroken), Tyrn::eNotApplicable},
        {"a value of another type", kTop, TyRxValue(1.0), Tyrn::eInvalidInput},
        {"a value of another enumeration", kTop, TyRxValue(TyDbViewFacet::kNo), Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared with the state before and not with a fixed answer, because the views of the
        // cases do not all start out the same.
        const bool alignedBefore = TyDbAssocViewRepActionBodyUtil::isAligned(mGraph[c.view].viewId);
        EXPECT_EQ(write(c.view, u"ViewAignment", c.value), c.expected);
        EXPECT_EQ(TyDbAssocViewRepActionBodyUtil::isAligned(mGraph[c.view].viewId), alignedBefore);
    }
    EXPECT_EQ(readAs<TyDbViewProp::AlignmentType>(kBase, u"ViewAignment", Tyrn::eNotApplicable),
              TyDbViewProp::kAligned);

    // A broken section view turned off its parent's axes cannot be aligned again, and answers
    // the same to any value while it stays so.
    ASSERT_EQ(write(kSection, u"ViewAignment", TyRxValue(TyDbViewProp::kBroken)), Tyrn::eOk);
    // The view is turned about its own centre, so its place stays and only its axes differ from
    // its parent's. That alone is enough to rule out the repair.
    const TyGePoint2d center = borderCenter(mGraph[kSection].borderId);
    ASSERT_EQ(transformBorder(mGraph[kSection].borderId,
                              TyGeMatrix3d::rotation(0.3, TyGeVector3d::kZAxis, TyGePoint3d(center.x, center.y, 0.0))),
              Tyrn::eOk);
    EXPECT_EQ(write(kSection, u"ViewAignment", TyRxValue(TyDbViewProp::kAligned)), Tyrn::eNotApplicable);
    EXPECT_EQ(write(kSection, u"ViewAignment", TyRxValue(TyDbViewProp::kBroken)), Tyrn::eNotApplicable);
    EXPECT_FALSE(TyDbAssocViewRepActionBodyUtil::isAligned(mGraph[kSection].viewId));
}

TEST_F(ViewFacetSetters, HidingAndShowingTheLabelOfASectionOrDetailView)
{
    // Both kinds of view that have a label go through the same steps. The label is made first, so
    // the writes hide and show an existing label and do not make a new one.
    for (GraphView view : {kSection, kDetail}) {
        SCOPED_TRACE(int(view));
        giveLabel(view);
        EXPECT_EQ(write(view, u"ShowViewLabel", TyRxValue(TyDbViewFacet::kNo)), Tyrn::eOk);
        EXPECT_EQ(readAs<TyDbViewFacet::YesNoType>(view, u"ShowViewLabel"), TyDbViewFacet::kNo);
        // A hidden label has no position to show.
        EXPECT_EQ(readAs<TyDbViewProp::LabelPositionType>(view, u"LabelPosition", Tyrn::eNotApplicable),
                  TyDbViewProp::kAboveView);
        EXPECT_EQ(write(view, u"ShowViewLabel", TyRxValue(TyDbViewFacet::kYes)), Tyrn::eOk);
        EXPECT_EQ(readAs<TyDbViewFacet::YesNoType>(view, u"ShowViewLabel"), TyDbViewFacet::kYes);
    }
}

TEST_F(ViewFacetSetters, ShowingTheLabelOfAViewWithoutOneMakesIt)
{
    // Only the style is set, without a label, which is what sets this apart from giveLabel. The
    // next check makes sure that no label exists yet.
    ASSERT_EQ(TyDbAssocViewRepActionBodyUtil::setViewStyleToViewRep(mGraph[kSection].viewId,
                                                                   mGraph.sheet().sectionStyleId),
              Tyrn::eOk);
    ASSERT_TRUE(TyDbAssocViewRepActionBodyUtil::getViewLabel(mGraph[kSection].viewId).isNull());
    // Hiding a label that does not exist makes none.
    EXPECT_EQ(write(kSection, u"ShowViewLabel", TyRxValue(TyDbViewFacet::kNo)), Tyrn::eOk);
    EXPECT_TRUE(TyDbAssocViewRepActionBodyUtil::getViewLabel(mGraph[kSection].viewId).isNull());
    EXPECT_EQ(write(kSection, u"ShowViewLabel", TyRxValue(TyDbViewFacet::kYes)), Tyrn::eOk);
    EXPECT_FALSE(TyDbAssocViewRepActionBodyUtil::getViewLabel(mGraph[kSection].viewId).isNull());
    EXPECT_EQ(readAs<TyDbViewFacet::YesNoType>(kSection, u"ShowViewLabel"), TyDbViewFacet::kYes);
    // The border the palette holds is left open for write.
    TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kSection].borderId, TyDb::kForWrite);
    // The property is written on the border that is already open here. The setter works on the
    // label meanwhile and must leave the border's opening as it found it, since the caller goes on
    // using the pointer.
    const TyRxProperty* pShow = property(pBorder.object(), u"ShowViewLabel");
    EXPECT_EQ(pShow->setValue(pBorder.object(), TyRxValue(TyDbViewFacet::kNo)), Tyrn::eOk);
    EXPECT_TRUE(pBorder->isWriteEnabled());
}

TEST_F(ViewFacetSetters, MovingTheLabelBelowAndBackAboveTheView)
{
    giveLabel(kSection);
    // Below comes first and above second, so the second write has to undo the first.
    for (TyDbViewProp::LabelPositionType position : {TyDbViewProp::kBelowView, TyDbViewProp::kAboveView}) {
        SCOPED_TRACE(int(position));
        EXPECT_EQ(write(kSection, u"LabelPosition", TyRxValue(position)), Tyrn::eOk);
        EXPECT_EQ(readAs<TyDbViewProp::LabelPositionType>(kSection, u"LabelPosition"), position);
    }
}

TEST_F(ViewFacetSetters, LabelAndHatchingEditsOfViewsTheyDoNotApplyToAreRefused)
{
    struct Case {
        const char* what;
        GraphView view;
        const char16_t* name;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    // The pairs on the base view show the order of the tests: a valid value is refused with
    // eNotApplicable because of the view, while a number is refused with eInvalidInput before the
    // view is looked at.
    const Case cases[] = {
        {"a base view has no label", kBase, u"ShowViewLabel", TyRxValue(TyDbViewFacet::kYes), Tyrn::eNotApplicable},
        {"a projected view has no label", kTop, u"ShowViewLabel", TyRxValue(TyDbViewFacet::kYes),
         Tyrn::eNotApplicable},
        {"a label shown by a number", kSection, u"ShowViewLabel", TyRxValue(0.0), Tyrn::eInvalidInput},
        {"the value is tested before the view", kBase, u"ShowViewLabel", TyRxValue(0.0), Tyrn::eInvalidInput},
        {"a base view has no label to place", kBase, u"LabelPosition", TyRxValue(TyDbViewProp::kBelowView),
         Tyrn::eNotApplicable},
        {"a label placed by a text", kDetail, u"LabelPosition", TyRxValue(TyString(u"below")), Tyrn::eInvalidInput},
        {"hatching shown by a number", kSection, u"ShowHatching", TyRxValue(1.0), Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(write(c.view, c.name, c.value), c.expected);
    }
}

TEST_F(ViewFacetSetters, ShowingHatchingGoesToTheViewsHatchManagerAndAViewWithoutOneAnswersNotApplicable)
{
    EXPECT_EQ(write(kSection, u"ShowHatching", TyRxValue(TyDbViewFacet::kNo)), Tyrn::eOk);
    EXPECT_EQ(write(kSection, u"ShowHatching", TyRxValue(TyDbViewFacet::kYes)), Tyrn::eOk);
    TyDbObjectId managerId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(mGraph[kSection].viewId, TyDb::kForRead);
        managerId = TyDbImpViewRep::of(pView.object())->hatchManagerId();
    }
    // The manager must be there before it is taken away, or the refusal at the end would not show
    // what it is meant to show.
    ASSERT_FALSE(managerId.isNull());
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(mGraph[kSection].actionId, TyDb::kForWrite);
        ASSERT_EQ(pAction.openStatus(), Tyrn::eOk);
        // The hatch manager is a parameter of the view's action. Once it has been removed, the
        // same write that succeeded above finds no manager and answers eNotApplicable.
        ASSERT_EQ(pAction->removeParam(managerId, true), Tyrn::eOk);
    }
    EXPECT_EQ(write(kSection, u"ShowHatching", TyRxValue(TyDbViewFacet::kNo)), Tyrn::eNotApplicable);
}

TEST_F(ViewFacetSetters, ABorderWithoutViewportTakesNoViewEdit)
{
    // A border in no drawing and without a view behind it; the properties are written on it
    // through writeOn, as it has no id that could be opened.
    TyDbViewBorder loose;
    struct Case {
        const char* what;
        const char16_t* name;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    // Two kinds of setter show here. The first five find no view and answer eOk without doing
    // anything, so eOk does not prove a change. The others ask first whether the view may be
    // edited, which fails without a view, and answer eNotApplicable.
    const Case cases[] = {
        {"alignment", u"ViewAignment", TyRxValue(TyDbViewProp::kBroken), Tyrn::eOk},
        {"label shown", u"ShowViewLabel", TyRxValue(TyDbViewFacet::kNo), Tyrn::eOk},
        {"label position", u"LabelPosition", TyRxValue(TyDbViewProp::kBelowView), Tyrn::eOk},
        {"hatching", u"ShowHatching", TyRxValue(TyDbViewFacet::kNo), Tyrn::eOk},
        {"identifier", u"DetailIdentifier", TyRxValue(TyString(u"C")), Tyrn::eOk},
        {"inherited section cuts ask whether the view may be edited", u"InheritSectioncut",
         TyRxValue(TyDbViewFacet::kNo), Tyrn::eNotApplicable},
        {"section projection", u"SectionProjection", TyRxValue(TyDbViewProp::kProjectedProjection),
         Tyrn::eNotApplicable},
        {"boundary shape", u"DetailBoundaryShape", TyRxValue(TyDbViewProp::kRectangular), Tyrn::eNotApplicable},
        {"model edge", u"ModelEdge", TyRxValue(TyDbDetailViewStyle::kJagged), Tyrn::eNotApplicable},
        {"standard scale", u"StandardScale", TyRxValue(ViewScaleEnumeration(1)), Tyrn::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writeOn(&loose, c.name, c.value), c.expected);
    }
    EXPECT_TRUE(mKept.handedBack.empty());
    EXPECT_EQ(detailBoundary(), TyDbDetailSymbol::kCircular);
}

TEST_F(ViewFacetSetters, InheritingSectionCutsIsSetInTheRecordOfAViewBelowASection)
{
    // The record names the section view as parent and has the inheritance on. Writing No is then a
    // real change, and the copy handed back must show it switched off.
    answerWith([this](TyDbViewRepInfo& info) {
        info.setParentViewRepId(mGraph[kSection].viewId);
        info.setInheritSectionsFromParent(true);
    });
    EXPECT_EQ(readAs<TyDbViewFacet::YesNoType>(kTop, u"InheritSectioncut"), TyDbViewFacet::kYes);
    ASSERT_EQ(write(kTop, u"InheritSectioncut", TyRxValue(TyDbViewFacet::kNo)), Tyrn::eOk);
    ASSERT_EQ(mKept.handedBack.size(), 1u);
    EXPECT_EQ(mKept.handedBack[0].viewRepId(), mGraph[kTop].viewId);
    EXPECT_FALSE(mKept.handedBack[0].inheritSectionsFromParent());
    // Prepared again with the switch off. Records are filled afresh at each request, so the No
    // written above is not remembered, and the Yes needs an opposite starting value.
    answerWith([this](TyDbViewRepInfo& info) {
        info.setParentViewRepId(mGraph[kSection].viewId);
        info.setInheritSectionsFromParent(false);
    });
    ASSERT_EQ(write(kTop, u"InheritSectioncut", TyRxValue(TyDbViewFacet::kYes)), Tyrn::eOk);
    ASSERT_EQ(mKept.handedBack.size(), 2u);
    EXPECT_TRUE(mKept.handedBack[1].inheritSectionsFromParent());
}

TEST_F(ViewFacetSetters, InheritingSectionCutsIsRefusedInItsOrder)
{
    struct Case {
        const char* what;
        // The parent the record names; the record of a detail view when set.
        GraphView parent;
        bool detailRecord;
        bool editLocked;
        bool busy;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    // The first four cases each carry one reason for refusal. The last has three at once, a busy
    // view, a lock and a wrong type, and answers eNotApplicable, so the busy view is asked about
    // first.
    const Case cases[] = {
        {"no section above the view", kBase, false, false, false, TyRxValue(TyDbViewFacet::kNo), Tyrn::eNotApplicable},
        {"a detail view's record", kSection, true, false, false, TyRxValue(TyDbViewFacet::kNo), Tyrn::eNotApplicable},
        {"a value of another type", kSection, false, false, false, TyRxValue(0.0), Tyrn::eInvalidInput},
        {"the user-interface side locks the edit", kSection, false, true, false, TyRxValue(TyDbViewFacet::kNo),
         Tyrn::eInvalidInput},
        {"the view is busy", kSection, false, true, true, TyRxValue(0.0), Tyrn::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is captured by copy, because the function stays in the prepared answers after
        // this turn of the loop is over.
        answerWith([this, c](TyDbViewRepInfo& info) {
            info.setParentViewRepId(mGraph[c.parent].viewId);
            if (c.detailRecord)
                info.setViewType(TyDbViewRep::kDetailView);
        });
        mKept.answers.propertyEditLocked = c.editLocked;
        mKept.answers.viewRepBusy = c.busy;
        EXPECT_EQ(write(kTop, u"InheritSectioncut", c.value), c.expected);
    }
    // Both flags are cleared, so that the missing record is the only reason left for the next
    // refusal.
    mKept.answers.propertyEditLocked = false;
    mKept.answers.viewRepBusy = false;
    mKept.answers.viewRepInfo = Tyrn::eNotApplicable;
    EXPECT_EQ(write(kTop, u"InheritSectioncut", TyRxValue(TyDbViewFacet::kNo)), Tyrn::eNotApplicable);
    // A view symbol names its view, so the edit lock passes and the object is then refused.
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol(mSymbols.detail.symbolId, TyDb::kForWrite);
    EXPECT_EQ(writeOn(pSymbol.object(), u"InheritSectioncut", TyRxValue(TyDbViewFacet::kNo)),
              Tyrn::eWrongObjectType);
    EXPECT_TRUE(mKept.handedBack.empty());
}

TEST_F(ViewFacetSetters, TheSectionProjectionOfABentSectionLineIsSetInTheRecord)
{
    // An L-shaped line: down through the hole, then across.
    setSectionLine({{0.0, 40.0}, {0.0, 0.0}, {40.0, 0.0}});
    struct Case {
        const char* what;
        bool aligned;
        TyDbViewProp::SectionProjectionType value;
        bool alignedAfter;
    };
    // Each case starts from the opposite of what it writes, so both writes are real changes and
    // each has to hand back one record.
    const Case cases[] = {
        {"aligned to projected", true, TyDbViewProp::kProjectedProjection, false},
        {"projected to aligned", false, TyDbViewProp::kAlignedProjection, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerWith([c](TyDbViewRepInfo& info) { info.setSectionMethodAligned(c.aligned); });
        // Clears what the case before handed back; the count and the index 0 below then refer to
        // this write alone.
        mKept.handedBack.clear();
        EXPECT_EQ(readAs<TyDbViewProp::SectionProjectionType>(kSection, u"SectionProjection"),
                  c.aligned ? TyDbViewProp::kAlignedProjection : TyDbViewProp::kProjectedProjection);
        ASSERT_EQ(write(kSection, u"SectionProjection", TyRxValue(c.value)), Tyrn::eOk);
        ASSERT_EQ(mKept.handedBack.size(), 1u);
        EXPECT_EQ(mKept.handedBack[0].viewRepId(), mGraph[kSection].viewId);
        EXPECT_EQ(mKept.handedBack[0].sectionMethodAligned(), c.alignedAfter);
    }
}

TEST_F(ViewFacetSetters, TheSectionProjectionNeedsABentValidSectionLine)
{
    struct Case {
        const char* what;
        GraphView view;
        // The section line's points about the base view's centre; none keeps the plate's line.
        std::vector<TyGePoint2d> line;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    // The order of the cases matters, because a line set for one case stays for the next. The
    // straight line of the plate therefore has to be tested before the bent ones. In the closed
    // line, the first and the last point are both the centre.
    const Case cases[] = {
        {"a base view has no section line", kBase, {}, TyRxValue(TyDbViewProp::kProjectedProjection),
         Tyrn::eNotApplicable},
        {"a detail view's symbol is no section line", kDetail, {}, TyRxValue(TyDbViewProp::kProjectedProjection),
         Tyrn::eNotApplicable},
        {"a straight line of two points", kSection, {}, TyRxValue(TyDbViewProp::kProjectedProjection),
         Tyrn::eNotApplicable},
        {"an aligned line that closes on itself", kSection, {{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 0.0}},
         TyRxValue(TyDbViewProp::kProjectedProjection), Tyrn::eNotApplicable},
        {"a value of another type", kSection, {{0.0, 40.0}, {0.0, 0.0}, {40.0, 0.0}}, TyRxValue(1.0),
         Tyrn::eInvalidInput},
    };
    // The record says aligned, so writing projected asks for a real change, and a refusal cannot
    // pass for having nothing to do.
    answerWith([](TyDbViewRepInfo& info) { info.setSectionMethodAligned(true); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.line.empty())
            setSectionLine(c.line);
        EXPECT_EQ(write(c.view, u"SectionProjection", c.value), c.expected);
    }
    EXPECT_TRUE(mKept.handedBack.empty());
    // The last case has left a valid bent line behind, so the busy view is now the only thing that
    // can refuse the write.
    mKept.answers.viewRepBusy = true;
    EXPECT_EQ(write(kSection, u"SectionProjection", TyRxValue(TyDbViewProp::kProjectedProjection)),
              Tyrn::eNotApplicable);
}

TEST_F(ViewFacetSetters, ADetailViewsBoundaryShapeChangesItsSymbolAndItsRecord)
{
    ASSERT_EQ(detailBoundary(), TyDbDetailSymbol::kCircular);
    ASSERT_EQ(write(kDetail, u"DetailBoundaryShape", TyRxValue(TyDbViewProp::kRectangular)), Tyrn::eOk);
    EXPECT_EQ(detailBoundary(), TyDbDetailSymbol::kRectangular);
    // One write has to reach two places: the symbol in the drawing, checked above, and the record
    // that is handed back, checked here and in the next two lines.
    ASSERT_EQ(mKept.handedBack.size(), 1u);
    EXPECT_EQ(mKept.handedBack[0].viewRepId(), mGraph[kDetail].viewId);
    EXPECT_EQ(mKept.handedBack[0].boundaryType(), tybr::ViewEnums::eRectangularFence);

    // Through the detail symbol the record changed is that of the view the symbol defines.
    {
        // The block closes the symbol before detailBoundary opens it for read. Inside it, the
        // symbol is held open across two writes and a read.
        TyDbObjectPointer<TyDbDetailSymbol> pSymbol(mSymbols.detail.symbolId, TyDb::kForWrite);
        ASSERT_EQ(writeOn(pSymbol.object(), u"DetailBoundaryShape", TyRxValue(TyDbViewProp::kCircular)), Tyrn::eOk);
        TyRxValue shape;
        ASSERT_EQ(readOn(pSymbol.object(), u"DetailBoundaryShape", shape), Tyrn::eOk);
        EXPECT_EQ(*shape.get<TyDbViewProp::DetailBoundaryType>(), TyDbViewProp::kCircular);
        // The shape the symbol has already is no change.
        EXPECT_EQ(writeOn(pSymbol.object(), u"DetailBoundaryShape", TyRxValue(TyDbViewProp::kCircular)), Tyrn::eOk);
    }
    EXPECT_EQ(detailBoundary(), TyDbDetailSymbol::kCircular);
    // Two records in all, one from the border and one from the symbol. The repeated circular shape
    // has added none, because the setter stops when the symbol already has the shape.
    ASSERT_EQ(mKept.handedBack.size(), 2u);
    EXPECT_EQ(mKept.handedBack[1].viewRepId(), mGraph[kDetail].viewId);
    EXPECT_EQ(mKept.handedBack[1].boundaryType(), tybr::ViewEnums::eCircularFence);
}

TEST_F(ViewFacetSetters, ABoundaryShapeIsRefusedInItsOrder)
{
    struct Case {
        const char* what;
        GraphView view;
        TyRxValue value;
        bool editLocked;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"a section view has no detail boundary", kSection, TyRxValue(TyDbViewProp::kRectangular), false,
         Tyrn::eNotApplicable},
        {"a base view has no detail boundary", kBase, TyRxValue(TyDbViewProp::kRectangular), false,
         Tyrn::eNotApplicable},
        {"a value of another type", kDetail, TyRxValue(1.0), false, Tyrn::eInvalidInput},
        {"the user-interface side locks the edit", kDetail, TyRxValue(TyDbViewProp::kRectangular), true,
         Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mKept.answers.propertyEditLocked = c.editLocked;
        EXPECT_EQ(write(c.view, u"DetailBoundaryShape", c.value), c.expected);
        // After each refusal the symbol must still be circular, so the tests of view, value and
        // lock all come before the symbol is changed.
        EXPECT_EQ(detailBoundary(), TyDbDetailSymbol::kCircular);
    }
    EXPECT_TRUE(mKept.handedBack.empty());

    // Without a record the symbol has its new shape already, and the view's record is untouched.
    mKept.answers.propertyEditLocked = false;
    mKept.answers.viewRepInfo = Tyrn::eNotApplicable;
    EXPECT_EQ(write(kDetail, u"DetailBoundaryShape", TyRxValue(TyDbViewProp::kRectangular)), Tyrn::eNotApplicable);
    EXPECT_EQ(detailBoundary(), TyDbDetailSymbol::kRectangular);
    EXPECT_TRUE(mKept.handedBack.empty());
}

TEST_F(ViewFacetSetters, AModelEdgeGoesToTheSymbolAndToTheRecordOnlyToOrFromJagged)
{
    // Each request fills the record with jagged off again, so the record alone never remembers the
    // write before it. The second case therefore works only because the present edge comes from
    // the symbol.
    answerWith([](TyDbViewRepInfo& info) {
        info.setDisplayFullBoundary(false);
        info.setJagged(false);
    });
    struct Case {
        const char* what;
        TyDbDetailViewStyle::ModelEdge value;
        size_t handedBack;
    };
    // The record names its view, so its smooth edges are read from the view's symbol.
    const Case cases[] = {
        {"jagged asks for a new projection", TyDbDetailViewStyle::kJagged, 1},
        {"smooth again asks for a new projection", TyDbDetailViewStyle::kSmooth, 1},
        {"a smooth edge with a border keeps the projection", TyDbDetailViewStyle::kSmoothWithBorder, 0},
    };
    ASSERT_NE(detailModelEdge(), TyDbDetailViewStyle::kJagged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mKept.handedBack.clear();
        ASSERT_EQ(write(kDetail, u"ModelEdge", TyRxValue(c.value)), Tyrn::eOk);
        EXPECT_EQ(detailModelEdge(), c.value);
        ASSERT_EQ(mKept.handedBack.size(), c.handedBack);
        if (c.handedBack == 1) {
            EXPECT_EQ(mKept.handedBack[0].viewRepId(), mGraph[kDetail].viewId);
            EXPECT_EQ(mKept.handedBack[0].jagged(), c.value == TyDbDetailViewStyle::kJagged);
        }
    }
}

TEST_F(ViewFacetSetters, AModelEdgeSetOnTheDetailSymbolReachesItsViewsRecord)
{
    answerWith([](TyDbViewRepInfo& info) { info.setJagged(false); });
    TyDbObjectPointer<TyDbDetailSymbol> pSymbol(mSymbols.detail.symbolId, TyDb::kForWrite);
    ASSERT_EQ(pSymbol.openStatus(), Tyrn::eOk);
    const TyDbDetailViewStyle::ModelEdge before = pSymbol->modelEdgeType();
    // Writing the edge the symbol already has ends before a record is even asked for, which the
    // empty list of getViewRepInfo calls shows.
    EXPECT_EQ(writeOn(pSymbol.object(), u"ModelEdge", TyRxValue(before)), Tyrn::eOk);
    EXPECT_TRUE(mKept.handedBack.empty());
    EXPECT_TRUE(mKept.callsOf("getViewRepInfo").empty());

    ASSERT_NE(before, TyDbDetailViewStyle::kJagged);
    ASSERT_EQ(writeOn(pSymbol.object(), u"ModelEdge", TyRxValue(TyDbDetailViewStyle::kJagged)), Tyrn::eOk);
    EXPECT_EQ(pSymbol->modelEdgeType(), TyDbDetailViewStyle::kJagged);
    ASSERT_EQ(mKept.handedBack.size(), 1u);
    EXPECT_EQ(mKept.handedBack[0].viewRepId(), mGraph[kDetail].viewId);
    EXPECT_TRUE(mKept.handedBack[0].jagged());
    // The symbol is left open for write, as the host holds it.
    EXPECT_TRUE(pSymbol->isWriteEnabled());
}

TEST_F(ViewFacetSetters, AModelEdgeIsRefusedInItsOrder)
{
    struct Case {
        const char* what;
        GraphView view;
        TyRxValue value;
        bool editLocked;
        Tyrn::ErrorStatus expected;
    };
    // The wrong type in the second case is itself an enumeration value, so the setter has to tell
    // enumerations apart and cannot simply take the number.
    const Case cases[] = {
        {"a section view has no detail record", kSection, TyRxValue(TyDbDetailViewStyle::kJagged), false,
         Tyrn::eNotApplicable},
        {"a value of another type", kDetail, TyRxValue(TyDbViewProp::kRectangular), false, Tyrn::eInvalidInput},
        {"the user-interface side locks the edit", kDetail, TyRxValue(TyDbDetailViewStyle::kJagged), true,
         Tyrn::eInvalidInput},
    };
    const TyDbDetailViewStyle::ModelEdge before = detailModelEdge();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mKept.answers.propertyEditLocked = c.editLocked;
        EXPECT_EQ(write(c.view, u"ModelEdge", c.value), c.expected);
        EXPECT_EQ(detailModelEdge(), before);
    }
    mKept.answers.propertyEditLocked = false;
    // An update that is still waiting blocks the edit just as a busy view does. The lock was
    // cleared before, so that it cannot be the cause of the refusal.
    mKept.answers.viewRepUpdatePending = true;
    EXPECT_EQ(write(kDetail, u"ModelEdge", TyRxValue(TyDbDetailViewStyle::kJagged)), Tyrn::eNotApplicable);
    EXPECT_EQ(detailModelEdge(), before);
    EXPECT_TRUE(mKept.handedBack.empty());
}

TEST_F(ViewFacetSetters, AStandardScaleClearsTheInheritSwitchAndMarksTheScaleChanged)
{
    // Switched on first, so that its being off after the write is the setter's work.
    setInheritScale(kTop, true);
    TyRxValue value;
    // Fills the list of offered tags for this view, which the search below goes through.
    ASSERT_EQ(read(kTop, u"StandardScale", value), Tyrn::eOk);
    const auto& type = static_cast<const StandardScaleDynamicEnum&>(TyRxValueType::Desc<ViewScaleEnumeration>::value());
    const TyRxHvDynamicEnumTag* pHalf = nullptr;
    for (const TyRxHvDynamicEnumTag* pTag : type.offeredTags()) {
        if (pTag->scaleFactor() == 0.5 && !pTag->scaleId().isNull())
            pHalf = pTag;
    }
    ASSERT_NE(pHalf, nullptr) << "the drawing has no annotation scale of 0.5";
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kTop].borderId, TyDb::kForWrite);
        // The border is given no annotation scale and a factor of 1.0, so that the chosen scale
        // changes both and cannot agree with them by chance.
        ASSERT_EQ(TyDbImpViewBorder::of(pBorder.object())->setStandardScale(TyDbObjectId()), Tyrn::eOk);
        ASSERT_EQ(pBorder->setScale(1.0), Tyrn::eOk);
    }
    TyGePoint3d insertion;
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kTop].borderId, TyDb::kForRead);
        insertion = pBorder->centerPoint3d(true);
    }
    // Only the scale's bit is looked at, since other bits may be set for reasons of their own. It
    // must be clear here, or finding it set after the write would prove nothing.
    ASSERT_EQ(dirtyFlagsOf(kTop) & TyDbAssocViewRepActionBody::kViewScaleDirty, 0u);
    ASSERT_EQ(write(kTop, u"StandardScale", TyRxValue(ViewScaleEnumeration(*pHalf->value().get<int32_t>()))),
              Tyrn::eOk);
    EXPECT_FALSE(inheritsScale(kTop));
    EXPECT_NE(dirtyFlagsOf(kTop) & TyDbAssocViewRepActionBody::kViewScaleDirty, 0u);
    TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[kTop].borderId, TyDb::kForRead);
    EXPECT_NEAR(pBorder->scale(), 0.5, 1e-12);
    EXPECT_EQ(TyDbImpViewBorder::of(pBorder.object())->standardScaleId(), pHalf->scaleId());
    // The border is scaled about its centre: the centre stays where it was while the size halves.
    EXPECT_NEAR(pBorder->centerPoint3d(true).distanceTo(insertion), 0.0, 1e-9);
}

TEST_F(ViewFacetSetters, TheParentsScaleSetsTheInheritSwitchAndTheCustomScaleChangesNothing)
{
    setInheritScale(kTop, false);
    ASSERT_EQ(write(kTop, u"StandardScale", TyRxValue(ViewScaleEnumeration(0))), Tyrn::eOk);
    EXPECT_TRUE(inheritsScale(kTop));
    EXPECT_NE(dirtyFlagsOf(kTop) & TyDbAssocViewRepActionBody::kViewScaleDirty, 0u);
    // The user-interface side's record of a view that inherits its scale reads the parent's.
    answerWith([this](TyDbViewRepInfo& info) {
        info.setParentViewRepId(mGraph[kBase].viewId);
        info.setInheritScale(true);
    });
    // The getter takes the inherit switch from the record, so the record has to carry it before
    // the value 0, the parent's scale, can be read back.
    EXPECT_EQ(readAs<ViewScaleEnumeration>(kTop, u"StandardScale"), ViewScaleEnumeration(0));

    struct Case {
        const char* what;
        GraphView view;
        ViewScaleEnumeration value;
    };
    const Case cases[] = {
        {"the custom scale of a dependent view", kTop, ViewScaleEnumeration(1)},
        {"the custom scale of a base view", kBase, ViewScaleEnumeration(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(mGraph[c.view].bodyId, TyDb::kForWrite);
            // The write of the parent's scale above has marked the action, so its marks are
            // cleared before the custom scale is shown to leave none.
            pBody->clearDirtyFlags();
        }
        // On for the dependent view and off for the base view. The custom scale must leave either
        // setting alone, so both are tried.
        setInheritScale(c.view, c.view == kTop);
        double scale = 0.0;
        {
            TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[c.view].borderId, TyDb::kForRead);
            scale = pBorder->scale();
        }
        EXPECT_EQ(write(c.view, u"StandardScale", TyRxValue(c.value)), Tyrn::eOk);
        EXPECT_EQ(inheritsScale(c.view), c.view == kTop);
        // All bits are compared and not only the scale's, because choosing the custom scale must
        // not mark anything at all.
        EXPECT_EQ(dirtyFlagsOf(c.view), 0u);
        TyDbObjectPointer<TyDbViewBorder> pBorder(mGraph[c.view].borderId, TyDb::kForRead);
        // An exact comparison on purpose: the scale must not have been written or computed again,
        // so not even a rounding difference is allowed.
        EXPECT_EQ(pBorder->scale(), scale);
    }
}

TEST_F(ViewFacetSetters, AStandardScaleIsRefusedInItsOrder)
{
    struct Case {
        const char* what;
        bool editLocked;
        bool busy;
        TyRxValue value;
        Tyrn::ErrorStatus expected;
    };
    // The last case is locked as well as busy and answers eNotApplicable, so the busy view is
    // found first. A text leads to no tag of the enumeration and is refused as a value, even with
    // nothing blocking the edit.
    const Case cases[] = {
        {"a value without a tag", false, false, TyRxValue(TyString(u"1:2")), Tyrn::eInvalidInput},
        {"the user-interface side locks the edit", true, false, TyRxValue(ViewScaleEnumeration(0)),
         Tyrn::eInvalidInput},
        {"the view is busy", true, true, TyRxValue(ViewScaleEnumeration(0)), Tyrn::eNotApplicable},
    };
    // Off to start with, because choosing the parent's scale would switch it on. A refused write
    // that had gone too far would show in the switch or in the scale's mark.
    setInheritScale(kTop, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mKept.answers.propertyEditLocked = c.editLocked;
        mKept.answers.viewRepBusy = c.busy;
        EXPECT_EQ(write(kTop, u"StandardScale", c.value), c.expected);
        EXPECT_FALSE(inheritsScale(kTop));
        EXPECT_EQ(dirtyFlagsOf(kTop) & TyDbAssocViewRepActionBody::kViewScaleDirty, 0u);
    }
    mKept.answers.propertyEditLocked = false;
    mKept.answers.viewRepBusy = false;
    // Nothing blocks the edit any more, but there is no record. The setter must find this out
    // before it touches the view, so the switch is still off afterwards.
    mKept.answers.viewRepInfo = Tyrn::eNotApplicable;
    EXPECT_EQ(write(kTop, u"StandardScale", TyRxValue(ViewScaleEnumeration(0))), Tyrn::eNotApplicable);
    EXPECT_FALSE(inheritsScale(kTop));
}

}
