/*
 * Checks the state object behind a drawing view: what it stores, which calls mark the view as
 * modified, and what it answers when an object it refers to is missing or of another class. Tests
 * reach that object through `imp()` on the view held by the base fixture, and those about the
 * modified mark first reopen it with `freshlyOpened`, because a mark left by earlier writes would
 * hide the result. State without a public way in is set or read through `TyDbImpViewRepTestPeer`.
 * Two further fixtures cover the setters that first ask a global event reactor, and the dashed
 * linetype that the view adds to its drawing.
 */
#include "ViewRepStateSupport.h"

#include "TyHvRecordingEventReactor.h"
#include "border/TyDbViewRepGeometryProjector.h"
#include "db/TyDbAnnotationScale.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "output/TyDbViewRepBodyManager.h"
#include "output/TyDbViewRepLogical.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRepCutDefinition.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"
#include "viewrep/TyHvViewData.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Two pi in radians. The setter cases use it to show that an angle just short of a full turn
// counts as no rotation.
constexpr double kFullTurn = 6.283185307179586;

using Imp = TyDbImpViewRep;

class ViewImplementation : public ViewRepStateTest {
protected:
    // Looked up from `mpView` on each call, so it follows the view that `freshlyOpened` opened
    // last. A reference kept from before a reopening must not be used afterwards.
    TyDbImpViewRep& imp() { return *TyDbImpViewRep::of(mpView); }

    // A new annotation scale of the drawing, of factor 1 / `drawingUnits`.
    TyDbObjectId addScale(const char16_t* name, double drawingUnits)
    {
        TyDbObjectContextCollection* pScales =
            mpDatabase->objectContextManager()->contextCollection(kTyDbAnnotationScalesCollection);
        auto* pScale = new TyDbAnnotationScale;
        pScale->setScaleName(name);
        // The paper units keep the default of a new scale, so the factor follows from this number
        // alone: 2.0 gives 0.5 and 4.0 gives 0.25 in the tests below.
        pScale->setDrawingUnits(drawingUnits);
        TyDbObjectId id;
        EXPECT_EQ(pScales->addContext(pScale, id), Tyrn::eOk);
        // The scale now belongs to the drawing's collection, so it is closed and not deleted.
        pScale->close();
        return id;
    }
};

TEST_F(ViewImplementation, NewViewHasItsDefaults)
{
    const TyDbImpViewRep& view = imp();
    EXPECT_EQ(view.self(), mpView);
    EXPECT_EQ(view.viewType(), TyDbViewRep::kBaseView);
    EXPECT_EQ(view.viewOrientType(), TyDbViewRep::kFallbackOrient);
    // Pins the enumerator's number as well as its name, so renumbering the enumeration fails here.
    // The resolution below is pinned in the same way.
    EXPECT_EQ(int(view.viewOrientType()), 21);
    EXPECT_EQ(view.viewStyleType(), TyDbViewRep::kHiddenEdgesStyle1);
    EXPECT_FALSE(view.inheritViewStyle());
    EXPECT_EQ(view.referenceEdgeLineType(), TyDbViewProp::kAsReference);
    EXPECT_EQ(int(view.dpiResolutionType()), 100);
    EXPECT_EQ(view.projectionType(), TyDbViewRepStandard::kFirstAngleProjection);
    // `true` asks for the scale stored in the view itself. With `false` the border comes first and
    // the stored scale is the fallback.
    EXPECT_EQ(view.scale(true), 1.0);
    EXPECT_TRUE(view.scaleId(true).isNull());
    EXPECT_EQ(view.flags(), 0u);
    EXPECT_TRUE(view.label().isEmpty());
    EXPECT_TRUE(view.designView().isEmpty());
    EXPECT_EQ(view.brontuleDrawingViewId(), 0u);
    EXPECT_EQ(view.viewIndex(), 0u);
    EXPECT_TRUE(view.localViewBasePoint().isEqualTo(TyGePoint2d::kOrigin));
    EXPECT_EQ(view.localRotationAngle(), 0.0);
    EXPECT_FALSE(view.isUnresolved());
    EXPECT_TRUE(view.getExcludedCutBodies().empty());
    // The default style is one that sets this mark when it is passed to the style setter, yet a
    // new view does not have the mark: it comes from setting a style, not from having one.
    EXPECT_FALSE(view.isHiddenLineToggled());
    EXPECT_FALSE(view.hasCutDefinition());
    EXPECT_FALSE(view.isPartialMSView());
    for (const TyDbObjectId& id : {view.viewBlockReference(), view.viewBorderId(), view.getSourceId(),
                                   view.getOrientationId(), view.getOrientationDefId(), view.getImageEntityId(),
                                   view.getImageViewportId(), view.selSetObjId(), view.viewStyleId()})
        EXPECT_TRUE(id.isNull());
    // The logical object and the sketch manager are made on need and so are absent here, while the
    // body manager exists from the start and points back to its view.
    EXPECT_EQ(view.logical(), nullptr);
    EXPECT_EQ(view.getSketchManager(), nullptr);
    ASSERT_NE(view.bodyManager(), nullptr);
    EXPECT_EQ(view.bodyManager()->impViewRep(), &view);
}

