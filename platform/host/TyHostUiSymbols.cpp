// TyHostUi.pmod's section line and detail boundary: the user-interface side draws them on the
// plate's base view through the module's exported symbol and sketch classes, labels them with the
// labels the module proposes, and reads them back with their definition entities. It reaches the
// module only through what the module exports.
#include "TyHostUiSymbols.h"

#include "TyHostExport.h"
#include "TyHostUi.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyDbViewSymbolLabels.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"

#include <algorithm>

namespace {

constexpr const char16_t* kLayoutName = u"Layout1";
constexpr const char16_t* kViewStylesKey = u"TYMD_VIEW_STYLES";
constexpr const char16_t* kSectionStyleName = u"Section";
constexpr const char16_t* kDetailStyleName = u"Detail";
// The id under which the projection engine knows the base view.
constexpr uint64_t kBaseEngineViewId = 201;

// The base view stands about (110, 150) on the sheet, the hole's middle there: the section line
// runs up across the view through the hole, from below the plate to above it, so that the section
// view it defines stays beside the base view, on the line across the section line; the detail
// boundary is a circle of radius 25 about the hole, as the detail view's cut definition has it.
const TyGePoint3d kSectionStart(110, 110, 0);
const TyGePoint3d kSectionEnd(110, 190, 0);
const TyGePoint3d kDetailCentre(110, 150, 0);
constexpr double kDetailDiameter = 50.0;

TyDbObjectId layoutBlockOf(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbLayout> pLayout(tydbLayoutManager()->findLayoutNamed(kLayoutName, &database), TyDb::kForRead);
    return pLayout.openStatus() == Tyrn::eOk ? pLayout->getBlockTableRecordId() : TyDbObjectId();
}

TyDbObjectId baseViewOf(TyDbDatabase& database)
{
    TyDbObjectIdArray viewIds;
    if (TyDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(layoutBlockOf(database), viewIds) != Tyrn::eOk)
        return TyDbObjectId();
    for (const TyDbObjectId& viewId : viewIds) {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk && pView->brontuleDrawingViewId() == kBaseEngineViewId)
            return viewId;
    }
    return TyDbObjectId();
}

TyDbObjectId styleNamed(TyDbDatabase& database, const char16_t* name)
{
    TyDbObjectPointer<TyDbDictionary> pNamed(database.namedObjectsDictionaryId(), TyDb::kForRead);
    TyDbObjectId stylesId;
    if (pNamed.openStatus() != Tyrn::eOk || pNamed->getAt(kViewStylesKey, stylesId) != Tyrn::eOk)
        return TyDbObjectId();
    TyDbObjectPointer<TyDbDictionary> pStyles(stylesId, TyDb::kForRead);
    TyDbObjectId styleId;
    if (pStyles.openStatus() != Tyrn::eOk || pStyles->getAt(name, styleId) != Tyrn::eOk)
        return TyDbObjectId();
    return styleId;
}

// The user sets the section style to give every point of a line the first point's label, so
// that a line of two points reads "A-A".
Tyrn::ErrorStatus labelEveryPointAlike(const TyDbObjectId& styleId)
{
    TyDbObjectPointer<TyDbSectionViewStyle> pStyle(styleId, TyDb::kForWrite);
    if (pStyle.openStatus() != Tyrn::eOk)
        return pStyle.openStatus();
    pStyle->setContinuousLabeling(false);
    return Tyrn::eOk;
}

