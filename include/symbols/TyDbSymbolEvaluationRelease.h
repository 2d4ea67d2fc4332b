#pragma once
// Internal to the module: shared between its folders, not exported.
// The end of the view symbols' global evaluation callback at unload, so that the host never
// calls into an unloaded module.

// Withdraws the callback from the host's global evaluation callbacks and deletes it, when it
// was made; the next use makes a new one.
void releaseSymbolEvaluationCallback();