TEST_F(ViewImplementation, ALabelOrDesignViewHoldingANulOrAnUnpairedSurrogateIsRefusedAndTheStoredOneStays)
{
    // Both are filed as text groups, which end at a NUL character and hold UTF-8, and the binary
    // filer refuses either on read: a view holding one would save and not open again.
    struct Case {
        const char* what;
        std::function<Tyrn::ErrorStatus(Imp&, const TyString&)> set;
        std::function<TyString(const Imp&)> get;
    };
    const Case cases[] = {
        {"label", [](Imp& v, const TyString& t) { return v.setLabel(t); }, [](const Imp& v) { return v.label(); }},
        {"design view", [](Imp& v, const TyString& t) { return v.setDesignView(t); },
         [](const Imp& v) { return v.designView(); }},
    };
    // The explicit length keeps all three characters. Built from the bare literal, the view would
    // end at the NUL and hold only "A".
    const TyString withNul(std::u16string_view(u"A\0B", 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stores a known good text first, so that each refusal below can be seen to leave it in
        // place.
        ASSERT_EQ(c.set(imp(), u"A-A"), Tyrn::eOk);
        EXPECT_EQ(c.set(imp(), withNul), Tyrn::eInvalidInput);
        EXPECT_EQ(c.get(imp()), TyString(u"A-A"));
        // A NUL alone has length 1 and must be refused, not taken for an empty label.
        EXPECT_EQ(c.set(imp(), TyString(std::u16string_view(u"\0", 1))), Tyrn::eInvalidInput);
        EXPECT_EQ(c.get(imp()), TyString(u"A-A"));
        // The first is a high surrogate and the second a low one. Each is tried alone after an
        // "A", so both a pair left open and a second half without its first are covered.
        for (const char16_t unpaired : {char16_t(0xD83D), char16_t(0xDE00)}) {
            TyString text(u"A");
            text += unpaired;
            EXPECT_EQ(c.set(imp(), text), Tyrn::eInvalidInput);
            EXPECT_EQ(c.get(imp()), TyString(u"A-A"));
        }
        // In UTF-16 this character is 0xD83D followed by 0xDE00, the same two units that were
        // refused one by one above. It shows that the check looks at pairing and does not refuse
        // surrogates as such.
        const TyString paired(u"A\U0001F600");
        EXPECT_EQ(c.set(imp(), paired), Tyrn::eOk);
        EXPECT_EQ(c.get(imp()), paired);
    }
}

// Writes through the implementation object and reads through the public class, so a getter wired
// to the wrong member shows up. Settings left alone, such as the orientation and the scale, must
// still read as their defaults.
TEST_F(ViewImplementation, ViewForwardsItsSettings)
{
    imp().setViewType(TyDbViewRep::kSectionView);
    imp().setLabel(u"A-A");
    imp().setIsShaded(true);
    imp().setLabelVisibility(true);
    imp().setBrontuleDrawingViewId(42);
    imp().setViewIndex(3);
    TyDbImpViewRepTestPeer::setStyleWord(imp(), 6);
    const TyDbViewRep& view = *mpView;
    EXPECT_EQ(view.viewType(), TyDbViewRep::kSectionView);
    EXPECT_EQ(view.viewOrientType(), TyDbViewRep::kFallbackOrient);
    // The style word 6 is style 2 with the inherit-style bit.
    EXPECT_EQ(view.viewStyleType(), TyDbViewRep::kVisibleEdgesStyle);
    EXPECT_EQ(view.label(), TyString(u"A-A"));
    EXPECT_TRUE(view.isShaded());
    EXPECT_TRUE(view.labelVisibility());
    EXPECT_EQ(view.brontuleDrawingViewId(), 42u);
    EXPECT_EQ(view.viewIndex(), 3u);
    EXPECT_EQ(view.scale(), 1.0);
    EXPECT_EQ(view.sourceType(), TyDbViewRep::kSourceNotDefined);
    EXPECT_FALSE(view.isPartialMSView());
    EXPECT_TRUE(view.selSetObjId().isNull());
    EXPECT_TRUE(view.blockReference().isNull());
    EXPECT_TRUE(view.viewBlockReference().isNull());
    EXPECT_EQ(view.getSketchManager(), nullptr);
}

TEST_F(ViewImplementation, ClassRegistersAsAPersistentViewOfTheModule)
{
    const TyRxClass* pClass = TyDbViewRep::desc();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(TyString(pClass->name()), TyString(u"TyDbViewRep"));
    EXPECT_EQ(TyString(pClass->parentName()), TyString(u"TyDbObject"));
    EXPECT_EQ(TyString(pClass->dxfName()), TyString(u"TYDBVIEWREP"));
    EXPECT_EQ(TyString(pClass->appName()), TyString(u"TyDezirOzoObj"));
    EXPECT_EQ(pClass->dwgVersion(), 33);
    EXPECT_EQ(pClass->maintenanceVersion(), 427);
    EXPECT_EQ(pClass->proxyFlags(), 129u);
    // `create` answers the general base type. The cast proves that the class description makes a
    // view, and the `self` check that the new implementation object points back to it.
    TyRxObject* pMade = pClass->create();
    TyDbViewRep* pView = TyDbViewRep::cast(pMade);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(TyDbImpViewRep::of(pView)->self(), pView);
    // The object was never added to a database, so the test still owns it and deletes it.
    delete pMade;
    EXPECT_EQ(TyDbViewRep::cast(nullptr), nullptr);
}

// One setter, called once with the value the view already holds and once with another one.
struct SetterCase {
    const char* name;
    // For the base point and the angles, "same" means within the setter's tolerance, so the value
    // passed may differ slightly from the stored one.
    std::function<void(TyDbImpViewRep&)> setSame;
    std::function<void(TyDbImpViewRep&)> setOther;
    std::function<bool(const TyDbImpViewRep&)> holdsOther;
};

// Gives each case a view of its own and calls the two setters in a fixed order: the equal value
// first, which must leave no mark, then the different one, which must be stored and leave one. The
// other way round the mark from the first call would still be there at the second check.
TEST_F(ViewImplementation, SettersMarkTheViewOnlyForADifferentValue)
{
    // The layer table serves as any id that is not null. The id setters in this table accept it
    // although it is not an object of the kind they name; only the view style setter, tested
    // further down, looks at the class.
    const TyDbObjectId someId = mpDatabase->layerTableId();
    const TyDbViewRepInfo::OccurrencePathSet bodies = {{1, 2}};
    // The angle cases fix the tolerance on both sides. Against a stored 0, 9e-7 counts as equal
    // and 2e-6 does not; a full turn less 1e-7 also counts as 0, while a full turn less 1e-5 is
    // stored exactly as given, not reduced. "label itself" passes the view's own text back to it.
    // The selection set case also requires that a non-null id makes the view a partial one.
    const SetterCase cases[] = {
        {"view type", [](Imp& v) { v.setViewType(TyDbViewRep::kBaseView); },
         [](Imp& v) { v.setViewType(TyDbViewRep::kDetailView); },
         [](const Imp& v) { return v.viewType() == TyDbViewRep::kDetailView; }},
        {"orientation", [](Imp& v) { v.setViewOrientType(TyDbViewRep::kFallbackOrient); },
         [](Imp& v) { v.setViewOrientType(TyDbViewRep::kLeft); },
         [](const Imp& v) { return v.viewOrientType() == TyDbViewRep::kLeft; }},
        {"reference edges", [](Imp& v) { v.setReferenceEdgeLineType(TyDbViewProp::kAsReference); },
         [](Imp& v) { v.setReferenceEdgeLineType(TyDbViewProp::kAsOff); },
         [](const Imp& v) { return v.referenceEdgeLineType() == TyDbViewProp::kAsOff; }},
        {"dpi", [](Imp& v) { v.setDpiResolutionType(TyDbViewRepStandard::kDPI_100); },
         [](Imp& v) { v.setDpiResolutionType(TyDbViewRepStandard::kDPI_300); },
         [](const Imp& v) { return v.dpiResolutionType() == TyDbViewRepStandard::kDPI_300; }},
        {"projection", [](Imp& v) { v.setProjectionType(TyDbViewRepStandard::kFirstAngleProjection); },
         [](Imp& v) { v.setProjectionType(TyDbViewRepStandard::kThirdAngleProjection); },
         [](const Imp& v) { return v.projectionType() == TyDbViewRepStandard::kThirdAngleProjection; }},
        {"label", [](Imp& v) { v.setLabel(u""); }, [](Imp& v) { v.setLabel(u"B"); },
         [](const Imp& v) { return v.label() == TyString(u"B"); }},
        {"label itself", [](Imp& v) { v.setLabel(v.label()); }, [](Imp& v) { v.setLabel(u"C"); },
         [](const Imp& v) { return v.label() == TyString(u"C"); }},
        {"design view", [](Imp& v) { v.setDesignView(u""); }, [](Imp& v) { v.setDesignView(u"Master"); },
         [](const Imp& v) { return v.designView() == TyString(u"Master"); }},
        {"imported view id", [](Imp& v) { v.setBrontuleDrawingViewId(0); },
         [](Imp& v) { v.setBrontuleDrawingViewId(9); },
         [](const Imp& v) { return v.brontuleDrawingViewId() == 9; }},
        {"view index", [](Imp& v) { v.setViewIndex(0); }, [](Imp& v) { v.setViewIndex(4); },
         [](const Imp& v) { return v.viewIndex() == 4; }},
        {"base point within tolerance", [](Imp& v) { v.setLocalViewBasePoint({1e-12, -1e-12}); },
         [](Imp& v) { v.setLocalViewBasePoint({1.0, 0.0}); },
         [](const Imp& v) { return v.localViewBasePoint().isEqualTo({1.0, 0.0}); }},
        {"angle within 1e-6", [](Imp& v) { v.setLocalRotationAngle(9e-7); },
         [](Imp& v) { v.setLocalRotationAngle(2e-6); },
         [](const Imp& v) { return v.localRotationAngle() == 2e-6; }},
        {"full turn", [](Imp& v) { v.setLocalRotationAngle(kFullTurn - 1e-7); },
         [](Imp& v) { v.setLocalRotationAngle(kFullTurn - 1e-5); },
         [](const Imp& v) { return v.localRotationAngle() == kFullTurn - 1e-5; }},
        {"unresolved", [](Imp& v) { v.setUnresolved(false); }, [](Imp& v) { v.setUnresolved(true); },
         [](const Imp& v) { return v.isUnresolved(); }},
        {"source", [](Imp& v) { v.setSourceId(TyDbObjectId()); }, [&](Imp& v) { v.setSourceId(someId); },
         [&](const Imp& v) { return v.getSourceId() == someId; }},
        {"orientation object", [](Imp& v) { v.setOrientationId(TyDbObjectId()); },
         [&](Imp& v) { v.setOrientationId(someId); },
         [&](const Imp& v) { return v.getOrientationId() == someId; }},
        {"orientation definition", [](Imp& v) { v.setOrientationDefId(TyDbObjectId()); },
         [&](Imp& v) { v.setOrientationDefId(someId); },
         [&](const Imp& v) { return v.getOrientationDefId() == someId; }},
        {"selection set", [](Imp& v) { v.setSelSetObjId(TyDbObjectId()); },
         [&](Imp& v) { v.setSelSetObjId(someId); },
         [&](const Imp& v) { return v.selSetObjId() == someId && v.isPartialMSView(); }},
        {"excluded cut bodies", [](Imp& v) { v.setExcludedCutBodies({}); },
         [&](Imp& v) { v.setExcludedCutBodies(bodies); },
         [&](const Imp& v) { return v.getExcludedCutBodies() == bodies; }},
        {"shaded", [](Imp& v) { v.setIsShaded(false); }, [](Imp& v) { v.setIsShaded(true); },
         [](const Imp& v) { return v.isShaded(); }},
        {"inherit scale", [](Imp& v) { v.setInheritScale(false); }, [](Imp& v) { v.setInheritScale(true); },
         [](const Imp& v) { return v.inheritScale(); }},
    };
    int index = 0;
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a different key for each case, from CASEA for index 0 to CASEU for index 20, so
        // that every case adds a view of its own.
        const std::u16string key = u"CASE" + std::u16string(1, char16_t(u'A' + index++));
        TyDbViewRep* pView = addView(*mpDatabase, key.c_str());
        // The id is taken while the view is still open, since the pointer must not be used once
        // the view is closed.
        const TyDbObjectId id = pView->objectId();
        pView->close();

        // Reopening leaves behind whatever mark the adding made, so `isModified` below tells of
        // these setters alone.
        TyDbImpViewRep& view = freshlyOpened(id);
        c.setSame(view);
        EXPECT_FALSE(mpView->isModified());
        c.setOther(view);
        EXPECT_TRUE(c.holdsOther(view));
        EXPECT_TRUE(mpView->isModified());
    }
}

