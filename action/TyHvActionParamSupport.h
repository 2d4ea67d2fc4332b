#pragma once
// What the view action's parameter classes share: the version that leads their own data in
// both filings, and the rule by which erasing a parameter takes its target with it.
#include "db/TyDbObjectId.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyrnErrorStatus.h"

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbObject;

// Which stored versions a parameter class reads: some accept the first version 0, the others
// only the current one.
enum class TyHvParamVersions { kZeroAndCurrent, kCurrentOnly };

void tyhvParamDwgOutVersion(TyDbDwgFiler* pFiler);
Tyrn::ErrorStatus tyhvParamDwgInVersion(TyDbDwgFiler* pFiler, TyHvParamVersions accepted);
// The subclass marker and the version.
void tyhvParamDxfOutVersion(TyDbDxfFiler* pFiler, const char16_t* className);
Tyrn::ErrorStatus tyhvParamDxfInVersion(TyDbDxfFiler* pFiler, const char16_t* className, TyHvParamVersions accepted);

// Whether erasing the parameter is its own affair: while its database undoes, or the parameter
// itself is undone, targets are left alone and only the base class erases.
bool tyhvParamErasesOnlyItself(const TyDbObject& param);
// Opens the target for read as a T, upgrades it and erases it; a null or erased target is eOk
// and untouched. The failing open or upgrade is answered.
template <class T>
Tyrn::ErrorStatus tyhvParamEraseTarget(const TyDbObjectId& targetId)
{
    if (targetId.isNull() || targetId.isErased())
        return Tyrn::eOk;
    TyDbObjectPointer<T> pTarget(targetId, TyDb::kForRead);
    if (pTarget.openStatus() != Tyrn::eOk)
        return pTarget.openStatus();
    if (const Tyrn::ErrorStatus es = pTarget->upgradeOpen(); es != Tyrn::eOk)
        return es;
    return pTarget->erase();
}
