/*
 * Brings up the database host first, then registers the three view style classes, and builds the
 * class hierarchy last, after those registrations.
 */
#include "md/TyMdHost.h"

#include "db/TyDbHostApplicationServices.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"

void tymdInitHost()
{
    tydbInitHost();
    TyDbDezirOzoViewStyle::rxInit();
    TyDbSectionViewStyle::rxInit();
    TyDbDetailViewStyle::rxInit();
    tyrxBuildClassHierarchy();
}
