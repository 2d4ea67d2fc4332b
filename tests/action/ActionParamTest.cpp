// The view action's parameters: how the body builds and replaces them, how they file, and
// what a failed parameter leaves behind.
#include "ActionSupport.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionFactory.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "db/TyDbEntity.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <memory>

namespace {

using Body = TyDbAssocViewRepActionBody;

// Fixture with small readers for the parameters of a view's action. Each helper opens the object
// it needs and closes it on return, so a test closes its own write access to that object before it
// calls one.
class Params : public ActionTest {
protected:
    // Returns the parameters in the order in which the action owns them, which the factory test
    // relies on when it compares them by index.
    TyDbObjectIdArray paramsOf(const TestView& view)
    {
        TyDbObjectPointer<TyDbAssocAction> pAction(view.actionId, TyDb::kForRead);
        return pAction->ownedParams();
    }

    TyString nameOf(const TyDbObjectId& paramId)
    {
        TyDbObjectPointer<TyDbAssocActionParam> pParam(paramId, TyDb::kForRead);
        return pParam->name();
    }

    // Opens the parameter through the object parameter class that the border, view, style, symbol
    // and label parameters share, so one helper serves them all.
    TyDbObjectId targetOf(const TyDbObjectId& paramId)
    {
        TyDbObjectPointer<TyDbAssocObjectActionParam> pParam(paramId, TyDb::kForRead);
        return pParam->objectId();
    }

    // Makes a cut definition that belongs to the drawing and is already closed, so that a body can
    // aim a parameter at it.
    TyDbObjectId addDefinition()
    {
        auto* pDefinition = new TyDbViewRepSectionDefinition;
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pDefinition), Tyrn::eOk);
        pDefinition->close();
        return id;
    }

    // The object the database took under the handle, when it took one.
    TyDbObjectId objectWithHandle(TyDbHandle handle)
    {
        TyDbObjectId id;
        // The status is left aside: a handle that nothing uses shows up as a null id, and callers
        // check for that before they ask whether the object is erased.
        db()->getTyDbObjectId(id, false, handle);
        return id;
    }
};

