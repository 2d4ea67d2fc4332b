#pragma once
// Internal to the module: shared between its folders, not exported.
// The view action's evaluation state of the process back to its start, for the tests' host.

// The product code is asked again at the next evaluation, and no drag has set the border offset.
void tyhvResetActionEvaluationForTests();
