// Working on a view through its action by the view's id: style, cut definitions, labels and
// their visibility, dependency states, the constrained segment of a section view, and a style
// that a wblock of the action carries along.
#include "ActionSupport.h"

#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "assoc/TyDbAssocDependency.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbField.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

namespace {

using Body = TyDbAssocViewRepActionBody;
using Util = TyDbAssocViewRepActionBodyUtil;

// The tests call Util with a view's id and check the outcome by opening the action body, its
// parameters or the view directly. This fixture adds to ActionTest a helper that registers a cut
// definition on a view and one that reads the style from the view itself.
class ByView : public ActionTest {
protected:
    // Registers the definition on the view object without touching the action's parameters. A test
    // that wants it on the action passes the returned id to setDefinitionToViewRep itself. The
    // definition is closed before its id is handed to the view.
    TyDbObjectId addSectionDefinition(const TestView& view, bool firstSegment)
    {
        auto* pDefinition = new TyDbViewRepSectionDefinition;
        // The other choice is the raw value 0, cast to the enum. The segment test expects a
        // definition made that way to be reported as not constrained to the first segment.
        pDefinition->setConstrainTo(firstSegment ? tybr::ViewEnums::eConstrainToFirstSegment
                                                 : tybr::ViewEnums::ESectionConstrainTo(0));
        TyDbObjectId definitionId;
        EXPECT_EQ(db()->addTyDbObject(definitionId, pDefinition), Tyrn::eOk);
        pDefinition->close();
        // The view stays open for write until the helper returns, so callers can open it again
        // through Util straight afterwards.
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::addCutDefinitionId(*TyDbImpViewRep::of(pView), definitionId);
        return definitionId;
    }

    TyDbObjectId viewStyleOfView(const TestView& view)
    {
        // Goes past Util to the view object, because the style is expected in two places and
        // Util::getViewStyle alone could not show that both were set.
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForRead);
        return TyDbImpViewRep::of(pView)->viewStyleId();
    }
};

TEST_F(ByView, StyleGoesToTheActionAndToTheView)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId styleId = addToDictionary(u"style", new TyDbSectionViewStyle);
    ASSERT_EQ(Util::setViewStyleToViewRep(base.viewId, styleId), Tyrn::eOk);
    EXPECT_EQ(Util::getViewStyle(base.viewId), styleId);
    EXPECT_EQ(viewStyleOfView(base), styleId);
    // A model space entity is no view style, so the call must be refused, and the style set before
    // must still be the action's style afterwards.
    EXPECT_EQ(Util::setViewStyleToViewRep(base.viewId, addModelSpaceEntity()), Tyrn::eInvalidInput);
    EXPECT_EQ(Util::getViewStyle(base.viewId), styleId);
}

TEST_F(ByView, DefinitionsAreSetAndRemovedByIndex)
{
    const TestView section = makeView(TyDbViewRep::kSectionView);
    const TyDbObjectId definitionId = addSectionDefinition(section, true);
    // The index becomes the tail of the parameter name: index 0 is found again as
    // CutDefinitionParamName0, and removal by index 0 must empty that same name.
    ASSERT_EQ(Util::setDefinitionToViewRep(section.viewId, definitionId, 0), Tyrn::eOk);
    {
        // The inner scope closes the body before the removal below has to change it. The body is
        // then opened afresh, so the second check sees the state after the removal.
        TyDbObjectPointer<Body> pBody(section.bodyId, TyDb::kForRead);
        EXPECT_EQ(pBody->paramsAtName(u"CutDefinitionParamName0").length(), 1);
    }
    ASSERT_EQ(Util::removeDefinitionParametersFromViewRep(section.viewId, 0), Tyrn::eOk);
    TyDbObjectPointer<Body> pBody(section.bodyId, TyDb::kForRead);
    EXPECT_TRUE(pBody->paramsAtName(u"CutDefinitionParamName0").isEmpty());
}

