#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the installed cloud service host and the listeners made for hosts.
class ILumbraDocEventListener;

namespace TyDbViewRepUtil {
// The listener made for the host installed last; null when none is recorded.
ILumbraDocEventListener* lumbraDocEventListenerForTests();
// Forgets the installed host and destroys every listener made so far.
void resetTyLumbraServiceHostForTests();
}