// Puts the symbol on the sheet and defines it by a new sketch of the kind in the view's sketch
// manager, naming the symbol, whose definition entity the symbol makes from its own geometry and
// the sketch constrains; the view's action takes a parameter on the symbol, as on every symbol
// drawn on it. The view the symbol defines is named in the sketch once it is made.
template <class Sketch>
Tyrn::ErrorStatus addDefinedSymbol(TyDbDatabase& database, const TyDbObjectId& viewId, TyDbViewSymbol* pSymbol)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(layoutBlockOf(database), TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk) {
        delete pSymbol;
        return pBlock.openStatus();
    }
    TyDbObjectId symbolId;
    if (const Tyrn::ErrorStatus es = pBlock->appendTyDbEntity(symbolId, pSymbol); es != Tyrn::eOk) {
        delete pSymbol;
        return es;
    }
    pBlock.close();
    TyDbObjectPointer<TyDbViewSymbol> pAdded;
    pAdded.acquire(pSymbol);
    Sketch* pSketch = nullptr;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        pSketch = pView->getSketchManager()->template create<Sketch>();
    }
    if (!pSketch)
        return Tyrn::eOutOfMemory;
    pSketch->setSymbolObjId(symbolId);
    if (const Tyrn::ErrorStatus es = pAdded->createDefinition(pSketch); es != Tyrn::eOk)
        return es;
    pAdded.close();
    if (const Tyrn::ErrorStatus es = pSketch->createDefinitionConstraints(); es != Tyrn::eOk)
        return es;
    return TyDbAssocViewRepActionBodyUtil::setViewSymbolToViewRep(viewId, symbolId);
}

Tyrn::ErrorStatus drawSectionLine(TyDbDatabase& database, const TyDbObjectId& viewId)
{
    const TyDbObjectId styleId = styleNamed(database, kSectionStyleName);
    if (const Tyrn::ErrorStatus es = labelEveryPointAlike(styleId); es != Tyrn::eOk)
        return es;
    TyString label;
    if (const Tyrn::ErrorStatus es = tydbGetNextSectionSymbolLabel(styleId, label); es != Tyrn::eOk)
        return es;
    auto* pSection = new TyDbSectionSymbol;
    pSection->setSymbolStyleId(styleId);
    pSection->setOwningViewRep(viewId);
    pSection->setSectionPoints({kSectionStart, kSectionEnd});
    if (const Tyrn::ErrorStatus es = pSection->setLabelNameAt(0, label.kwszPtr()); es != Tyrn::eOk) {
        delete pSection;
        return es;
    }
    return addDefinedSymbol<TyRxSectionSketch>(database, viewId, pSection);
}

Tyrn::ErrorStatus drawDetailBoundary(TyDbDatabase& database, const TyDbObjectId& viewId)
{
    const TyDbObjectId styleId = styleNamed(database, kDetailStyleName);
    TyString label;
    if (const Tyrn::ErrorStatus es = tydbGetNextDetailSymbolLabel(styleId, label); es != Tyrn::eOk)
        return es;
    auto* pDetail = new TyDbDetailSymbol;
    pDetail->setSymbolStyleId(styleId);
    pDetail->setOwningViewRep(viewId);
    pDetail->setBoundaryType(TyDbDetailSymbol::kCircular);
    pDetail->setBoundarySize({kDetailDiameter, kDetailDiameter});
    pDetail->setOrigin(kDetailCentre);
    pDetail->setIdentifier(label);
    pDetail->resetIdentifierPosition();
    return addDefinedSymbol<TyRxDetailSketch>(database, viewId, pDetail);
}

void copyText(const TyString& text, char16_t (&target)[TyHostUi::kMaxLabelLength])
{
    const int length = std::min(text.length(), TyHostUi::kMaxLabelLength - 1);
    std::copy_n(text.kwszPtr(), length, target);
    target[length] = u'\0';
}

TyHostUi::SheetPoint sheetPoint(const TyGePoint3d& point)
{
    return {point.x, point.y};
}

// The sketch of the view that defines the symbol; null when there is none.
const TyRxSymbolSketch* sketchOf(const TyDbViewRep& view, const TyDbObjectId& symbolId)
{
    const TyRxSketchManager* pManager = view.getSketchManager();
    if (!pManager)
        return nullptr;
    for (const TyRxSymbolSketch* pSketch : pManager->getSketchObjects<TyRxSymbolSketch>()) {
        if (pSketch->symbolObjId() == symbolId)
            return pSketch;
    }
    return nullptr;
}

