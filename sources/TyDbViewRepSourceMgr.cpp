// The source manager object: its lists and their filing, with the cloud-design list carried in
// drawing files by round-trip sections.
#include "sources/TyDbViewRepSourceMgr.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyXrecRoundTrip.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepSource.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <memory>

// Keeps the ids of a drawing's view sources in one Lists value: a model-space source, the brontule
// sources and the lumbra sources. The setters, adders and removers change that value in memory,
// and the erase methods also erase the source object itself. Reading fills a local Lists and
// finishReading moves it into place last, so a read that fails leaves the old lists standing. The
// lumbra list is left out of file records: roundTripOut puts it in a section attached to the
// object, and finishReading takes it back from there through takeRoundTrip.
TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepSourceMgr, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPSOURCEMGR", kTyHvClassAppName);

namespace {

constexpr const char16_t* kSubclass = u"TyDbViewRepSourceMgr";
constexpr const char16_t* kRoundTripSection = u"TYRN_ROUNDTRIP_2016_VIEWREP_SOURCEMGR";
constexpr const char16_t* kOlderRoundTripSection = u"TYRN_ROUNDTRIP_2014_VIEWREP_SOURCEMGR";
constexpr int kHasModelSpaceGroup = 290;
constexpr int kIdGroup = 350;
constexpr int kCountGroup = 90;
// Drawings up to this version may hold the older single-source section.
constexpr int kLastOlderSectionVersion = 31;

// Lets unique_ptr release a resbuf list through tyutRelRb, so every early return frees it.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Drops every copy of the id and keeps the order of the rest: {A, B, A} without A becomes {B}. A
// null id is refused, so null entries that stand for lost sources stay in the list.
void removeAllOf(std::vector<TyDbObjectId>& ids, const TyDbObjectId& id)
{
    if (id.isNull())
        return;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

TyDbObjectIdArray toArray(const std::vector<TyDbObjectId>& ids)
{
    TyDbObjectIdArray array;
    for (const TyDbObjectId& id : ids)
        array.append(id);
    return array;
}

// Must count by the same test that the writers use to skip entries, because the reader takes
// exactly as many ids as the count says.
int32_t nonNullCount(const std::vector<TyDbObjectId>& ids)
{
    return int32_t(std::count_if(ids.begin(), ids.end(), [](const TyDbObjectId& id) { return !id.isNull(); }));
}

// Writes the count and then the ids, leaving out null entries: {A, null, B} is written as 2, A, B.
// readDwgIds is the counterpart and depends on this order.
void writeDwgIds(TyDbDwgFiler* pFiler, const std::vector<TyDbObjectId>& ids)
{
    pFiler->writeInt32(nonNullCount(ids));
    for (const TyDbObjectId& id : ids)
        if (!id.isNull())
            pFiler->writeSoftOwnershipId(id);
}

// A count, checked against what the filer holds, and that many ids; null ones are left out.
Tyrn::ErrorStatus readDwgIds(TyDbDwgFiler* pFiler, std::vector<TyDbObjectId>& ids)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&count); es != Tyrn::eOk)
        return es;
    // The count comes from the record, so it is checked before it can drive the loop below.
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    // Ids gather in a local list and are swapped in at the end, so the caller's list is unchanged
    // if a read fails halfway.
    std::vector<TyDbObjectId> read;
    for (int32_t i = 0; i < count; ++i) {
        TyDbSoftOwnershipId id;
        if (const Tyrn::ErrorStatus es = pFiler->readSoftOwnershipId(&id); es != Tyrn::eOk)
            return es;
        if (!id.isNull())
            read.push_back(id);
    }
    ids.swap(read);
    return Tyrn::eOk;
}

// The text counterpart of readDwgIds: a count in group 90, then that many ids in group 350. Null
// ids are dropped, so the list can end up shorter than the count, and a failure leaves the
// caller's list as it was.
Tyrn::ErrorStatus readDxfIds(TyDbDxfFiler* pFiler, std::vector<TyDbObjectId>& ids)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, kCountGroup, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    std::vector<TyDbObjectId> read;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kIdGroup, id); es != Tyrn::eOk)
            return es;
        if (!id.isNull())
            read.push_back(id);
    }
    ids.swap(read);
    return Tyrn::eOk;
}

// Erase the source opened for write as `Source`; `erased` tells whether it opened.
template <class Source>
Tyrn::ErrorStatus eraseSourceAs(const TyDbObjectId& sourceId, bool& opened)
{
    // The template argument decides which class the object must open as; an id that does not open
    // as that class leaves the object alone and `opened` false.
    TyDbObjectPointer<Source> pSource(sourceId, TyDb::kForWrite);
    opened = pSource.openStatus() == Tyrn::eOk;
    if (!opened)
        return pSource.openStatus();
    return pSource->erase();
}

