/*
 * Files, clones and edits a model-space source, which owns an optional body-occurrence snapshot
 * and a list of selection-set ids. A record holds the base class part, a flag, the snapshot if
 * there is one, then the ids. Drawing files below version 30 get no ids in the record:
 * decomposeForSave puts them in round-trip sections, and dwgInFields takes them out again. Reading
 * gathers into locals and sets the snapshot and the ids last, so a failed read leaves both as they
 * were. After a copy, fixupBodyOccSnapshot points the snapshot at the cloned bodies and reports
 * the changes through a file and the event reactor.
 */
#include "sources/TyDbViewRepModelSpaceSource.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbIdMapping.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "db/TyXrecRoundTrip.h"
#include "rx/TyRxClass.h"
#include "sources/TyDbViewRepModelSpaceViewSelSet.h"
#include "sources/TyHvExchangeRecords.h"
#include "viewutil/TyDbViewRepUtil.h"
#include "viewutil/TyHvBuffer.h"
#include "win/TyWinStdio.h"
#include "viewutil/ITyHalvornEventReactor.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordLists.h"
#include "viewutil/TyHvRecordReading.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepModelSpaceSource, TyDbViewRepSource, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, kTyHvClassProxyFlags, u"TYDBVIEWREPMODELSPACESOURCE",
                        kTyHvClassAppName);

