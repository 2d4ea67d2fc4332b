// The view action body's symbol operations, whose behaviour the symbols bring; until then each
// gives the answer of a view without them.
#include "action/TyDbAssocViewRepActionBody.h"

TyDbObjectId TyDbAssocViewRepActionBody::viewSymbol() const
{
    assertReadEnabled();
    // Not built yet: the parent's symbol sketches; a view without them has no defining symbol.
    return TyDbObjectId();
}

void TyDbAssocViewRepActionBody::viewSymbols(TyDbObjectIdArray&, bool) const
{
    assertReadEnabled();
    // Not built yet: the symbols of the symbol parameters; none are appended.
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::removeViewSymbolParam(const TyDbObjectId&)
{
    assertWriteEnabled();
    // Not built yet: the symbol sketches a symbol parameter's removal takes along; no parameter
    // is removed.
    return Tyrn::eOk;
}

void TyDbAssocViewRepActionBody::updateViewSymbols(TyDbAssocDraggingState)
{
    // Not built yet: the symbols drawn on the view; a view without them has none to update.
}

void TyDbAssocViewRepActionBody::processTransientDetailSymbol()
{
    // Not built yet: the detail symbol class; a view without detail symbols drags none.
}

void TyDbAssocViewRepActionBody::updateParentDetailSymbol()
{
    // Not built yet: the detail symbol class; no parent holds one to update.
}

void TyDbAssocViewRepActionBody::symbolsChangedImmediately()
{
    // Not built yet: the symbols' notifications to the events interface; a view without symbols
    // has none to send.
}

bool TyDbAssocViewRepActionBody::isSymbolChangedDirectly(const TyDbObjectId&)
{
    // Not built yet: the symbol parameters' dependencies; no symbol counts as changed directly.
    return false;
}
