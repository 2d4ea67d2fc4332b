// The sketch manager's part of its view's record, in binary and text filing. The count of
// sketches comes from the drawing: it is checked against what the filer still holds, and the
// first sketch that cannot be read ends the record, since whatever follows it would be read from
// the wrong place.
#include "TyRxImpSketchManager.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "symbols/TyRxSketchObject.h"
#include "viewutil/TyHvRecordReading.h"

// Collects a manager's record in a temporary while it is read, and moves it into the manager only
// after the last field has been read. A failed read therefore leaves the manager unchanged, and
// the sketches read so far are freed with the temporary. Writing and reading must keep the same
// order: next tag, view, block reference, count, sketches and, in binary filing to anything but a
// file, the sketch-mode state. Each sketch gets its owner after it has been read, since the owner
// is not part of the record.
struct TyRxImpSketchManager::Filed {
    uint16_t nextTag = 0;
    TyDbSoftPointerId owningViewRepId;
    TyDbSoftPointerId sketchBlockReferenceId;
    SketchList sketches;
    // Only filers other than the file filer carry the sketch-mode state.
    bool hasSketchMode = false;
    // Stays 0, with the two ids below null, when the record carries no sketch-mode state, so
    // takeFiled then clears any mode the manager was in.
    uint16_t activeTag = 0;
    TyDbHardPointerId sketchModeBlockId;
    TyDbHardPointerId constructionLineTypeId;
};

// A drawing read from a file is never in sketch mode.
void TyRxImpSketchManager::takeFiled(Filed& filed)
{
    mNextTag = filed.nextTag;
    mOwningViewRepId = filed.owningViewRepId;
    mSketchBlockReferenceId = filed.sketchBlockReferenceId;
    // The manager's former sketches move into the temporary and are freed when the caller's Filed
    // goes out of scope, without a cleanUp call.
    mSketches.swap(filed.sketches);
    mActiveTag = filed.activeTag;
    mSketchModeBlockId = filed.sketchModeBlockId;
    mConstructionLineTypeId = filed.constructionLineTypeId;
}

// ----- Binary filing

