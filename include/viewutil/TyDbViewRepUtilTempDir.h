#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the cached temporary folders of TyDbViewRepUtil.
namespace TyDbViewRepUtil {
// Empties both cached folders, so that the next call asks the operating system again.
void resetTempDirForTests();
}
