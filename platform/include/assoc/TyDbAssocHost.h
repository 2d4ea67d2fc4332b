#pragma once
// The start of the association framework in the host: registers its classes and makes it take
// part in deep clones.
#include "TyHostExport.h"

// Starts the database host first; calling it again does nothing more.
TYHOST_EXPORT void tyassocInitHost();
