// The free, symbol, section and detail sketch classes: shells that make their implementation
// object and forward to it.
#include "symbols/TyRxSketchClasses.h"

#include "TyRxImpSketchObject.h"
#include "TyRxSketchMark.h"
#include "action/TyDbAssocViewRepActionBodyUtil.h"
#include "db/TyDbEntity.h"
#include "rx/TyRxClass.h"

TYRX_CONS_DEFINE_MEMBERS(TyRxFreeSketch, TyRxSketchObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxSymbolSketch, TyRxSketchObject)
TYRX_CONS_DEFINE_MEMBERS(TyRxSectionSketch, TyRxSymbolSketch)
TYRX_CONS_DEFINE_MEMBERS(TyRxDetailSketch, TyRxSymbolSketch)

TyRxFreeSketch::TyRxFreeSketch() : TyRxFreeSketch(nullptr, 0) {}

TyRxFreeSketch::TyRxFreeSketch(TyRxSketchManager* pOwner, uint16_t tag)
{
    mpImp = new TyRxImpFreeSketch(pOwner, tag);
}

TyRxSymbolSketch::TyRxSymbolSketch() = default;

TyRxSectionSketch::TyRxSectionSketch() : TyRxSectionSketch(nullptr, 0) {}

TyRxSectionSketch::TyRxSectionSketch(TyRxSketchManager* pOwner, uint16_t tag)
{
    mpImp = new TyRxImpSectionSketch(pOwner, tag);
}

TyRxDetailSketch::TyRxDetailSketch() : TyRxDetailSketch(nullptr, 0) {}

TyRxDetailSketch::TyRxDetailSketch(TyRxSketchManager* pOwner, uint16_t tag)
{
    mpImp = new TyRxImpDetailSketch(pOwner, tag);
}

// Every symbol sketch made is a section or detail sketch, whose implementation is a symbol
// sketch's.
TyRxImpSymbolSketch* TyRxSymbolSketch::symbolImp() const
{
    return static_cast<TyRxImpSymbolSketch*>(mpImp);
}

TyDbObjectId TyRxSymbolSketch::symbolObjId() const
{
    return symbolImp()->symbolObjId();
}

void TyRxSymbolSketch::setSymbolObjId(TyDbObjectId symbolId)
{
    symbolImp()->setSymbolObjId(symbolId);
}

TyDbObjectId TyRxSymbolSketch::childViewId() const
{
    return symbolImp()->childViewId();
}

void TyRxSymbolSketch::setChildViewId(TyDbObjectId childViewId)
{
    symbolImp()->setChildViewId(childViewId);
}

TyDbObjectId TyRxSymbolSketch::definitionEntityId() const
{
    return symbolImp()->definitionEntityId();
}

void TyRxSymbolSketch::setDefinitionEntityId(const TyDbObjectId& entityId)
{
    symbolImp()->setDefinitionEntityId(entityId);
}

bool TyRxSymbolSketch::isDefinitionDifferentWithLastEvaluated() const
{
    return symbolImp()->isDefinitionDifferentWithLastEvaluated();
}

Tyrn::ErrorStatus TyRxSymbolSketch::updateLastEvaluatedDefintionEntity()
{
    return symbolImp()->updateLastEvaluatedDefintionEntity();
}

Tyrn::ErrorStatus TyRxSymbolSketch::getConstructionGeometry(TyArray<TyDbObjectId>& entityIds)
{
    return symbolImp()->getConstructionGeometry(entityIds);
}

Tyrn::ErrorStatus TyRxSymbolSketch::createDefinitionConstraints()
{
    return symbolImp()->createDefinitionConstraints();
}

Tyrn::ErrorStatus TyRxSymbolSketch::inferConstraints(const TyGePoint3d&, TyDbPointRef::OsnapType,
                                                     const TyArray<TyDbFullSubentPath>&)
{
    // Not built yet: inferring constraints from a snap onto view geometry; none is inferred.
    return Tyrn::eNotApplicable;
}

// The answer of the registration is not passed on: a view without action keeps its sketch.
void TyRxSymbolSketch::associateSymbolAndDefinition()
{
    TyDbAssocViewRepActionBodyUtil::setDefinitionToViewRep(symbolImp()->owningViewRepId(), definitionEntityId(),
                                                           sketchTag());
}

bool TyRxSymbolSketch::isConstructionGeometry(const TyDbEntity& entity) const
{
    if (entity.objectId() == definitionEntityId())
        return false;
    return tyhvReadSketchMark(entity).isTag(sketchTag());
}
