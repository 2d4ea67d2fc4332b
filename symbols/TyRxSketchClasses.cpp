// The free, symbol, section and detail sketch classes: shells whose implementation objects hold
// the sketch's data.
#include "symbols/TyRxSketchClasses.h"

#include "rx/TyRxClass.h"

TYRX_CONS_DEFINE_MEMBERS(TyRxFreeSketch, TyRxSketchObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxSymbolSketch, TyRxSketchObject)
TYRX_CONS_DEFINE_MEMBERS(TyRxSectionSketch, TyRxSymbolSketch)
TYRX_CONS_DEFINE_MEMBERS(TyRxDetailSketch, TyRxSymbolSketch)

// Not built yet: the implementation objects of the four classes; a sketch made now has none.
TyRxFreeSketch::TyRxFreeSketch() = default;
TyRxFreeSketch::TyRxFreeSketch(TyRxSketchManager*, uint16_t) {}
TyRxSymbolSketch::TyRxSymbolSketch() = default;
TyRxSectionSketch::TyRxSectionSketch() = default;
TyRxSectionSketch::TyRxSectionSketch(TyRxSketchManager*, uint16_t) {}
TyRxDetailSketch::TyRxDetailSketch() = default;
TyRxDetailSketch::TyRxDetailSketch(TyRxSketchManager*, uint16_t) {}

TyDbObjectId TyRxSymbolSketch::symbolObjId() const
{
    // Not built yet: the symbol id the implementation object holds.
    return TyDbObjectId();
}

void TyRxSymbolSketch::setSymbolObjId(TyDbObjectId)
{
    // Not built yet: the implementation object that keeps the symbol id.
}

TyDbObjectId TyRxSymbolSketch::childViewId() const
{
    // Not built yet: the child view id the implementation object holds.
    return TyDbObjectId();
}

void TyRxSymbolSketch::setChildViewId(TyDbObjectId)
{
    // Not built yet: the implementation object that keeps the child view id.
}

TyDbObjectId TyRxSymbolSketch::definitionEntityId() const
{
    // Not built yet: the definition entity id the implementation object holds.
    return TyDbObjectId();
}

void TyRxSymbolSketch::setDefinitionEntityId(const TyDbObjectId&)
{
    // Not built yet: making an entity the sketch's definition.
}

bool TyRxSymbolSketch::isDefinitionDifferentWithLastEvaluated() const
{
    // Not built yet: comparing the definition with its last-evaluated copy.
    return false;
}

Tyrn::ErrorStatus TyRxSymbolSketch::updateLastEvaluatedDefintionEntity()
{
    // Not built yet: taking a new copy of the definition entity; a sketch now has no definition.
    return Tyrn::eNullBlockName;
}

Tyrn::ErrorStatus TyRxSymbolSketch::getConstructionGeometry(TyArray<TyDbObjectId>&)
{
    // Not built yet: the sketch's entities without its definition entity.
    return Tyrn::eNotImplementedYet;
}

Tyrn::ErrorStatus TyRxSymbolSketch::createDefinitionConstraints()
{
    // Not built yet: the constraints of a rectangular detail boundary; a section sketch has none.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyRxSymbolSketch::inferConstraints(const TyGePoint3d&, TyDbPointRef::OsnapType,
                                                     const TyArray<TyDbFullSubentPath>&)
{
    // Not built yet: the definition's sub-entities at the point; a sketch without a definition has
    // no vertex or edge there.
    return Tyrn::eNotApplicable;
}

void TyRxSymbolSketch::associateSymbolAndDefinition()
{
    // Not built yet: registering the definition entity as the view's cut definition.
}

bool TyRxSymbolSketch::isConstructionGeometry(const TyDbEntity&) const
{
    // Not built yet: reading the entity's sketch mark.
    return false;
}
