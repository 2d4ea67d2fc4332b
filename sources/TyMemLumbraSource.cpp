// The in-memory cloud-design source: where its design-information file lies, reading it once per
// change of the file, and the comparison with the snapshot its persistent source stores.
#include "sources/TyMemLumbraSource.h"

#include "TyMemLumbraSourceReading.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbHostApplicationServices.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "win/TyWinFileTimes.h"
#include "win/TyWinStdio.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// A design length of 2.54 cm becomes 25.4 in a metric drawing and 1.0 in any other, the second
// factor being 1 / 2.54.
constexpr double kCentimetresToMillimetres = 10.0;
constexpr double kCentimetresToInches = 0.39370078740157477;

// Lets a unique_ptr close the file on each way out of the reading function, exceptions included;
// the pointer never calls it for a null file.
struct FileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};

// Design lengths are centimetres; a drawing measures in millimetres or in inches.
double unitFactor(TyDbDatabase* pDb)
{
    // Without a database the working one decides; when there is none either, the result is the
    // inch factor.
    if (!pDb && tydbHostApplicationServices())
        pDb = tydbHostApplicationServices()->workingDatabase();
    if (pDb && pDb->measurement() == TyDb::kMetric)
        return kCentimetresToMillimetres;
    return kCentimetresToInches;
}

// The day of the week follows from the date, so it is not compared.
bool isSameTime(const SYSTEMTIME& first, const SYSTEMTIME& second)
{
    return first.wYear == second.wYear && first.wMonth == second.wMonth && first.wDay == second.wDay
        && first.wHour == second.wHour && first.wMinute == second.wMinute && first.wSecond == second.wSecond
        && first.wMilliseconds == second.wMilliseconds;
}

}

TyMemLumbraSource::TyMemLumbraSource(TyDbDatabase* pDb, TyString key) : mpDb(pDb), mKey(std::move(key)) {}

TyMemLumbraSource::~TyMemLumbraSource() = default;

TyMemLumbraSource::TyMemLumbraSource(const TyMemLumbraSource&) = default;

TyMemLumbraSource& TyMemLumbraSource::operator=(const TyMemLumbraSource&) = default;

TyString TyMemLumbraSource::DesignInfoFileName() const
{
    TyDbViewRepModelSpaceViewMgr* pManager =
        TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(mpDb, true, TyString());
    if (!pManager)
        return TyString();
    // The directory and the key are joined without a separator, so the directory has to bring its
    // own backslash. Callers take an empty name to mean that there is no file.
    return pManager->getDirectoryEndsWithBackSlash() + mKey + u".txt";
}

TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyMemLumbraSource::getLumbraOccurrenceSnapshot(TyDbDatabase* pDb)
{
    // A cached snapshot is returned without a look at the file; a change of the file is noticed
    // only in isLumbraSnapshotOutOfDate(), which drops the cache.
    if (mCached)
        return &mSnapshot;
    const TyString path = DesignInfoFileName();
    if (path.isEmpty())
        return nullptr;
    const std::unique_ptr<std::FILE, FileCloser> pFile(_wfopen(path, u"rb"));
    if (!pFile)
        return nullptr;
    // Read into a local, so that a failure halfway leaves the member snapshot and its saved time
    // untouched.
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot read;
    try {
        if (!TyMemLumbraSourceReading::readDesignInformation(pFile.get(), unitFactor(pDb), read))
            return nullptr;
    } catch (const std::bad_alloc&) {
        // A design that does not fit in memory counts as one that cannot be read; the cache
        // stays as it was.
        return nullptr;
    }
    SYSTEMTIME written{};
    // A time that cannot be read is saved as all zeros. No time converted from a file has year 0,
    // so the next check that gets a time sees a difference and drops this cache.
    if (!getLumbraDesignLastUpdateTime(written))
        written = SYSTEMTIME{};
    mSnapshot = std::move(read);
    mSavedTime = written;
    mCached = true;
    return &mSnapshot;
}

// A file whose time cannot be read counts as up to date. A changed time drops the cached snapshot,
// so that the design is read and compared again; with the same time, a missing stored snapshot
// settles the answer at once. The result of a comparison is kept in mOutOfDate, and calls in
// between repeat no comparison.
bool TyMemLumbraSource::isLumbraSnapshotOutOfDate()
{
    SYSTEMTIME written{};
    if (!getLumbraDesignLastUpdateTime(written))
        return false;
    if (!isSameTime(written, mSavedTime))
        invalidateSnapshotCache();
    else if (!TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(getLumbraSourceId()))
        return true;
    if (!mCompared) {
        mOutOfDate = isLumbraSnapshotOutOfDate(getLumbraOccurrenceSnapshot(mpDb));
        mCompared = true;
    }
    return mOutOfDate;
}

// A design that could not be read (null) and a source without a stored snapshot both count as out
// of date; otherwise any difference in occurrences or body records does.
bool TyMemLumbraSource::isLumbraSnapshotOutOfDate(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pSnapshot) const
{
    if (!pSnapshot)
        return true;
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pStored =
        TyDbViewRepSourceMgrUtil::getLumbraViewSnapshot(getLumbraSourceId());
    if (!pStored)
        return true;
    return !TyDbViewRepModelSpaceBodyOccurrenceSnapshot::isLumbraEqual(
        pStored->getOccurrences(), pStored->getBodyRecords(), pSnapshot->getOccurrences(), pSnapshot->getBodyRecords());
}

void TyMemLumbraSource::invalidateSnapshotCache()
{
    if (!mCached)
        return;
    // The lists are emptied in place: a pointer handed out earlier still points to the member, but
    // finds nothing in it until the next read.
    mSnapshot.getOccurrences().clear();
    mSnapshot.getBodyRecords().clear();
    mCached = false;
    mCompared = false;
}

bool TyMemLumbraSource::getLumbraDesignLastUpdateTime(SYSTEMTIME& time) const
{
    const TyString path = DesignInfoFileName();
    if (path.isEmpty())
        return false;
    // Only reading is shared, so the open also fails while another handle has the file open for
    // writing, and the time is then unknown.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written{};
    FILETIME local{};
    SYSTEMTIME calendar{};
    const bool read = GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local)
        && FileTimeToSystemTime(&local, &calendar);
    CloseHandle(file);
    // The caller's time is written only when all three calls succeeded; on failure it keeps its
    // value.
    if (read)
        time = calendar;
    return read;
}

void TyMemLumbraSource::setSavedLumbraDesignLastUpdateTime(const SYSTEMTIME& time)
{
    mSavedTime = time;
}

void TyMemLumbraSource::getSavedLumbraDesignLastUpdateTime(SYSTEMTIME& time) const
{
    time = mSavedTime;
}

TyDbObjectId TyMemLumbraSource::getLumbraSourceId() const
{
    TyDbObjectId sourceId;
    // A failed lookup answers with a fresh null id, not with whatever the call may have left in
    // the local one.
    if (TyDbViewRepSourceMgrUtil::getLumbraViewSourceId(mpDb, mKey, sourceId) != Tyrn::eOk)
        return TyDbObjectId();
    return sourceId;
}
