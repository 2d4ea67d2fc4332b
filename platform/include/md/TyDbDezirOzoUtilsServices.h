#pragma once
// The host's holder of the installed model-documentation utility services: one process-wide
// pointer, set by the module that implements them and read by the host's tools.
#include "TyHostExport.h"
#include "md/ITyDbDezirOzoUtilsServices.h"

class TYHOST_EXPORT TyDbDezirOzoUtilsServices {
public:
    // Installs `pHost` (null uninstalls); the holder does not own it.
    static void setHost(const ITyDbDezirOzoUtilsServices* pHost);
    // The installed services, or null.
    static const ITyDbDezirOzoUtilsServices* host();

    TyDbDezirOzoUtilsServices() = delete;
};
