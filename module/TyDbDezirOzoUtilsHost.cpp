// The host-services object, installed by its own static construction so that the host can use
// it as soon as the library is loaded, before any message.
#include "TyDbDezirOzoUtilsHost.h"

#include "md/TyDbDezirOzoUtilsServices.h"
#include "viewutil/TyDbViewRepUtil.h"

namespace {
const TyDbDezirOzoUtilsHost msDezirOzoUtilsHost;
}

TyDbDezirOzoUtilsHost::TyDbDezirOzoUtilsHost()
{
    TyDbDezirOzoUtilsServices::setHost(this);
}

TyDbDezirOzoUtilsHost::~TyDbDezirOzoUtilsHost()
{
    TyDbDezirOzoUtilsServices::setHost(nullptr);
}

Tyrn::ErrorStatus TyDbDezirOzoUtilsHost::getOrthoProjectedCurve(const TyDbEntity* pEntity, TyDbCurve*& pCurve) const
{
    return TyDbViewRepUtil::getOrthoProjectedCurve(pEntity, pCurve);
}
