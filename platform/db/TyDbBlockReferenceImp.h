#pragma once
// The block and the placement of a block reference, as the reference keeps them and as a filed
// host part holds them while a record is read.
#include "db/TyDbBlockReference.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector3d.h"

struct TyDbBlockReference::Imp {
    // The placement a block transform is made of.
    struct Placement {
        TyGePoint3d mPosition;
        TyGeScale3d mScale;
        double mRotation = 0.0;
        TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    };

    TyDbObjectId mBlockTableRecord;
    Placement mPlacement;
};
