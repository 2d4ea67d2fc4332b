#pragma once
// A recording graphics host for tests: it lends the host's real graphics kernels and manager, as
// the user-interface module's host does, and counts what was lent and given back. A test may have
// it refuse to lend a kernel.
#include "gs/TyGs.h"
#include "output/TyHvImageUtil.h"

#include <memory>
#include <vector>

class TyHvRecordingGsHost : public TyHvImageUtil::GsHost {
public:
    TyHvRecordingGsHost() = default;
    TyHvRecordingGsHost(const TyHvRecordingGsHost&) = delete;
    TyHvRecordingGsHost& operator=(const TyHvRecordingGsHost&) = delete;

    TyGsManager* gsManager() override;
    TyGsGraphicsKernel* acquireGraphicsKernel() override;
    void releaseGraphicsKernel(TyGsGraphicsKernel* pKernel) override;

    // Whether acquireGraphicsKernel lends one (it does by default).
    bool lendsKernels = true;
    int acquired() const { return mAcquired; }
    int released() const { return mReleased; }
    // Kernels lent and not given back.
    int outstanding() const { return int(mLent.size()); }

private:
    TyGsManager mManager;
    std::vector<std::unique_ptr<TyGsGraphicsKernel>> mLent;
    int mAcquired = 0;
    int mReleased = 0;
};

// Installs the host for the scope and uninstalls it at its end.
class TyHvScopedGsHost {
public:
    explicit TyHvScopedGsHost(TyHvImageUtil::GsHost* pHost) { TyHvImageUtil::GsHost::set(pHost); }
    ~TyHvScopedGsHost() { TyHvImageUtil::GsHost::set(nullptr); }
    TyHvScopedGsHost(const TyHvScopedGsHost&) = delete;
    TyHvScopedGsHost& operator=(const TyHvScopedGsHost&) = delete;
};
