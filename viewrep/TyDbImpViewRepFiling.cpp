// The stored form of a drawing view: its record in binary and text filing, with the logical tree
// and the sketch manager filed inline, the excluded cut bodies that only undo records carry, and
// the round-trip section that keeps them for cloud-sourced views saved in a format that cannot.
#include "viewrep/TyDbImpViewRep.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyResbuf.h"
#include "db/TyXrecRoundTrip.h"
#include "ge/TyGePoint2d.h"
#include "output/TyDbViewRepLogical.h"
#include "symbols/TyRxSketchManager.h"
#include "viewutil/TyDbViewRepUtilFiling.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"
#include "viewutil/TyHvRecordReading.h"

#include <memory>

namespace {

// roundTripOut stores the section under this key and takeRoundTrip looks it up by the same one.
// Changing the string would leave sections already saved in drawings unfound, and a missing
// section counts as nothing to take, not as an error.
constexpr const char16_t* kRoundTripSection = u"TYRN_ROUNDTRIP_2016_TYDBIMPVIEWREP";

// Reading a view marks its drawing as one that holds drawing views.
void noteDrawingHoldsViews(TyDbDatabase* pDatabase)
{
    // A null database falls back to the working one, so the mark still lands somewhere when the
    // caller has no database to name.
    if (!pDatabase)
        pDatabase = tydbHostApplicationServices()->workingDatabase();
    // Asks before setting, so a drawing that is already marked is left alone when further views
    // are read.
    if (!tydbiHasDezirOzoViews(pDatabase))
        tydbiSetHasDezirOzoViews(pDatabase);
}

// Releases the whole linked list from its head, so one owner of the first node is enough. The
// early returns in excludedCutBodiesChain rely on this to free a chain that is only partly built.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// The section's value list: a 90 count of paths, then per path a 90 length and one 160 per id.
// Null when the heap is exhausted.
Chain excludedCutBodiesChain(const TyDbViewRepInfo::OccurrencePathSet& paths)
{
    // The head node carries the path count, so an empty set still gives a chain: one 90 group with
    // the value 0. A single path holding the ids 5 and 7 becomes 90=1, 90=2, 160=5, 160=7, which
    // addRoundTripPaths reads back in that order.
    Chain pChain(tyutNewRb(TyDb::kDxfInt32));
    if (!pChain)
        return nullptr;
    pChain->resval.rlong = int32_t(paths.size());
    // Borrowed pointer to the tail, where the next node is hung. Ownership stays with the head in
    // pChain.
    resbuf* pLast = pChain.get();
    // Links a new node behind the tail and steps onto it. After a failure pLast is null, so the
    // caller has to return at once and must not append or write a value again.
    auto append = [&pLast](int groupCode) {
        pLast->rbnext = tyutNewRb(groupCode);
        pLast = pLast->rbnext;
        return pLast != nullptr;
    };
    for (const std::vector<uint64_t>& path : paths) {
        if (!append(TyDb::kDxfInt32))
            return nullptr;
        pLast->resval.rlong = int32_t(path.size());
        for (const uint64_t id : path) {
            if (!append(TyDb::kDxfInt64))
                return nullptr;
            // The field is signed: an id of 2^63 or more shows as a negative number there, with
            // its bits unchanged.
            pLast->resval.mnInt64 = int64_t(id);
        }
    }
    return pChain;
}

// The text of a group belongs to the filer only until its next read: it is copied at once.
Tyrn::ErrorStatus readDxfString(TyDbDxfFiler* pFiler, TyString& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfText, item); es != Tyrn::eOk)
        return es;
    value = TyString(item.resval.rstring);
    return Tyrn::eOk;
}

// The value is assigned only after the group was read, so on failure the caller's field keeps what
// it held. The string and point readers beside it behave the same way.
Tyrn::ErrorStatus readDxfReal(TyDbDxfFiler* pFiler, double& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfReal, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

// Takes both coordinates from the one point that the X group delivers. No separate group is
// demanded for Y, and the third ordinate is not looked at.
Tyrn::ErrorStatus readDxfPoint2d(TyDbDxfFiler* pFiler, TyGePoint2d& value)
{
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfXCoord, item); es != Tyrn::eOk)
        return es;
    value = TyGePoint2d(item.resval.rpoint[0], item.resval.rpoint[1]);
    return Tyrn::eOk;
}

}

