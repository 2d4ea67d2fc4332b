/*
 * Sets the mOutput global to 0 for the lifetime of an object, if its database is the working one,
 * and then restores it.
 */
#include "viewutil/TyDbViewRepUtilMutterSuppressor.h"

#include "db/TyDbHostApplicationServices.h"

TyDbViewRepUtil::mutterSuppressor::mutterSuppressor(const TyDbDatabase* pDb)
{
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    if (!pDb || pDb != pServices->workingDatabase())
        return;
    TyDbGlobals* pGlobals = pServices->workingGlobals() ? pServices->workingGlobals() : getDefaultGlobals();
    // A nested suppressor finds 0 and saves nothing, leaving the restore to the outer one.
    if (pGlobals->mOutput == 0)
        return;
    mpGlobals = pGlobals;
    mSavedOutput = pGlobals->mOutput;
    pGlobals->mOutput = 0;
}

TyDbViewRepUtil::mutterSuppressor::~mutterSuppressor()
{
    if (mpGlobals)
        mpGlobals->mOutput = mSavedOutput;
}