// The factory adds the parameters in a fixed order: border, top block reference and, only for a
// view with a parent, the parent parameter. That last one aims at the parent's action, not at its
// view, which is why base.actionId is expected.
TEST_F(Params, FactoryBuildsTheBorderTopBlockReferenceAndParentParameters)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TestView child = makeView(TyDbViewRep::kProjectedView, &base);
    struct Expected {
        const char16_t* name;
        TyRxClass* pClass;
        TyDbObjectId target;
    };
    struct Case {
        const char* what;
        const TestView& view;
        std::vector<Expected> params;
    };
    const Case cases[] = {
        {"base view", base,
         {{Body::kCurrentViewBorderParamName, TyDbAssocViewBorderActionParam::desc(), base.borderId},
          {Body::kTopBlkRefParamName, TyDbAssocObjectActionParam::desc(), base.sketchBlockReferenceId}}},
        {"projected view", child,
         {{Body::kCurrentViewBorderParamName, TyDbAssocViewBorderActionParam::desc(), child.borderId},
          {Body::kTopBlkRefParamName, TyDbAssocObjectActionParam::desc(), child.sketchBlockReferenceId},
          {Body::kViewRepParamName, TyDbAssocViewRepActionParam::desc(), base.actionId}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TyDbObjectIdArray params = paramsOf(c.view);
        // The count is asserted first, because the loop uses the same index for both lists and
        // would otherwise read past the shorter one.
        ASSERT_EQ(size_t(params.length()), c.params.size());
        for (int i = 0; i < params.length(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(nameOf(params[i]), TyString(c.params[size_t(i)].name));
            EXPECT_EQ(params[i].objectClass(), c.params[size_t(i)].pClass);
            EXPECT_EQ(targetOf(params[i]), c.params[size_t(i)].target);
        }
    }
}

// A view made before it has a sketch block gives its action no top block reference: the
// factory answers that, after the border parameter it did add.
TEST_F(Params, ViewWithoutSketchManagerGetsOnlyItsBorderParameter)
{
    // The view is made without its action so that the sketch manager can be taken away before the
    // factory runs.
    TestView view = makeViewWithoutAction(TyDbViewRep::kBaseView);
    {
        TyDbObjectPointer<TyDbViewRep> pView(view.viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::setSketchManager(*TyDbImpViewRep::of(pView), nullptr);
    }
    EXPECT_EQ(TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(
                  view.borderId, TyDbObjectId(), view.viewId, view.bodyId, view.actionId),
              Tyrn::eNullBlockName);
    const TyDbObjectIdArray params = paramsOf(view);
    // A failed build is not rolled back: the status is an error, yet the border parameter added
    // before the failing step stays on the action.
    ASSERT_EQ(params.length(), 1);
    EXPECT_EQ(nameOf(params[0]), TyString(Body::kCurrentViewBorderParamName));
}

// The parent's view block reference is cleared, and the child is made without an action so that
// the factory can be called with this parent. The factory then answers eMissingCompanion and adds
// no parent parameter, but the child's own border parameter stays.
TEST_F(Params, ParentWithoutViewportGivesNoParentParameter)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    {
        TyDbObjectPointer<TyDbViewRep> pParent(base.viewId, TyDb::kForWrite);
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(*TyDbImpViewRep::of(pParent), TyDbObjectId());
    }
    TestView child = makeViewWithoutAction(TyDbViewRep::kProjectedView);
    EXPECT_EQ(TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(
                  child.borderId, base.viewId, child.viewId, child.bodyId, child.actionId),
              Tyrn::eMissingCompanion);
    TyDbObjectPointer<Body> pBody(child.bodyId, TyDb::kForRead);
    EXPECT_TRUE(pBody->paramAtName(Body::kViewRepParamName).isNull());
    EXPECT_FALSE(pBody->paramAtName(Body::kCurrentViewBorderParamName).isNull());
}

// The rebuild drops the old parameters before it looks at the new border. A null border therefore
// costs the action both parameters it had, and nothing is put in their place.
TEST_F(Params, MissingBorderEndsTheRebuildAtOnce)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForWrite);
    EXPECT_EQ(pBody->setCurrentAndParentViewport(TyDbObjectId(), TyDbObjectId()), Tyrn::eNullBlockName);
    // The body is closed before the results of the rebuild are read through other objects.
    pBody.close();
    EXPECT_TRUE(paramsOf(base).isEmpty());
    // The former border parameter took the border and its viewport with it.
    EXPECT_TRUE(base.borderId.isErased());
    EXPECT_TRUE(base.viewportId.isErased());
}

TEST_F(Params, NewParameterIsNotLeftInTheDrawingWhenTheActionRefusesIt)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId labelId = addModelSpaceEntity();
    // The next free handle is noted after the label entity is added. The parameter made inside
    // setViewLabel takes this handle, which is how the test finds an object whose id is never
    // returned. Read any earlier, the handle would belong to the label.
    const TyDbHandle newHandle = db()->handseed();
    {
        // The action is held open for read, so the body can't open it to add the new parameter,
        // and eWasOpenForRead comes back.
        TyDbObjectPointer<TyDbAssocAction> pAction(base.actionId, TyDb::kForRead);
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForWrite);
        EXPECT_EQ(pBody->setViewLabel(labelId), Tyrn::eWasOpenForRead);
    }
    const TyDbObjectId newParamId = objectWithHandle(newHandle);
    // A null id here would mean that no parameter was ever made and the check for erasing would
    // prove nothing. The object must exist and be erased.
    ASSERT_FALSE(newParamId.isNull());
    EXPECT_TRUE(newParamId.isErased());
    // The factory's border and top block reference parameters only.
    EXPECT_EQ(paramsOf(base).length(), 2);
}

