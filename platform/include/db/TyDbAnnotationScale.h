#pragma once
// An annotation scale: a scale of the drawing's annotation-scale collection, read the way the
// collection's users read its contexts (answers through statuses, the object id as the scale's
// identifier in the collection).
#include "TyHostExport.h"
#include "db/TyDbScale.h"

class TYHOST_EXPORT TyDbAnnotationScale : public TyDbScale {
public:
    TYRX_DECLARE_MEMBERS(TyDbAnnotationScale);
    TyDbAnnotationScale();
    ~TyDbAnnotationScale() override;

    Tyrn::ErrorStatus getName(TyString& name) const;
    // The scale value, paper units divided by drawing units.
    Tyrn::ErrorStatus getScale(double& scale) const;
    using TyDbScale::isTemporaryScale;
    Tyrn::ErrorStatus isTemporaryScale(bool& temporary) const;
    // The identifier that tells the scale apart in its collection: its object id (null until it
    // is added).
    TyDbObjectId uniqueIdentifier() const;
    // The name of the collection the scale belongs to.
    const char16_t* collectionName() const;
};
