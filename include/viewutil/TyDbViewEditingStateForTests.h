#pragma once
// Test access to the view-editing mark: back to its value at load (no view being edited).
void tyhvResetViewEditingStateForTests();
