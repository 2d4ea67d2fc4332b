#pragma once
// The common properties of an entity, as the entity keeps them and as a filed host part holds
// them while a record is read.
#include "db/TyDb.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectId.h"

struct TyDbEntity::Properties {
    TyDbObjectId mLayerId;
    TyDbObjectId mLinetypeId;
    int16_t mColorIndex = TyDb::kColorByLayer;
    double mLinetypeScale = 1.0;
    TyDb::LineWeight mLineWeight = TyDb::kLnWtByLayer;
    TyDb::Visibility mVisibility = TyDb::kVisible;
};
