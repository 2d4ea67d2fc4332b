/*
 * Holds the state common to filers of the binary form, which are the database, the filer type, a
 * status and the version pair, and answers for a filer that has no position.
 */
#include "db/TyDbDwgFiler.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDwgFiler, TyRxObject);

TyDbDwgFiler::TyDbDwgFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : mFilerType(filerType), mpDatabase(pDatabase)
{
}

TyDbDwgFiler::~TyDbDwgFiler() = default;

void TyDbDwgFiler::setFilerStatus(Tyrn::ErrorStatus status)
{
    // The first failure stays: a later one cannot replace it, and passing eOk does not clear it.
    if (mStatus == Tyrn::eOk)
        mStatus = status;
}

TyDb::TyDbDwgVersion TyDbDwgFiler::dwgVersion(TyDb::MaintenanceReleaseVersion& maintenance) const
{
    maintenance = mMaintenance;
    return mVersion;
}

Tyrn::ErrorStatus TyDbDwgFiler::dwgVersion(TyDb::TyDbDwgVersion& version,
                                          TyDb::MaintenanceReleaseVersion& maintenance) const
{
    version = mVersion;
    maintenance = mMaintenance;
    return Tyrn::eOk;
}

void TyDbDwgFiler::setDwgVersion(TyDb::TyDbDwgVersion version, TyDb::MaintenanceReleaseVersion maintenance)
{
    mVersion = version;
    mMaintenance = maintenance;
}

int64_t TyDbDwgFiler::tell() const
{
    return 0;
}

Tyrn::ErrorStatus TyDbDwgFiler::seek(int64_t, int)
{
    // Without a position there is nothing to move, so seeking is refused.
    return Tyrn::eNotApplicable;
}

size_t TyDbDwgFiler::bytesLeft() const
{
    return 0;
}
