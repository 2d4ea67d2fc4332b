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

// The installed host is still alive while it is cleared and may keep its member after: it is
// detached from the listener before the listener goes.
void destroyListener()
{
    if (mspHost && mspHost->listener == mspListener.get())
        mspHost->listener = nullptr;
    mspListener.reset();
}

}

void TyDbViewRepUtil::setTyLumbraServiceHost(ITyLumbraServiceHost* pHost)
{
    if (!pHost) {
        destroyListener();
        mspHost = nullptr;
        return;
    }
    mspHost = pHost;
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
