#pragma once
// Start-up of the host's model-documentation services: registers their classes on top of the
// database's. The host program calls it once at start; tests call it after resetting the host.
#include "TyHostExport.h"

TYHOST_EXPORT void tymdInitHost();