// One boolean setting together with the bit of `flags()` that it must occupy. The accessors are
// member pointers, so one loop can run the same checks on each row.
struct FlagCase {
    const char* name;
    uint32_t flag;
    bool (TyDbImpViewRep::*get)() const;
    void (TyDbImpViewRep::*set)(bool);
};

// Bits 0 to 7, whose setters act without asking the event reactor. A new flag of this kind belongs
// here, so that its bit is checked against the whole word.
const FlagCase kPlainFlags[] = {
    {"shaded", 1u << 0, &TyDbImpViewRep::isShaded, &TyDbImpViewRep::setIsShaded},
    {"label", 1u << 1, &TyDbImpViewRep::labelVisibility, &TyDbImpViewRep::setLabelVisibility},
    {"dirty before save", 1u << 2, &TyDbImpViewRep::isDirtyBeforeLastSave, &TyDbImpViewRep::setDirtyBeforeLastSave},
    {"snapshot dirty", 1u << 3, &TyDbImpViewRep::isMSViewSnapshotDirty, &TyDbImpViewRep::setMSViewSnapshotDirty},
    {"bend extents", 1u << 4, &TyDbImpViewRep::bendExtentVisibility, &TyDbImpViewRep::setBendExtentVisibility},
    {"trails", 1u << 5, &TyDbImpViewRep::trailVisibility, &TyDbImpViewRep::setTrailVisibility},
    {"inherit scale", 1u << 6, &TyDbImpViewRep::inheritScale, &TyDbImpViewRep::setInheritScale},
    {"no associative support", 1u << 7, &TyDbImpViewRep::hasNoAssociativeSupport,
     &TyDbImpViewRep::setHasNoAssociativeSupport},
};

