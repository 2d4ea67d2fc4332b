/*
 * Pins down the exact sequence of registrations the module makes at load and takes back at unload.
 * Two functions build the expected trace rows, and the tests compare them with the recorded trace
 * by vector equality, so a missing, extra or swapped row fails. Further tests compare registry
 * snapshots instead, to show that unload restores the earlier state for each mix of document kinds
 * and that a second load gives the same result. A change to the module's registration or removal
 * order has to be mirrored in these tables.
 */
#include "ModuleLoadingFixture.h"

#include "TyHvLoadedModule.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxOverrule.h"

namespace {

using Entry = TyRxTrace::Entry;

// Class rows carry the class name as subject and leave the target empty; the target must stay
// empty, because the rows are compared as whole entries.
Entry classCreated(const char16_t* className)
{
    return {TyRxTrace::kClassCreated, className, u""};
}

Entry classDeleted(const char16_t* className)
{
    return {TyRxTrace::kClassDeleted, className, u""};
}

// The host curve classes the view-curve overrules are attached to, in the order of the tables;
// the query overrule also to points.
void appendOverruleRows(std::vector<Entry>& rows, TyRxTrace::Kind kind, const char16_t* overrule, bool withPoint)
{
    // The same curve order serves adding and removing, so the removal pass is expected to walk the
    // curves forwards and not in reverse. With withPoint set a call appends six rows, the last for
    // TyDbPoint; without it, five.
    for (const char16_t* curve : {u"TyDbLine", u"TyDbCircle", u"TyDbArc", u"TyDbEllipse", u"TyDbSpline"})
        rows.push_back({kind, overrule, curve});
    if (withPoint)
        rows.push_back({kind, overrule, u"TyDbPoint"});
}

// The rows of the registration pass that exist so far, in the pass's order.
std::vector<Entry> expectedRegistration(bool cloudDocument)
{
    // The order is part of the expectation. The geometry-objects module and the service come
    // first, then the classes, and the hierarchy row closes the block, ahead of the first
    // overrule, extension or reactor row. A new class normally belongs before that hierarchy row;
    // StandardScaleDynamicEnum and TyRxHvDynamicEnumTag are the two exceptions, created later
    // among the extensions.
    std::vector<Entry> rows = {
        {TyRxTrace::kModuleLoaded, u"TyGeomentObj.omod", u""},
        {TyRxTrace::kServiceRegistered, u"TYHALVORNOBJ", u""},
        classCreated(u"TyDbViewRep"),
        classCreated(u"TyDbAssocViewRepActionBody"),
        classCreated(u"TyDbAssocViewBorderActionParam"),
        classCreated(u"TyDbAssocViewRepActionParam"),
        classCreated(u"TyDbAssocViewLabelActionParam"),
        classCreated(u"TyDbAssocViewSymbolActionParam"),
        classCreated(u"TyDbAssocViewStyleActionParam"),
        classCreated(u"TyDbAssocViewRepHatchManager"),
        classCreated(u"TyDbViewRepBlockReference"),
        classCreated(u"TyDbViewRepSource"),
        classCreated(u"TyDbViewRepBrontuleSource"),
        classCreated(u"TyDbViewRepLumbraSource"),
        classCreated(u"TyDbViewRepModelSpaceSource"),
        classCreated(u"TyDbViewRepSourceMgrCompositionReactor"),
        classCreated(u"TyDbViewRepOrientation"),
        classCreated(u"TyDbViewRepOrientationDef"),
        classCreated(u"TyDbViewRepProjectionDef"),
        classCreated(u"TyDbViewRepModelPlaneDef"),
        classCreated(u"TyDbBrqStream"),
        classCreated(u"TyDbBrqVersion"),
        classCreated(u"TyDbHalvornBulletin"),
        classCreated(u"TyDbLumbraBulletin"),
        classCreated(u"TyDbViewBorder"),
        classCreated(u"TyDbViewRepImage"),
        classCreated(u"TyDbHalvornMappings"),
        classCreated(u"TyDbViewRepModelSpaceViewSelSet"),
        classCreated(u"TyDbViewRepSourceMgr"),
        // The drawing-view property facet: its class, whose members are made with it (their
        // value types enter the class dictionary as the properties ask for them), the
        // properties' base and the text loader.
        classCreated(u"TyDbViewFacet"),
        classCreated(u"TyDbViewRep::SourceType"),
        classCreated(u"TyDbViewProp::ViewType"),
        classCreated(u"TyDbViewRepStandard::ProjectionType"),
        classCreated(u"TyDbViewProp::AlignmentType"),
        classCreated(u"TyDbViewProp::ViewStyleType"),
        classCreated(u"ScaleValue"),
        classCreated(u"TyDbViewRepStandard::DpiResolutionType"),
        classCreated(u"TyDbViewFacet::OnOffType"),
        classCreated(u"TyDbViewFacet::YesNoType"),
        classCreated(u"tybr::ViewEnums::EViewJustification"),
        classCreated(u"TyDbViewProp::SectionProjectionType"),
        classCreated(u"TyDbViewProp::SectionDepthType"),
        classCreated(u"TyDbViewProp::DetailBoundaryType"),
        classCreated(u"TyDbViewProp::LabelPositionType"),
        classCreated(u"TyDbDetailViewStyle::ModelEdge"),
        classCreated(u"TyDbViewProp::LineType"),
        classCreated(u"tybr::ViewEnums::ERefAndNonRefTreatment"),
        classCreated(u"TyDbViewProp::WeldmentType"),
        classCreated(u"TyDbViewProp::SheetMetalType"),
        classCreated(u"TyDbViewFacetPropertyBase"),
        classCreated(u"TyDbViewPropertyResourceLoaderPE"),
        classCreated(u"TyDbViewRepBlockReferenceExclusiveViewportPE"),
        classCreated(u"TyDbViewRepImageExclusiveViewportPE"),
        classCreated(u"TyHalvornRxEventReactor"),
        classCreated(u"TyHalvornLayoutManagerReactor"),
        classCreated(u"TyDbViewFacetGripMenuContext"),
        classCreated(u"TyDbViewSymbol"),
        classCreated(u"TyDbSectionSymbol"),
        classCreated(u"TyDbDetailSymbol"),
        classCreated(u"TyDbViewRepCutDefinition"),
        classCreated(u"TyDbViewRepSectionDefinition"),
        classCreated(u"TyDbViewRepDetailDefinition"),
        classCreated(u"TyRxSketchManager"),
        classCreated(u"TyRxSketchObject"),
        classCreated(u"TyRxFreeSketch"),
        classCreated(u"TyRxSymbolSketch"),
        classCreated(u"TyRxSectionSketch"),
        classCreated(u"TyRxDetailSketch"),
        classCreated(u"TyDbViewSymbolMultiModesGripPE"),
        classCreated(u"TyGripViewSymbolAppData"),
        classCreated(u"TyDbAssocViewSymbolConstrGrpPE"),
        classCreated(u"TyDbViewRepGeometryProjector"),
        classCreated(u"TyDbViewRepGeometryProjectorProviderPE"),
        classCreated(u"TyDbViewCurveQueryXOverrule"),
        classCreated(u"TyDbViewCurveOsnapOverrule"),
        classCreated(u"TyDbViewCurveGeometryOverrule"),
        classCreated(u"TyDbRedirectionsStream"),
        {TyRxTrace::kHierarchyBuilt, u"", u""},
    };
    // The three calls append 6, 5 and 5 rows, 16 in all, grouped by overrule and not by curve. The
    // query overrule is the only one that also gets the point row.
    appendOverruleRows(rows, TyRxTrace::kOverruleAdded, u"TyDbViewCurveQueryXOverrule", true);
    appendOverruleRows(rows, TyRxTrace::kOverruleAdded, u"TyDbViewCurveOsnapOverrule", false);
    appendOverruleRows(rows, TyRxTrace::kOverruleAdded, u"TyDbViewCurveGeometryOverrule", false);
    // Appended after the overrule rows, because overruling is switched on only once all three
    // overrules are attached. The two reactors come last, after the extensions.
    rows.insert(rows.end(), {
        {TyRxTrace::kOverrulingSet, u"true", u""},
        {TyRxTrace::kExtensionAdded, u"TyDbEntityExclusiveViewportPE", u"TyDbViewRepBlockReference"},
        {TyRxTrace::kExtensionAdded, u"TyDbEntityExclusiveViewportPE", u"TyDbViewRepImage"},
        {TyRxTrace::kExtensionAdded, u"TyDbAssoc2dConstraintGroupPE", u"TyDbViewSymbol"},
        // The drawing-view property facet: its loader and the standard-scale enumeration's
        // classes.
        {TyRxTrace::kExtensionAdded, u"TyRxResourceLoader", u"TyDbViewFacetPropertyBase"},
        {TyRxTrace::kExtensionAdded, u"TyRxResourceLoader", u"TyDbViewSymbol"},
        {TyRxTrace::kExtensionAdded, u"TyRxResourceLoader", u"TyDbViewFacet"},
        {TyRxTrace::kExtensionAdded, u"TyRxResourceLoader", u"TyDbDetailSymbol"},
        classCreated(u"StandardScaleDynamicEnum"),
        classCreated(u"TyRxHvDynamicEnumTag"),
        {TyRxTrace::kExtensionAdded, u"TyDbGeometryProjectorProviderPE", u"TyDbViewRep"},
        {TyRxTrace::kExtensionAdded, u"TyDbMultiModesGripPE", u"TyDbViewSymbol"},
        {TyRxTrace::kReactorAdded, u"TyHalvornRxEventReactor", u"TyRxEvent"},
        {TyRxTrace::kReactorAdded, u"TyHalvornLayoutManagerReactor", u"TyDbLayoutManager"},
    });
    // A cloud document adds one more hierarchy row at the very end. It is the sole difference
    // between the two kinds, so the expected trace for false is the one for true without its last
    // row.
    if (cloudDocument)
        rows.push_back({TyRxTrace::kHierarchyBuilt, u"", u""});
    return rows;
}

// The rows of the removal pass that exist so far, in the pass's order; none depends on the
// document kind yet.
std::vector<Entry> expectedUnregistration()
{
    // This is not the registration table read backwards, so its order cannot be derived from the
    // other function and must be kept by hand. Among these first rows the two reactors do leave in
    // reverse order of their adding, while the four resource loaders follow an order of their own.
    std::vector<Entry> rows = {
        // The drawing-view property facet's loader.
        {TyRxTrace::kExtensionRemoved, u"TyRxResourceLoader", u"TyDbViewFacet"},
        {TyRxTrace::kExtensionRemoved, u"TyRxResourceLoader", u"TyDbViewSymbol"},
        {TyRxTrace::kExtensionRemoved, u"TyRxResourceLoader", u"TyDbViewFacetPropertyBase"},
        {TyRxTrace::kExtensionRemoved, u"TyRxResourceLoader", u"TyDbDetailSymbol"},
        {TyRxTrace::kReactorRemoved, u"TyHalvornLayoutManagerReactor", u"TyDbLayoutManager"},
        {TyRxTrace::kReactorRemoved, u"TyHalvornRxEventReactor", u"TyRxEvent"},
    };
    // The overrules go in the order in which they were added, again as 6, 5 and 5 rows. They are
    // detached well before their own classes are deleted near the end of the table.
    appendOverruleRows(rows, TyRxTrace::kOverruleRemoved, u"TyDbViewCurveQueryXOverrule", true);
    appendOverruleRows(rows, TyRxTrace::kOverruleRemoved, u"TyDbViewCurveOsnapOverrule", false);
    appendOverruleRows(rows, TyRxTrace::kOverruleRemoved, u"TyDbViewCurveGeometryOverrule", false);
    // The remaining extensions go first, so that all extensions, reactors and overrules are gone
    // before the first class is deleted. Each class created in the registration table has a
    // deletion row here, and the service, registered before the classes, is removed after them.
    // Three kinds of registration rows have no counterpart: the load of TyGeomentObj.omod, the
    // building of the hierarchy and the switching on of overruling, since unload does not take
    // these back.
    rows.insert(rows.end(), {
        {TyRxTrace::kExtensionRemoved, u"TyDbEntityExclusiveViewportPE", u"TyDbViewRepImage"},
        {TyRxTrace::kExtensionRemoved, u"TyDbEntityExclusiveViewportPE", u"TyDbViewRepBlockReference"},
        {TyRxTrace::kExtensionRemoved, u"TyDbMultiModesGripPE", u"TyDbViewSymbol"},
        {TyRxTrace::kExtensionRemoved, u"TyDbAssoc2dConstraintGroupPE", u"TyDbViewSymbol"},
        {TyRxTrace::kExtensionRemoved, u"TyDbGeometryProjectorProviderPE", u"TyDbViewRep"},
        classDeleted(u"TyRxSketchManager"),
        classDeleted(u"TyRxDetailSketch"),
        classDeleted(u"TyRxSectionSketch"),
        classDeleted(u"TyRxSymbolSketch"),
        classDeleted(u"TyRxFreeSketch"),
        classDeleted(u"TyRxSketchObject"),
        classDeleted(u"TyHalvornLayoutManagerReactor"),
        classDeleted(u"TyHalvornRxEventReactor"),
        classDeleted(u"TyDbViewRep"),
        classDeleted(u"TyDbAssocViewRepActionBody"),
        classDeleted(u"TyDbAssocViewBorderActionParam"),
        classDeleted(u"TyDbAssocViewRepActionParam"),
        classDeleted(u"TyDbAssocViewLabelActionParam"),
        classDeleted(u"TyDbAssocViewSymbolActionParam"),
        classDeleted(u"TyDbAssocViewStyleActionParam"),
        classDeleted(u"TyDbAssocViewRepHatchManager"),
        classDeleted(u"TyDbViewRepSourceMgrCompositionReactor"),
        classDeleted(u"TyDbViewRepBlockReference"),
        classDeleted(u"TyDbViewRepBrontuleSource"),
        classDeleted(u"TyDbViewRepLumbraSource"),
        classDeleted(u"TyDbViewRepModelSpaceSource"),
        classDeleted(u"TyDbViewRepSource"),
        classDeleted(u"TyDbViewRepOrientation"),
        classDeleted(u"TyDbViewRepProjectionDef"),
        classDeleted(u"TyDbViewRepModelPlaneDef"),
        classDeleted(u"TyDbViewRepOrientationDef"),
        classDeleted(u"TyDbBrqStream"),
        classDeleted(u"TyDbBrqVersion"),
        classDeleted(u"TyDbHalvornBulletin"),
        classDeleted(u"TyDbLumbraBulletin"),
        classDeleted(u"TyDbViewBorder"),
        classDeleted(u"TyDbViewRepImage"),
        classDeleted(u"TyDbHalvornMappings"),
        classDeleted(u"TyDbViewRepModelSpaceViewSelSet"),
        classDeleted(u"TyDbViewFacetGripMenuContext"),
        classDeleted(u"TyDbViewRepSourceMgr"),
        // The drawing-view property facet: the value types of its enumerations, its classes and
        // the standard-scale enumeration.
        classDeleted(u"TyDbViewRep::SourceType"),
        classDeleted(u"TyDbViewProp::ViewType"),
        classDeleted(u"TyDbViewRepStandard::ProjectionType"),
        classDeleted(u"TyDbViewProp::AlignmentType"),
        classDeleted(u"TyDbViewProp::ViewStyleType"),
        classDeleted(u"TyDbViewRepStandard::DpiResolutionType"),
        classDeleted(u"tybr::ViewEnums::EViewJustification"),
        classDeleted(u"TyDbViewProp::LineType"),
        classDeleted(u"tybr::ViewEnums::ERefAndNonRefTreatment"),
        classDeleted(u"TyDbViewProp::WeldmentType"),
        classDeleted(u"TyDbViewFacet::OnOffType"),
        classDeleted(u"TyDbViewProp::SheetMetalType"),
        classDeleted(u"TyDbViewProp::SectionProjectionType"),
        classDeleted(u"TyDbViewProp::SectionDepthType"),
        classDeleted(u"TyDbViewProp::DetailBoundaryType"),
        classDeleted(u"TyDbViewProp::LabelPositionType"),
        classDeleted(u"TyDbDetailViewStyle::ModelEdge"),
        classDeleted(u"TyDbViewFacet::YesNoType"),
        classDeleted(u"TyDbViewFacetPropertyBase"),
        classDeleted(u"StandardScaleDynamicEnum"),
        classDeleted(u"ScaleValue"),
        classDeleted(u"TyRxHvDynamicEnumTag"),
        classDeleted(u"TyDbViewFacet"),
        classDeleted(u"TyDbViewPropertyResourceLoaderPE"),
        classDeleted(u"TyDbViewRepBlockReferenceExclusiveViewportPE"),
        classDeleted(u"TyDbViewRepImageExclusiveViewportPE"),
        classDeleted(u"TyDbDetailSymbol"),
        classDeleted(u"TyDbSectionSymbol"),
        classDeleted(u"TyDbViewSymbol"),
        classDeleted(u"TyDbViewRepSectionDefinition"),
        classDeleted(u"TyDbViewRepDetailDefinition"),
        classDeleted(u"TyDbViewRepCutDefinition"),
        classDeleted(u"TyDbViewSymbolMultiModesGripPE"),
        classDeleted(u"TyGripViewSymbolAppData"),
        classDeleted(u"TyDbViewRepGeometryProjector"),
        classDeleted(u"TyDbViewRepGeometryProjectorProviderPE"),
        classDeleted(u"TyDbViewCurveQueryXOverrule"),
        classDeleted(u"TyDbViewCurveOsnapOverrule"),
        classDeleted(u"TyDbViewCurveGeometryOverrule"),
        classDeleted(u"TyDbRedirectionsStream"),
        classDeleted(u"TyDbAssocViewSymbolConstrGrpPE"),
        {TyRxTrace::kServiceRemoved, u"TYHALVORNOBJ", u""},
    });
    return rows;
}

// The parameter is the document kind at load: true for a cloud document.
class Registration : public ModuleLoadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Registration, FollowsTheTablesRowForRow)
{
    const bool cloudDocument = GetParam();
    // Must come before the load, because the kind decides whether the registration pass ends with
    // the extra hierarchy row.
    tySetIsLumbraDoc(cloudDocument);
    layOutModule();

