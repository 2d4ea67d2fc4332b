// The cloud-design source: its key, its kind in extended data, its snapshot, and the round-trip
// section in which key and snapshot travel through drawing files.
#include "sources/TyDbViewRepSource.h"

#include "border/TyHvRegAppRecord.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyXrecRoundTrip.h"
#include "rx/TyRxClass.h"
#include "viewutil/ITyLumbraServiceHost.h"
#include "viewutil/TyDbViewRepUtilLumbraServiceHost.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

// Keeps a source's key and optional body snapshot and files them in two ways. Undo filing carries
// the snapshot among the object's own fields, while drawing files carry key and snapshot in a
// round-trip section that is taken out of the object once read. Both readers collect into a
// ReadState and end in finishReading, which installs the host part, takes the section, replaces
// old path keys and only then lets storeRead change the members. The source type stands apart, in
// extended data.
TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepLumbraSource, TyDbViewRepSource, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPLUMBRASOURCE", kTyHvClassAppName);

namespace {

constexpr const char16_t* kLumbraSubclass = u"TyDbViewRepLumbraSource";
constexpr const char16_t* kRoundTripSection = u"TYRN_ROUNDTRIP_2014_VIEWREP_LUMBRASRC";
constexpr const char16_t* kSourceTypeApp = u"LumbraSourceType";
constexpr int kKeyGroup = 1;
constexpr int kHasSnapshotGroup = 290;
constexpr int kSourceTypeGroup = 1071;
// Drawings up to this version stored a file path where the key is now.
constexpr int kLastPathKeyVersion = 31;
// A snapshot made by reading a round-trip section starts from this version.
constexpr uint16_t kRoundTripSnapshotVersion = 0;

struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

bool holdsFilePath(const TyString& key)
{
    // Either kind of slash marks a path, so "C:\a\b" and "a/b" both count, while a bare file name
    // does not.
    return key.find(u'/') >= 0 || key.find(u'\\') >= 0;
}

}

TyDbViewRepLumbraSource::TyDbViewRepLumbraSource() = default;

TyDbViewRepLumbraSource::~TyDbViewRepLumbraSource() = default;

TyDbViewRep::SourceType TyDbViewRepLumbraSource::type() const
{
    assertReadEnabled();
    return TyDbViewRep::kLumbraSource;
}

TyString TyDbViewRepLumbraSource::path() const
{
    assertReadEnabled();
    return mKey;
}

void TyDbViewRepLumbraSource::setPath(const TyString& key)
{
    assertWriteEnabled();
    mKey = key;
}

const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyDbViewRepLumbraSource::bodyOccSnapshot() const
{
    assertReadEnabled();
    return mpSnapshot.get();
}

TyDbViewRepModelSpaceBodyOccurrenceSnapshot* TyDbViewRepLumbraSource::bodyOccSnapshot()
{
    assertReadEnabled();
    return mpSnapshot.get();
}

void TyDbViewRepLumbraSource::setBodyOccSnapshot(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    assertWriteEnabled();
    // Only the first call allocates. Later ones assign into the same object, so a pointer handed
    // out by bodyOccSnapshot stays good and shows the new contents.
    if (!mpSnapshot) {
        mpSnapshot = std::make_unique<Snapshot>(snapshot);
        return;
    }
    *mpSnapshot = snapshot;
}

