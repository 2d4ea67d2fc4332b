// The holder of the model-documentation utility services and the interface's one out-of-line
// member, which keeps the interface's type information in this library.
#include "md/TyDbDezirOzoUtilsServices.h"

namespace {
const ITyDbDezirOzoUtilsServices* mspHost = nullptr;
}

ITyDbDezirOzoUtilsServices::~ITyDbDezirOzoUtilsServices() = default;

void TyDbDezirOzoUtilsServices::setHost(const ITyDbDezirOzoUtilsServices* pHost)
{
    mspHost = pHost;
}

const ITyDbDezirOzoUtilsServices* TyDbDezirOzoUtilsServices::host()
{
    return mspHost;
}