// The maintenance release is an output the call demands; it is dropped because only the main
// version is compared with kLastOlderSectionVersion.
int filerVersion(const TyDbDwgFiler* pFiler)
{
    TyDb::MaintenanceReleaseVersion maintenance;
    return int(pFiler->dwgVersion(maintenance));
}

int filerVersion(const TyDbDxfFiler* pFiler)
{
    TyDb::MaintenanceReleaseVersion maintenance;
    return int(pFiler->dwgVersion(maintenance));
}

}

TyDbViewRepSourceMgr::TyDbViewRepSourceMgr() = default;

TyDbViewRepSourceMgr::~TyDbViewRepSourceMgr() = default;

TyDbObjectId TyDbViewRepSourceMgr::modelSpaceSourceId() const
{
    assertReadEnabled();
    return mLists.modelSpaceSourceId;
}

void TyDbViewRepSourceMgr::setModelSpaceSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    mLists.modelSpaceSourceId = sourceId;
}

// Adding an id that is already listed changes nothing, so each added source is listed once.
void TyDbViewRepSourceMgr::addLumbraSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    std::vector<TyDbObjectId>& ids = mLists.lumbraSourceIds;
    if (std::find(ids.begin(), ids.end(), sourceId) == ids.end())
        ids.push_back(sourceId);
}

void TyDbViewRepSourceMgr::removeLumbraSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    removeAllOf(mLists.lumbraSourceIds, sourceId);
}

void TyDbViewRepSourceMgr::getLumbraSourceIds(TyDbObjectIdArray& sourceIds) const
{
    assertReadEnabled();
    sourceIds = toArray(mLists.lumbraSourceIds);
}

// Appends without looking for the id first, unlike the lumbra list; removeBrontuleSourceId takes
// out all copies in one call.
void TyDbViewRepSourceMgr::addBrontuleSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    mLists.brontuleSourceIds.push_back(sourceId);
}

void TyDbViewRepSourceMgr::removeBrontuleSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    removeAllOf(mLists.brontuleSourceIds, sourceId);
}

void TyDbViewRepSourceMgr::getBrontuleSourceIds(TyDbObjectIdArray& sourceIds) const
{
    assertReadEnabled();
    sourceIds = toArray(mLists.brontuleSourceIds);
}

// Erases the source and then forgets it. The stored id is cleared without being compared with
// `sourceId`, so the caller has to pass the registered one.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::eraseModelSpaceSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    bool opened = false;
    const Tyrn::ErrorStatus es = eraseSourceAs<TyDbViewRepModelSpaceSource>(sourceId, opened);
    // The id is dropped once the source has opened, even when erase() then reports an error; a
    // source that did not open stays registered. The other two erase methods follow the same rule.
    if (opened)
        mLists.modelSpaceSourceId.setNull();
    return es;
}

Tyrn::ErrorStatus TyDbViewRepSourceMgr::eraseLumbraSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    bool opened = false;
    const Tyrn::ErrorStatus es = eraseSourceAs<TyDbViewRepLumbraSource>(sourceId, opened);
    if (opened)
        removeAllOf(mLists.lumbraSourceIds, sourceId);
    return es;
}

Tyrn::ErrorStatus TyDbViewRepSourceMgr::eraseBrontuleSourceId(const TyDbObjectId& sourceId)
{
    assertWriteEnabled();
    bool opened = false;
    const Tyrn::ErrorStatus es = eraseSourceAs<TyDbViewRepBrontuleSource>(sourceId, opened);
    if (opened)
        removeAllOf(mLists.brontuleSourceIds, sourceId);
    return es;
}

// ----- Round-trip sections

// The count of the whole list, and one id for each entry still valid: an entry whose source is
// gone reads back as a null id.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::roundTripOut()
{
    assertWriteEnabled();
    // The count covers every entry, valid or not, while the loop writes valid ones only. With A, a
    // lost entry and C, the section holds 3, A, C and reads back as A, C, null: the null moves to
    // the end.
    Chain pChain(tyutBuildList(kCountGroup, int32_t(mLists.lumbraSourceIds.size()), 0));
    if (!pChain)
        return Tyrn::eOutOfMemory;
    // Keeping the tail makes each append a single step. Entries are linked in at once, so pChain
    // also frees them on an early return.
    resbuf* pLast = pChain.get();
    for (const TyDbObjectId& id : mLists.lumbraSourceIds) {
        if (!id.isValid())
            continue;
        TyDbAdsName name;
        tydbGetAdsName(name, id);
        resbuf* pEntry = tyutBuildList(kIdGroup, name, 0);
        if (!pEntry)
            return Tyrn::eOutOfMemory;
        pLast->rbnext = pEntry;
        pLast = pEntry;
    }
    return TyXrecRoundTrip::setRoundTrip(this, kRoundTripSection, pChain.get());
}

