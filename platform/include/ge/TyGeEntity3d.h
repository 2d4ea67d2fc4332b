#pragma once
// The base of the geometry library's 3D entities: objects held by pointer, copied through
// copy() and deleted through this base.
#include "TyHostExport.h"

class TYHOST_EXPORT TyGeEntity3d {
public:
    virtual ~TyGeEntity3d();

    // A new entity of the same kind and geometry; the caller deletes it.
    virtual TyGeEntity3d* copy() const = 0;

protected:
    TyGeEntity3d() = default;
    TyGeEntity3d(const TyGeEntity3d&) = default;
    TyGeEntity3d& operator=(const TyGeEntity3d&) = default;
};