TEST_F(Params, NewParameterIsNotLeftInTheDrawingWhenItCannotBeAimed)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId labelId = addModelSpaceEntity();
    const TyDbHandle newHandle = db()->handseed();
    {
        // The label itself is held open for write this time, so the new parameter can't be aimed
        // at it. The test asks only for a failure, not for a particular status.
        TyDbObjectPointer<TyDbEntity> pLabel(labelId, TyDb::kForWrite);
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForWrite);
        EXPECT_NE(pBody->setViewLabel(labelId), Tyrn::eOk);
    }
    const TyDbObjectId newParamId = objectWithHandle(newHandle);
    ASSERT_FALSE(newParamId.isNull());
    EXPECT_TRUE(newParamId.isErased());
    const TyDbObjectIdArray params = paramsOf(base);
    // The count is back to the border and top block reference parameters, so the failed one has
    // left the action's list as well as the drawing.
    EXPECT_EQ(params.length(), 2);
    EXPECT_FALSE(params.contains(newParamId));
}

// Definitions are kept by index, and the index becomes the end of the parameter's name: 3 gives
// CutDefinitionParamName3. Setting the same index again replaces the aim instead of adding a
// second parameter of that name.
TEST_F(Params, SettingADefinitionTwiceLeavesOneParameterOnTheSecond)
{
    const TestView section = makeView(TyDbViewRep::kSectionView);
    const TyDbObjectId first = addDefinition();
    const TyDbObjectId second = addDefinition();
    TyDbObjectPointer<Body> pBody(section.bodyId, TyDb::kForWrite);
    ASSERT_EQ(pBody->setDefinitionId(first, 3), Tyrn::eOk);
    ASSERT_EQ(pBody->setDefinitionId(second, 3), Tyrn::eOk);
    const TyDbObjectIdArray named = pBody->paramsAtName(u"CutDefinitionParamName3");
    ASSERT_EQ(named.length(), 1);
    pBody.close();
    EXPECT_EQ(targetOf(named[0]), second);
    // The first definition stays in the drawing when the parameter turns to the second. This
    // differs from the border parameter, which takes its border along when it is removed.
    EXPECT_FALSE(first.isErased());

    // The body was closed so that the parameter's target could be read, and is opened again to
    // remove the parameters of index 3.
    TyDbObjectPointer<Body> pAgain(section.bodyId, TyDb::kForWrite);
    EXPECT_EQ(pAgain->removeDefinitionParameters(3), Tyrn::eOk);
    EXPECT_TRUE(pAgain->paramsAtName(u"CutDefinitionParamName3").isEmpty());
}

TEST_F(Params, StyleParameterKeepsItsIdentityAndTakesOnlyViewStyles)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId firstStyle = addToDictionary(u"first", new TyDbSectionViewStyle);
    const TyDbObjectId secondStyle = addToDictionary(u"second", new TyDbSectionViewStyle);
    TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForWrite);
    // An entity that is no view style is refused with eInvalidInput.
    EXPECT_EQ(pBody->setViewStyle(addModelSpaceEntity()), Tyrn::eInvalidInput);
    ASSERT_EQ(pBody->setViewStyle(firstStyle), Tyrn::eOk);
    const TyDbObjectId paramId = pBody->paramAtName(Body::kViewStyleParamName);
    EXPECT_EQ(paramId.objectClass(), TyDbAssocViewStyleActionParam::desc());
    ASSERT_EQ(pBody->setViewStyle(secondStyle), Tyrn::eOk);
    // A second style is set on the existing parameter, so its id stays the same and anything that
    // refers to the parameter remains valid.
    EXPECT_EQ(pBody->paramAtName(Body::kViewStyleParamName), paramId);
    EXPECT_EQ(pBody->paramsAtName(Body::kViewStyleParamName).length(), 1);
    EXPECT_EQ(pBody->viewStyle(), secondStyle);
}