// Bits 8 to 11 and 14, whose setters change the flag only if the installed event reactor says that
// it replaces. Bit 12 is stored inverted and bit 13 is set by the view style, so both have tests
// of their own.
const FlagCase kGatedFlags[] = {
    {"tangent edges", 1u << 8, &TyDbImpViewRep::tangentEdgeVisibility, &TyDbImpViewRep::setTangentEdgeVisibility},
    {"foreshortened", 1u << 9, &TyDbImpViewRep::foreshortened, &TyDbImpViewRep::setForeshortened},
    {"interference edges", 1u << 10, &TyDbImpViewRep::interferenceEdgesVisibility,
     &TyDbImpViewRep::setInterferenceEdgesVisibility},
    {"thread edges", 1u << 11, &TyDbImpViewRep::threadEdgesVisibility, &TyDbImpViewRep::setThreadEdgesVisibility},
    {"automatic scale", 1u << 14, &TyDbImpViewRep::automaticScale, &TyDbImpViewRep::setAutomaticScale},
};

// Compares the whole flags word, not just the one bit, so a setter that touched a neighbouring bit
// would fail. Each round ends with the word back at 0, which the next round relies on.
TEST_F(ViewImplementation, PlainFlagSettersChangeExactlyTheirBit)
{
    for (const FlagCase& c : kPlainFlags) {
        SCOPED_TRACE(c.name);
        (imp().*c.set)(true);
        EXPECT_TRUE((imp().*c.get)());
        EXPECT_EQ(imp().flags(), c.flag);
        (imp().*c.set)(false);
        EXPECT_FALSE((imp().*c.get)());
        EXPECT_EQ(imp().flags(), 0u);
    }
}

// Adds an event reactor whose answer decides whether the gated setters act. The manager's
// registration is global and refers to a member of this fixture, so it has to be cleared before
// the fixture is destroyed.
class GatedSetters : public ViewImplementation {
protected:
    void TearDown() override
    {
        // Takes the reactor out even when a test failed, so that neither the base fixture's
        // closing nor the next test meets it.
        TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
        ViewImplementation::TearDown();
    }
    // An empty optional installs a reactor that gives no answer of its own, which counts as not
    // replacing. Calling this again changes the answer of the same reactor, and the calls recorded
    // so far stay.
    void install(std::optional<bool> replaceBrontule)
    {
        mReactor.answers.replaceBrontule = replaceBrontule;
        TyHalvornEventReactorMgr::setHalvornEventReactor(&mReactor);
    }

    TyHvRecordingEventReactor mReactor;
};

// No reactor is installed here. These setters enable writing before they ask, so a refused change
// still marks the view although its flags stay 0.
TEST_F(GatedSetters, WithoutAnInterfaceTheFlagsStayButTheViewIsWriteEnabled)
{
    for (const FlagCase& c : kGatedFlags) {
        SCOPED_TRACE(c.name);
        // Reopened for each setter, because the mark left by the one before would make the check
        // below pass by itself.
        TyDbImpViewRep& view = freshlyOpened(mViewId);
        (view.*c.set)(true);
        EXPECT_FALSE((view.*c.get)());
        EXPECT_EQ(view.flags(), 0u);
        EXPECT_TRUE(mpView->isModified());
    }
}

TEST_F(GatedSetters, AnInterfaceThatDoesNotReplaceLeavesTheFlags)
{
    install(std::nullopt);
    for (const FlagCase& c : kGatedFlags) {
        SCOPED_TRACE(c.name);
        (imp().*c.set)(true);
        EXPECT_EQ(imp().flags(), 0u);
    }
    // The first loop had a reactor without an answer; this step has one that explicitly says no.
    // One setter is enough to show that the outcome is the same.
    install(false);
    imp().setTangentEdgeVisibility(true);
    EXPECT_EQ(imp().flags(), 0u);
    // Each setter asks exactly once. Five calls come from the loop and one from the explicit
    // refusal, so six are recorded across both installations.
    EXPECT_EQ(mReactor.callsOf("isReplaceBrontule").size(), std::size(kGatedFlags) + 1);
}

TEST_F(GatedSetters, AnInterfaceThatReplacesLetsEachSetterChangeItsBit)
{
    install(true);
    // Every setter switches its bit on and off again, so the next one starts from a word of 0 and
    // the comparison with a single flag holds.
    for (const FlagCase& c : kGatedFlags) {
        SCOPED_TRACE(c.name);
        (imp().*c.set)(true);
        EXPECT_TRUE((imp().*c.get)());
        EXPECT_EQ(imp().flags(), c.flag);
        (imp().*c.set)(false);
        EXPECT_EQ(imp().flags(), 0u);
    }
}

