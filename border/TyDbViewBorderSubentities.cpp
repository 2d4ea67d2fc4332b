// The properties of the edges and components of a view's geometry, addressed through its
// border. Until they are built every sub-entity is one the border does not know.
#include "border/TyDbViewBorder.h"

Tyrn::ErrorStatus TyDbViewBorder::getSubentColor(const TyDbSubentId&, int16_t&) const
{
    // Not built yet: the colour of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentColor(const TyDbSubentId&, int16_t)
{
    // Not built yet: the colour of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::getSubentLayerId(const TyDbSubentId&, TyDbObjectId&) const
{
    // Not built yet: the layer of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentLayer(const TyDbSubentId&, const TyDbObjectId&)
{
    // Not built yet: the layer of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::getSubentLinetypeId(const TyDbSubentId&, TyDbObjectId&) const
{
    // Not built yet: the linetype of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentLinetype(const TyDbSubentId&, const TyDbObjectId&)
{
    // Not built yet: the linetype of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::getSubentLinetypeScale(const TyDbSubentId&, double&) const
{
    // Not built yet: the linetype scale of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentLinetypeScale(const TyDbSubentId&, double)
{
    // Not built yet: the linetype scale of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

const char16_t* TyDbViewBorder::getSubentPlotStyleName(const TyDbSubentId&) const
{
    // Not built yet: the plot style of a sub-entity of the view's geometry.
    return nullptr;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentPlotStyleName(const TyDbSubentId&, const char16_t*)
{
    // Not built yet: the plot style of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::getSubentLineWeight(const TyDbSubentId&, TyDb::LineWeight&) const
{
    // Not built yet: the lineweight of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentLineWeight(const TyDbSubentId&, TyDb::LineWeight)
{
    // Not built yet: the lineweight of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::getSubentVisibility(const TyDbSubentId&, TyDb::Visibility&) const
{
    // Not built yet: the visibility of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::setSubentVisibility(const TyDbSubentId&, TyDb::Visibility)
{
    // Not built yet: the visibility of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbViewBorder::subentIdToNestedEnts(const TyDbSubentId&, TyArray<TyDbFullSubentPath>&) const
{
    // Not built yet: the nested entities of a sub-entity of the view's geometry.
    return Tyrn::eNotApplicable;
}
