#include "sources/TyDbViewRepSource.h"

#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepSource, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPSOURCE", kTyHvClassAppName);

TyDbViewRepSource::TyDbViewRepSource() = default;

TyDbViewRepSource::~TyDbViewRepSource() = default;

TyDbViewRep::SourceType TyDbViewRepSource::type() const
{
    assertReadEnabled();
    return TyDbViewRep::kSourceNotDefined;
}