// The view's record. The writers file the view's fields in their fixed order; the readers read a
// record into this value, which is taken into the view only once all of it was read, so that a
// damaged record never leaves a view half read.
struct TyDbImpViewRep::Record {
    // The version found in the record, set by the head readers. It decides whether the associative
    // part is read at all and, in takeInto, whether those fields replace the view's.
    ViewRepVersion version = kCurrentViewRepVersion;
    // Filed together with viewOrientType as one packed code, which the head readers split again
    // through unpackViewTypeCode.
    TyDbViewRep::ViewType viewType = TyDbViewRep::kBaseView;
    TyDbViewRep::ViewOrientType viewOrientType = TyDbViewRep::kFallbackOrient;
    uint32_t styleWord = 0;
    // Kept as the filed number, like dpiResolutionType and projectionType below. The casts to the
    // view's enums happen in takeInto.
    uint32_t referenceEdgeLineType = 0;
    uint32_t flags = 0;
    TyString label;
    uint32_t dpiResolutionType = 0;
    uint32_t projectionType = 0;
    TyString designView;
    uint64_t brontuleDrawingViewId = 0;
    // Null when the record carries no tree: the view then keeps the one it has.
    std::unique_ptr<TyDbViewRepLogical> pLogical;
    TyDbSoftPointerId viewBlockReferenceId;
    TyDbSoftPointerId viewBorderId;
    TyDbHardPointerId sourceId;
    TyDbHardOwnershipId orientationId;
    TyDbHardOwnershipId orientationDefId;
    TyDbSoftPointerId imageEntityId;
    TyDbSoftPointerId imageViewportId;
    TyGePoint2d localViewBasePoint;
    double localRotationAngle = 0.0;
    // From here to viewStyleId the fields belong to the associative part. A record of
    // kViewRepVersion0 leaves them at their defaults, and takeInto then does not copy them, so the
    // view keeps its own.
    TyDbHardPointerId selSetObjId;
    // Null when the record carries no sketch manager: the view then keeps the one it has.
    std::unique_ptr<TyRxSketchManager> pSketchManager;
    TyArray<TyDbHardOwnershipId> cutDefinitionIds;
    TyDbHardPointerId viewStyleId;
    // Only undo records carry the excluded cut bodies.
    bool hasExcludedCutBodies = false;
    // Reaches the view only when hasExcludedCutBodies is set. Besides the undo readers,
    // takeRoundTripInto fills this set and raises the flag, when a file's round-trip section has
    // been taken.
    TyDbViewRepInfo::OccurrencePathSet excludedCutBodies;

    // The writers are static because they file straight from the view. A Record value is built
    // only for reading.
    static void dwgOutHead(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler);
    static void dwgOutPlacement(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler);
    static void dwgOutAssociative(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler);
    static void dwgOutExcludedCutBodies(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler);
    static void dxfOutHead(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler);
    static void dxfOutPlacement(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler);
    static void dxfOutAssociative(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler);
    static void dxfOutExcludedCutBodies(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler);
    static int32_t filedCutDefinitionCount(const TyDbImpViewRep& view);

