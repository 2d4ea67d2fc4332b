#pragma once
// The base of the geometry library's 3D entities: objects held by pointer, asked for their kind,
// copied through copy(), transformed in place and deleted through this base.
#include "TyHostExport.h"
#include "ge/TyGeEntityId.h"

class TyGeMatrix3d;

class TYHOST_EXPORT TyGeEntity3d {
public:
    virtual ~TyGeEntity3d();

    // The most derived kind of the entity.
    virtual TyGe::EntityId type() const = 0;
    // True when the entity is of `kind` or of a kind derived from it.
    virtual bool isKindOf(TyGe::EntityId kind) const;
    // A new entity of the same kind and geometry; the caller deletes it.
    virtual TyGeEntity3d* copy() const = 0;
    virtual TyGeEntity3d& transformBy(const TyGeMatrix3d& m) = 0;

protected:
    TyGeEntity3d() = default;
    TyGeEntity3d(const TyGeEntity3d&) = default;
    TyGeEntity3d& operator=(const TyGeEntity3d&) = default;
};
