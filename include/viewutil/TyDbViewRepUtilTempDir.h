#pragma once
// Test access to the cached temporary folders of TyDbViewRepUtil.
namespace TyDbViewRepUtil {
// Empties both cached folders, so that the next call asks the operating system again.
void resetTempDirForTests();
}
