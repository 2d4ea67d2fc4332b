#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the cached switch of the performance-timing log.
namespace TyHvPerfUtil {
// Forgets the switch, so that the next question reads the environment setting again.
void resetPerfTimingLogForTests();
}