Tyrn::ErrorStatus TyRxImpSketchManager::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeInt16(int16_t(mNextTag));
    pFiler->writeSoftPointerId(mOwningViewRepId);
    pFiler->writeSoftPointerId(mSketchBlockReferenceId);
    // Goes ahead of the sketches because nothing marks their end: the reader loops exactly this
    // many times.
    pFiler->writeInt32(int32_t(mSketches.size()));
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches)
        TyRxSketchObject::dwgOutFields(pFiler, pSketch.get());
    // The reader makes the same test on its own filer type, so both sides must change together.
    if (pFiler->filerType() != TyDb::kFileFiler) {
        pFiler->writeUInt16(mActiveTag);
        pFiler->writeHardPointerId(mSketchModeBlockId);
        pFiler->writeHardPointerId(mConstructionLineTypeId);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSketchManager::dwgInSketches(TyDbDwgFiler* pFiler, uint16_t version, int32_t count,
                                                      SketchList& sketches)
{
    // Checked before the loop, so that a damaged count is refused before any sketch is made.
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyRxSketchObject* pRead = nullptr;
        const Tyrn::ErrorStatus es = TyRxSketchObject::dwgInFields(pFiler, version, pRead);
        // Takes ownership before the status is looked at, so that a sketch made but not fully read
        // is freed on the way out.
        std::unique_ptr<TyRxSketchObject> pSketch(pRead);
        if (es != Tyrn::eOk) {
            // Left on the filer as well, so that whoever reads on after this manager sees the
            // failure.
            pFiler->setFilerStatus(es);
            return es;
        }
        // A sketch may report success while the filer has already failed, so both are tested
        // before it is kept.
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
        pSketch->setOwner(mpOwner);
        sketches.push_back(std::move(pSketch));
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyRxImpSketchManager::dwgInFields(TyDbDwgFiler* pFiler, uint16_t version)
{
    Filed filed;
    int16_t nextTag = 0;
    int32_t count = 0;
    pFiler->readInt16(&nextTag);
    pFiler->readSoftPointerId(&filed.owningViewRepId);
    pFiler->readSoftPointerId(&filed.sketchBlockReferenceId);
    pFiler->readInt32(&count);
    // Tested before the count is used, since a failed read would leave it meaningless.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // The tag is filed as a signed number and cast back: 65535 is written as -1 and becomes 65535
    // again.
    filed.nextTag = uint16_t(nextTag);
    if (const Tyrn::ErrorStatus es = dwgInSketches(pFiler, version, count, filed.sketches); es != Tyrn::eOk)
        return es;
    if (pFiler->filerType() != TyDb::kFileFiler) {
        pFiler->readUInt16(&filed.activeTag);
        pFiler->readHardPointerId(&filed.sketchModeBlockId);
        pFiler->readHardPointerId(&filed.constructionLineTypeId);
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
    }
    // Reached only when the sketch-mode state, where present, was read as well, so the active tag
    // and the list come from the same record.
    takeFiled(filed);
    return pFiler->filerStatus();
}

// ----- Text filing: sketch mode is never in it.

Tyrn::ErrorStatus TyRxImpSketchManager::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt16(TyDb::kDxfInt16, int16_t(mNextTag));
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mOwningViewRepId);
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mSketchBlockReferenceId);
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mSketches.size()));
    for (const std::unique_ptr<TyRxSketchObject>& pSketch : mSketches) {
        // The class name is written ahead of the sketch's own groups, because dxfInSketches must
        // make an object of that class before it can read them.
        pFiler->writeString(TyDb::kDxfText, pSketch->isA()->name());
        pSketch->dxfOutFields(pFiler);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSketchManager::dxfInSketches(TyDbDxfFiler* pFiler, uint16_t version, int32_t count,
                                                      SketchList& sketches)
{
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        resbuf item{};
        if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfText, item); es != Tyrn::eOk)
            return es;
        TyRxSketchObject* pMade = nullptr;
        const Tyrn::ErrorStatus made = TyRxSketchObject::createOfClass(TyString(item.resval.rstring), pMade);
        // Owns whatever was made before the status is tested, so each early return below frees it.
        std::unique_ptr<TyRxSketchObject> pSketch(pMade);
        if (made != Tyrn::eOk)
            return made;
        // The sketch reads its own groups and stops after them, which leaves the filer at the next
        // sketch's class name.
        if (const Tyrn::ErrorStatus es = pSketch->dxfInFields(pFiler, version); es != Tyrn::eOk)
            return es;
        pSketch->setOwner(mpOwner);
        sketches.push_back(std::move(pSketch));
    }
    return Tyrn::eOk;
}

// Every group is demanded in its order: one of another code is pushed back and answers
// eBadDxfSequence. A count below 1 ends the manager's part.
Tyrn::ErrorStatus TyRxImpSketchManager::dxfInFields(TyDbDxfFiler* pFiler, uint16_t version)
{
    Filed filed;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt16, item); es != Tyrn::eOk)
        return es;
    filed.nextTag = uint16_t(item.resval.rint);
    // Both ids have the same group code and are told apart by order alone, the view first and then
    // the block reference, as dxfOutFields writes them.
    for (TyDbSoftPointerId* pId : {&filed.owningViewRepId, &filed.sketchBlockReferenceId}) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, TyDb::kDxfSoftPointerId, id); es != Tyrn::eOk)
            return es;
        *pId = id;
    }
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // With a count of 0 or -1 the list stays empty, and takeFiled still puts it in place of the
    // manager's present sketches.
    if (count >= 1) {
        if (const Tyrn::ErrorStatus es = dxfInSketches(pFiler, version, count, filed.sketches); es != Tyrn::eOk)
            return es;
    }
    // Text filing sets no sketch-mode fields, so this also resets the active tag to 0 and both
    // mode ids to null.
    takeFiled(filed);
    return pFiler->filerStatus();
}
