#include "border/TyDbImpViewBorder.h"

TyDbImpViewBorder::TyDbImpViewBorder() = default;

TyDbImpViewBorder::~TyDbImpViewBorder() = default;

TyDbObjectId TyDbImpViewBorder::standardScaleId() const
{
    // Not built yet: the remembered id; a border without one has a custom scale.
    return TyDbObjectId();
}

Tyrn::ErrorStatus TyDbImpViewBorder::setStandardScale(const TyDbObjectId&)
{
    // Not built yet: the direction that carries the scale and the remembered id.
    return Tyrn::eNotApplicable;
}
