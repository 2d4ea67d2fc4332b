#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the process-wide switches of TyDbViewRepUtil.
namespace TyDbViewRepUtil {
// Every switch back to its value at load: no current entity, borders drawn, the dirty check of
// cloud-design views on.
void resetSwitchesForTests();
}