    // The view is passed along for what the inline parts need of it: the tree is linked to it, and
    // the sketch manager is given its owner. The text reader needs it for the tree alone.
    Tyrn::ErrorStatus dwgIn(TyDbDwgFiler* pFiler, TyDbImpViewRep* pView);
    Tyrn::ErrorStatus dwgInHead(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dwgInLogical(TyDbDwgFiler* pFiler, TyDbImpViewRep* pView);
    Tyrn::ErrorStatus dwgInPlacement(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dwgInAssociative(TyDbDwgFiler* pFiler, const TyDbImpViewRep* pView);
    Tyrn::ErrorStatus dwgInSketchManager(TyDbDwgFiler* pFiler, const TyDbImpViewRep* pView);
    Tyrn::ErrorStatus dwgInCutDefinitions(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dwgInExcludedCutBodies(TyDbDwgFiler* pFiler);

    Tyrn::ErrorStatus dxfIn(TyDbDxfFiler* pFiler, TyDbImpViewRep* pView);
    Tyrn::ErrorStatus dxfInHead(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus dxfInLogical(TyDbDxfFiler* pFiler, TyDbImpViewRep* pView);
    Tyrn::ErrorStatus dxfInPlacement(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus dxfInAssociative(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus dxfInSketchManager(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus dxfInCutDefinitions(TyDbDxfFiler* pFiler);
    Tyrn::ErrorStatus dxfInExcludedCutBodies(TyDbDxfFiler* pFiler);

    // Not built yet: the filing of the body manager (subsystem 5). A view files none; a record
    // that carries one is refused with eNotImplementedYet instead of being read from the wrong
    // place.
    static Tyrn::ErrorStatus refuseUnreadableCompanion(bool present);

    // Moves the strings, lists and companions out of the record, so the record is spent afterwards
    // and must not be taken a second time.
    void takeInto(TyDbImpViewRep& view);
};

// Counts what the writers will really file, since they skip null ids. The null test here and the
// ones in dwgOutAssociative and dxfOutAssociative must stay the same: for the ids A, null, B the
// count is 2 and two ids follow. With a count of 3 the reader would take the next field for an id.
int32_t TyDbImpViewRep::Record::filedCutDefinitionCount(const TyDbImpViewRep& view)
{
    int32_t count = 0;
    for (const TyDbHardOwnershipId& id : view.mCutDefinitionIds) {
        if (!id.isNull())
            ++count;
    }
    return count;
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::refuseUnreadableCompanion(bool present)
{
    return present ? Tyrn::eNotImplementedYet : Tyrn::eOk;
}

// ----- Binary writing

void TyDbImpViewRep::Record::dwgOutHead(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler)
{
    // The current version is written whatever version the view was once read from, so a view that
    // came from a kViewRepVersion0 record is filed with the associative part from then on. The
    // fields carry no names: their order here must match dwgInHead exactly.
    pFiler->writeUInt16(uint16_t(kCurrentViewRepVersion));
    pFiler->writeUInt32(packViewTypeCode(view.mViewType, view.mViewOrientType));
    pFiler->writeUInt32(view.mStyleWord);
    pFiler->writeUInt32(uint32_t(view.mReferenceEdgeLineType));
    pFiler->writeUInt32(view.mFlags);
    pFiler->writeString(view.mLabel);
    pFiler->writeUInt32(uint32_t(view.mDpiResolutionType));
    pFiler->writeUInt32(uint32_t(view.mProjectionType));
    pFiler->writeString(view.mDesignView);
    TyDbViewRepUtil::dwgOutUInt64(pFiler, view.mBrontuleDrawingViewId);
    // The marker comes before the tree because the reader has to know whether tree fields follow
    // or the placement begins.
    pFiler->writeBool(view.mpLogical != nullptr);
    if (view.mpLogical)
        view.mpLogical->dwgOutFields(pFiler);
}

void TyDbImpViewRep::Record::dwgOutPlacement(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler)
{
    // dwgInPlacement asks for these ids by the same kind and in the same order. A change of either
    // has to be made on both sides, and in the text filing as well.
    pFiler->writeSoftPointerId(view.mViewBlockReferenceId);
    pFiler->writeSoftPointerId(view.mViewBorderId);
    pFiler->writeHardPointerId(view.mSourceId);
    pFiler->writeHardOwnershipId(view.mOrientationId);
    pFiler->writeHardOwnershipId(view.mOrientationDefId);
    pFiler->writeSoftPointerId(view.mImageEntityId);
    pFiler->writeSoftPointerId(view.mImageViewportId);
    pFiler->writePoint2d(view.mLocalViewBasePoint);
    pFiler->writeDouble(view.mLocalRotationAngle);
}

// The body manager's marker is false: see refuseUnreadableCompanion.
void TyDbImpViewRep::Record::dwgOutAssociative(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler)
{
    pFiler->writeHardPointerId(view.mSelSetObjId);
    pFiler->writeBool(view.mpSketchManager != nullptr);
    if (view.mpSketchManager)
        view.mpSketchManager->dwgOutFields(pFiler);
    // Filed ahead of the ids, since the reader takes as many ids as this number says.
    pFiler->writeInt32(filedCutDefinitionCount(view));
    for (const TyDbHardOwnershipId& id : view.mCutDefinitionIds) {
        if (!id.isNull())
            pFiler->writeHardOwnershipId(id);
    }
    // Must be written although it is constant: dwgInAssociative reads a marker at this place
    // before the view style id.
    pFiler->writeBool(false);
    pFiler->writeHardPointerId(view.mViewStyleId);
}

// Files the number of paths, then one id vector per path. An empty set is filed as a plain 0,
// which is how undo can bring back a view without excluded bodies.
void TyDbImpViewRep::Record::dwgOutExcludedCutBodies(const TyDbImpViewRep& view, TyDbDwgFiler* pFiler)
{
    pFiler->writeUInt32(uint32_t(view.mExcludedCutBodies.size()));
    for (const std::vector<uint64_t>& path : view.mExcludedCutBodies)
        TyDbViewRepUtil::dwgOutUInt64Vector(pFiler, path);
}

Tyrn::ErrorStatus TyDbImpViewRep::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    assertRead();
    Record::dwgOutHead(*this, pFiler);
    Record::dwgOutPlacement(*this, pFiler);
    Record::dwgOutAssociative(*this, pFiler);
    // This tail comes last and depends on the filer alone. dwgIn makes the same test, so nothing
    // in the record itself tells that the tail is there.
    if (pFiler->filerType() == TyDb::kUndoFiler)
        Record::dwgOutExcludedCutBodies(*this, pFiler);
    // The single writes are not checked, so the filer's status at the end stands for all of them.
    return pFiler->filerStatus();
}

// ----- Binary reading

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInHead(TyDbDwgFiler* pFiler)
{
    uint16_t filedVersion = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&filedVersion); es != Tyrn::eOk)
        return es;
    // Refused before another field is read, because a later version may lay out the rest
    // differently.
    if (filedVersion > kCurrentViewRepVersion)
        return Tyrn::eVersionTooNew;
    version = ViewRepVersion(filedVersion);
    // After a failed read the filer keeps its status and later reads leave their fields alone.
    uint32_t viewCode = 0;
    pFiler->readUInt32(&viewCode);
    pFiler->readUInt32(&styleWord);
    pFiler->readUInt32(&referenceEdgeLineType);
    pFiler->readUInt32(&flags);
    pFiler->readString(label);
    pFiler->readUInt32(&dpiResolutionType);
    pFiler->readUInt32(&projectionType);
    pFiler->readString(designView);
    TyDbViewRepUtil::dwgInUInt64(pFiler, brontuleDrawingViewId);
    // Runs even if a read above failed. What it then unpacks does no harm, as the status returned
    // next makes dwgIn give up the whole record.
    unpackViewTypeCode(viewCode, viewType, viewOrientType);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInLogical(TyDbDwgFiler* pFiler, TyDbImpViewRep* pView)
{
    bool present = false;
    if (const Tyrn::ErrorStatus es = pFiler->readBool(&present); es != Tyrn::eOk)
        return es;
    if (!present)
        return Tyrn::eOk;
    // Owned by the record until takeInto hands it over, so a tree that fails halfway is freed with
    // the record and the view's present tree is untouched.
    pLogical = std::make_unique<TyDbViewRepLogical>();
    pLogical->setImpViewRep(pView);
    return pLogical->dwgInFields(pFiler, version);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInPlacement(TyDbDwgFiler* pFiler)
{
    // As in dwgInHead, the reads run on without single checks, and the filer's status at the end
    // answers for the first that failed.
    pFiler->readSoftPointerId(&viewBlockReferenceId);
    pFiler->readSoftPointerId(&viewBorderId);
    pFiler->readHardPointerId(&sourceId);
    pFiler->readHardOwnershipId(&orientationId);
    pFiler->readHardOwnershipId(&orientationDefId);
    pFiler->readSoftPointerId(&imageEntityId);
    pFiler->readSoftPointerId(&imageViewportId);
    pFiler->readPoint2d(&localViewBasePoint);
    pFiler->readDouble(&localRotationAngle);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInCutDefinitions(TyDbDwgFiler* pFiler)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&count); es != Tyrn::eOk)
        return es;
    // A zero or negative count is read as no cut definitions, and reading goes on with the next
    // field.
    if (count <= 0)
        return Tyrn::eOk;
    // The count comes from the record, so it has to pass this check before the loop acts on it.
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyDbHardOwnershipId id;
        // Checked on every round, so a failed read ends the loop instead of appending null ids
        // until the count is used up.
        if (const Tyrn::ErrorStatus es = pFiler->readHardOwnershipId(&id); es != Tyrn::eOk)
            return es;
        cutDefinitionIds.append(id);
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInSketchManager(TyDbDwgFiler* pFiler, const TyDbImpViewRep* pView)
{
    bool present = false;
    if (const Tyrn::ErrorStatus es = pFiler->readBool(&present); es != Tyrn::eOk)
        return es;
    if (!present)
        return Tyrn::eOk;
    pSketchManager = std::make_unique<TyRxSketchManager>();
    // The view's owner is passed because the sketch manager read here is not yet attached to the
    // view; that happens in takeInto.
    return pSketchManager->dwgInFields(pFiler, uint16_t(version), pView->mpOwner);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInAssociative(TyDbDwgFiler* pFiler, const TyDbImpViewRep* pView)
{
    // Receives the body manager's marker further down. The sketch manager's marker is read inside
    // dwgInSketchManager.
    bool present = false;
    if (const Tyrn::ErrorStatus es = pFiler->readHardPointerId(&selSetObjId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dwgInSketchManager(pFiler, pView); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dwgInCutDefinitions(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pFiler->readBool(&present); es != Tyrn::eOk)
        return es;
    // Has to stop here when the marker is set: the body manager's fields would come next, and the
    // view style id could not be found behind them.
    if (const Tyrn::ErrorStatus es = refuseUnreadableCompanion(present); es != Tyrn::eOk)
        return es;
    return pFiler->readHardPointerId(&viewStyleId);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgInExcludedCutBodies(TyDbDwgFiler* pFiler)
{
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt32(&count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (uint32_t i = 0; i < count; ++i) {
        // Made anew on each round, since its content is moved into the set. A path filed twice
        // ends up there once.
        std::vector<uint64_t> path;
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dwgInUInt64Vector(pFiler, path); es != Tyrn::eOk)
            return es;
        excludedCutBodies.insert(std::move(path));
    }
    // Set only when all paths were read, and also for a count of 0. If the view now excludes two
    // paths and the undo record holds none, the flag lets takeInto replace the two with the empty
    // set.
    hasExcludedCutBodies = true;
    return Tyrn::eOk;
}

// Stops at the first part that fails: what follows a part read only in part, or a companion
// left unread, would be read from the wrong place.
Tyrn::ErrorStatus TyDbImpViewRep::Record::dwgIn(TyDbDwgFiler* pFiler, TyDbImpViewRep* pView)
{
    if (const Tyrn::ErrorStatus es = dwgInHead(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dwgInLogical(pFiler, pView); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dwgInPlacement(pFiler); es != Tyrn::eOk)
        return es;
    // A record of kViewRepVersion0 ends its common part with the placement, so there is no
    // associative part to read.
    if (version != kViewRepVersion0) {
        if (const Tyrn::ErrorStatus es = dwgInAssociative(pFiler, pView); es != Tyrn::eOk)
            return es;
    }
    if (pFiler->filerType() == TyDb::kUndoFiler)
        return dwgInExcludedCutBodies(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::dwgInFields(TyDbDwgFiler* pFiler, const std::function<void()>& storeHostPart)
{
    // The order is what keeps a failed read from changing anything. The record is read in full
    // first, then the host part is stored, then the round-trip section is taken, and takeInto
    // changes the view last. Until storeHostPart runs, an error can simply return; after it,
    // takeRoundTripInto puts the host part back before it reports a failure.
    assertWrite();
    Record record;
    if (const Tyrn::ErrorStatus es = record.dwgIn(pFiler, this); es != Tyrn::eOk) {
        // The filer may know nothing of the failure, as with eVersionTooNew or eNotImplementedYet,
        // which are found by looking at values that were read without error. Setting the status
        // lets a caller that asks the filer see it too.
        pFiler->setFilerStatus(es);
        return es;
    }
    storeHostPart();
    // The section is looked for only when reading from a file. Undo records carry the excluded
    // bodies themselves.
    if (pFiler->filerType() == TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = takeRoundTripInto(record, storeHostPart); es != Tyrn::eOk) {
            pFiler->setFilerStatus(es);
            return es;
        }
    }
    // Placed after the last step that can return an error, so the view goes from its old state to
    // the new one as a whole.
    record.takeInto(*this);
    if (pFiler->filerType() == TyDb::kFileFiler)
        noteDrawingHoldsViews(mpOwner->database());
    return pFiler->filerStatus();
}

// ----- Text writing

void TyDbImpViewRep::Record::dxfOutHead(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler)
{
    // Many of these groups share one code, so only their order tells the fields apart. A field
    // added or moved here needs the same change in dxfInHead.
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(kCurrentViewRepVersion));
    pFiler->writeUInt32(TyDb::kDxfInt32, packViewTypeCode(view.mViewType, view.mViewOrientType));
    pFiler->writeUInt32(TyDb::kDxfInt32, view.mStyleWord);
    pFiler->writeUInt32(TyDb::kDxfInt32, uint32_t(view.mReferenceEdgeLineType));
    pFiler->writeUInt32(TyDb::kDxfInt32, view.mFlags);
    pFiler->writeString(TyDb::kDxfText, view.mLabel);
    pFiler->writeUInt32(TyDb::kDxfInt32, uint32_t(view.mDpiResolutionType));
    pFiler->writeUInt32(TyDb::kDxfInt32, uint32_t(view.mProjectionType));
    pFiler->writeString(TyDb::kDxfText, view.mDesignView);
    TyDbViewRepUtil::dxfOutUInt64(pFiler, view.mBrontuleDrawingViewId);
    pFiler->writeBool(TyDb::kDxfBool, view.mpLogical != nullptr);
    if (view.mpLogical)
        view.mpLogical->dxfOutFields(pFiler);
}

void TyDbImpViewRep::Record::dxfOutPlacement(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler)
{
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, view.mViewBlockReferenceId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, view.mViewBorderId);
    pFiler->writeObjectId(TyDb::kDxfHardPointerId, view.mSourceId);
    pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, view.mOrientationId);
    pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, view.mOrientationDefId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, view.mImageEntityId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, view.mImageViewportId);
    // One call files both coordinates, and readDxfPoint2d takes them back as one item.
    pFiler->writePoint2d(TyDb::kDxfXCoord, view.mLocalViewBasePoint);
    pFiler->writeDouble(TyDb::kDxfReal, view.mLocalRotationAngle);
}

// The body manager's marker is false: see refuseUnreadableCompanion.
void TyDbImpViewRep::Record::dxfOutAssociative(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler)
{
    pFiler->writeObjectId(TyDb::kDxfHardPointerId, view.mSelSetObjId);
    pFiler->writeBool(TyDb::kDxfBool, view.mpSketchManager != nullptr);
    if (view.mpSketchManager)
        view.mpSketchManager->dxfOutFields(pFiler);
    // Counted without the null ids, which the loop below skips, so that dxfInCutDefinitions finds
    // exactly as many groups as it demands.
    pFiler->writeInt32(TyDb::kDxfInt32, filedCutDefinitionCount(view));
    for (const TyDbHardOwnershipId& id : view.mCutDefinitionIds) {
        if (!id.isNull())
            pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, id);
    }
    // Keeps the place that dxfInAssociative reads as the body manager's marker. Without it the
    // view style id would arrive where a bool is demanded, and the read would end in
    // eBadDxfSequence.
    pFiler->writeBool(TyDb::kDxfBool, false);
    pFiler->writeObjectId(TyDb::kDxfHardPointerId, view.mViewStyleId);
}

void TyDbImpViewRep::Record::dxfOutExcludedCutBodies(const TyDbImpViewRep& view, TyDbDxfFiler* pFiler)
{
    // Signed here, while the binary form files the count unsigned. The text reader therefore tests
    // for a negative number and the binary one has no need to.
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(view.mExcludedCutBodies.size()));
    for (const std::vector<uint64_t>& path : view.mExcludedCutBodies)
        TyDbViewRepUtil::dxfOutUInt64Vector(pFiler, path);
}

Tyrn::ErrorStatus TyDbImpViewRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    assertRead();
    Record::dxfOutHead(*this, pFiler);
    Record::dxfOutPlacement(*this, pFiler);
    Record::dxfOutAssociative(*this, pFiler);
    // The same condition as in dxfIn. If the two differed, the tail would be left unread or
    // demanded where none was written.
    if (pFiler->filerType() == TyDb::kUndoFiler)
        Record::dxfOutExcludedCutBodies(*this, pFiler);
    return pFiler->filerStatus();
}

// ----- Text reading: every group is demanded in its order; one of another code is pushed back
// and answers eBadDxfSequence.

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInHead(TyDbDxfFiler* pFiler)
{
    int32_t filedVersion = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, filedVersion); es != Tyrn::eOk)
        return es;
    // The number is signed in this form, so the lower bound is tested as well. A value below the
    // first version gets the same eVersionTooNew as one above the current version.
    if (filedVersion < kViewRepVersion0 || filedVersion > kCurrentViewRepVersion)
        return Tyrn::eVersionTooNew;
    version = ViewRepVersion(filedVersion);
    uint32_t viewCode = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, viewCode); es != Tyrn::eOk)
        return es;
    unpackViewTypeCode(viewCode, viewType, viewOrientType);
    // Three groups of the same code follow one another. The order of the pointers in this list is
    // the order in the record, so it must not be rearranged.
    for (uint32_t* pWord : {&styleWord, &referenceEdgeLineType, &flags}) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, *pWord); es != Tyrn::eOk)
            return es;
    }
    if (const Tyrn::ErrorStatus es = readDxfString(pFiler, label); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, dpiResolutionType); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, projectionType); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfString(pFiler, designView); es != Tyrn::eOk)
        return es;
    return TyDbViewRepUtil::dxfInUInt64(pFiler, brontuleDrawingViewId);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInLogical(TyDbDxfFiler* pFiler, TyDbImpViewRep* pView)
{
    bool present = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, present); es != Tyrn::eOk)
        return es;
    if (!present)
        return Tyrn::eOk;
    pLogical = std::make_unique<TyDbViewRepLogical>();
    // Linked to the view before its fields are read, as in the binary reader. The view does not
    // point to this tree until takeInto.
    pLogical->setImpViewRep(pView);
    return pLogical->dxfInFields(pFiler, version);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInPlacement(TyDbDxfFiler* pFiler)
{
    // Pairs each id field with the group code dxfOutPlacement gave it, in the same order. A pair
    // out of place either fails on its code or, between two ids of the same kind, swaps them
    // without any error.
    const std::pair<int, TyDbObjectId*> ids[] = {
        {TyDb::kDxfSoftPointerId, &viewBlockReferenceId}, {TyDb::kDxfSoftPointerId, &viewBorderId},
        {TyDb::kDxfHardPointerId, &sourceId},             {TyDb::kDxfHardOwnershipId, &orientationId},
        {TyDb::kDxfHardOwnershipId, &orientationDefId},   {TyDb::kDxfSoftPointerId, &imageEntityId},
        {TyDb::kDxfSoftPointerId, &imageViewportId},
    };
    for (const auto& [groupCode, pId] : ids) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, groupCode, *pId); es != Tyrn::eOk)
            return es;
    }
    if (const Tyrn::ErrorStatus es = readDxfPoint2d(pFiler, localViewBasePoint); es != Tyrn::eOk)
        return es;
    return readDxfReal(pFiler, localRotationAngle);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInCutDefinitions(TyDbDxfFiler* pFiler)
{
    // A negative count makes the loop below run no round and so reads as an empty list.
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // Each id is its own group: a damaged count ends at the first missing one, having sized
    // nothing.
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfHardOwnershipId, id); es != Tyrn::eOk)
            return es;
        cutDefinitionIds.append(TyDbHardOwnershipId(id));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInSketchManager(TyDbDxfFiler* pFiler)
{
    bool present = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, present); es != Tyrn::eOk)
        return es;
    if (!present)
        return Tyrn::eOk;
    pSketchManager = std::make_unique<TyRxSketchManager>();
    // Unlike the binary reader, this one passes no owner. The version goes along because the
    // manager is filed inline and has no version of its own written by this record.
    return pSketchManager->dxfInFields(pFiler, uint16_t(version));
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInAssociative(TyDbDxfFiler* pFiler)
{
    // Receives the body manager's marker, after the sketch manager and the cut definitions have
    // been read.
    bool present = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfHardPointerId, selSetObjId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInSketchManager(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInCutDefinitions(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, present); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = refuseUnreadableCompanion(present); es != Tyrn::eOk)
        return es;
    return tyhvReadDxfObjectId(pFiler, TyDb::kDxfHardPointerId, viewStyleId);
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfInExcludedCutBodies(TyDbDxfFiler* pFiler)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // Refused here, whereas dxfInCutDefinitions takes a negative count as none. Otherwise a
    // damaged count would pass as an empty set and clear the view's excluded bodies.
    if (count < 0)
        return Tyrn::eNegativeCount;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint64_t> path;
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64Vector(pFiler, path); es != Tyrn::eOk)
            return es;
        excludedCutBodies.insert(std::move(path));
    }
    hasExcludedCutBodies = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::Record::dxfIn(TyDbDxfFiler* pFiler, TyDbImpViewRep* pView)
{
    // The parts come in the order dxfOutFields wrote them. After the first failure the next part
    // would meet groups that are not its own, so reading ends there.
    if (const Tyrn::ErrorStatus es = dxfInHead(pFiler); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInLogical(pFiler, pView); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInPlacement(pFiler); es != Tyrn::eOk)
        return es;
    if (version != kViewRepVersion0) {
        if (const Tyrn::ErrorStatus es = dxfInAssociative(pFiler); es != Tyrn::eOk)
            return es;
    }
    if (pFiler->filerType() == TyDb::kUndoFiler)
        return dxfInExcludedCutBodies(pFiler);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewRep::dxfInFields(TyDbDxfFiler* pFiler, const std::function<void()>& storeHostPart)
{
    assertWrite();
    Record record;
    // Nothing has been changed yet at this point, neither the host part nor the view, so the error
    // is returned without anything to undo.
    if (const Tyrn::ErrorStatus es = record.dxfIn(pFiler, this); es != Tyrn::eOk)
        return es;
    storeHostPart();
    if (pFiler->filerType() == TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = takeRoundTripInto(record, storeHostPart); es != Tyrn::eOk)
            return es;
    }
    // From here on no step returns early. The section, if there was one, is already merged into
    // the record.
    record.takeInto(*this);
    noteDrawingHoldsViews(pFiler->database());
    return pFiler->filerStatus();
}

