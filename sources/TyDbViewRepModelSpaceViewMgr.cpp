// Removal of the exchange files that the model-space view managers write into the temporary
// folder.
#include "sources/TyDbViewRepModelSpaceViewMgr.h"

#include "pal/TyString.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "win/TyWindows.h"

namespace {

constexpr const char16_t* kOccurrenceInfoFile = u"Halvorn_OccInfo.hvi";
constexpr const char16_t* kBodyFilePattern = u"Halvorn_Body_*.sab";

void deleteBodyFiles(const TyString& folder)
{
    WIN32_FIND_DATAW found = {};
    TyString pattern = folder + kBodyFilePattern;
    HANDLE hSearch = FindFirstFileW(pattern, &found);
    if (hSearch == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW(folder + found.cFileName);
    } while (FindNextFileW(hSearch, &found));
    FindClose(hSearch);
}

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

// Not built yet: the working folder the manager keeps; no manager exists to hold one.
void TyDbViewRepModelSpaceViewMgr::setDirectory(TyString)
{
}
