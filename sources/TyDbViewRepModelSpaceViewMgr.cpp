// The model-space view manager: its working folder, snapshot flag, contexts and view
// enumeration, and the removal of the exchange files written into the temporary folder.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "TyDbViewRepModelSpaceReactor.h"
#include "TyHvOccurrenceSnapshotDiff.h"
#include "db/TyDbDatabase.h"
#include "pal/TyString.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "win/TyWindows.h"

namespace {

constexpr const char16_t* kOccurrenceInfoFile = u"Halvorn_OccInfo.hvi";
// Matches the names that bodyFileName builds in the dump code, "Halvorn_Body_{...}.sab"; the
// prefix and extension must change in both places together, or old body files stay behind.
constexpr const char16_t* kBodyFilePattern = u"Halvorn_Body_*.sab";

// The folder must already end with a backslash, because the pattern and each found name are
// appended to it directly.
void deleteBodyFiles(const TyString& folder)
{
    WIN32_FIND_DATAW found = {};
    TyString pattern = folder + kBodyFilePattern;
    HANDLE hSearch = FindFirstFileW(pattern, &found);
    // No matching file also ends here, and there is then no search handle to close.
    if (hSearch == INVALID_HANDLE_VALUE)
        return;
    do {
        // A found name comes without its path, so the folder is put in front again. A failed
        // deletion is ignored and the search goes on with the next file.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW(folder + found.cFileName);
    } while (FindNextFileW(hSearch, &found));
    FindClose(hSearch);
}

}

TyDbViewRepModelSpaceViewMgr::TyDbViewRepModelSpaceViewMgr(TyDbDatabase* pDb, TyString folder)
    : mpDb(pDb),
      mFolder(std::move(folder)),
      mpReactor(std::make_unique<TyDbViewRepModelSpaceReactor>(this)),
      mpDefaultContext(std::make_unique<TyDbViewRepModelSpaceViewMgrDefaultContext>(pDb))
{
    if (mpDb)
        mpDb->addReactor(mpReactor.get());
}

TyDbViewRepModelSpaceViewMgr::~TyDbViewRepModelSpaceViewMgr()
{
    // The members are destroyed only after this body, so the database lets go of the reactor while
    // it still exists. The database must therefore still be alive here.
    if (mpDb)
        mpDb->removeReactor(mpReactor.get());
}

void TyDbViewRepModelSpaceViewMgr::setDirectory(TyString folder)
{
    mFolder = std::move(folder);
}

TyString TyDbViewRepModelSpaceViewMgr::getDirectoryEndsWithBackSlash() const
{
    TyString folder = mFolder;
    // "C:\Work" becomes "C:\Work\", but an empty folder stays empty: the dump methods take that as
    // no folder set and refuse to run.
    if (!folder.isEmpty() && folder.getAt(folder.length() - 1) != u'\\')
        folder += u'\\';
    return folder;
}

TyString TyDbViewRepModelSpaceViewMgr::manifestFilePath() const
{
    return getDirectoryEndsWithBackSlash() + kOccurrenceInfoFile;
}

TyString TyDbViewRepModelSpaceViewMgr::lumbraManifestFilePath() const
{
    // Both kinds of dump use the same file, so each one replaces the other's occurrence
    // information.
    return manifestFilePath();
}

TyString TyDbViewRepModelSpaceViewMgr::lumbraFolder() const
{
    return getDirectoryEndsWithBackSlash();
}

void TyDbViewRepModelSpaceViewMgr::setSnapshotNeedUpdate(bool needUpdate)
{
    // Only a change of the flag goes further, so repeated requests do not empty the caches again.
    if (mSnapshotNeedUpdate == needUpdate)
        return;
    mSnapshotNeedUpdate = needUpdate;
    if (needUpdate)
        clearMapViewRepObjId2Dirty();
}

bool TyDbViewRepModelSpaceViewMgr::isSnapshotNeedUpdate() const
{
    return mSnapshotNeedUpdate;
}

void TyDbViewRepModelSpaceViewMgr::setOverrideContext(TyDbViewRepModelSpaceViewMgrContext* pContext)
{
    mpOverrideContext = pContext;
}

TyDbViewRepModelSpaceViewMgrContext* TyDbViewRepModelSpaceViewMgr::getOverrideContext() const
{
    return mpOverrideContext;
}

void TyDbViewRepModelSpaceViewMgr::getAllMSViewsSelectedObjIds(TyDbObjectIdArray* pIds)
{
    if (!pIds)
        return;
    if (mpOverrideContext) {
        mpOverrideContext->getAllSelectedObjIds(pIds);
        return;
    }
    mpDefaultContext->getAllSelectedObjIds(pIds);
}

// Drops the snapshot caches of the in-memory designs as well as the per-view answers, so it costs
// more than emptying a map.
void TyDbViewRepModelSpaceViewMgr::clearMapViewRepObjId2Dirty()
{
    mMapViewRepObjId2Dirty.clear();
    for (const auto& [key, pSource] : mMemLumbraSources)
        pSource->invalidateSnapshotCache();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::deleteDumpedFiles()
{
    const TyString& folder = TyDbViewRepUtil::getTempDirEndsWithBackSlash();
    // Without a temporary folder nothing was written there; the bare file names would name files
    // of the process's working folder instead.
    if (folder.isEmpty())
        return Tyrn::eOk;
    DeleteFileW(folder + kOccurrenceInfoFile);
    deleteBodyFiles(folder);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceViewMgr::clear()
{
    try {
        deleteDumpedFiles();
    } catch (...) {
        // The unload goes on whatever the file system or the heap did.
    }
    return Tyrn::eOk;
}