// The symbol's definition entity and the transform that brings it from the view's sketch space
// onto the sheet.
Tyrn::ErrorStatus openDefinition(const TyDbViewSymbol& symbol, const TyDbObjectId& symbolId,
                                 TyDbObjectPointer<TyDbEntity>& pDefinition, TyGeMatrix3d& sketchToSheet)
{
    TyDbObjectPointer<TyDbViewRep> pView(symbol.owningViewRep(), TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    const TyRxSymbolSketch* pSketch = sketchOf(*pView, symbolId);
    if (!pSketch)
        return Tyrn::eNotApplicable;
    if (const Tyrn::ErrorStatus es = pView->sketchModelSpaceToPaperSpaceXform(sketchToSheet); es != Tyrn::eOk)
        return es;
    pDefinition.open(pSketch->definitionEntityId(), TyDb::kForRead);
    return pDefinition.openStatus();
}

Tyrn::ErrorStatus readSection(const TyDbObjectId& sectionId, TyHostUi::PlateSymbols& read)
{
    TyDbObjectPointer<TyDbSectionSymbol> pSection(sectionId, TyDb::kForRead);
    if (pSection.openStatus() != Tyrn::eOk)
        return pSection.openStatus();
    read.sectionPointCount = std::min(pSection->sectionPointsCount(), TyHostUi::kMaxSymbolPoints);
    for (int i = 0; i < read.sectionPointCount; ++i) {
        TyGePoint3d point;
        TyString label;
        pSection->getSectionPointAt(i, point);
        pSection->getLabelNameAt(i, label);
        read.sectionPoints[i] = sheetPoint(point);
        copyText(label, read.sectionLabels[i]);
    }
    TyDbObjectPointer<TyDbEntity> pDefinition;
    TyGeMatrix3d sketchToSheet;
    if (const Tyrn::ErrorStatus es = openDefinition(*pSection, sectionId, pDefinition, sketchToSheet); es != Tyrn::eOk)
        return es;
    const TyDbPolyline* pPolyline = TyDbPolyline::cast(pDefinition.object());
    if (!pPolyline)
        return Tyrn::eNotApplicable;
    read.definitionVertexCount = std::min(int32_t(pPolyline->numVerts()), TyHostUi::kMaxSymbolPoints);
    for (int i = 0; i < read.definitionVertexCount; ++i) {
        TyGePoint3d vertex;
        pPolyline->getPointAt(unsigned(i), vertex);
        read.definitionVertices[i] = sheetPoint(vertex.transformBy(sketchToSheet));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDetail(const TyDbObjectId& detailId, TyHostUi::PlateSymbols& read)
{
    TyDbObjectPointer<TyDbDetailSymbol> pDetail(detailId, TyDb::kForRead);
    if (pDetail.openStatus() != Tyrn::eOk)
        return pDetail.openStatus();
    TyString identifier;
    pDetail->getIdentifier(identifier);
    copyText(identifier, read.detailIdentifier);
    read.detailCentre = sheetPoint(pDetail->origin());
    const TyGeVector2d size = pDetail->boundarySize();
    read.detailRadius = std::max(size.x, size.y) / 2.0;
    TyDbObjectPointer<TyDbEntity> pDefinition;
    TyGeMatrix3d sketchToSheet;
    if (const Tyrn::ErrorStatus es = openDefinition(*pDetail, detailId, pDefinition, sketchToSheet); es != Tyrn::eOk)
        return es;
    const TyDbCircle* pCircle = TyDbCircle::cast(pDefinition.object());
    if (!pCircle)
        return Tyrn::eNotApplicable;
    TyGePoint3d centre = pCircle->center();
    read.definitionCentre = sheetPoint(centre.transformBy(sketchToSheet));
    read.definitionRadius = pCircle->radius() * sketchToSheet.scale();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readNextLabels(TyDbDatabase& database, TyHostUi::PlateSymbols& read)
{
    TyString section;
    TyString detail;
    if (const Tyrn::ErrorStatus es = tydbGetNextSectionSymbolLabel(styleNamed(database, kSectionStyleName), section);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbGetNextDetailSymbolLabel(styleNamed(database, kDetailStyleName), detail);
        es != Tyrn::eOk)
        return es;
    copyText(section, read.nextSectionLabel);
    copyText(detail, read.nextDetailLabel);
    return Tyrn::eOk;
}

// The first section line and detail boundary of the layout.
void findSymbols(TyDbDatabase& database, TyHostUi::PlateSymbols& read)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(layoutBlockOf(database), TyDb::kForRead);
    if (pBlock.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& entityId : pBlock->entityIds()) {
        const TyRxClass* pClass = entityId.objectClass();
        if (read.sectionId.isNull() && pClass && pClass->isDerivedFrom(TyDbSectionSymbol::desc()))
            read.sectionId = entityId;
        if (read.detailId.isNull() && pClass && pClass->isDerivedFrom(TyDbDetailSymbol::desc()))
            read.detailId = entityId;
    }
}

// ----- The section and detail views defined by the symbols

// The base view's first sketch of the kind that names no view yet.
template <class Sketch>
Sketch* undefinedSketchOf(const TyDbViewRep& view)
{
    const TyRxSketchManager* pManager = view.getSketchManager();
    if (!pManager)
        return nullptr;
    for (Sketch* pSketch : pManager->getSketchObjects<Sketch>()) {
        if (pSketch->childViewId().isNull())
            return pSketch;
    }
    return nullptr;
}

// The sketch of the section line or detail boundary on the base view names the view made from
// it, the base view open for write so that its sketches are filed again.
template <class Sketch>
Tyrn::ErrorStatus nameDefinedView(TyDbDatabase& database, const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pBase(baseViewOf(database), TyDb::kForWrite);
    if (pBase.openStatus() != Tyrn::eOk)
        return pBase.openStatus();
    Sketch* pSketch = undefinedSketchOf<Sketch>(*pBase);
    if (!pSketch)
        return Tyrn::eNotApplicable;
    pSketch->setChildViewId(viewId);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyHostUi::defineViewBySymbol(TyDbDatabase& database, const TyDbObjectId& viewId, int32_t view)
{
    if (view == TyHostUi::kPlateSection)
        return nameDefinedView<TyRxSectionSketch>(database, viewId);
    if (view == TyHostUi::kPlateDetail)
        return nameDefinedView<TyRxDetailSketch>(database, viewId);
    return Tyrn::eOk;
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiDrawPlateSymbols(TyDbDatabase* pDatabase)
{
    if (!pDatabase)
        return Tyrn::eInvalidInput;
    const TyDbObjectId viewId = baseViewOf(*pDatabase);
    if (viewId.isNull())
        return Tyrn::eNotApplicable;
    if (const Tyrn::ErrorStatus es = drawSectionLine(*pDatabase, viewId); es != Tyrn::eOk)
        return es;
    return drawDetailBoundary(*pDatabase, viewId);
}

extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tyHostUiReadPlateSymbols(TyDbDatabase* pDatabase,
                                                                    TyHostUi::PlateSymbols* pSymbols)
{
    if (!pDatabase || !pSymbols)
        return Tyrn::eInvalidInput;
    TyHostUi::PlateSymbols read;
    findSymbols(*pDatabase, read);
    if (read.sectionId.isNull() || read.detailId.isNull())
        return Tyrn::eNotApplicable;
    if (const Tyrn::ErrorStatus es = readSection(read.sectionId, read); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDetail(read.detailId, read); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readNextLabels(*pDatabase, read); es != Tyrn::eOk)
        return es;
    *pSymbols = read;
    return Tyrn::eOk;
}
