// The process's temporary folder, cached once found: the folder the operating system names is
// taken only while it exists, and asked for again until then.
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyDbViewRepUtilTempDir.h"

#include "win/TyWindows.h"

namespace {

constexpr int kTempPathLength = 1024;

TyString& cachedTempDir()
{
    static TyString msTempDir;
    return msTempDir;
}

TyString& cachedTempDirWithBackSlash()
{
    static TyString msTempDirWithBackSlash;
    return msTempDirWithBackSlash;
}

}

const TyString& TyDbViewRepUtil::getTempDir()
{
    TyString& tempDir = cachedTempDir();
    if (!tempDir.isEmpty())
        return tempDir;
    WCHAR path[kTempPathLength] = {};
    GetTempPathW(kTempPathLength, path);
    if (PathIsDirectoryW(path))
        tempDir.formatInPlace(u"%s", path);
    return tempDir;
}

const TyString& TyDbViewRepUtil::getTempDirEndsWithBackSlash()
{
    TyString& withBackSlash = cachedTempDirWithBackSlash();
    if (!withBackSlash.isEmpty())
        return withBackSlash;
    withBackSlash = getTempDir();
    if (withBackSlash.isEmpty())
        return withBackSlash;
    if (withBackSlash.findLast(u'\\') != withBackSlash.length() - 1)
        withBackSlash += u'\\';
    return withBackSlash;
}

void TyDbViewRepUtil::resetTempDirForTests()
{
    cachedTempDir().setEmpty();
    cachedTempDirWithBackSlash().setEmpty();
}