// Appends the ids of a section to `ids` and then removes the section. The work is done on a copy
// that is swapped in last, so any failure, including a failed removal, leaves `ids` unchanged. The
// callers take eKeyNotFound to mean that the object has no such section.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::takeRoundTrip(const char16_t* sectionName, bool singleSource,
                                                      std::vector<TyDbObjectId>& ids)
{
    resbuf* pRead = nullptr;
    TyDbObjectId sectionId;
    const Tyrn::ErrorStatus es = tyhvReadRoundTripSection(this, sectionName, pRead, sectionId);
    // Takes ownership before the status is looked at, so whatever was read is released on the
    // error path too.
    const Chain pChain(pRead);
    if (es != Tyrn::eOk)
        return es;
    std::vector<TyDbObjectId> taken = ids;
    const resbuf* pCurrent = pChain.get();
    // Takes one entry from the section. When the chain has ended, or the current item is not in
    // group 350, a null id is added and the position does not move, so every later call adds a
    // null as well.
    const auto takeId = [&pCurrent, &taken] {
        TyDbObjectId id;
        if (pCurrent && pCurrent->restype == kIdGroup) {
            tydbGetObjectId(id, pCurrent->resval.rlname);
            pCurrent = pCurrent->rbnext;
        }
        taken.push_back(id);
    };
    // The older section has no count: its first item is the one source id. It yields exactly one
    // entry, which is null if that item is not an id.
    if (singleSource) {
        takeId();
    } else if (pCurrent && pCurrent->restype == kCountGroup) {
        // A negative count runs the loop zero times. If the section does not start with a count,
        // no ids are taken, yet the section is still removed below.
        const int64_t count = pCurrent->resval.rlong;
        pCurrent = pCurrent->rbnext;
        // The count comes from the drawing and entries past the section's end are null: every
        // listed source was an object with a handle, so no count is above the handles given.
        if (count > int64_t(uint64_t(database()->handseed())))
            return Tyrn::eEndOfFile;
        for (int64_t i = 0; i < count; ++i)
            takeId();
    }
    // Ids are appended, so a section left in place would add the same ids again at the next
    // reading.
    if (const Tyrn::ErrorStatus removed = tyhvRemoveRoundTripSection(this, sectionId); removed != Tyrn::eOk)
        return removed;
    ids.swap(taken);
    return Tyrn::eOk;
}

// Adds to the ids already in the list and does not look for duplicates. An object without the
// section is a normal case and gives eOk.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::roundTripIn()
{
    assertWriteEnabled();
    const Tyrn::ErrorStatus es = takeRoundTrip(kRoundTripSection, false, mLists.lumbraSourceIds);
    return es == Tyrn::eKeyNotFound ? Tyrn::eOk : es;
}

// Does for the older section what roundTripIn does for the current one, adding its single entry to
// the list.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::roundTripIn2014()
{
    assertWriteEnabled();
    const Tyrn::ErrorStatus es = takeRoundTrip(kOlderRoundTripSection, true, mLists.lumbraSourceIds);
    return es == Tyrn::eKeyNotFound ? Tyrn::eOk : es;
}

Tyrn::ErrorStatus TyDbViewRepSourceMgr::takeFileRoundTrips(int version, Lists& read)
{
    // The current section goes first because what it yields decides whether the older one is
    // looked at.
    Tyrn::ErrorStatus es = takeRoundTrip(kRoundTripSection, false, read.lumbraSourceIds);
    if (es != Tyrn::eOk && es != Tyrn::eKeyNotFound)
        return es;
    // Any entry counts here, even a null one: a current section that lists one lost source still
    // keeps the older section from being read.
    if (version > kLastOlderSectionVersion || !read.lumbraSourceIds.empty())
        return Tyrn::eOk;
    es = takeRoundTrip(kOlderRoundTripSection, true, read.lumbraSourceIds);
    return es == Tyrn::eKeyNotFound ? Tyrn::eOk : es;
}

// ----- Filing