    // Started only after the files are laid out and the kind is set, so the trace holds the load
    // alone.
    TyRxTrace::start();
    ASSERT_TRUE(loadModule());
    // The host's own record of loading this module is filtered out, while the one for
    // TyGeomentObj.omod is kept and expected as the first row.
    EXPECT_EQ(withoutModuleItself(TyRxTrace::stop()), expectedRegistration(cloudDocument));

    // A fresh trace for the unload keeps the two passes apart; each is compared with its own
    // table.
    TyRxTrace::start();
    ASSERT_TRUE(unloadModule());
    // Takes no document kind: the same removal rows are expected for both parameter values.
    EXPECT_EQ(withoutModuleItself(TyRxTrace::stop()), expectedUnregistration());
}

INSTANTIATE_TEST_SUITE_P(DocumentKinds, Registration, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Cloud" : "NotCloud"); });

// The kind is held separately for load and unload, because a document may change its kind while
// the module is loaded and the removal must still match what was added.
struct DocumentKinds {
    // Used for failure messages and as the test name suffix, so it must be unique among the rows
    // and valid in a GoogleTest name.
    const char* what;
    bool cloudAtLoad;
    bool cloudAtUnload;
};

void PrintTo(const DocumentKinds& value, std::ostream* pOut)
{
    *pOut << value.what;
}

class UnloadRemovesWhatLoadAdded : public ModuleLoadingTest, public ::testing::WithParamInterface<DocumentKinds> {};

// The geometry-objects module stays loaded after the unload, as the host expects; it is loaded
// first so that what it may register is part of the registries before and after.
TEST_P(UnloadRemovesWhatLoadAdded, NothingAddedAtLoadIsLeftWhateverTheDocumentKindBecame)
{
    const DocumentKinds& kinds = GetParam();
    layOutModule();
    ASSERT_TRUE(tyrxLoadModule(u"TyGeomentObj.omod", false));
    // The reference state already includes the geometry-objects module. Had the module under test
    // pulled it in later, anything it registers would still be there after the unload and would
    // look like a leftover.
    const std::vector<TyString> before = registries();

    tySetIsLumbraDoc(kinds.cloudAtLoad);
    ASSERT_TRUE(loadModule());
    // Guards the final comparison against passing for nothing: if the load had registered nothing,
    // before and after would be equal without any removal having happened.
    EXPECT_NE(registries(), before);
    // Switched between load and unload. In the CloudAtLoadOnly case the module registers as for a
    // cloud document and is then unloaded under the other kind.
    tySetIsLumbraDoc(kinds.cloudAtUnload);
    ASSERT_TRUE(unloadModule());

    // This comparison leaves out the overruling line, which would otherwise differ after the
    // unload; the switch is therefore checked by itself on the next line.
    EXPECT_EQ(registries(), before);
    EXPECT_TRUE(TyRxOverrule::isOverruling()) << "the pass turns overruling on and does not turn it off";
}

// All four combinations of the two flags. The last two rows, where the kind changes in between,
// would expose a removal pass that relied on the current kind instead of on what was added.
const DocumentKinds kDocumentKinds[] = {
    {"NotCloud", false, false},
    {"Cloud", true, true},
    {"CloudAtLoadOnly", true, false},
    {"CloudAtUnloadOnly", false, true},
};

INSTANTIATE_TEST_SUITE_P(DocumentKinds, UnloadRemovesWhatLoadAdded, ::testing::ValuesIn(kDocumentKinds),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ModuleLoadingTest, LoadingAgainAfterUnloadRegistersTheSame)
{
    layOutModule();
    ASSERT_TRUE(loadModule());
    // Held by value, so it survives the unload and can be compared with the state after the second
    // load.
    const std::vector<TyString> firstLoad = registries();
    ASSERT_TRUE(unloadModule());

    // Only the second load is traced; the first one is covered by its registry snapshot.
    TyRxTrace::start();
    ASSERT_TRUE(loadModule());
    std::vector<Entry> secondTrace = withoutModuleItself(TyRxTrace::stop());

    EXPECT_EQ(registries(), firstLoad);
    // The kind is not set in this test, so the table without the additional hierarchy row applies.
    std::vector<Entry> expected = expectedRegistration(false);
    // The table has a single row of this kind, the load of TyGeomentObj.omod. That module stayed
    // loaded through the unload, so the second pass is expected to start directly with the service
    // row.
    std::erase_if(expected, [](const Entry& entry) { return entry.kind == TyRxTrace::kModuleLoaded; });
    EXPECT_EQ(secondTrace, expected) << "the geometry-objects module is already loaded and not loaded twice";
}

TEST_F(ModuleLoadingTest, ADifferentClassUnderANameTheModuleTookStopsTheProcess)
{
    // In this style GoogleTest runs the test binary again for the death check, and the child
    // process repeats this test from its start, including the layout and the load. It avoids
    // forking a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    layOutModule();
    ASSERT_TRUE(loadModule());
    // Makes sure that the name is really taken; without this the check below could fail for a
    // reason that has nothing to do with a clash.
    ASSERT_NE(tyrxFindTyRxClass(u"TyDbViewRepOrientation"), nullptr);
    // Runs in the child process only, so the stop does not end the test run. The text is matched
    // against what the child writes to its error output.
    EXPECT_DEATH(newTyRxClass(u"TyDbViewRepOrientation", u"TyRxObject"), "Class mismatch");
}

}