// Bit 12 means "does not inherit", so a new view with all flags clear does inherit its sections.
// This setter is gated too: without a reactor the first call changes nothing.
TEST_F(GatedSetters, InheritSectionsIsTheInvertedBit)
{
    imp().setInheritSections(false);
    EXPECT_TRUE(imp().inheritSections());
    install(true);
    imp().setInheritSections(false);
    // Setting false raises the bit, and setting true below clears it again.
    EXPECT_EQ(imp().flags(), 1u << 12);
    EXPECT_FALSE(imp().inheritSections());
    imp().setInheritSections(true);
    EXPECT_EQ(imp().flags(), 0u);
    EXPECT_TRUE(imp().inheritSections());
}

// The order is the opposite of the other gated setters: this one asks first and enables writing
// only after a yes. A refusal therefore leaves the view unmarked, which is also why one opening
// serves all three steps.
TEST_F(GatedSetters, InheritStyleAsksBeforeWriteEnabling)
{
    TyDbImpViewRep& view = freshlyOpened(mViewId);
    view.setInheritViewStyle(true);
    EXPECT_FALSE(view.inheritViewStyle());
    EXPECT_FALSE(mpView->isModified());

    install(false);
    view.setInheritViewStyle(true);
    EXPECT_FALSE(view.inheritViewStyle());
    EXPECT_FALSE(mpView->isModified());

    install(true);
    view.setInheritViewStyle(true);
    EXPECT_TRUE(view.inheritViewStyle());
    EXPECT_TRUE(mpView->isModified());
    // The new view's style part is 1 and the inherit bit adds 4, which makes 5. The style read
    // back below is unchanged, because that bit is left out of it.
    EXPECT_EQ(TyDbImpViewRepTestPeer::styleWord(view), 5u);
    EXPECT_EQ(view.viewStyleType(), TyDbViewRep::kHiddenEdgesStyle1);
}

// The mark for hidden lines goes one way: a style that shows hidden edges sets it, and a later
// style without them does not take it back.
TEST_F(ViewImplementation, StyleShowingHiddenEdgesMarksHiddenLinesToggledForGood)
{
    // A word of 4 is the inherit bit alone. Setting the two styles then gives 4 + 3 = 7 and 4 + 2
    // = 6, so the style setter replaces the style part and keeps the inherit bit.
    TyDbImpViewRepTestPeer::setStyleWord(imp(), 4);
    imp().setViewStyleType(TyDbViewRep::kHiddenEdgesStyle3);
    EXPECT_EQ(TyDbImpViewRepTestPeer::styleWord(imp()), 7u);
    EXPECT_TRUE(imp().isHiddenLineToggled());
    imp().setViewStyleType(TyDbViewRep::kVisibleEdgesStyle);
    EXPECT_EQ(TyDbImpViewRepTestPeer::styleWord(imp()), 6u);
    EXPECT_TRUE(imp().isHiddenLineToggled());
    EXPECT_TRUE(mpView->isHiddenLineToggled());
    EXPECT_EQ(imp().flags(), 1u << 13);
}

// Despite its name, `kHiddenEdgesStyle0` does not set the mark. Both styles go to the same view,
// so a mark set by the first would still show with the second.
TEST_F(ViewImplementation, StyleWithoutHiddenEdgesLeavesTheToggleClear)
{
    for (const auto style : {TyDbViewRep::kHiddenEdgesStyle0, TyDbViewRep::kVisibleEdgesStyle}) {
        SCOPED_TRACE(int(style));
        TyDbImpViewRep& view = freshlyOpened(mViewId);
        view.setViewStyleType(style);
        EXPECT_EQ(view.viewStyleType(), style);
        EXPECT_FALSE(view.isHiddenLineToggled());
    }
}

// The style passed is the one a new view already has, but the hidden line mark is still clear. The
// first call therefore changes something and marks the view; the second finds both style and mark
// in place and must change nothing.
TEST_F(ViewImplementation, RestatingTheNewViewsStyleStillTogglesHiddenLines)
{
    TyDbImpViewRep& view = freshlyOpened(mViewId);
    view.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
    EXPECT_TRUE(view.isHiddenLineToggled());
    EXPECT_TRUE(mpView->isModified());

    // The reopening ends the use of `view`; from here on only `again` refers to an open view.
    TyDbImpViewRep& again = freshlyOpened(mViewId);
    again.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
    EXPECT_FALSE(mpView->isModified());
}

// The peer's call sets the hidden line mark on a view opened for reading only, and the bit must
// still arrive. It follows that this step does not enable writing by itself, so marking the view
// is left to its caller.
TEST_F(ViewImplementation, ReadingTheStyleRuleNeedsNoWriteAccess)
{
    // Closes the fixture's own opening first, so that the view is open for reading and nothing
    // else.
    closeView();
    TyDbViewRep* pView = nullptr;
    ASSERT_EQ(tydbOpenObject(pView, mViewId, TyDb::kForRead), Tyrn::eOk);
    TyDbImpViewRepTestPeer::setHiddenLineToggled(*TyDbImpViewRep::of(pView));
    EXPECT_TRUE(pView->isHiddenLineToggled());
    pView->close();
}

// Unlike the setters in the table above, these three store a real change and still leave the view
// unmarked, so `isModified` cannot tell that the scale changed.
TEST_F(ViewImplementation, ScaleSettersWriteWithoutMarking)
{
    const TyDbObjectId halfId = addScale(u"TEST 1:2", 2.0);
    TyDbImpViewRep& view = freshlyOpened(mViewId);
    view.setScaleId(halfId);
    EXPECT_EQ(view.scale(true), 0.5);
    EXPECT_EQ(view.scaleId(true), halfId);
    // A plain factor replaces the annotation scale altogether: the id becomes null, so scale and
    // id cannot disagree.
    view.setScale(2.0);
    EXPECT_EQ(view.scale(true), 2.0);
    EXPECT_TRUE(view.scaleId(true).isNull());
    view.setAutomaticScaleId(halfId);
    EXPECT_EQ(view.scale(true), 0.5);
    EXPECT_EQ(view.scaleId(true), halfId);
    EXPECT_FALSE(mpView->isModified());
}

