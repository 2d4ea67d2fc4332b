#pragma once
// The module's implementation of the host's model-documentation utility services: one constant
// static object, installed in the host while the library is loaded.
#include "md/ITyDbDezirOzoUtilsServices.h"

class TyDbDezirOzoUtilsHost : public ITyDbDezirOzoUtilsServices {
public:
    // Installs the object in the host; the destructor removes it again.
    TyDbDezirOzoUtilsHost();
    ~TyDbDezirOzoUtilsHost() override;
    TyDbDezirOzoUtilsHost(const TyDbDezirOzoUtilsHost&) = delete;
    TyDbDezirOzoUtilsHost& operator=(const TyDbDezirOzoUtilsHost&) = delete;

    Tyrn::ErrorStatus getOrthoProjectedCurve(const TyDbEntity* pEntity, TyDbCurve*& pCurve) const override;
};
