// Document events of the cloud service host, passed on to the model-space view managers.
#include "LumbraDocEventListener.h"

#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"

#include "db/TyDbHostApplicationServices.h"

void LumbraDocEventListener::onDocumentFolderChanged(const TyString& folder)
{
    TyDbDatabase* pDb = tydbHostApplicationServices()->workingDatabase();
    if (!pDb)
        return;
    TyDbViewRepModelSpaceViewMgr* pManager =
        TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(pDb, false, TyString());
    if (!pManager)
        return;
    pManager->setDirectory(folder);
}