// The style is written as a hard pointer only for the purge and wblock filers, which use it to
// learn what must be kept or copied along. File and undo filers get the version alone after the
// base class fields.
TEST_F(Params, StyleParameterCarriesItsStyleAlongForPurgeAndWblock)
{
    const TestView base = makeView(TyDbViewRep::kBaseView);
    const TyDbObjectId styleId = addToDictionary(u"style", new TyDbSectionViewStyle);
    TyDbObjectId paramId;
    {
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForWrite);
        ASSERT_EQ(pBody->setViewStyle(styleId), Tyrn::eOk);
        paramId = pBody->paramAtName(Body::kViewStyleParamName);
    }
    struct Case {
        TyDb::FilerType filerType;
        bool carries;
    };
    for (const Case c : {Case{TyDb::kPurgeFiler, true}, Case{TyDb::kWblockCloneFiler, true},
                         Case{TyDb::kFileFiler, false}, Case{TyDb::kUndoFiler, false}}) {
        SCOPED_TRACE(int(c.filerType));
        TyDbObjectPointer<TyDbAssocViewStyleActionParam> pParam(paramId, TyDb::kForWrite);
        TyDbMemoryDwgFiler filer(db(), c.filerType);
        ASSERT_EQ(pParam->dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        // The qualified call reads only the base class part and leaves the filer at the start of
        // this class's own data, which is then read by hand.
        ASSERT_EQ(pParam->TyDbAssocObjectActionParam::dwgInFields(&filer), Tyrn::eOk);
        uint16_t version = 0;
        ASSERT_EQ(filer.readUInt16(&version), Tyrn::eOk);
        EXPECT_EQ(version, 1);
        if (c.carries) {
            TyDbHardPointerId carried;
            ASSERT_EQ(filer.readHardPointerId(&carried), Tyrn::eOk);
            EXPECT_EQ(carried, styleId);
        }
        // Nothing may be left over. For the file and undo filers this proves that no style pointer
        // was written, since only the version was read.
        EXPECT_EQ(filer.bytesLeft(), 0u);
        filer.rewind();
        // After a rewind the class's own reader goes over the same data, so it must expect the
        // pointer for the same filer types as the writer.
        EXPECT_EQ(pParam->dwgInFields(&filer), Tyrn::eOk);
    }
    TyDbObjectIdArray candidates{styleId};
    // Purge strikes from the list what is still referenced. The style is the only candidate, so an
    // empty list means the parameter holds on to it.
    ASSERT_EQ(db()->purge(candidates), Tyrn::eOk);
    EXPECT_TRUE(candidates.isEmpty());
}

// Makes a parameter of the class in the drawing, left open for write.
TyDbAssocObjectActionParam* newParam(TyDbDatabase& database, TyRxClass* pClass)
{
    // The class is known only at run time, so the object is created through its class descriptor
    // and cast to the shared base class.
    auto* pParam = TyDbAssocObjectActionParam::cast(pClass->create());
    TyDbObjectId id;
    EXPECT_EQ(database.addTyDbObject(id, pParam), Tyrn::eOk);
    return pParam;
}