// ----- Taking a record into the view

void TyDbImpViewRep::Record::takeInto(TyDbImpViewRep& view)
{
    view.mViewType = viewType;
    view.mViewOrientType = viewOrientType;
    view.mStyleWord = styleWord;
    view.mReferenceEdgeLineType = TyDbViewProp::LineType(referenceEdgeLineType);
    view.mFlags = flags;
    // Set on every read, whatever the record holds.
    view.setHiddenLineToggled(true);
    // Swapped instead of copied: the view's former text goes into the record and is freed with it.
    std::swap(view.mLabel, label);
    view.mDpiResolutionType = TyDbViewRepStandard::DpiResolutionType(dpiResolutionType);
    view.mProjectionType = TyDbViewRepStandard::ProjectionType(projectionType);
    std::swap(view.mDesignView, designView);
    view.mBrontuleDrawingViewId = brontuleDrawingViewId;
    // No tree in the record means the view's own stays. Otherwise the old one is deleted first,
    // since assigning over mpLogical would lose the only pointer to it, and release then passes
    // ownership to the view.
    if (pLogical) {
        view._deleteLogical();
        view.mpLogical = pLogical.release();
    }
    view.mViewBlockReferenceId = viewBlockReferenceId;
    view.mViewBorderId = viewBorderId;
    view.mSourceId = sourceId;
    view.mOrientationId = orientationId;
    view.mOrientationDefId = orientationDefId;
    view.mImageEntityId = imageEntityId;
    view.mImageViewportId = imageViewportId;
    view.mLocalViewBasePoint = localViewBasePoint;
    view.mLocalRotationAngle = localRotationAngle;
    // The flag is added here, after mFlags was taken from the record; set any earlier it would be
    // overwritten. The view's selection set, sketch manager, cut definitions and view style are
    // left as they are.
    if (version == kViewRepVersion0) {
        // Views of the older record were made before views were associative.
        view.mFlags |= kNoAssociativeSupport;
    } else {
        view.mSelSetObjId = selSetObjId;
        if (pSketchManager) {
            view._deleteSketchManager();
            view.mpSketchManager = pSketchManager.release();
        }
        std::swap(view.mCutDefinitionIds, cutDefinitionIds);
        view.mViewStyleId = viewStyleId;
    }
    // Without the flag the view keeps its present set. That is the case for a file read that found
    // no section to take.
    if (hasExcludedCutBodies)
        view.mExcludedCutBodies = std::move(excludedCutBodies);
}