TEST_F(ViewImplementation, ScaleFromARecordTakesItsAnnotationScaleOrItsFactor)
{
    const TyDbObjectId quarterId = addScale(u"TEST 1:4", 4.0);
    TyDbViewRepInfo info;
    // The record carries both an annotation scale and a factor. The annotation scale wins, so the
    // view gets 1 / 4 = 0.25 and not 3.0.
    info.setScale(quarterId, 3.0);
    imp().setScale(&info);
    EXPECT_EQ(imp().scale(true), 0.25);
    EXPECT_EQ(imp().scaleId(true), quarterId);

    // With a factor alone the view takes 3.0 and drops the annotation scale stored by the step
    // before.
    info.setScale(3.0);
    imp().setScale(&info);
    EXPECT_EQ(imp().scale(true), 3.0);
    EXPECT_TRUE(imp().scaleId(true).isNull());

    // An annotation scale that cannot be read keeps the factor.
    info.setScale(mpDatabase->layerTableId(), 7.0);
    imp().setScale(&info);
    // The 3.0 is the factor already in the view; the record's 7.0 is not taken. The id is stored
    // all the same, even though it names no annotation scale.
    EXPECT_EQ(imp().scale(true), 3.0);
    EXPECT_EQ(imp().scaleId(true), mpDatabase->layerTableId());
}

TEST_F(ViewImplementation, ScaleFallsBackToTheStoredOneWithoutABorder)
{
    const TyDbObjectId halfId = addScale(u"TEST 1:2", 2.0);
    imp().setScaleId(halfId);
    // The layer table stands in for a border that is set but cannot be read as one. The queries
    // that go through the border must then answer the stored scale and an angle of 0.
    TyDbImpViewRepTestPeer::setViewBorderId(imp(), mpDatabase->layerTableId());
    EXPECT_EQ(imp().scale(false), 0.5);
    EXPECT_EQ(imp().scaleId(false), halfId);
    EXPECT_EQ(imp().rotationAngle(), 0.0);
    EXPECT_EQ(mpView->scale(), 0.5);
    EXPECT_EQ(mpView->rotationAngle(), 0.0);
}

// This setter checks the class of the object behind the id and answers a status. A refused id
// leaves the stored one as it was, whether that was null or a valid style.
TEST_F(ViewImplementation, ViewStyleMustBeAModelDocumentationStyle)
{
    const TyDbObjectId styleId = addToDictionary(*mpDatabase, u"STYLE", new TyDbDezirOzoViewStyle);
    EXPECT_EQ(imp().setViewStyleId(mpDatabase->layerTableId()), Tyrn::eInvalidInput);
    EXPECT_TRUE(imp().viewStyleId().isNull());
    EXPECT_EQ(imp().setViewStyleId(styleId), Tyrn::eOk);
    EXPECT_EQ(imp().viewStyleId(), styleId);
    EXPECT_EQ(imp().setViewStyleId(mpDatabase->blockTableId()), Tyrn::eInvalidInput);
    EXPECT_EQ(imp().viewStyleId(), styleId);
    // Null passes the class check and is the way to clear the style.
    EXPECT_EQ(imp().setViewStyleId(TyDbObjectId()), Tyrn::eOk);
    EXPECT_TRUE(imp().viewStyleId().isNull());
}

