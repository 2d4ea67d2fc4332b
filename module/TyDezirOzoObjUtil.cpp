// The sibling modules' entry points into a drawing's imported mechanical-design content.
#include "module/TyDezirOzoObjUtil.h"

#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyDbRedirectionsHelper.h"

bool TyDezirOzoObjUtil::hasBrontuleDezirOzoViews(TyDbDatabase* pDb)
{
    if (!pDb)
        return false;
    return TyDbHalvornMappingsUtil::hasBrontuleDezirOzoViews(pDb);
}

Tyrn::ErrorStatus TyDezirOzoObjUtil::getRedirectionsInfo(TyDbDatabase* pDb, TyString& text)
{
    bool hasApplied = false;
    return TyDbRedirectionsHelper::redirectionsInfo(pDb, text, hasApplied);
}

Tyrn::ErrorStatus TyDezirOzoObjUtil::setRedirectionsInfo(TyDbDatabase* pDb, const TyString& text)
{
    return TyDbRedirectionsHelper::setRedirectionsInfo(pDb, text);
}