namespace {

// Reader and writer share these two names. Changing either text would leave the sections in
// drawings already saved unfound.
constexpr const char16_t* kSelSetCountSection = u"KVDK_XREC_SELSETOBJIDSIZE";
constexpr const char16_t* kSelSetIdSection = u"KVDK_XREC_SELSETOBJID";
constexpr const char16_t* kFixupFile = u"Halvorn_OccInfo_Fixup.hvi";
// The first drawing version whose records carry the selection-set ids themselves.
constexpr int kFirstVersionWithSelSetIds = 30;

// Lets every early return below release its chain without a call of its own.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Index 2 gives KVDK_XREC_SELSETOBJID_2. Reader and writer both count from 0.
TyString idSectionName(int index)
{
    return TyString::format(u"%s_%d", kSelSetIdSection, index);
}

// Whether the filer writes a drawing too old to hold the ids in the record.
template <class Filer> bool isOlderDrawing(Filer* pFiler)
{
    // Filers that do not work on a file carry the ids in the record whatever the version, so the
    // version matters for file filers alone.
    if (pFiler->filerType() != TyDb::kFileFiler)
        return false;
    TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMRelease0;
    // Version 29 gives true and 30 gives false, the same split that decomposeForSave makes. The
    // two must agree, or a save could put the ids in neither the record nor the sections.
    return pFiler->dwgVersion(maintenance) < kFirstVersionWithSelSetIds;
}

// One round-trip section read and not yet taken out of the object.
struct ReadSection {
    Chain pChain;
    // Null stands for a section that is not there. removeSections needs this id to take the
    // section out.
    TyDbObjectId sectionId;
};

// Reads a section; a missing one leaves `section` empty and is no failure.
Tyrn::ErrorStatus readSection(const TyDbObject* pObject, const TyString& name, ReadSection& section)
{
    resbuf* pRead = nullptr;
    const Tyrn::ErrorStatus es = tyhvReadRoundTripSection(pObject, name, pRead, section.sectionId);
    // The chain gets its owner before the status is judged, so one handed back along with an error
    // is released too.
    section.pChain.reset(pRead);
    return es == Tyrn::eKeyNotFound ? Tyrn::eOk : es;
}

// The ids the round-trip sections of an older drawing hold, and the sections themselves.
Tyrn::ErrorStatus readSelSetSections(const TyDbObject* pObject, TyDbObjectIdArray& ids,
                                     std::vector<ReadSection>& sections)
{
    ReadSection countSection;
    if (const Tyrn::ErrorStatus es = readSection(pObject, kSelSetCountSection, countSection); es != Tyrn::eOk)
        return es;
    const resbuf* pCount = countSection.pChain.get();
    // A missing section or a value of another type counts as zero ids, and a negative count runs
    // the loop below no times.
    const int32_t count = pCount && pCount->restype == TyDb::kDxfInt32 ? pCount->resval.rlong : 0;
    // Listed even when its value has the wrong type, so that it is removed with the others.
    if (!countSection.sectionId.isNull())
        sections.push_back(std::move(countSection));
    // With a count of 3 but only sections _0 and _1 present, the loop ends at i = 2 and yields two
    // ids.
    for (int32_t i = 0; i < count; ++i) {
        ReadSection idSection;
        if (const Tyrn::ErrorStatus es = readSection(pObject, idSectionName(i), idSection); es != Tyrn::eOk)
            return es;
        // The count comes from the drawing: the ids end with the sections there are.
        if (idSection.sectionId.isNull())
            break;
        // A section whose value has the wrong type adds a null id rather than nothing, so later
        // ids keep the position their section name gives them.
        TyDbObjectId id;
        if (const resbuf* pId = idSection.pChain.get(); pId && pId->restype == TyDb::kDxfHardOwnershipId)
            tydbGetObjectId(id, pId->resval.rlname);
        ids.append(id);
        sections.push_back(std::move(idSection));
    }
    return Tyrn::eOk;
}

// Stops at the first failure, when earlier sections may already be gone. takeSelSetSections
// answers a failure by putting the former host part back.
Tyrn::ErrorStatus removeSections(const TyDbObject* pObject, const std::vector<ReadSection>& sections)
{
    for (const ReadSection& section : sections) {
        if (const Tyrn::ErrorStatus es = tyhvRemoveRoundTripSection(pObject, section.sectionId); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;
using SnapshotPointer = std::unique_ptr<Snapshot>;

// The two overloads let readSnapshot serve both kinds of filer with one body; the filer's type
// picks the DWG or the DXF reader at compile time.
Tyrn::ErrorStatus readFields(Snapshot& snapshot, TyDbDwgFiler* pFiler)
{
    return snapshot.dwgInFields(pFiler);
}

Tyrn::ErrorStatus readFields(Snapshot& snapshot, TyDbDxfFiler* pFiler)
{
    return snapshot.dxfInFields(pFiler);
}

// The snapshot a record holds when its flag says so, read whole; null for none.
template <class Filer> Tyrn::ErrorStatus readSnapshot(Filer* pFiler, bool hasSnapshot, SnapshotPointer& pSnapshot)
{
    if (!hasSnapshot)
        return Tyrn::eOk;
    // Read into a local object, so that pSnapshot is set only once the whole snapshot has come
    // through and a failure frees the partial one.
    auto pRead = std::make_unique<Snapshot>(Snapshot::kNewVersion);
    if (const Tyrn::ErrorStatus es = readFields(*pRead, pFiler); es != Tyrn::eOk)
        return es;
    pSnapshot = std::move(pRead);
    return Tyrn::eOk;
}

// The id a copy gave `id`: a clone that exists and is not erased.
TyDbObjectId mappedId(const TyDbIdMapping& mapping, const TyDbObjectId& id)
{
    // The pair goes in with its key set and compute fills in the rest. Callers take a null result
    // as "leave this id alone", which is how objects the copy did not clone keep their ids.
    TyDbIdPair pair(id);
    if (id.isNull() || !mapping.compute(pair) || !pair.isCloned())
        return TyDbObjectId();
    const TyDbObjectId value = pair.value();
    return value.isNull() || value.isErased() ? TyDbObjectId() : value;
}

// Gives the exchange form of the occurrence as it stands at the call. Called before and after a
// remap, it yields the two halves of a fix-up pair.
tybr::DWGBodyOccurrence exchangeRecordOf(const TyDbViewRepModelSpaceOccurrence& occurrence,
                                         const TyDbViewRepModelSpaceBodyRecordList& records)
{
    tybr::DWGBodyOccurrence record;
    occurrence.transfer2DWGOccurrence(records, &record, false);
    return record;
}

// Remaps one occurrence; whether anything of it changed.
bool remapOccurrence(TyDbViewRepModelSpaceOccurrence& occurrence, const TyDbViewRepModelSpaceBodyRecordList& records,
                     const TyDbIdMapping& mapping)
{
    const int32_t index = occurrence.bodyRecordIndex();
    // With three records, indices 0 to 2 are valid. For -1 or 3 the occurrence has no record and
    // its body id is left alone, though its path is still remapped.
    const bool hasRecord = index >= 0 && size_t(index) < records.size();
    const TyDbObjectId recordBodyId = hasRecord ? records[size_t(index)].bodyObjId() : TyDbObjectId();
    bool changed = false;
    // The body is looked up by the id in its record, not by the occurrence's own, so the records
    // must still hold the ids from before the remap.
    if (const TyDbObjectId mapped = mappedId(mapping, recordBodyId); !mapped.isNull()) {
        occurrence.setBodyObjId(mapped);
        changed = true;
    }
    for (TyDbViewRepModelSpaceBodyPathSegment& segment : occurrence.bodyPath()) {
        const TyDbObjectId mapped = mappedId(mapping, segment.objectId);
        if (mapped.isNull())
            continue;
        // Id and handle change together; otherwise the segment would name the clone by one and the
        // source object by the other.
        segment.objectId = mapped;
        segment.handle = mapped.handle();
        changed = true;
    }
    return changed;
}

void remapOccurrences(Snapshot& snapshot, const TyDbIdMapping& mapping, tybr::DWGOccurrenceFixup& fixup)
{
    const TyDbViewRepModelSpaceBodyRecordList& records = snapshot.getBodyRecords();
    for (TyDbViewRepModelSpaceOccurrence& occurrence : snapshot.getOccurrences()) {
        const int32_t index = occurrence.bodyRecordIndex();
        // An occurrence without a body id first takes that of its record, so the "before" half of
        // the pair names the body too.
        if (occurrence.bodyObjId().isNull() && index >= 0 && size_t(index) < records.size())
            occurrence.setBodyObjId(records[size_t(index)].bodyObjId());
        // Taken ahead of the remap because remapOccurrence changes the occurrence in place.
        tybr::DWGBodyOccurrence before = exchangeRecordOf(occurrence, records);
        if (remapOccurrence(occurrence, records, mapping))
            fixup.occurrences.append(tybr::DWGBodyOccurrencePair{std::move(before), exchangeRecordOf(occurrence, records)});
    }
}

// Changes the records in place. Occurrences refer to them by index, so none may be removed or
// moved here.
void remapBodyRecords(Snapshot& snapshot, const TyDbIdMapping& mapping, tybr::DWGOccurrenceFixup& fixup)
{
    for (TyDbViewRepModelSpaceBodyRecord& record : snapshot.getBodyRecords()) {
        const TyDbObjectId mapped = mappedId(mapping, record.bodyObjId());
        if (mapped.isNull())
            continue;
        tybr::DWGBodyRecord before;
        record.transfer2DWGBodyRecord(&before);
        tybr::DWGBodyRecord after = before;
        // The two halves of the pair differ in the handle alone; the other fields are carried over
        // from the source body.
        after.handle = mapped.handle().value();
        fixup.bodies.append(tybr::DWGBodyRecordPair{before, after});
        record.setBodyObjId(mapped);
        record.setBodyHandle(mapped.handle());
    }
}

// Writes the fix-up file whole; a file that cannot be made is passed over.
void writeFixupFile(const TyString& path, const tybr::DWGOccurrenceFixup& fixup)
{
    tybr::Buffer buffer;
    tybr::writeOccurrenceFixup(buffer, fixup);
    // Binary mode keeps the encoded bytes as they are; text mode on Windows would expand each
    // newline byte to two.
    FILE* pFile = _wfopen(path, u"wb");
    if (!pFile)
        return;
    std::fwrite(buffer.data(), 1, size_t(buffer.size()), pFile);
    std::fclose(pFile);
}

}

TyDbViewRepModelSpaceSource::TyDbViewRepModelSpaceSource() = default;

TyDbViewRepModelSpaceSource::~TyDbViewRepModelSpaceSource() = default;

TyDbViewRep::SourceType TyDbViewRepModelSpaceSource::type() const
{
    assertReadEnabled();
    return TyDbViewRep::kModelSpaceSource;
}

// The source keeps ownership, and null means that it has no snapshot. Reading the record again
// replaces the object behind this pointer.
const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyDbViewRepModelSpaceSource::bodyOccSnapshot() const
{
    assertReadEnabled();
    return mpSnapshot.get();
}

// Copies the caller's snapshot. Once a snapshot object exists it is assigned to rather than
// replaced, so a pointer from bodyOccSnapshot stays valid and shows the new contents.
void TyDbViewRepModelSpaceSource::setBodyOccSnapshot(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    assertWriteEnabled();
    if (!mpSnapshot)
        mpSnapshot = std::make_unique<Snapshot>(Snapshot::kNewVersion);
    *mpSnapshot = snapshot;
}

// Without a snapshot, or when the mapping holds no clone of its bodies or path objects, no file is
// written and no event is sent.
void TyDbViewRepModelSpaceSource::fixupBodyOccSnapshot(TyDbIdMapping& mapping)
{
    assertWriteEnabled();
    if (!mpSnapshot)
        return;
    tybr::DWGOccurrenceFixup fixup;
    // Occurrences go first because they find their body through the ids in the records. With the
    // records moved first, a body 10 cloned as 20 would be looked up as 20, which is the clone and
    // not the key of the mapping.
    remapOccurrences(*mpSnapshot, mapping, fixup);
    remapBodyRecords(*mpSnapshot, mapping, fixup);
    if (fixup.bodies.isEmpty() && fixup.occurrences.isEmpty())
        return;
    // The file name is fixed, so each fix-up overwrites the last. The reactor is told the path
    // straight after the write, while the file still belongs to this snapshot.
    const TyString path = TyDbViewRepUtil::getTempDirEndsWithBackSlash() + kFixupFile;
    writeFixupFile(path, fixup);
    if (ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor())
        pEvents->onBodyOccurrenceSnapshotCloned(database(), path);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::decomposeForSave(TyDb::TyDbDwgVersion version,
                                                                TyDbObject*& pReplaceObject, TyDbObjectId& replaceId,
                                                                bool& exchangeXData)
{
    if (const Tyrn::ErrorStatus es =
            TyDbViewRepSource::decomposeForSave(version, pReplaceObject, replaceId, exchangeXData);
        es != Tyrn::eOk)
        return es;
    // From this version on, dwgOutFields and dxfOutFields write the ids into the record itself, so
    // no sections are needed.
    if (version >= kFirstVersionWithSelSetIds)
        return Tyrn::eOk;
    return writeSelSetRoundTrip();
}

const TyDbObjectIdArray& TyDbViewRepModelSpaceSource::selSetObjIds() const
{
    assertReadEnabled();
    return mSelSetObjIds;
}

// This form demands write access even of a caller that only reads; go through a const object to
// read.
TyDbObjectIdArray& TyDbViewRepModelSpaceSource::selSetObjIds()
{
    assertWriteEnabled();
    return mSelSetObjIds;
}

// Returns null when the source is in no database or the database refuses the new set;
// mSelSetObjIds is unchanged in both cases.
TyDbObjectId TyDbViewRepModelSpaceSource::addSelSet(const TyDbObjectIdArray& ids)
{
    assertWriteEnabled();
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet;
    pSelSet.create();
    TyDbObjectId selSetId;
    if (!database() || database()->addTyDbObject(selSetId, pSelSet.object()) != Tyrn::eOk)
        return TyDbObjectId();
    // Contents, owner and list entry follow only once the database has accepted the set, so a
    // refusal leaves nothing in this object to undo.
    pSelSet->setSelectedObjIds(ids);
    pSelSet->setOwnerId(objectId());
    mSelSetObjIds.append(selSetId);
    return selSetId;
}

// Returns the id the caller is to hold from now on. A null id with keep makes a new set, and
// without keep stays null. An existing set without keep is given up, and the result is null even
// if other references keep that set in the drawing.
TyDbObjectId TyDbViewRepModelSpaceSource::updateSelSet(const TyDbObjectId& selSetId, bool keep,
                                                       const TyDbObjectIdArray& ids)
{
    if (selSetId.isNull())
        return keep ? addSelSet(ids) : TyDbObjectId();
    if (!keep) {
        deleteSelSet(selSetId);
        return TyDbObjectId();
    }
    TyDbObjectPointer<TyDbViewRepModelSpaceViewSelSet> pSelSet(selSetId, TyDb::kForRead);
    // A set that cannot be opened keeps its contents, and the caller keeps its id.
    if (pSelSet.openStatus() != Tyrn::eOk)
        return selSetId;
    // Equal ids end the call here, so an unchanged set is not opened for write. The const accessor
    // is picked because the set is open for read only.
    if (std::as_const(*pSelSet).selectedObjIds() == ids)
        return selSetId;
    if (pSelSet->upgradeOpen() == Tyrn::eOk)
        pSelSet->setSelectedObjIds(ids);
    return selSetId;
}

// Also succeeds for a null id, and when the set stays because something still refers to it; the
// caller is not told which of these happened.
Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::deleteSelSet(const TyDbObjectId& selSetId)
{
    if (selSetId.isNull())
        return Tyrn::eOk;
    bool dropped = false;
    return dropUnreferenced(selSetId, dropped);
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::dropUnreferenced(const TyDbObjectId& selSetId, bool& dropped)
{
    assertWriteEnabled();
    TyDbObjectIdArray candidates = {selSetId};
    // purge cuts the list down to the ids that may be erased. The set may go only if its id is
    // still in the list afterwards.
    if (const Tyrn::ErrorStatus es = database()->purge(candidates); es != Tyrn::eOk)
        return es;
    dropped = candidates.contains(selSetId);
    if (!dropped)
        return Tyrn::eOk;
    // The id leaves the list before the set is erased, so the source does not go on listing an
    // erased set.
    mSelSetObjIds.remove(selSetId);
    TyDbObjectPointer<TyDbObject> pSelSet(selSetId, TyDb::kForWrite);
    if (pSelSet.openStatus() == Tyrn::eOk)
        pSelSet->erase();
    if (ITyHalvornEventReactor* pEvents = TyHalvornEventReactorMgr::halvornEventReactor())
        pEvents->onModelSpaceSelectionErased(TyArray<TyDbObjectId>{selSetId});
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::subErase(bool erasing)
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::subErase(erasing); es != Tyrn::eOk)
        return es;
    // A copy: dropping a set changes the array being walked.
    const TyDbObjectIdArray selSetIds = mSelSetObjIds;
    for (const TyDbObjectId& selSetId : selSetIds) {
        if (selSetId.isNull() || selSetId.isErased())
            continue;
        bool dropped = false;
        // The status is not passed on: a set that cannot be dropped stops neither the remaining
        // sets nor the erase of the source.
        dropUnreferenced(selSetId, dropped);
    }
    return Tyrn::eOk;
}

// Two ids give three sections: the count 2, then the ids under the suffixes _0 and _1.
// readSelSetSections relies on this numbering having no gaps, since it stops at the first missing
// index.
Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::writeSelSetRoundTrip()
{
    assertWriteEnabled();
    const Chain pCount(tyutBuildList(TyDb::kDxfInt32, int32_t(mSelSetObjIds.length()), 0));
    if (!pCount)
        return Tyrn::eListBuildFailed;
    if (const Tyrn::ErrorStatus es = TyXrecRoundTrip::setRoundTrip(this, kSelSetCountSection, pCount.get());
        es != Tyrn::eOk)
        return es;
    for (int i = 0; i < mSelSetObjIds.length(); ++i) {
        TyDbAdsName name = {};
        tydbGetAdsName(name, mSelSetObjIds[i]);
        // Filed under the hard-ownership code, while the record uses soft ownership.
        // readSelSetSections accepts an id under this code alone.
        const Chain pId(tyutBuildList(TyDb::kDxfHardOwnershipId, name, 0));
        if (!pId)
            return Tyrn::eListBuildFailed;
        if (const Tyrn::ErrorStatus es = TyXrecRoundTrip::setRoundTrip(this, idSectionName(i), pId.get());
            es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

// dwgInFields reads in exactly this order, so a change to one needs the same change to the other.
Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Written even when there is no snapshot, because the reader decides by this flag whether one
    // follows.
    pFiler->writeBool(mpSnapshot != nullptr);
    if (mpSnapshot)
        mpSnapshot->dwgOutFields(pFiler);
    if (isOlderDrawing(pFiler))
        return pFiler->filerStatus();
    pFiler->writeInt32(mSelSetObjIds.length());
    for (const TyDbObjectId& selSetId : mSelSetObjIds)
        pFiler->writeSoftOwnershipId(selSetId);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The host part is read first but held back until the rest of the record has come through.
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    bool hasSnapshot = false;
    if (const Tyrn::ErrorStatus es = pFiler->readBool(&hasSnapshot); es != Tyrn::eOk)
        return es;
    SnapshotPointer pSnapshot;
    if (const Tyrn::ErrorStatus es = readSnapshot(pFiler, hasSnapshot, pSnapshot); es != Tyrn::eOk)
        return es;
    // Must give the same answer as the test in dwgOutFields. Looking for ids in a record without
    // them would take whatever follows for the list.
    const bool olderDrawing = isOlderDrawing(pFiler);
    TyDbObjectIdArray ids(0, 8);
    if (!olderDrawing) {
        if (const Tyrn::ErrorStatus es = tyhvDwgInIdList<TyDbSoftOwnershipId>(pFiler, ids); es != Tyrn::eOk)
            return es;
    }
    storeHostPart(part);
    if (pFiler->filerType() == TyDb::kFileFiler) {
        // The sections a save to an older drawing left behind are taken out of every drawing
        // read; only an older drawing's sections hold the ids.
        TyDbObjectIdArray sectionIds(0, 8);
        if (const Tyrn::ErrorStatus es = takeSelSetSections(sectionIds, part); es != Tyrn::eOk) {
            // This failure did not arise in the filer, so it is set there by hand for callers that
            // ask the filer for its status.
            pFiler->setFilerStatus(es);
            return es;
        }
        if (olderDrawing)
            ids = std::move(sectionIds);
    }
    // No early return lies beyond this point, so the snapshot and the ids change together.
    mpSnapshot = std::move(pSnapshot);
    mSelSetObjIds = std::move(ids);
    return pFiler->filerStatus();
}

// Reads all the sections before removing one, so a failed read leaves every section in place.
// After a failure or an exception the object has its former host part again.
Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::takeSelSetSections(TyDbObjectIdArray& ids, TyDbFiledHostPart& part)
{
    // The sections hang in the extension dictionary of the host part stored just before;
    // storing the part again puts back the one it replaced.
    std::vector<ReadSection> sections;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    try {
        es = readSelSetSections(this, ids, sections);
        if (es == Tyrn::eOk)
            es = removeSections(this, sections);
    } catch (...) {
        storeHostPart(part);
        throw;
    }
    if (es != Tyrn::eOk)
        storeHostPart(part);
    return es;
}

Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The class name goes ahead of this class's own fields; dxfInFields checks for it before
    // reading them.
    pFiler->writeSubclassData(className());
    pFiler->writeBool(TyDb::kDxfBool, mpSnapshot != nullptr);
    if (mpSnapshot)
        mpSnapshot->dxfOutFields(pFiler);
    if (isOlderDrawing(pFiler))
        return pFiler->filerStatus();
    pFiler->writeInt32(TyDb::kDxfInt32, mSelSetObjIds.length());
    for (const TyDbObjectId& selSetId : mSelSetObjIds)
        pFiler->writeObjectId(TyDb::kDxfSoftOwnershipId, selSetId);
    return pFiler->filerStatus();
}

// The steps mirror dxfOutFields. Any error before storeHostPart returns with the object unchanged.
Tyrn::ErrorStatus TyDbViewRepModelSpaceSource::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    bool hasSnapshot = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, hasSnapshot); es != Tyrn::eOk)
        return es;
    SnapshotPointer pSnapshot;
    if (const Tyrn::ErrorStatus es = readSnapshot(pFiler, hasSnapshot, pSnapshot); es != Tyrn::eOk)
        return es;
    // Text reading of an older drawing leaves the ids in their sections.
    if (isOlderDrawing(pFiler)) {
        storeHostPart(part);
        mpSnapshot = std::move(pSnapshot);
        return pFiler->filerStatus();
    }
    TyDbObjectIdArray ids(0, 8);
    if (const Tyrn::ErrorStatus es = tyhvDxfInIdList(pFiler, TyDb::kDxfSoftOwnershipId, ids); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    mpSnapshot = std::move(pSnapshot);
    mSelSetObjIds = std::move(ids);
    return pFiler->filerStatus();
}