TEST_F(Params, ReadersAcceptTheVersionsOfTheirClass)
{
    struct Case {
        const char* what;
        TyRxClass* pClass;
        uint16_t version;
        Tyrn::ErrorStatus expected;
    };
    // The accepted range differs by class. The border reader takes 0 and 1, while the symbol and
    // style readers take 1 and refuse 0. A version below the range also gives eVersionTooNew, so
    // that status does not tell which side was missed.
    const Case cases[] = {
        {"border, 0", TyDbAssocViewBorderActionParam::desc(), 0, Tyrn::eOk},
        {"border, 1", TyDbAssocViewBorderActionParam::desc(), 1, Tyrn::eOk},
        {"border, 2", TyDbAssocViewBorderActionParam::desc(), 2, Tyrn::eVersionTooNew},
        {"view, 0", TyDbAssocViewRepActionParam::desc(), 0, Tyrn::eOk},
        {"view, 2", TyDbAssocViewRepActionParam::desc(), 2, Tyrn::eVersionTooNew},
        {"symbol, 0", TyDbAssocViewSymbolActionParam::desc(), 0, Tyrn::eVersionTooNew},
        {"symbol, 1", TyDbAssocViewSymbolActionParam::desc(), 1, Tyrn::eOk},
        {"style, 0", TyDbAssocViewStyleActionParam::desc(), 0, Tyrn::eVersionTooNew},
        {"style, 1", TyDbAssocViewStyleActionParam::desc(), 1, Tyrn::eOk},
        {"label, 0", TyDbAssocViewLabelActionParam::desc(), 0, Tyrn::eVersionTooNew},
        {"label, 2", TyDbAssocViewLabelActionParam::desc(), 2, Tyrn::eVersionTooNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own parameter, so a refused read can't influence the next one.
        TyDbAssocObjectActionParam* pParam = newParam(*db(), c.pClass);
        {
            TyDbMemoryDwgFiler filer(db());
            // The data is put together by hand: the base class fields, then only a version number.
            // An accepted version with nothing after it must still read as eOk.
            pParam->TyDbAssocObjectActionParam::dwgOutFields(&filer);
            filer.writeUInt16(c.version);
            filer.rewind();
            EXPECT_EQ(pParam->dwgInFields(&filer), c.expected);
        }
        {
            TyDbMemoryDxfFiler filer(db());
            pParam->TyDbAssocObjectActionParam::dxfOutFields(&filer);
            // The text form needs the subclass marker between the base class fields and group 70,
            // which carries the version.
            filer.writeSubclassData(c.pClass->name());
            filer.writeInt16(70, int16_t(c.version));
            EXPECT_EQ(pParam->dxfInFields(&filer), c.expected);
        }
        pParam->close();
    }
}

TEST_F(Params, TextReaderWantsTheSubclassMarkerAndItsGroupsInOrder)
{
    TyDbAssocObjectActionParam* pParam = newParam(*db(), TyDbAssocViewLabelActionParam::desc());
    {
        TyDbMemoryDxfFiler filer(db());
        pParam->TyDbAssocObjectActionParam::dxfOutFields(&filer);
        // The version follows the base class fields directly, without the marker, and the reader
        // reports eMissingDxfField.
        filer.writeInt16(70, 1);
        EXPECT_EQ(pParam->dxfInFields(&filer), Tyrn::eMissingDxfField);
    }
    {
        TyDbMemoryDxfFiler filer(db());
        pParam->TyDbAssocObjectActionParam::dxfOutFields(&filer);
        filer.writeSubclassData(TyDbAssocViewLabelActionParam::className());
        filer.writeInt16(70, 1);
        // Marker and version are right here, but the groups after them come in the wrong order, so
        // the reader stops with eBadDxfSequence and does not skip ahead to a group it knows.
        filer.writeInt16(70, 3);
        filer.writeInt8(280, 1);
        EXPECT_EQ(pParam->dxfInFields(&filer), Tyrn::eBadDxfSequence);
    }
    pParam->close();
}

TEST_F(Params, LabelParameterFilesItsOverridesOffsetAndAttachment)
{
    using Label = TyDbAssocViewLabelActionParam;
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // The cast holds because the object was created from the same class descriptor.
        auto* pLabel = static_cast<Label*>(newParam(*db(), Label::desc()));
        pLabel->setTextStyleOverride();
        pLabel->setColorOverride();
        pLabel->setLabelPlacementCustomized(true);
        pLabel->setAttachmentPointOverride(Label::kBelowView, false);
        pLabel->setLabelOffsetOverride(TyGeVector2d(1.5, -2.25));
        // The copy never enters the drawing, so what it holds after reading can only have come
        // from the filer.
        auto pCopy = std::make_unique<Label>();
        if (asText) {
            TyDbMemoryDxfFiler filer(db());
            ASSERT_EQ(pLabel->dxfOutFields(&filer), Tyrn::eOk);
            ASSERT_EQ(pCopy->dxfInFields(&filer), Tyrn::eOk);
        } else {
            TyDbMemoryDwgFiler filer(db());
            ASSERT_EQ(pLabel->dwgOutFields(&filer), Tyrn::eOk);
            filer.rewind();
            ASSERT_EQ(pCopy->dwgInFields(&filer), Tyrn::eOk);
        }
        pLabel->close();
        EXPECT_TRUE(pCopy->isTextStyleOverriden());
        EXPECT_TRUE(pCopy->isColorOverriden());
        EXPECT_TRUE(pCopy->isLabelPlacementCustomized());
        EXPECT_TRUE(pCopy->isAttachmentPointOverriden());
        EXPECT_TRUE(pCopy->isLabelOffsetOverriden());
        // Overrides that were not set must stay off, which catches a reader that shifts or widens
        // the stored flags.
        EXPECT_FALSE(pCopy->isTextHeightOverriden());
        EXPECT_FALSE(pCopy->isTextFieldOverriden());
        EXPECT_FALSE(pCopy->isDirectionOverriden());
        EXPECT_EQ(pCopy->attachmentPoint(), Label::kBelowView);
        // Both offsets are exact in binary, so plain equality works for the text form as well.
        EXPECT_EQ(pCopy->labelOffset().x, 1.5);
        EXPECT_EQ(pCopy->labelOffset().y, -2.25);
        // The extent counts as pending after a read in either form.
        EXPECT_TRUE(pCopy->isExtentPending());
    }
}

