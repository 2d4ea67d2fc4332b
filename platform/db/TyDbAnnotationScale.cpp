/*
 * Offers the scale's name, value and temporary flag through status-returning getters that copy
 * into the caller's reference and always return eOk.
 */
#include "db/TyDbAnnotationScale.h"

#include "db/TyDbObjectContextManager.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAnnotationScale, TyDbScale, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"ANNOTATIONSCALE", u"TyDb");

TyDbAnnotationScale::TyDbAnnotationScale() = default;

TyDbAnnotationScale::~TyDbAnnotationScale() = default;

Tyrn::ErrorStatus TyDbAnnotationScale::getName(TyString& name) const
{
    name = scaleName();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAnnotationScale::getScale(double& scale) const
{
    // Written with this-> because the out parameter hides the member function of the same name.
    scale = this->scale();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAnnotationScale::isTemporaryScale(bool& temporary) const
{
    // Calls the overload without arguments, not itself.
    temporary = isTemporaryScale();
    return Tyrn::eOk;
}

TyDbObjectId TyDbAnnotationScale::uniqueIdentifier() const
{
    return objectId();
}

const char16_t* TyDbAnnotationScale::collectionName() const
{
    return kTyDbAnnotationScalesCollection;
}
