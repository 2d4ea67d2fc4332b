// The installed cloud service host and the listener the module hands it.
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHostForTests.h"

#include "LumbraDocEventListener.h"

#include <memory>
#include <vector>

namespace {

ITyLumbraServiceHost* mspHost = nullptr;
std::unique_ptr<LumbraDocEventListener> mspListener;
// Listeners handed to hosts that were replaced without being cleared first: such a host may
// still call its listener, so it stays alive while the module is loaded.
std::vector<std::unique_ptr<LumbraDocEventListener>> msRetiredListeners;

}

void TyDbViewRepUtil::setTyLumbraServiceHost(ITyLumbraServiceHost* pHost)
{
    mspHost = pHost;
    if (!pHost) {
        mspListener.reset();
        return;
    }
    if (mspListener)
        msRetiredListeners.push_back(std::move(mspListener));
    mspListener = std::make_unique<LumbraDocEventListener>();
    pHost->listener = mspListener.get();
}

ITyLumbraServiceHost* TyDbViewRepUtil::getTyLumbraServiceHost()
{
    return mspHost;
}

ILumbraDocEventListener* TyDbViewRepUtil::lumbraDocEventListenerForTests()
{
    return mspListener.get();
}

void TyDbViewRepUtil::resetTyLumbraServiceHostForTests()
{
    mspHost = nullptr;
    mspListener.reset();
    msRetiredListeners.clear();
}
