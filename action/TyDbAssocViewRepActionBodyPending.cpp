// The view action body's label operations, whose behaviour the label update brings; until then
// each gives the answer of a view without a label.
#include "action/TyDbAssocViewRepActionBody.h"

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

void TyDbAssocViewRepActionBody::updateViewLabel(TyDbAssocDraggingState, bool)
{
    // Not built yet: the label update; a view without it leaves its label as it is.
}
