/*
 * Starts the host and installs a reactor that names edge-style layers; the initializer of a static
 * does both, so repeat calls do nothing more.
 */
#include "BenchModuleHost.h"

#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <string>

namespace bench {

namespace {

class LayerNamingEvents : public TyHvRecordingEventReactor {
public:
    void getViewEdgeLayerName(int32_t edgeStyleType, TyString& name) override
    {
        name = TyString(u"VE_") + TyString::fromUtf8(std::to_string(edgeStyleType));
    }
};

}

void startModuleHost()
{
    static const bool started = [] {
        TyHvHost::start();
        // Static, so the address handed to the manager outlives the lambda.
        static LayerNamingEvents events;
        TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
        return true;
    }();
    (void)started;
}

}
