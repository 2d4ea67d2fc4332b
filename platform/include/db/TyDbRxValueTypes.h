#pragma once
// The value types the database library adds to the property system: object ids, line weights
// and visibility, so that properties can carry them in a TyRxValue.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "rx/TyRxValue.h"

template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDbObjectId>::value();
template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDb::LineWeight>::value();
template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<TyDb::Visibility>::value();

// Makes them, so that they are in the class dictionary before any module asks for them.
TYHOST_EXPORT void tydbMakeValueTypes();
