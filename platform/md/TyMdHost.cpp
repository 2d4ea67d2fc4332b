#include "md/TyMdHost.h"

#include "db/TyDbHostApplicationServices.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "rx/TyRxClass.h"

void tymdInitHost()
{
    tydbInitHost();
    TyDbDezirOzoViewStyle::rxInit();
    tyrxBuildClassHierarchy();
}