Tyrn::ErrorStatus TyDbViewRepSourceMgr::finishReading(TyDb::FilerType filerType, int version, Lists& read,
                                                      TyDbFiledHostPart& part)
{
    // The host part goes in before the sections are looked up, so the lookup on this object runs
    // with the part that came with the record.
    storeHostPart(part);
    // Only file records rely on the sections. The database test also matters because takeRoundTrip
    // asks the database for its handle seed.
    if (filerType == TyDb::kFileFiler && database()) {
        if (const Tyrn::ErrorStatus es = takeFileRoundTrips(version, read); es != Tyrn::eOk) {
            // Storing the host part again puts back the one it replaced.
            storeHostPart(part);
            return es;
        }
    }
    // The lists are replaced as the very last step, after everything that can fail.
    mLists = std::move(read);
    return Tyrn::eOk;
}

// Writes in the order that dwgInFields reads: the flag, the model-space id if the flag is set, the
// brontule ids, then the lumbra ids for filers other than a file. A change here needs the same
// change there.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    const bool hasModelSpace = mLists.modelSpaceSourceId.isValid();
    pFiler->writeBool(hasModelSpace);
    if (hasModelSpace)
        pFiler->writeSoftOwnershipId(mLists.modelSpaceSourceId);
    writeDwgIds(pFiler, mLists.brontuleSourceIds);
    // A file record has no place for the lumbra list, which travels in the round-trip section
    // instead; other filers get it directly.
    if (pFiler->filerType() != TyDb::kFileFiler)
        writeDwgIds(pFiler, mLists.lumbraSourceIds);
    return pFiler->filerStatus();
}

// Reads into locals all the way, so the object is untouched until finishReading gets a complete
// record.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    Lists read;
    bool hasModelSpace = false;
    if (const Tyrn::ErrorStatus es = pFiler->readBool(&hasModelSpace); es != Tyrn::eOk)
        return es;
    if (hasModelSpace) {
        TyDbSoftOwnershipId id;
        if (const Tyrn::ErrorStatus es = pFiler->readSoftOwnershipId(&id); es != Tyrn::eOk)
            return es;
        read.modelSpaceSourceId = id;
    }
    if (const Tyrn::ErrorStatus es = readDwgIds(pFiler, read.brontuleSourceIds); es != Tyrn::eOk)
        return es;
    // Has to be the same test as in dwgOutFields, or the reader would look for a list that was not
    // written or stop short of one that was.
    if (pFiler->filerType() != TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = readDwgIds(pFiler, read.lumbraSourceIds); es != Tyrn::eOk)
            return es;
    }
    const Tyrn::ErrorStatus es = finishReading(pFiler->filerType(), filerVersion(pFiler), read, part);
    // A failure in the round-trip sections is not known to the filer, so it is set there for code
    // that asks the filer and not this method.
    if (es != Tyrn::eOk)
        pFiler->setFilerStatus(es);
    return es;
}

// The text form: the flag in group 290, an id in group 350 if the flag is set, then the brontule
// count in group 90 and one group 350 per non-null id. Since both kinds of id share a group, the
// flag is what tells them apart.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kSubclass);
    const bool hasModelSpace = mLists.modelSpaceSourceId.isValid();
    pFiler->writeBool(kHasModelSpaceGroup, hasModelSpace);
    if (hasModelSpace)
        pFiler->writeObjectId(kIdGroup, mLists.modelSpaceSourceId);
    pFiler->writeInt32(kCountGroup, nonNullCount(mLists.brontuleSourceIds));
    for (const TyDbObjectId& id : mLists.brontuleSourceIds)
        if (!id.isNull())
            pFiler->writeObjectId(kIdGroup, id);
    return pFiler->filerStatus();
}

// The cloud list is never in a text record: it comes from the round-trip section of a file, and
// stays as it is for any other filer.
Tyrn::ErrorStatus TyDbViewRepSourceMgr::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    Lists read;
    // Starts from the id held now, so a record whose flag is false keeps it. The binary reader
    // differs: there a false flag gives a null id.
    read.modelSpaceSourceId = mLists.modelSpaceSourceId;
    if (pFiler->filerType() != TyDb::kFileFiler)
        read.lumbraSourceIds = mLists.lumbraSourceIds;
    bool hasModelSpace = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, kHasModelSpaceGroup, hasModelSpace); es != Tyrn::eOk)
        return es;
    // The id may be read only when the flag is set; otherwise the next item is the brontule count.
    if (hasModelSpace) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kIdGroup, read.modelSpaceSourceId); es != Tyrn::eOk)
            return es;
    }
    if (const Tyrn::ErrorStatus es = readDxfIds(pFiler, read.brontuleSourceIds); es != Tyrn::eOk)
        return es;
    return finishReading(pFiler->filerType(), filerVersion(pFiler), read, part);
}