TEST_F(ViewImplementation, CameraComesFromTheOrientationObject)
{
    // Starts from values that no step below stores, so an output left alone can be told from one
    // that was written.
    TyGePoint3d eye(9.0, 9.0, 9.0);
    TyGePoint3d target(8.0, 8.0, 8.0);
    TyGeVector3d up(7.0, 7.0, 7.0);
    // Without an orientation object the call answers a status, and the eye keeps the caller's
    // value.
    EXPECT_EQ(imp().camera(eye, target, up), Tyrn::eMissingCompanion);
    EXPECT_TRUE(isSamePoint(eye, {9.0, 9.0, 9.0}));
    // There is no orientation object to write to yet, so this shows only that the call returns
    // quietly.
    imp().setCamera({0.0, 0.0, 5.0}, TyGePoint3d::kOrigin, {0.0, 1.0, 0.0});

    // An id that leads to an object of another class gives a status of its own, so a caller can
    // tell a wrong companion from a missing one.
    imp().setOrientationId(mpDatabase->layerTableId());
    EXPECT_EQ(imp().camera(eye, target, up), Tyrn::eNotThatKindOfClass);

    const TyDbObjectId orientationId = addToDictionary(
        *mpDatabase, u"ORIENTATION",
        new TyDbViewRepOrientation({0.0, 0.0, 1.0}, TyGePoint3d::kOrigin, {0.0, 1.0, 0.0}));
    imp().setOrientationId(orientationId);
    imp().setCamera({1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {0.0, 0.0, 1.0});
    ASSERT_EQ(imp().camera(eye, target, up), Tyrn::eOk);
    EXPECT_TRUE(isSamePoint(eye, {1.0, 2.0, 3.0}));
    EXPECT_TRUE(isSamePoint(target, {4.0, 5.0, 6.0}));
    EXPECT_TRUE(isSameVector(up, {0.0, 0.0, 1.0}));

    // The public call hands on the same camera but its status is not looked at here, so the
    // outputs are what counts.
    mpView->camera(eye, target, up);
    EXPECT_TRUE(isSamePoint(eye, {1.0, 2.0, 3.0}));
}

TEST_F(ViewImplementation, CameraUnchangedWithinToleranceMarksNothing)
{
    const TyDbObjectId orientationId = addToDictionary(
        *mpDatabase, u"ORIENTATION",
        new TyDbViewRepOrientation({0.0, 0.0, 1.0}, TyGePoint3d::kOrigin, {0.0, 1.0, 0.0}));
    imp().setOrientationId(orientationId);
    // Storing the orientation id marked the view. It is reopened so that only `setCamera` can
    // account for a mark.
    TyDbImpViewRep& view = freshlyOpened(mViewId);
    // The eye differs from the stored one by 1e-12, which is within tolerance and counts as no
    // change.
    view.setCamera({0.0, 0.0, 1.0 + 1e-12}, TyGePoint3d::kOrigin, {0.0, 1.0, 0.0});
    EXPECT_FALSE(mpView->isModified());
    TyDbObjectPointer<TyDbViewRepOrientation> pOrientation(orientationId, TyDb::kForRead);
    EXPECT_TRUE(isSamePoint(pOrientation->eye(), {0.0, 0.0, 1.0}));
}

TEST_F(ViewImplementation, FirstCutDefinitionOfTheClassSkipsNullEntries)
{
    const TyDbObjectId detailId = addToDictionary(*mpDatabase, u"DETAIL", new TyDbViewRepDetailDefinition);
    const TyDbObjectId sectionId = addToDictionary(*mpDatabase, u"SECTION", new TyDbViewRepSectionDefinition);
    // Null entries stand before and between the real ones, so a search that stopped at the first
    // null would find neither definition.
    TyDbImpViewRepTestPeer::setCutDefinitionIds(imp(), {TyDbObjectId(), detailId, TyDbObjectId(), sectionId});
    EXPECT_TRUE(imp().hasCutDefinition());
    EXPECT_EQ(imp().cutDefinition(TyDbViewRepSectionDefinition::desc()), sectionId);
    EXPECT_EQ(imp().cutDefinition(TyDbViewRepDetailDefinition::desc()), detailId);
    // The common base class matches both definitions, and the earlier one in the list is answered.
    // The order of the list therefore matters to callers that ask with a base class.
    EXPECT_EQ(imp().cutDefinition(TyDbViewRepCutDefinition::desc()), detailId);
    EXPECT_TRUE(imp().cutDefinition(TyDbViewRepOrientation::desc()).isNull());

    TyDbImpViewRepTestPeer::setCutDefinitionIds(imp(), {TyDbObjectId()});
    // A list holding nothing but a null id still counts as having a cut definition, while the
    // search by class finds none. A true answer here is no promise of a usable id.
    EXPECT_TRUE(imp().hasCutDefinition());
    EXPECT_TRUE(imp().cutDefinition(TyDbViewRepCutDefinition::desc()).isNull());
}

TEST_F(ViewImplementation, CompanionsAreMadeOnNeedWithTheViewAsOwner)
{
    // The peer's accessor makes the object on the first call and answers the same one afterwards.
    // The public `logical()` only reports what exists, so it answers null again after the
    // deletion.
    TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(imp());
    ASSERT_NE(pLogical, nullptr);
    EXPECT_EQ(pLogical->impViewRep(), &imp());
    EXPECT_EQ(TyDbImpViewRepTestPeer::logical(imp()), pLogical);
    EXPECT_EQ(imp().logical(), pLogical);
    TyDbImpViewRepTestPeer::deleteLogical(imp());
    EXPECT_EQ(imp().logical(), nullptr);

    TyRxSketchManager* pSketches = TyDbImpViewRepTestPeer::sketchManager(imp());
    ASSERT_NE(pSketches, nullptr);
    EXPECT_EQ(mpView->getSketchManager(), pSketches);
    // The manager keeps no sketch block reference before the view makes its sketch block.
    EXPECT_TRUE(mpView->blockReference().isNull());
    TyDbImpViewRepTestPeer::deleteSketchManager(imp());
    EXPECT_EQ(imp().getSketchManager(), nullptr);

    // The view is born with a body manager, so it has to be deleted first to see one being made on
    // need.
    TyDbImpViewRepTestPeer::deleteBodyManager(imp(), true);
    EXPECT_EQ(imp().bodyManager(), nullptr);
    TyDbViewRepBodyManager* pBodies = TyDbImpViewRepTestPeer::bodyManager(imp());
    ASSERT_NE(pBodies, nullptr);
    EXPECT_EQ(pBodies->impViewRep(), &imp());
    EXPECT_EQ(imp().bodyManager(), pBodies);
}

TEST_F(ViewImplementation, ProjectorIsMadeOnceAndFollowsTheView)
{
    TyDbViewRepGeometryProjector* pProjector = imp().projector();
    ASSERT_NE(pProjector, nullptr);
    EXPECT_EQ(pProjector->viewRepId(), mViewId);
    // Spoils the projector's view id on purpose. The next `projector()` call must answer the same
    // object and put the view's own id back, so a caller may rely on the id each time it asks.
    pProjector->setViewRepId(TyDbObjectId());
    EXPECT_EQ(imp().projector(), pProjector);
    EXPECT_EQ(pProjector->viewRepId(), mViewId);
}

// The view has no border, block reference or source, and each query must still answer something
// harmless: a null id, the origin or an angle of 0.
TEST_F(ViewImplementation, QueriesOfUnreadableCompanionsGiveNeutralAnswers)
{
    const TyDbImpViewRep& view = imp();
    EXPECT_TRUE(view.viewportId().isNull());
    EXPECT_TRUE(view.center().isEqualTo(TyGePoint3d::kOrigin));
    EXPECT_TRUE(view.viewBasePoint().isEqualTo(TyGePoint2d::kOrigin));
    EXPECT_EQ(view.rotationAngle(), 0.0);
    EXPECT_TRUE(view.layoutId().isNull());
    EXPECT_TRUE(view.blockTableRecordId().isNull());
    EXPECT_TRUE(view.blockReferencePosition().isEqualTo(TyGePoint3d::kOrigin));
    EXPECT_TRUE(view.blockReference().isNull());
    EXPECT_EQ(view.sourceType(), TyDbViewRep::kSourceNotDefined);
    // A source of a class that is not a view source is treated like no source at all. `view`
    // refers to the same object, so it sees the new id at once.
    imp().setSourceId(mpDatabase->layerTableId());
    EXPECT_EQ(view.sourceType(), TyDbViewRep::kSourceNotDefined);
    EXPECT_TRUE(mpView->viewportId().isNull());
    EXPECT_TRUE(mpView->layoutId().isNull());
    EXPECT_TRUE(mpView->center().isEqualTo(TyGePoint3d::kOrigin));
    EXPECT_TRUE(mpView->viewBasePoint().isEqualTo(TyGePoint2d::kOrigin));
}

TEST_F(ViewImplementation, BendCenterLinesNeedARecordAndAReadableViewport)
{
    EXPECT_FALSE(imp().updateBendCenterLineVisibility(nullptr));
    TyDbViewRepInfo info;
    // The record is now there and names a source, but the view has no viewport to read, so the
    // answer is still false.
    info.setSourceKey(u"design-1");
    EXPECT_FALSE(imp().updateBendCenterLineVisibility(&info));
}

TEST_F(ViewImplementation, AnnotationsThatCannotBeReassociatedAreNotCounted)
{
    // One null id and one object that is no annotation. Both are passed over without ending the
    // call, and the count answered stays 0, as it does for an empty list.
    const TyDbObjectIdArray annotations = {TyDbObjectId(), mpDatabase->layerTableId()};
    EXPECT_EQ(TyDbImpViewRepTestPeer::reassociateAnnotations(imp(), annotations, {}), 0);
    EXPECT_EQ(TyDbImpViewRepTestPeer::reassociateAnnotations(imp(), {}, {}), 0);
}

// The numbers expected in a linetype record. A positive dash length is drawn and a negative one is
// a gap.
struct DashedPattern {
    double patternLength;
    double dash0;
    double dash1;
};

class DashedLinetype : public ViewImplementation {
protected:
    // Compares the numbers exactly, so a caller has to work out the expected values by the same
    // multiplication as the code under test. A fatal failure ends only this helper, and the
    // calling test goes on.
    void expectPattern(const TyDbObjectId& id, const DashedPattern& expected)
    {
        TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(id, TyDb::kForRead);
        ASSERT_EQ(pRecord.openStatus(), Tyrn::eOk);
        EXPECT_EQ(pRecord->name(), TyString(u"TYRN_VIEWBORDER_LINETYPE"));
        TyString comments;
        pRecord->comments(comments);
        EXPECT_EQ(comments, TyString(u"Dashed line in view border"));
        EXPECT_TRUE(pRecord->isScaledToFit());
        EXPECT_TRUE(pRecord->isExemptFromChecks());
        ASSERT_EQ(pRecord->numDashes(), 2);
        EXPECT_EQ(pRecord->patternLength(), expected.patternLength);
        EXPECT_EQ(pRecord->dashLengthAt(0), expected.dash0);
        EXPECT_EQ(pRecord->dashLengthAt(1), expected.dash1);
    }

    // Counts erased records as well: the iterator is told not to skip them and each record is
    // opened even if erased. A second record would therefore be noticed whatever its state.
    int linetypesNamed(const char16_t* name)
    {
        TyDbObjectPointer<TyDbLinetypeTable> pTable(mpDatabase->linetypeTableId(), TyDb::kForRead);
        TyDbSymbolTableIterator* pIterator = nullptr;
        pTable->newIterator(pIterator, true, false);
        int count = 0;
        for (; !pIterator->done(); pIterator->step(true, false)) {
            TyDbObjectId id;
            pIterator->getRecordId(id);
            TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(id, TyDb::kForRead, true);
            if (pRecord.openStatus() == Tyrn::eOk && pRecord->name() == TyString(name))
                ++count;
        }
        // The caller owns the iterator that the table hands out.
        delete pIterator;
        return count;
    }
};

TEST_F(DashedLinetype, MetricDrawingGetsThePatternInMillimetres)
{
    mpDatabase->setMeasurement(TyDb::kMetric);
    const TyDbObjectId id = TyDbImpViewRepTestPeer::dashedLinetypeId(imp());
    ASSERT_FALSE(id.isNull());
    // The pattern length is stored as its own number and is not the sum of the dashes, which would
    // be 1.59 + 6.35 = 7.94.
    expectPattern(id, {10.0, 1.59, -6.35});
    // The second call must find the record by its name and answer it again, which leaves one
    // record in the table.
    EXPECT_EQ(TyDbImpViewRepTestPeer::dashedLinetypeId(imp()), id);
    EXPECT_EQ(linetypesNamed(u"TYRN_VIEWBORDER_LINETYPE"), 1);
}

TEST_F(DashedLinetype, ImperialDrawingKeepsTheStoredPatternLength)
{
    mpDatabase->setMeasurement(TyDb::kEnglish);
    const TyDbObjectId id = TyDbImpViewRepTestPeer::dashedLinetypeId(imp());
    ASSERT_FALSE(id.isNull());
    // Inches per millimetre, rounded to eleven decimals. The rounding carries into the stored
    // lengths, so the digits must stay as they are for the exact comparison to hold.
    const double f = 0.03937007874;
    // Ten times the factor, not the 0.3125 that the dashes add up to: stored drawings carry it.
    expectPattern(id, {10.0 * f, 1.59 * f, -6.35 * f});
    TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(id, TyDb::kForRead);
    // These check the products against written-out decimals, independently of `f`. The gap comes
    // to -6.35 * 0.03937007874 = -0.249999999999, just short of a quarter inch because the factor
    // is rounded.
    EXPECT_NEAR(pRecord->patternLength(), 0.3937007874, 1e-13);
    EXPECT_NEAR(pRecord->dashLengthAt(0), 0.0625984251966, 1e-13);
    EXPECT_NEAR(pRecord->dashLengthAt(1), -0.249999999999, 1e-13);
}

TEST_F(DashedLinetype, ErasedRecordIsUnerasedInsteadOfAddingASecond)
{
    mpDatabase->setMeasurement(TyDb::kMetric);
    // The first call adds the record, which is then erased in a scope of its own so that it is
    // closed again before the view looks it up.
    const TyDbObjectId id = TyDbImpViewRepTestPeer::dashedLinetypeId(imp());
    {
        TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(id, TyDb::kForWrite);
        ASSERT_EQ(pRecord->erase(), Tyrn::eOk);
    }
    ASSERT_TRUE(id.isErased());
    // The lookup must see erased records too and bring this one back under its old id. Lines that
    // already refer to that id then keep their linetype.
    EXPECT_EQ(TyDbImpViewRepTestPeer::dashedLinetypeId(imp()), id);
    EXPECT_FALSE(id.isErased());
    EXPECT_EQ(linetypesNamed(u"TYRN_VIEWBORDER_LINETYPE"), 1);
}

TEST_F(DashedLinetype, ViewOutsideADrawingHasNone)
{
    // A view made on the stack and added to no database has no linetype table to search, so the
    // answer is a null id.
    TyDbViewRep loose;
    EXPECT_TRUE(TyDbImpViewRepTestPeer::dashedLinetypeId(*TyDbImpViewRep::of(&loose)).isNull());
}

}