// ----- Round-trip section

Tyrn::ErrorStatus TyDbImpViewRep::roundTripOut()
{
    // Views from other sources get no section, and takeRoundTrip makes the same test before it
    // looks for one.
    if (sourceType() != TyDbViewRep::kLumbraSource)
        return Tyrn::eNotApplicable;
    // An empty set still builds a chain with the count 0, so null can only mean that memory ran
    // out.
    const Chain pChain = excludedCutBodiesChain(mExcludedCutBodies);
    if (!pChain)
        return Tyrn::eListBuildFailed;
    // The chain is lent for the call and freed when this method returns.
    return TyXrecRoundTrip::setRoundTrip(mpOwner, kRoundTripSection, pChain.get());
}

Tyrn::ErrorStatus TyDbImpViewRep::roundTripIn()
{
    // Works on a copy, so the stored set stays as it was if the section cannot be read or removed.
    TyDbViewRepInfo::OccurrencePathSet bodies = mExcludedCutBodies;
    if (const Tyrn::ErrorStatus es = takeRoundTrip(sourceType(), bodies); es != Tyrn::eOk)
        return es;
    // keepsStored is told whether the section brought anything new. With {5, 7} both stored and in
    // the section the sets are equal; with a further path {9} in the section they differ. If it
    // answers true, the stored set is left in place.
    if (keepsStored(bodies == mExcludedCutBodies))
        return Tyrn::eOk;
    mExcludedCutBodies.swap(bodies);
    return Tyrn::eOk;
}

