#pragma once
// The 2D constraint-group protocol that the host asks of an entity class: whether the entity
// takes part in a 2D constraint group (so that constraint editing offers it). An entity class
// that can attaches a derived extension; the base answers false.
#include "TyHostExport.h"
#include "rx/TyRxObject.h"

class TyDbEntity;

class TYHOST_EXPORT TyDbAssoc2dConstraintGroupPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssoc2dConstraintGroupPE);

    TyDbAssoc2dConstraintGroupPE() = default;
    ~TyDbAssoc2dConstraintGroupPE() override;

    // Whether the entity is governed by a 2D constraint group; false in the base.
    virtual bool isConstrained(const TyDbEntity* pEntity) const;
};
