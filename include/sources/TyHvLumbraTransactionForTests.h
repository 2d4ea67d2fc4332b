#pragma once
// Internal to the module: shared between its folders, not exported.
// Test access to the process-wide nesting counts of cloud-design transactions.

// Forgets every database's nesting count, as at load.
void tyhvResetLumbraTransactionCountsForTests();
