/*
 * Turns the text of a handle into an entity name by way of the working database.
 */
#include "db/TyDbEntityNames.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbHandle.h"
#include "db/TyDbHostApplicationServices.h"

int tydbHandEnt(const char16_t* handleText, TyDbAdsName name)
{
    // Cleared before any check, so that the error returns leave a pair of zeros, not an old name.
    name[0] = 0;
    name[1] = 0;
    TyDbDatabase* pDatabase = tydbHostApplicationServices()->workingDatabase();
    TyDbHandle handle;
    if (!pDatabase || !handleText || !TyDbHandle::parse(handleText, handle))
        return kTyRtError;
    TyDbObjectId id;
    if (pDatabase->getTyDbObjectId(id, false, handle) != Tyrn::eOk)
        return kTyRtError;
    tydbGetAdsName(name, id);
    return kTyRtNorm;
}