TEST_F(ByView, SectionViewTellsWhichSegmentItIsConstrainedTo)
{
    const TestView first = makeView(TyDbViewRep::kSectionView);
    const TestView last = makeView(TyDbViewRep::kSectionView);
    const TestView base = makeView(TyDbViewRep::kBaseView);
    // The definitions are registered on the views alone, with no call to setDefinitionToViewRep,
    // and that must be enough for the segment query to answer.
    addSectionDefinition(first, true);
    addSectionDefinition(last, false);
    bool firstSegment = false;
    ASSERT_EQ(Util::getWhichSegmentSectionViewConstrainedTo(first.viewId, firstSegment), Tyrn::eOk);
    EXPECT_TRUE(firstSegment);
    // firstSegment is still true from the first view, so reading false here proves that the call
    // wrote its result rather than leaving the argument alone.
    ASSERT_EQ(Util::getWhichSegmentSectionViewConstrainedTo(last.viewId, firstSegment), Tyrn::eOk);
    EXPECT_FALSE(firstSegment);
    // A base view is not a section view and has been given no definition, so the query must report
    // an error instead of a segment.
    EXPECT_EQ(Util::getWhichSegmentSectionViewConstrainedTo(base.viewId, firstSegment), Tyrn::eInvalidInput);
}

TEST_F(ByView, LabelOverrideAndInitialVisibilityAreKeptByTheBody)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    ASSERT_EQ(Util::setShowLabelOverride(base.viewId, true), Tyrn::eOk);
    EXPECT_NE(flagsOf(base.bodyId) & Body::kShowLabelOverride, 0u);
    ASSERT_EQ(Util::setShowLabelOverride(base.viewId, false), Tyrn::eOk);
    // Switching the override off must clear the same bit that switching it on set, so the flag
    // follows the last call.
    EXPECT_EQ(flagsOf(base.bodyId) & Body::kShowLabelOverride, 0u);
    ASSERT_EQ(Util::setInitialLabelVisibility(base.viewId, Body::kLabelVisibilityHide), Tyrn::eOk);
    // Starts at a value other than the expected one, so that kLabelVisibilityHide can only have
    // come from the getter.
    Body::InitialLabelVisibility visibility = Body::kLabelVisibilityNone;
    ASSERT_EQ(Util::getInitialLabelVisibility(base.viewId, visibility), Tyrn::eOk);
    EXPECT_EQ(visibility, Body::kLabelVisibilityHide);
}

TEST_F(ByView, LabelIsHeldByItsParameterAndFoundAgain)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId labelId = addModelSpaceEntity();
    ASSERT_EQ(Util::setViewLabelToViewRep(base.viewId, labelId), Tyrn::eOk);
    TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForRead);
    const TyDbObjectId paramId = pBody->paramAtName(Body::kViewLabelParamName);
    // A fatal check, since the parameter is opened by this id below and a null id would make every
    // later check meaningless.
    ASSERT_FALSE(paramId.isNull());
    pBody.close();
    TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForRead);
    EXPECT_EQ(pParam->objectId(), labelId);
    TyDbObjectIdArray dependencyIds;
    pParam->getDependencies(false, true, dependencyIds);
    // The parameter must hold the label through exactly one dependency, so setting a label once
    // may not leave a second one beside it.
    EXPECT_EQ(dependencyIds.length(), 1);
}

TEST_F(ByView, DependencyStateIsSetOnTheViewActionsDependency)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    TyDbObjectId borderParamId;
    {
        // Only the parameter's id is carried out of the scope. The body is closed again before the
        // status is set.
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForRead);
        borderParamId = pBody->paramAtName(Body::kCurrentViewBorderParamName);
    }
    // The call is given the parameter's id, but the status is looked for on the dependency that
    // the parameter holds, which is why the dependency is opened separately below.
    ASSERT_EQ(Util::setStatusToAssocDependency(borderParamId, kChangedDirectlyAssocStatus), Tyrn::eOk);
    TyDbObjectId dependencyId;
    {
        TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(borderParamId, TyDb::kForRead);
        dependencyId = pParam->dependencyId();
    }
    TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForRead);
    EXPECT_EQ(pDependency->status(), kChangedDirectlyAssocStatus);
    pDependency.close();

    // This parameter was never given an object, so there is no dependency to carry a status and
    // the overload taking a pointer must answer eKeyNotFound.
    TyDbAssocObjectActionParam unaimed;
    EXPECT_EQ(Util::setStatusToAssocDependency(&unaimed, kIsUpToDateAssocStatus), Tyrn::eKeyNotFound);
}

