#pragma once
// The base of the geometry library's 2D entities: objects held by pointer, asked for their kind,
// copied through copy(), transformed in place and deleted through this base.
#include "TyHostExport.h"
#include "ge/TyGeEntityId.h"

class TyGeMatrix2d;

class TYHOST_EXPORT TyGeEntity2d {
public:
    virtual ~TyGeEntity2d();

    // The most derived kind of the entity.
    virtual TyGe::EntityId type() const = 0;
    // True when the entity is of `kind` or of a kind derived from it.
    virtual bool isKindOf(TyGe::EntityId kind) const;
    // A new entity of the same kind and geometry; the caller deletes it.
    virtual TyGeEntity2d* copy() const = 0;
    virtual TyGeEntity2d& transformBy(const TyGeMatrix2d& m) = 0;

protected:
    TyGeEntity2d() = default;
    TyGeEntity2d(const TyGeEntity2d&) = default;
    TyGeEntity2d& operator=(const TyGeEntity2d&) = default;
};