// The source type is a parameter because this also runs while a view is being read, when the view
// does not yet hold the source named by the new record.
Tyrn::ErrorStatus TyDbImpViewRep::takeRoundTrip(TyDbViewRep::SourceType type, TyDbViewRepInfo::OccurrencePathSet& bodies)
{
    if (type != TyDbViewRep::kLumbraSource)
        return Tyrn::eNotApplicable;
    resbuf* pRead = nullptr;
    TyDbObjectId sectionId;
    const Tyrn::ErrorStatus es = tyhvReadRoundTripSection(mpOwner, kRoundTripSection, pRead, sectionId);
    // Takes over the list before the status is looked at, so it is freed on every return below.
    const Chain pChain(pRead);
    // A view without a section is the normal case, so it answers like one from another source and
    // the callers need not tell the two apart.
    if (es == Tyrn::eKeyNotFound)
        return Tyrn::eNotApplicable;
    if (es != Tyrn::eOk)
        return es;
    // The paths are gathered in a second copy and reach the caller only once the section has been
    // removed. If the removal fails, the caller's set is unchanged.
    TyDbViewRepInfo::OccurrencePathSet taken = bodies;
    addRoundTripPaths(pChain.get(), taken);
    // The section is used up by being read. Left in place, it would add its paths again on a later
    // read, even those taken out of the view since.
    if (const Tyrn::ErrorStatus removed = tyhvRemoveRoundTripSection(mpOwner, sectionId); removed != Tyrn::eOk)
        return removed;
    bodies.swap(taken);
    return Tyrn::eOk;
}