TEST_F(ByView, WblockOfTheActionCarriesItsStyleAlong)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId styleId = addToDictionary(u"style", new TyDbSectionViewStyle);
    ASSERT_EQ(Util::setViewStyleToViewRep(base.viewId, styleId), Tyrn::eOk);
    TyDbObjectId paramId;
    {
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForRead);
        paramId = pBody->paramAtName(Body::kViewStyleParamName);
    }
    TyDbDatabase destination;
    TyDbIdMapping idMap;
    // The list names the style's parameter alone. The style must reach the destination because the
    // parameter refers to it, not because it was asked for.
    ASSERT_EQ(db()->wblockCloneObjects(TyDbObjectIdArray{paramId}, destination.namedObjectsDictionaryId(), idMap),
              Tyrn::eOk);
    // The pair starts with just the source id as its key, and compute fills in the clone's id and
    // whether it was cloned.
    TyDbIdPair pair(styleId);
    ASSERT_TRUE(idMap.compute(pair));
    EXPECT_TRUE(pair.isCloned());
    EXPECT_EQ(pair.value().database(), &destination);
}

}

// This test stands outside the unnamed namespace, but ByView and Util can still be named here
// because that namespace's members are visible in the rest of the translation unit.
TEST_F(ByView, NewLabelHasItsFieldsEvaluatedOnce)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId labelId = addModelSpaceEntity();
    TyDbObjectId fieldId;
    {
        TyDbObjectPointer<TyDbEntity> pLabel(labelId, TyDb::kForWrite);
        ASSERT_EQ(pLabel->createExtensionDictionary(), Tyrn::eOk);
        // Builds the chain in which the field is stored: the label's extension dictionary, in it a
        // dictionary under kTyDbFieldDictionaryKey, and in that the field under TEXT.
        TyDbObjectPointer<TyDbDictionary> pExtension(pLabel->extensionDictionary(), TyDb::kForWrite);
        auto* pFields = new TyDbDictionary;
        TyDbObjectId fieldsId;
        ASSERT_EQ(pExtension->setAt(kTyDbFieldDictionaryKey, pFields, fieldsId), Tyrn::eOk);
        auto* pField = new TyDbField;
        ASSERT_EQ(pField->setFieldCode(u"%<\\TyVar ViewScale>%"), Tyrn::eOk);
        ASSERT_EQ(pFields->setAt(u"TEXT", pField, fieldId), Tyrn::eOk);
        // The new objects are closed by hand, and the smart pointers close the label and its
        // extension dictionary at the end of the scope, so none of them is still open for write
        // when the label is set.
        pField->close();
        pFields->close();
    }
    ASSERT_EQ(Util::setViewLabelToViewRep(base.viewId, labelId), Tyrn::eOk);
    TyDbObjectPointer<TyDbField> pField(fieldId, TyDb::kForRead);
    EXPECT_TRUE(pField->isEvaluated());
}

TEST_F(ByView, ViewIdentifiersAreCheckedBySectionStylesOnly)
{
    auto* pSection = new TyDbSectionViewStyle;
    const TyDbObjectId sectionStyleId = addToDictionary(u"SECTION_STYLE", pSection);
    auto* pDetail = new TyDbDetailViewStyle;
    const TyDbObjectId detailStyleId = addToDictionary(u"DETAIL_STYLE", pDetail);

    // The status tells whether the question could be asked, and valid holds the answer. "A-1" and
    // the empty text give eOk with false, while a detail style or a null text gives an error.
    struct Case {
        const char* what;
        TyDbObjectId styleId;
        const char16_t* identifier;
        Tyrn::ErrorStatus status;
        bool valid;
    } cases[] = {
        {"a letter", sectionStyleId, u"A", Tyrn::eOk, true},
        {"letters and digits", sectionStyleId, u"AB12", Tyrn::eOk, true},
        {"a dash", sectionStyleId, u"A-1", Tyrn::eOk, false},
        {"empty", sectionStyleId, u"", Tyrn::eOk, false},
        {"a detail style", detailStyleId, u"A", Tyrn::eNotApplicable, false},
        {"no text", sectionStyleId, nullptr, Tyrn::eInvalidInput, false},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that the true left by "AB12" cannot pass for an answer to "A-1".
        bool valid = false;
        EXPECT_EQ(Util::validateViewIdentifier(valid, c.styleId, c.identifier), c.status) << c.what;
        EXPECT_EQ(valid, c.valid) << c.what;
    }
}
