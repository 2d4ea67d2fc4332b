/*
 * Lends graphics kernels that it owns in a list until their release destroys them, counting
 * requests even when it refuses one.
 */
#include "TyHvRecordingGsHost.h"

#include <algorithm>

TyGsManager* TyHvRecordingGsHost::gsManager()
{
    return &mManager;
}

TyGsGraphicsKernel* TyHvRecordingGsHost::acquireGraphicsKernel()
{
    ++mAcquired;
    if (!lendsKernels)
        return nullptr;
    mLent.push_back(std::make_unique<TyGsGraphicsKernel>());
    return mLent.back().get();
}

void TyHvRecordingGsHost::releaseGraphicsKernel(TyGsGraphicsKernel* pKernel)
{
    // A null or unknown pointer is counted too, but erases nothing.
    ++mReleased;
    mLent.erase(std::remove_if(mLent.begin(), mLent.end(),
                               [pKernel](const std::unique_ptr<TyGsGraphicsKernel>& p) { return p.get() == pKernel; }),
                mLent.end());
}