TyDbViewRepLumbraSource::LumbraSourceType TyDbViewRepLumbraSource::getLumbraSourceType() const
{
    assertReadEnabled();
    const Chain pXData(xData(kSourceTypeApp));
    // The chain opens with the application name, so the value is its second node. No chain, a name
    // alone or a second node of another group all read as not defined.
    if (!pXData || !pXData->rbnext || pXData->rbnext->restype != kSourceTypeGroup)
        return kLumbraSourceNotDefined;
    return LumbraSourceType(pXData->rbnext->resval.rlong);
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::setLumbraSourceType(LumbraSourceType sourceType)
{
    assertWriteEnabled();
    // Extended data may only name a registered application, so the record has to exist before
    // setXData is called.
    ensureRegAppRecord(kSourceTypeApp, database());
    const Chain pXData(tyutBuildList(TyDb::kDxfRegAppName, kSourceTypeApp, kSourceTypeGroup, int32_t(sourceType), 0));
    if (!pXData)
        return Tyrn::eOutOfMemory;
    return setXData(pXData.get());
}

// ----- Round-trip section

Tyrn::ErrorStatus TyDbViewRepLumbraSource::roundTripOut()
{
    assertWriteEnabled();
    Chain pChain(tyutBuildList(kKeyGroup, static_cast<const char16_t*>(mKey), 0));
    if (!pChain)
        return Tyrn::eOutOfMemory;
    // The key is the chain's only node so far and therefore its tail, where the snapshot's own
    // records follow. pChain keeps the head and frees the list on every return.
    resbuf* pLast = pChain.get();
    if (mpSnapshot) {
        if (const Tyrn::ErrorStatus es = mpSnapshot->roundTripOut(pLast); es != Tyrn::eOk)
            return es;
    }
    return TyXrecRoundTrip::setRoundTrip(this, kRoundTripSection, pChain.get());
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::roundTripIn()
{
    assertWriteEnabled();
    ReadState read;
    // Starts from the present key, so a section without a key node leaves it unchanged. When the
    // section cannot be taken, nothing is stored and the result is still eOk.
    read.key = mKey;
    if (takeRoundTrip(read) == Tyrn::eOk)
        storeRead(TyDb::kFileFiler, read);
    return Tyrn::eOk;
}

// The section read whole into `read` and then taken out of the source; eKeyNotFound without one.
Tyrn::ErrorStatus TyDbViewRepLumbraSource::takeRoundTrip(ReadState& read)
{
    resbuf* pRead = nullptr;
    TyDbObjectId sectionId;
    const Tyrn::ErrorStatus es = tyhvReadRoundTripSection(this, kRoundTripSection, pRead, sectionId);
    // Owned before the status is looked at, so a chain handed back along with an error is released
    // too.
    const Chain pChain(pRead);
    if (es != Tyrn::eOk)
        return es;
    resbuf* pCurrent = pChain.get();
    // The key node is optional: a chain that starts with another group goes to the snapshot from
    // its first node.
    if (pCurrent && pCurrent->restype == kKeyGroup) {
        read.key = TyString(pCurrent->resval.rstring);
        pCurrent = pCurrent->rbnext;
    }
    // Works on a copy, so the snapshot held by the source stays as it was until storeRead runs.
    read.snapshot = mpSnapshot ? *mpSnapshot : Snapshot(kRoundTripSnapshotVersion);
    read.snapshot.roundTripIn(pCurrent);
    read.hasSnapshot = true;
    // The removal's status is the result, so a section that was read but could not be removed
    // counts as a failure and its contents are not stored.
    return tyhvRemoveRoundTripSection(this, sectionId);
}

void TyDbViewRepLumbraSource::storeRead(TyDb::FilerType filerType, ReadState& read)
{
    mKey = std::move(read.key);
    if (read.hasSnapshot) {
        setBodyOccSnapshot(read.snapshot);
        return;
    }
    // For undo, no snapshot in the record means there was none at that moment, so the present one
    // must go. Other filers merely did not carry one, and the present one stays.
    if (filerType == TyDb::kUndoFiler)
        mpSnapshot.reset();
}

// ----- Filing

bool TyDbViewRepLumbraSource::filesSnapshot(TyDb::FilerType filerType) const
{
    // Writers and readers must both ask this before touching the snapshot fields. If their answers
    // differed, the reader would take the flag from whatever value came next.
    return database() && filerType == TyDb::kUndoFiler;
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::finishReading(TyDb::FilerType filerType, int version, ReadState& read,
                                                         TyDbFiledHostPart& part)
{
    // Must come before takeRoundTrip, which looks for the section on this object and not in the
    // part just read.
    storeHostPart(part);
    if (database() && filerType == TyDb::kFileFiler) {
        const Tyrn::ErrorStatus es = takeRoundTrip(read);
        // A file without the section is normal: the key and snapshot state gathered so far then
        // stand.
        if (es != Tyrn::eOk && es != Tyrn::eKeyNotFound) {
            // Storing the host part again puts back the one it replaced.
            storeHostPart(part);
            return es;
        }
    }
    ITyLumbraServiceHost* pHost = TyDbViewRepUtil::getTyLumbraServiceHost();
    // Runs after the section has been taken, since that may have supplied the key. At version 31 a
    // key such as "C:\a\b" gives way to the host's key; at version 32 the same text is kept, as it
    // is when there is no host to ask.
    if (version <= kLastPathKeyVersion && pHost && holdsFilePath(read.key))
        read.key = TyString::fromUtf8(pHost->resolveSourceKey());
    storeRead(filerType, read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!filesSnapshot(pFiler->filerType()))
        return pFiler->filerStatus();
    // The flag goes first, because it tells the reader whether snapshot fields follow.
    pFiler->writeBool(mpSnapshot != nullptr);
    if (mpSnapshot)
        mpSnapshot->dwgOutFields(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    ReadState read;
    // A field that fails to read returns before storeRead, so mKey and mpSnapshot keep their
    // values. The key itself is not among the fields read here, hence the present one as the
    // start.
    read.key = mKey;
    if (filesSnapshot(pFiler->filerType())) {
        if (const Tyrn::ErrorStatus es = pFiler->readBool(&read.hasSnapshot); es != Tyrn::eOk)
            return es;
        if (read.hasSnapshot) {
            if (const Tyrn::ErrorStatus es = read.snapshot.dwgInFields(pFiler); es != Tyrn::eOk)
                return es;
        }
    }
    TyDb::MaintenanceReleaseVersion maintenance;
    const Tyrn::ErrorStatus es = finishReading(pFiler->filerType(), int(pFiler->dwgVersion(maintenance)), read, part);
    // The failure comes from taking the section and not from a read through this filer, so the
    // filer has to be told of it.
    if (es != Tyrn::eOk)
        pFiler->setFilerStatus(es);
    return es;
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kLumbraSubclass);
    if (!filesSnapshot(pFiler->filerType()))
        return pFiler->filerStatus();
    pFiler->writeBool(kHasSnapshotGroup, mpSnapshot != nullptr);
    if (mpSnapshot)
        mpSnapshot->dxfOutFields(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepLumbraSource::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    // The marker written by dxfOutFields stands between the base part and the snapshot fields, so
    // it has to be consumed here, in that order.
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kLumbraSubclass); es != Tyrn::eOk)
        return es;
    ReadState read;
    read.key = mKey;
    if (filesSnapshot(pFiler->filerType())) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, kHasSnapshotGroup, read.hasSnapshot); es != Tyrn::eOk)
            return es;
        if (read.hasSnapshot) {
            if (const Tyrn::ErrorStatus es = read.snapshot.dxfInFields(pFiler); es != Tyrn::eOk)
                return es;
        }
    }
    TyDb::MaintenanceReleaseVersion maintenance;
    return finishReading(pFiler->filerType(), int(pFiler->dwgVersion(maintenance)), read, part);
}