TEST_F(Params, LabelValuesTheUserGivesMarkTheParameterAndItsActionChanged)
{
    using Label = TyDbAssocViewLabelActionParam;
    const TestView base = makeView(TyDbViewRep::kBaseView);
    addParam(base, Label::desc(), Body::kViewLabelParamName, addModelSpaceEntity(), false, true);
    TyDbObjectId paramId;
    {
        TyDbObjectPointer<Body> pBody(base.bodyId, TyDb::kForRead);
        paramId = pBody->paramAtName(Body::kViewLabelParamName);
    }
    {
        TyDbObjectPointer<Label> pLabel(paramId, TyDb::kForWrite);
        // Setting these two overrides without a value from the user leaves the status up to date.
        // They are set here so that the next step has something to clear.
        pLabel->setDirectionOverride();
        pLabel->setLabelOffsetOverride();
        EXPECT_EQ(pLabel->status(), kIsUpToDateAssocStatus);
        // With true as the second argument the attachment point counts as given by the user. The
        // parameter becomes changed directly, and the offset and direction overrides are dropped
        // in favour of the new attachment.
        pLabel->setAttachmentPointOverride(Label::kBelowView, true);
        EXPECT_EQ(pLabel->status(), kChangedDirectlyAssocStatus);
        EXPECT_TRUE(pLabel->isAttachmentPointOverriden());
        EXPECT_FALSE(pLabel->isLabelOffsetOverriden());
        EXPECT_FALSE(pLabel->isDirectionOverriden());
    }
    TyDbObjectPointer<TyDbAssocAction> pAction(base.actionId, TyDb::kForRead);
    // The change is passed on to the owning action, so that the next evaluation picks it up.
    EXPECT_EQ(pAction->status(), kChangedDirectlyAssocStatus);
}

// A symbol parameter starts out as new, and the mark stays until clearNewStatus takes it away.
TEST_F(Params, SymbolParameterIsNewUntilToldOtherwise)
{
    TyDbAssocViewSymbolActionParam symbol;
    EXPECT_TRUE(symbol.isNewlyCreated());
    symbol.clearNewStatus();
    EXPECT_FALSE(symbol.isNewlyCreated());
}

}
