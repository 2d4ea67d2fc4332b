// The registration and removal passes as tables, in the order the host needs: a protocol
// extension or overrule is attached only after its class is registered and the class tree is
// rebuilt, and is removed before the class it belongs to is deleted.
#include "module/TyDezirOzoObjRegistration.h"

#include "action/TyDbAssocViewBorderActionParam.h"
#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "action/TyDbAssocViewStyleActionParam.h"
#include "action/TyDbAssocViewSymbolActionParam.h"
#include "border/TyDbViewBorder.h"
#include "border/TyDbViewCurveOverrules.h"
#include "border/TyDbViewFacet.h"
#include "border/TyDbViewPropValueTypes.h"
#include "border/TyDbViewScaleEnum.h"
#include "border/TyDbViewRepGeometryProjector.h"
#include "border/TyDbViewRepGeometryProjectorProviderPE.h"
#include "db/TyDbArc.h"
#include "db/TyDbCircle.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLine.h"
#include "db/TyDbPoint.h"
#include "db/TyDbSpline.h"
#include "imported/TyDbBrqStream.h"
#include "imported/TyDbBrqVersion.h"
#include "imported/TyDbHalvornBulletin.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyDbLumbraBulletin.h"
#include "imported/TyDbRedirectionsStream.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepBlockReferenceExclusiveViewportPE.h"
#include "output/TyDbViewRepImage.h"
#include "output/TyDbViewRepImageExclusiveViewportPE.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayoutManager.h"
#include "pal/TyPal.h"
#include "rx/TyRxCategory.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxMemberQueryEngine.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxOverrule.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "sources/TyDbViewRepSource.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "symbols/TyDbAssocViewSymbolConstrGrpPE.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbSymbolEvaluationRelease.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyDbViewSymbolMultiModesGripPE.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepCutDefinition.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepModelPlaneDef.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepOrientationDef.h"
#include "viewrep/TyDbViewRepProjectionDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"
#include "viewutil/TyHalvornRxEventReactor.h"

#include <span>
#include <vector>

