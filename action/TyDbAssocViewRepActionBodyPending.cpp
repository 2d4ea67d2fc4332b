// The view action body's symbol, label and hatch operations, whose behaviour the action's
// evaluation brings; until then each gives the answer of a view without them.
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

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setShowViewLabel(bool, bool)
{
    assertWriteEnabled();
    // Not built yet: the label update; a view without it has no label to show.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getViewLabelOffset(TyGeVector2d&, bool) const
{
    assertReadEnabled();
    // Not built yet: the label placement; a view without it has no label offset.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewLabelOffset(const TyGeVector2d&, bool) const
{
    assertReadEnabled();
    // Not built yet: the label placement; a view without it has no label offset.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getViewLabelPosition(TyDbViewProp::LabelPositionType&) const
{
    assertReadEnabled();
    // Not built yet: the label placement; a view without it has no label position.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setViewLabelPosition(TyDbViewProp::LabelPositionType) const
{
    assertReadEnabled();
    // Not built yet: the label placement; a view without it has no label position.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::getShowHatch(bool&) const
{
    assertReadEnabled();
    // Not built yet: the section-hatch manager; a view without it answers as one without the
    // manager parameter.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepActionBody::setShowHatch(bool, bool)
{
    assertWriteEnabled();
    // Not built yet: the section-hatch manager; a view without it answers as one without the
    // manager parameter.
    return Tyrn::eNotApplicable;
}
