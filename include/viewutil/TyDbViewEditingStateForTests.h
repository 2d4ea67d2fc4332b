#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the view-editing mark: back to its value at load (no view being edited).
void tyhvResetViewEditingStateForTests();
