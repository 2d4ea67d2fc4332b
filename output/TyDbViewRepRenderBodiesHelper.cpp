#include "output/TyDbViewRepRenderBodiesHelper.h"

TyDbViewRepRenderBodiesHelper::~TyDbViewRepRenderBodiesHelper()
{
    clearTransientBodies();
}

Tyrn::ErrorStatus TyDbViewRepRenderBodiesHelper::getBodiesForRendering(const TyDbObjectId&, const TyDbObjectId&,
                                                                       TyArray<TyDbObjectId>&, bool, bool)
{
    // Not built yet: the body records of the view's body manager and the transient copies made
    // from them; without records there is no body to gather and nothing is appended.
    return Tyrn::eOk;
}

void TyDbViewRepRenderBodiesHelper::clearTransientBodies()
{
    // Not built yet: the transient entities; the helper makes none, so none is erased.
}
