/*
 * Puts section and detail symbols on a parent view and ties each to the view it defines. Both
 * kinds take the same path: openParent gathers what is needed from the parent, the symbol is set
 * up in memory, postSymbol adds it to the layout block, and defineSymbol makes its sketch,
 * definition and parameter. The order matters, since each step works with ids or objects the one
 * before produced. The first failing status is returned at once, and this code does not undo the
 * steps already done.
 */
#include "TyHvSymbolBuilder.h"

#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbObjectPointer.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"

#include <memory>

namespace TyHvSymbolBuilder {

namespace {

using Body = TyDbAssocViewRepActionBody;

// The parent's layout block, its sketch manager and its border's centre.
struct Parent {
    TyDbObjectId layoutBlockId;
    // Borrowed from the parent view and still used after that view is closed; it is not deleted
    // here.
    TyRxSketchManager* pManager = nullptr;
    TyGePoint3d center;
};

Tyrn::ErrorStatus openParent(const TyDbObjectId& parentViewId, Parent& parent)
{
    TyDbObjectId borderId;
    TyDbObjectId layoutId;
    {
        // The scope closes the view again before later steps work on it by its id; only the ids
        // and the manager are carried out.
        TyDbObjectPointer<TyDbViewRep> pView(parentViewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return pView.openStatus();
        const TyDbImpViewRep& view = *TyDbImpViewRep::of(pView.object());
        layoutId = view.layoutId();
        parent.pManager = view.getSketchManager();
        borderId = view.viewBorderId();
    }
    // Checked before any symbol is posted, because defineSymbol uses the manager without a further
    // test.
    if (!parent.pManager)
        return Tyrn::eNullObjectPointer;
    {
        TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
        if (pLayout.openStatus() != Tyrn::eOk)
            return pLayout.openStatus();
        parent.layoutBlockId = pLayout->getBlockTableRecordId();
    }
    TyDbObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    parent.center = pBorder->centerPoint3d(false);
    return Tyrn::eOk;
}

// The symbol posted to the parent's layout; the layout owns it from then on.
Tyrn::ErrorStatus postSymbol(const Parent& parent, std::unique_ptr<TyDbViewSymbol> pSymbol, TyDbObjectId& symbolId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pLayout(parent.layoutBlockId, TyDb::kForWrite);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    // The pointer is only lent here, so if the append fails the unique_ptr still owns the symbol
    // and deletes it on return.
    if (const Tyrn::ErrorStatus es = pLayout->appendTyDbEntity(symbolId, pSymbol.get()); es != Tyrn::eOk)
        return es;
    // Once appended, the symbol must not be deleted by the unique_ptr, hence the release; closing
    // it lets the following steps open it for write by its id.
    pSymbol.release()->close();
    return Tyrn::eOk;
}

// The sketch of class T naming the symbol and the view it defines, the symbol's definition made
// in it, and the parent's parameter on the symbol.
template <class T>
Tyrn::ErrorStatus defineSymbol(const TyDbObjectId& parentViewId, const Parent& parent, const TyDbObjectId& childViewId,
                               SymbolIds& ids)
{
    T* pSketch = parent.pManager->create<T>();
    if (!pSketch)
        return Tyrn::eNullObjectPointer;
    // The sketch is told its symbol and child view first, so that both are set when
    // createDefinition receives it.
    pSketch->setSymbolObjId(ids.symbolId);
    pSketch->setChildViewId(childViewId);
    {
        // Held open for write only in this scope, so the symbol is closed before the constraints
        // are made and the parent is linked to it.
        TyDbObjectPointer<TyDbViewSymbol> pSymbol(ids.symbolId, TyDb::kForWrite);
        if (pSymbol.openStatus() != Tyrn::eOk)
            return pSymbol.openStatus();
        if (const Tyrn::ErrorStatus es = pSymbol->createDefinition(pSketch); es != Tyrn::eOk)
            return es;
    }
    // Read only after createDefinition has succeeded, as that is the step given the sketch to make
    // the definition in.
    ids.definitionId = pSketch->definitionEntityId();
    if (const Tyrn::ErrorStatus es = pSketch->createDefinitionConstraints(); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyDbAssocViewRepActionBodyUtil::setViewSymbolToViewRep(parentViewId, ids.symbolId);
        es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<Body> pBody(TyDbAssocViewRepActionBodyUtil::viewRepActionBodyId(parentViewId), TyDb::kForRead);
    if (pBody.openStatus() != Tyrn::eOk)
        return pBody.openStatus();
    const TyDbObjectIdArray paramIds = pBody->paramsAtName(Body::kViewSymbolParamName);
    // A parent can hold several symbols under this one name, so the last parameter is taken as the
    // one just added: after a section and then a detail symbol, the detail's is the second of two.
    // An empty list gives a null paramId but still eOk, so a caller who needs the parameter must
    // test the id.
    ids.paramId = paramIds.isEmpty() ? TyDbObjectId() : paramIds.last();
    return Tyrn::eOk;
}

// The view style of the view the symbol defines.
TyDbObjectId styleOf(const TyDbObjectId& viewId)
{
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    // A view that can't be opened gives a null style id rather than an error, and the symbol is
    // then given that null id.
    return pView.openStatus() == Tyrn::eOk ? TyDbImpViewRep::of(pView.object())->viewStyleId() : TyDbObjectId();
}

}

Tyrn::ErrorStatus addSectionSymbol(const TyDbObjectId& parentViewId, const TyDbObjectId& sectionViewId,
                                   const TyDbObjectId& styleId, const TyGePoint3d& from, const TyGePoint3d& to,
                                   const char16_t* label, SymbolIds& ids)
{
    // Everything up to postSymbol leaves the drawing unchanged: a failure there just discards the
    // symbol still held in memory.
    Parent parent;
    if (const Tyrn::ErrorStatus es = openParent(parentViewId, parent); es != Tyrn::eOk)
        return es;
    auto pSymbol = std::make_unique<TyDbSectionSymbol>();
    pSymbol->setOwningViewRep(parentViewId);
    if (const Tyrn::ErrorStatus es = pSymbol->setSectionPoints(TyGePoint3dArray{from, to}); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = postSymbol(parent, std::move(pSymbol), ids.symbolId); es != Tyrn::eOk)
        return es;
    {
        // Style and label are set through a second opening by id, which must end with this scope
        // because defineSymbol opens the same symbol for write.
        TyDbObjectPointer<TyDbSectionSymbol> pPosted(ids.symbolId, TyDb::kForWrite);
        if (pPosted.openStatus() != Tyrn::eOk)
            return pPosted.openStatus();
        pPosted->setSymbolStyleId(styleId);
        if (const Tyrn::ErrorStatus es = pPosted->setLabelNameAt(0, label); es != Tyrn::eOk)
            return es;
    }
    return defineSymbol<TyRxSectionSketch>(parentViewId, parent, sectionViewId, ids);
}

Tyrn::ErrorStatus addDetailSymbol(const TyDbObjectId& parentViewId, const TyDbObjectId& detailViewId,
                                  const TyDbObjectId& styleId, const TyGePoint3d& center, double radius,
                                  const char16_t* label, SymbolIds& ids)
{
    Parent parent;
    if (const Tyrn::ErrorStatus es = openParent(parentViewId, parent); es != Tyrn::eOk)
        return es;
    auto pSymbol = std::make_unique<TyDbDetailSymbol>();
    pSymbol->setOwningViewRep(parentViewId);
    pSymbol->setOrigin(center);
    // The size is given as a diameter along x with y at 0: a radius of 3 becomes (6, 0).
    if (const Tyrn::ErrorStatus es = pSymbol->setBoundarySize(TyGeVector2d(2 * radius, 0)); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = postSymbol(parent, std::move(pSymbol), ids.symbolId); es != Tyrn::eOk)
        return es;
    {
        TyDbObjectPointer<TyDbDetailSymbol> pPosted(ids.symbolId, TyDb::kForWrite);
        if (pPosted.openStatus() != Tyrn::eOk)
            return pPosted.openStatus();
        pPosted->setSymbolStyleId(styleId);
        if (const Tyrn::ErrorStatus es = pPosted->setIdentifier(label); es != Tyrn::eOk)
            return es;
    }
    return defineSymbol<TyRxDetailSketch>(parentViewId, parent, detailViewId, ids);
}

Tyrn::ErrorStatus addPlateSymbols(const TyDbObjectId& baseViewId, const TyDbObjectId& sectionViewId,
                                  const TyDbObjectId& detailViewId, PlateSymbols& symbols)
{
    // Opened here only for the border's centre; addSectionSymbol and addDetailSymbol each gather
    // the parent again for themselves.
    Parent parent;
    if (const Tyrn::ErrorStatus es = openParent(baseViewId, parent); es != Tyrn::eOk)
        return es;
    const TyGePoint3d& c = parent.center;
    // The section line is vertical through the border's centre and runs upwards, both ends at z =
    // 0. With the centre at (10, 8), both ends have x = 10 and lie kSectionLineHalfLength below
    // and above y = 8.
    const TyGePoint3d from(c.x, c.y - kSectionLineHalfLength, 0);
    const TyGePoint3d to(c.x, c.y + kSectionLineHalfLength, 0);
    if (const Tyrn::ErrorStatus es =
            addSectionSymbol(baseViewId, sectionViewId, styleOf(sectionViewId), from, to, u"A", symbols.section);
        es != Tyrn::eOk)
        return es;
    // The detail circle has the same centre, so the section line passes through its middle. If
    // this call fails, symbols.section is already filled and its symbol already posted.
    return addDetailSymbol(baseViewId, detailViewId, styleOf(detailViewId), TyGePoint3d(c.x, c.y, 0), kDetailRadius,
                           u"B", symbols.detail);
}

}