namespace {

constexpr const char16_t* kGeometryObjectsModule = u"TyGeomentObj.omod";
constexpr const char16_t* kHalvornObjService = u"TYHALVORNOBJ";

// Some rows apply only to cloud-design documents. The document kind may change between load and
// unload, so the pass decides once and the removal pass follows that decision, never the
// document kind it finds at unload.
enum class RowCondition { kAlways, kCloudDocument };

struct PassRow {
    RowCondition condition;
    void (*run)();
};

struct PassMemory {
    bool registered = false;
    bool cloudRowsApply = false;
};
PassMemory msPassMemory;

void loadGeometryObjectsModule()
{
    tyrxLoadModule(kGeometryObjectsModule, false, false);
}

void registerHalvornObjService()
{
    tyrxRegisterService(kHalvornObjService);
}

void buildClassTree()
{
    tyrxBuildClassHierarchy();
}

void switchOverrulingOn()
{
    TyRxOverrule::setIsOverruling(true);
}

void removeHalvornObjService()
{
    TyRxDictionary* pServices = tyrxServiceDictionary();
    if (!pServices)
        return;
    delete pServices->remove(kHalvornObjService);
}

// The view block reference is drawn only in its owner viewport.
void attachViewBlockReferenceExclusiveViewportPE()
{
    TyDbViewRepBlockReference::desc()->addX(TyDbEntityExclusiveViewportPE::desc(),
                                            new TyDbViewRepBlockReferenceExclusiveViewportPE);
}

void detachViewBlockReferenceExclusiveViewportPE()
{
    delete TyDbViewRepBlockReference::desc()->delX(TyDbEntityExclusiveViewportPE::desc());
}

// The shaded view image is drawn only in its owner viewport.
void attachViewImageExclusiveViewportPE()
{
    TyDbViewRepImage::desc()->addX(TyDbEntityExclusiveViewportPE::desc(), new TyDbViewRepImageExclusiveViewportPE);
}

void detachViewImageExclusiveViewportPE()
{
    delete TyDbViewRepImage::desc()->delX(TyDbEntityExclusiveViewportPE::desc());
}

// Symbol grips and constraints: a section line or detail boundary answers the host's
// constraint-group questions through its own extension.
void attachViewSymbolConstrGrpPE()
{
    TyDbViewSymbol::desc()->addX(TyDbAssoc2dConstraintGroupPE::desc(), new TyDbAssocViewSymbolConstrGrpPE);
}

void detachViewSymbolConstrGrpPE()
{
    delete TyDbViewSymbol::desc()->delX(TyDbAssoc2dConstraintGroupPE::desc());
}

// View-curve overrules and geometry projector: the host curve classes whose generated view curves
// the overrules take over, in the order they are attached and removed; the query overrule also
// serves generated points.
std::vector<TyRxClass*> overruledCurveClasses(bool withPoint)
{
    std::vector<TyRxClass*> classes = {TyDbLine::desc(), TyDbCircle::desc(), TyDbArc::desc(), TyDbEllipse::desc(),
                                       TyDbSpline::desc()};
    if (withPoint)
        classes.push_back(TyDbPoint::desc());
    return classes;
}

void addOverruleToCurves(TyRxOverrule* pOverrule, bool withPoint)
{
    for (TyRxClass* pClass : overruledCurveClasses(withPoint))
        TyRxOverrule::addOverrule(pClass, pOverrule);
}

void removeOverruleFromCurves(TyRxOverrule* pOverrule, bool withPoint)
{
    for (TyRxClass* pClass : overruledCurveClasses(withPoint))
        TyRxOverrule::removeOverrule(pClass, pOverrule);
}

void addViewCurveQueryXOverrule()
{
    addOverruleToCurves(&TyDbViewCurveQueryXOverrule::instance(), true);
}

void addViewCurveOsnapOverrule()
{
    addOverruleToCurves(&TyDbViewCurveOsnapOverrule::instance(), false);
}

void addViewCurveGeometryOverrule()
{
    addOverruleToCurves(&TyDbViewCurveGeometryOverrule::instance(), false);
}

void removeViewCurveQueryXOverrule()
{
    removeOverruleFromCurves(&TyDbViewCurveQueryXOverrule::instance(), true);
}

void removeViewCurveOsnapOverrule()
{
    removeOverruleFromCurves(&TyDbViewCurveOsnapOverrule::instance(), false);
}

void removeViewCurveGeometryOverrule()
{
    removeOverruleFromCurves(&TyDbViewCurveGeometryOverrule::instance(), false);
}

void attachGeometryProjectorProviderPE()
{
    TyDbViewRep::desc()->addX(TyDbGeometryProjectorProviderPE::desc(),
                              &TyDbViewRepGeometryProjectorProviderPE::instance());
}

void detachGeometryProjectorProviderPE()
{
    TyDbViewRep::desc()->delX(TyDbGeometryProjectorProviderPE::desc());
}

// Drawing events: the application-event reactor, the layout-manager reactor and the working
// drawing's layer-table reactor. Every drawing made or opened later gets its layer-table
// reactor from the application-event reactor.
void addHalvornRxEventReactor()
{
    auto* pReactor = new TyHalvornRxEventReactor;
    TyHalvornRxEventReactor::setInstance(pReactor);
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->addReactor(pReactor);
}

void addHalvornLayoutManagerReactor()
{
    tydbLayoutManager()->addReactor(getHalvornLayoutManagerReactor());
}

void registerWorkingDatabase()
{
    TyHalvornRxEventReactor* pReactor = TyHalvornRxEventReactor::instance();
    TyDbDatabase* pWorking = tydbHostApplicationServices()->workingDatabase();
    if (pReactor && pWorking)
        pReactor->registerDatabase(pWorking);
}

void removeHalvornLayoutManagerReactor()
{
    tydbLayoutManager()->removeReactor(getHalvornLayoutManagerReactor());
}

void removeLayerTableReactors()
{
    if (TyHalvornRxEventReactor* pReactor = TyHalvornRxEventReactor::instance())
        pReactor->unregisterAllDatabases();
}

void removeHalvornRxEventReactor()
{
    TyHalvornRxEventReactor* pReactor = TyHalvornRxEventReactor::instance();
    if (!pReactor)
        return;
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->removeReactor(pReactor);
    TyHalvornRxEventReactor::setInstance(nullptr);
    delete pReactor;
}

// The drawing-view property facet: the classes whose texts its loader serves (in the order it
// is attached), and its provider, made at registration and deleted at unload.
std::vector<TyRxClass*> viewPropertyLoaderClasses()
{
    return {TyDbViewFacetPropertyBase::desc(), TyDbViewSymbol::desc(), TyDbViewFacet::desc(), TyDbDetailSymbol::desc()};
}

TyDbViewFacetProvider* mspViewFacetProvider = nullptr;

void attachViewPropertyResourceLoader()
{
    for (TyRxClass* pClass : viewPropertyLoaderClasses())
        pClass->addX(TyRxResourceLoader::desc(), TyDbViewPropertyResourceLoaderPE::instance());
}

// Detached in the unload's own order.
void detachViewPropertyResourceLoader()
{
    for (TyRxClass* pClass : {TyDbViewFacet::desc(), TyDbViewSymbol::desc(), TyDbViewFacetPropertyBase::desc(),
                              TyDbDetailSymbol::desc()})
        pClass->delX(TyRxResourceLoader::desc());
}

void addViewFacetProvider()
{
    mspViewFacetProvider = new TyDbViewFacetProvider;
    TyRxMemberQueryEngine::theEngine()->addFacetProvider(mspViewFacetProvider);
}

void removeViewFacetProvider()
{
    if (!mspViewFacetProvider)
        return;
    TyRxMemberQueryEngine::theEngine()->removeFacetProvider(mspViewFacetProvider);
    delete mspViewFacetProvider;
    mspViewFacetProvider = nullptr;
}

// The host's root category, asked once the facet's categories are placed.
void queryRootCategory()
{
    TyRxCategory::rootCategory();
}

template <class Class>
void deleteClass()
{
    deleteTyRxClass(Class::desc());
}

// The geometry-objects module stays loaded at unload: other modules may be using it by then.
const PassRow kRegistrationRows[] = {
    {RowCondition::kAlways, loadGeometryObjectsModule},
    {RowCondition::kAlways, registerHalvornObjService},
    {RowCondition::kAlways, TyDbViewRep::rxInit},
    {RowCondition::kAlways, TyDbAssocViewRepActionBody::rxInit},
    {RowCondition::kAlways, TyDbAssocViewBorderActionParam::rxInit},
    {RowCondition::kAlways, TyDbAssocViewRepActionParam::rxInit},
    {RowCondition::kAlways, TyDbAssocViewLabelActionParam::rxInit},
    {RowCondition::kAlways, TyDbAssocViewSymbolActionParam::rxInit},
    {RowCondition::kAlways, TyDbAssocViewStyleActionParam::rxInit},
    {RowCondition::kAlways, TyDbAssocViewRepHatchManager::rxInit},
    {RowCondition::kAlways, TyDbViewRepBlockReference::rxInit},
    {RowCondition::kAlways, TyDbViewRepSource::rxInit},
    {RowCondition::kAlways, TyDbViewRepBrontuleSource::rxInit},
    {RowCondition::kAlways, TyDbViewRepLumbraSource::rxInit},
    {RowCondition::kAlways, TyDbViewRepModelSpaceSource::rxInit},
    {RowCondition::kAlways, TyDbViewRepSourceMgrCompositionReactor::rxInit},
    {RowCondition::kAlways, TyDbViewRepSourceMgrCompositionReactor::addToCompositionManager},
    {RowCondition::kAlways, TyDbViewRepOrientation::rxInit},
    {RowCondition::kAlways, TyDbViewRepOrientationDef::rxInit},
    {RowCondition::kAlways, TyDbViewRepProjectionDef::rxInit},
    {RowCondition::kAlways, TyDbViewRepModelPlaneDef::rxInit},
    {RowCondition::kAlways, TyDbBrqStream::rxInit},
    {RowCondition::kAlways, TyDbBrqVersion::rxInit},
    {RowCondition::kAlways, TyDbHalvornBulletin::rxInit},
    {RowCondition::kAlways, TyDbLumbraBulletin::rxInit},
    {RowCondition::kAlways, TyDbViewBorder::rxInit},
    {RowCondition::kAlways, TyDbViewRepImage::rxInit},
    {RowCondition::kAlways, TyDbHalvornMappings::rxInit},
    {RowCondition::kAlways, TyDbViewRepModelSpaceViewSelSet::rxInit},
    {RowCondition::kAlways, TyDbViewRepSourceMgr::rxInit},
    // The drawing-view property facet: its class, its properties' base and its text loader.
    {RowCondition::kAlways, TyDbViewFacet::rxInit},
    {RowCondition::kAlways, TyDbViewFacetPropertyBase::rxInit},
    {RowCondition::kAlways, TyDbViewPropertyResourceLoaderPE::rxInit},
    {RowCondition::kAlways, TyDbViewRepBlockReferenceExclusiveViewportPE::rxInit},
    {RowCondition::kAlways, TyDbViewRepImageExclusiveViewportPE::rxInit},
    // Drawing events: the classes of the application-event and layout-manager reactors.
    {RowCondition::kAlways, TyHalvornRxEventReactor::rxInit},
    {RowCondition::kAlways, TyHalvornLayoutManagerReactor::rxInit},
    // The drawing-view property facet: the grip menu's entry of the standard scale.
    {RowCondition::kAlways, TyDbViewFacetGripMenuContext::rxInit},
    {RowCondition::kAlways, TyDbViewSymbol::rxInit},
    {RowCondition::kAlways, TyDbSectionSymbol::rxInit},
    // The detail boundary.
    {RowCondition::kAlways, TyDbDetailSymbol::rxInit},
    {RowCondition::kAlways, TyDbViewRepCutDefinition::rxInit},
    {RowCondition::kAlways, TyDbViewRepSectionDefinition::rxInit},
    {RowCondition::kAlways, TyDbViewRepDetailDefinition::rxInit},
    {RowCondition::kAlways, TyRxSketchManager::rxInit},
    // The sketch classes a view's sketch manager makes.
    {RowCondition::kAlways, TyRxSketchObject::rxInit},
    {RowCondition::kAlways, TyRxFreeSketch::rxInit},
    {RowCondition::kAlways, TyRxSymbolSketch::rxInit},
    {RowCondition::kAlways, TyRxSectionSketch::rxInit},
    {RowCondition::kAlways, TyRxDetailSketch::rxInit},
    // Symbol grips and constraints: the grip extension's class, before the grip data's.
    {RowCondition::kAlways, TyDbViewSymbolMultiModesGripPE::rxInit},
    {RowCondition::kAlways, TyGripViewSymbolAppData::rxInit},
    // Symbol grips and constraints: the constraint-group extension's class.
    {RowCondition::kAlways, TyDbAssocViewSymbolConstrGrpPE::rxInit},
    // View-curve overrules and geometry projector: their classes.
    {RowCondition::kAlways, TyDbViewRepGeometryProjector::rxInit},
    {RowCondition::kAlways, TyDbViewRepGeometryProjectorProviderPE::rxInit},
    {RowCondition::kAlways, TyDbViewCurveQueryXOverrule::rxInit},
    {RowCondition::kAlways, TyDbViewCurveOsnapOverrule::rxInit},
    {RowCondition::kAlways, TyDbViewCurveGeometryOverrule::rxInit},
    {RowCondition::kAlways, TyDbRedirectionsStream::rxInit},
    {RowCondition::kAlways, buildClassTree},
    // View-curve overrules and geometry projector: the overrules on the host curve classes.
    {RowCondition::kAlways, addViewCurveQueryXOverrule},
    {RowCondition::kAlways, addViewCurveOsnapOverrule},
    {RowCondition::kAlways, addViewCurveGeometryOverrule},
    {RowCondition::kAlways, switchOverrulingOn},
    {RowCondition::kAlways, attachViewBlockReferenceExclusiveViewportPE},
    {RowCondition::kAlways, attachViewImageExclusiveViewportPE},
    // Symbol grips and constraints: the symbols' extensions, once their classes are registered.
    {RowCondition::kAlways, attachViewSymbolConstrGrpPE},
    // The drawing-view property facet: its loader, the standard-scale enumeration's classes, the
    // provider and the placement of its categories.
    {RowCondition::kAlways, attachViewPropertyResourceLoader},
    {RowCondition::kAlways, StandardScaleDynamicEnum::rxInit},
    {RowCondition::kAlways, TyRxHvDynamicEnumTag::rxInit},
    {RowCondition::kAlways, addViewFacetProvider},
    {RowCondition::kAlways, addViewPropertyCategoryPlacements},
    {RowCondition::kAlways, queryRootCategory},
    // View-curve overrules and geometry projector: a view hands out its projector.
    {RowCondition::kAlways, attachGeometryProjectorProviderPE},
    {RowCondition::kAlways, TyDbViewSymbolMultiModesGripPE::init},
    {RowCondition::kAlways, TyDbHalvornMappingsUtil::initializeViewRepEdgeLayerInfo},
    // Drawing events: the reactors, then the working drawing's layer-table reactor.
    {RowCondition::kAlways, addHalvornRxEventReactor},
    {RowCondition::kAlways, addHalvornLayoutManagerReactor},
    {RowCondition::kAlways, registerWorkingDatabase},
    {RowCondition::kCloudDocument, buildClassTree},
};

const PassRow kUnregistrationRows[] = {
    // The drawing-view property facet: its provider and its loader.
    {RowCondition::kAlways, removeViewFacetProvider},
    {RowCondition::kAlways, detachViewPropertyResourceLoader},
    // Symbol grips and constraints: the host calls no callback of an unloaded module.
    {RowCondition::kAlways, releaseSymbolEvaluationCallback},
    // Drawing events: the layout-manager reactor, the layer-table reactors, the application-event
    // reactor.
    {RowCondition::kAlways, removeHalvornLayoutManagerReactor},
    {RowCondition::kAlways, removeLayerTableReactors},
    {RowCondition::kAlways, removeHalvornRxEventReactor},
    // View-curve overrules and geometry projector: the overrules leave the host curve classes.
    {RowCondition::kAlways, removeViewCurveQueryXOverrule},
    {RowCondition::kAlways, removeViewCurveOsnapOverrule},
    {RowCondition::kAlways, removeViewCurveGeometryOverrule},
    {RowCondition::kAlways, detachViewImageExclusiveViewportPE},
    {RowCondition::kAlways, detachViewBlockReferenceExclusiveViewportPE},
    // Symbol grips and constraints: the symbols' extensions.
    {RowCondition::kAlways, TyDbViewSymbolMultiModesGripPE::uninit},
    {RowCondition::kAlways, detachViewSymbolConstrGrpPE},
    // View-curve overrules and geometry projector: the projector provider leaves the view.
    {RowCondition::kAlways, detachGeometryProjectorProviderPE},
    {RowCondition::kAlways, deleteClass<TyRxSketchManager>},
    {RowCondition::kAlways, deleteClass<TyRxDetailSketch>},
    {RowCondition::kAlways, deleteClass<TyRxSectionSketch>},
    {RowCondition::kAlways, deleteClass<TyRxSymbolSketch>},
    {RowCondition::kAlways, deleteClass<TyRxFreeSketch>},
    {RowCondition::kAlways, deleteClass<TyRxSketchObject>},
    // Drawing events: the reactors' classes.
    {RowCondition::kAlways, deleteClass<TyHalvornLayoutManagerReactor>},
    {RowCondition::kAlways, deleteClass<TyHalvornRxEventReactor>},
    {RowCondition::kAlways, deleteClass<TyDbViewRep>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewRepActionBody>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewBorderActionParam>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewRepActionParam>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewLabelActionParam>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewSymbolActionParam>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewStyleActionParam>},
    {RowCondition::kAlways, deleteClass<TyDbAssocViewRepHatchManager>},
    {RowCondition::kAlways, TyDbViewRepSourceMgrCompositionReactor::removeFromCompositionManager},
    {RowCondition::kAlways, deleteClass<TyDbViewRepSourceMgrCompositionReactor>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepBlockReference>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepBrontuleSource>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepLumbraSource>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepModelSpaceSource>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepSource>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepOrientation>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepProjectionDef>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepModelPlaneDef>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepOrientationDef>},
    {RowCondition::kAlways, deleteClass<TyDbBrqStream>},
    {RowCondition::kAlways, deleteClass<TyDbBrqVersion>},
    {RowCondition::kAlways, deleteClass<TyDbHalvornBulletin>},
    {RowCondition::kAlways, deleteClass<TyDbLumbraBulletin>},
    {RowCondition::kAlways, deleteClass<TyDbViewBorder>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepImage>},
    {RowCondition::kAlways, deleteClass<TyDbHalvornMappings>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepModelSpaceViewSelSet>},
    {RowCondition::kAlways, deleteClass<TyDbViewFacetGripMenuContext>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepSourceMgr>},
    // The drawing-view property facet: its value types and classes.
    {RowCondition::kAlways, removeViewEnumValueTypes},
    {RowCondition::kAlways, deleteClass<TyDbViewFacetPropertyBase>},
    {RowCondition::kAlways, deleteClass<StandardScaleDynamicEnum>},
    {RowCondition::kAlways, removeStandardScaleDynamicEnum},
    {RowCondition::kAlways, deleteClass<TyRxHvDynamicEnumTag>},
    {RowCondition::kAlways, deleteClass<TyDbViewFacet>},
    {RowCondition::kAlways, deleteClass<TyDbViewPropertyResourceLoaderPE>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepBlockReferenceExclusiveViewportPE>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepImageExclusiveViewportPE>},
    // The detail boundary.
    {RowCondition::kAlways, deleteClass<TyDbDetailSymbol>},
    {RowCondition::kAlways, deleteClass<TyDbSectionSymbol>},
    {RowCondition::kAlways, deleteClass<TyDbViewSymbol>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepSectionDefinition>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepDetailDefinition>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepCutDefinition>},
    // Symbol grips and constraints: the grip extension's class, before the grip data's.
    {RowCondition::kAlways, deleteClass<TyDbViewSymbolMultiModesGripPE>},
    {RowCondition::kAlways, deleteClass<TyGripViewSymbolAppData>},
    // View-curve overrules and geometry projector: their classes.
    {RowCondition::kAlways, deleteClass<TyDbViewRepGeometryProjector>},
    {RowCondition::kAlways, deleteClass<TyDbViewRepGeometryProjectorProviderPE>},
    {RowCondition::kAlways, deleteClass<TyDbViewCurveQueryXOverrule>},
    {RowCondition::kAlways, deleteClass<TyDbViewCurveOsnapOverrule>},
    {RowCondition::kAlways, deleteClass<TyDbViewCurveGeometryOverrule>},
    {RowCondition::kAlways, deleteClass<TyDbRedirectionsStream>},
    // Symbol grips and constraints: the constraint-group extension's class.
    {RowCondition::kAlways, deleteClass<TyDbAssocViewSymbolConstrGrpPE>},
    {RowCondition::kAlways, removeHalvornObjService},
};

bool rowApplies(const PassRow& row)
{
    return row.condition == RowCondition::kAlways || msPassMemory.cloudRowsApply;
}

void runRows(std::span<const PassRow> rows)
{
    for (const PassRow& row : rows) {
        if (rowApplies(row))
            row.run();
    }
}

}

void registerDezirOzoObjClasses()
{
    msPassMemory.cloudRowsApply = tyIsLumbraDoc();
    msPassMemory.registered = true;
    runRows(kRegistrationRows);
}

void unregisterDezirOzoObjClasses()
{
    if (!msPassMemory.registered)
        return;
    runRows(kUnregistrationRows);
    msPassMemory = PassMemory();
}
