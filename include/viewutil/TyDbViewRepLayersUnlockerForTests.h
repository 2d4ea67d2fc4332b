#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the count of live TyDbViewRepLayersUnlocker scopes.
#include <cstdint>

uint32_t tyhvLiveLayersUnlockersForTests();
// Back to no live unlocker.
void tyhvResetLayersUnlockersForTests();
