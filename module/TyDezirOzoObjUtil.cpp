// The sibling modules' entry points into a drawing's imported mechanical-design content.
#include "module/TyDezirOzoObjUtil.h"

#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyDbRedirectionsHelper.h"
#include "imported/TyHvBrqStorageUtil.h"

// Passes a drawing's requests on to the imported-content helpers and returns their answers. The
// view query is false for a null database, and unpacking refuses one with eNoGeometry. Unpacking
// goes through unpackToFreeName, which picks a name and then fills it.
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

namespace {

// Unpacks the stored document to a free name, in the drawing's folder or the temporary one.
Tyrn::ErrorStatus unpackToFreeName(TyDbDatabase* pDb, bool useTempFolder, TyString& fileName)
{
    Tyrn::ErrorStatus nameStatus = Tyrn::eOk;
    fileName = TyHvBrqStorageUtil::brqFileName(pDb, useTempFolder, true, &nameStatus);
    // An empty name means failure even when the status stayed eOk, so eFileAccessErr stands in for
    // it.
    if (fileName.isEmpty())
        return nameStatus == Tyrn::eOk ? Tyrn::eFileAccessErr : nameStatus;
    return TyHvBrqStorageUtil::unpack(pDb, fileName);
}

}

Tyrn::ErrorStatus TyDezirOzoObjUtil::unpackBrontuleDrawingFile(TyDbDatabase* pDb, TyString& path)
{
    if (!pDb)
        return Tyrn::eNoGeometry;
    TyString fileName;
    // A failure in naming or in unpacking leads to the temporary folder; only that second status
    // reaches the caller.
    if (unpackToFreeName(pDb, false, fileName) != Tyrn::eOk) {
        if (const Tyrn::ErrorStatus es = unpackToFreeName(pDb, true, fileName); es != Tyrn::eOk)
            return es;
    }
    // Set on success only, so a failed call leaves the caller's path unchanged.
    path = fileName;
    return Tyrn::eOk;
}
