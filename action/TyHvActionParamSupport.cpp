/*
 * Writes and checks the version that leads each parameter class's own data, and decides when an
 * erase stays with the parameter. Both filings use the same version number and the same acceptance
 * rule, so a class reads alike from DWG and DXF.
 */
#include "TyHvActionParamSupport.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "viewutil/TyHvRecordReading.h"

namespace {

// Raising this makes every class that accepts only the current version refuse drawings stored with
// the former one.
constexpr uint16_t kCurrentVersion = 1;
constexpr int kVersionGroup = 70;

bool isAccepted(int version, TyHvParamVersions accepted)
{
    if (accepted == TyHvParamVersions::kCurrentOnly)
        return version == kCurrentVersion;
    // Version 0 passes here but not under kCurrentOnly, 1 passes both, and 2 fails both. The lower
    // bound matters for DXF, where the number is signed.
    return version >= 0 && version <= kCurrentVersion;
}

}

void tyhvParamDwgOutVersion(TyDbDwgFiler* pFiler)
{
    pFiler->writeUInt16(kCurrentVersion);
}

Tyrn::ErrorStatus tyhvParamDwgInVersion(TyDbDwgFiler* pFiler, TyHvParamVersions accepted)
{
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&version); es != Tyrn::eOk)
        return es;
    // Every refused version gets this status, a refused 0 included.
    return isAccepted(version, accepted) ? Tyrn::eOk : Tyrn::eVersionTooNew;
}

void tyhvParamDxfOutVersion(TyDbDxfFiler* pFiler, const char16_t* className)
{
    pFiler->writeSubclassData(className);
    pFiler->writeInt16(kVersionGroup, int16_t(kCurrentVersion));
}

Tyrn::ErrorStatus tyhvParamDxfInVersion(TyDbDxfFiler* pFiler, const char16_t* className, TyHvParamVersions accepted)
{
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kVersionGroup, item); es != Tyrn::eOk)
        return es;
    return isAccepted(item.resval.rint, accepted) ? Tyrn::eOk : Tyrn::eVersionTooNew;
}

bool tyhvParamErasesOnlyItself(const TyDbObject& param)
{
    const TyDbDatabase* pDatabase = param.database();
    // A parameter outside any database has no database to ask, so only its own undo state counts.
    return (pDatabase && pDatabase->isCurrentlyUndoing()) || param.isUndoing();
}
