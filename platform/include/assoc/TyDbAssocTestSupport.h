#pragma once
// Test-only: puts the association framework's process-wide state back between test cases.
#include "TyHostExport.h"

// Dependency notifications on, whatever disablers left behind; no global evaluation callbacks.
TYHOST_EXPORT void tydbResetAssocForTests();