void TyDbImpViewRep::addRoundTripPaths(resbuf* pCurrent, TyDbViewRepInfo::OccurrencePathSet& bodies)
{
    // Stays 0 when the list is null or does not begin with the count, and then nothing is added.
    // For 90=1, 90=2, 160=5, 160=7 it becomes 1, the pointer moves to the second node, and the
    // loop adds the path {5, 7}.
    int32_t count = 0;
    if (pCurrent && pCurrent->restype == TyDb::kDxfInt32) {
        count = pCurrent->resval.rlong;
        pCurrent = pCurrent->rbnext;
    }
    // The count comes from the drawing: the paths end with the section's entries.
    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint64_t> path;
        // Each call has to move pCurrent past the path it read, or the next round would read the
        // same one. A failure ends the loop but keeps the paths added before: a count of 3 with
        // entries for two paths adds those two.
        if (TyDbViewRepUtil::readUInt64VectorFromResbufs(pCurrent, path) != Tyrn::eOk)
            break;
        bodies.insert(std::move(path));
    }
}

Tyrn::ErrorStatus TyDbImpViewRep::takeRoundTripInto(Record& record, const std::function<void()>& storeHostPart)
{
    Tyrn::ErrorStatus es = Tyrn::eOk;
    try {
        // Starts from the view's present set, so the section's paths are added to it and do not
        // replace it. Copying sets allocates memory and may throw, which is why it stands inside
        // the try.
        record.excludedCutBodies = mExcludedCutBodies;
        // The type comes from the record's source id. The view's own mSourceId is still the old
        // one until takeInto.
        es = takeRoundTrip(sourceTypeOf(record.sourceId), record.excludedCutBodies);
    } catch (...) {
        // Storing the host part again puts back the one it replaced.
        storeHostPart();
        throw;
    }
    // Nothing was taken, and the flag stays false. The copy made above is dropped with the record
    // and the view keeps its set.
    if (es == Tyrn::eNotApplicable)
        return Tyrn::eOk;
    if (es != Tyrn::eOk) {
        // By now the caller has stored the host part, so it is exchanged back before the error is
        // returned, leaving host and view as they were before the read.
        storeHostPart();
        return es;
    }
    // Without this, takeInto would pass over the merged set, and its paths would be lost because
    // the section has already been removed.
    record.hasExcludedCutBodies = true;
    return Tyrn::eOk;
}
