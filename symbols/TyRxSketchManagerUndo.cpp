// The sketch manager's partial-undo records. They go into the owning view's undo filer after the
// view's class, so the host hands them back to the view, whose implementation passes them on
// here. Replaying a record writes its inverse, so that redo runs the same way.
#include "TyRxImpSketchManager.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "symbols/TyRxSketchManager.h"
#include "symbols/TyRxSketchObject.h"
#include "viewrep/TyDbViewRep.h"

namespace {

// The version the sketch data of an undo record is read with.
constexpr uint16_t kUndoSketchVersion = 1;

}

Tyrn::ErrorStatus TyRxImpSketchManager::recordUndo(uint16_t opcode,
                                                   const std::function<void(TyDbDwgFiler*)>& writePayload) const
{
    // The view may be open for write already (an undo replay has it so): it is used as it is.
    accessTyDbObjectForWrite<TyDbViewRep> pView(mOwningViewRepId);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    // Only this record goes into the undo stream, never the view's whole state.
    pView->assertWriteEnabled(false, true);
    TyDbDwgFiler* pFiler = pView->undoFiler();
    if (!pFiler)
        return Tyrn::eNotApplicable;
    pFiler->writeAddress(pView->isA());
    pFiler->writeUInt16(opcode);
    writePayload(pFiler);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyRxImpSketchManager::recordTag(uint16_t opcode, uint16_t tag) const
{
    return recordUndo(opcode, [tag](TyDbDwgFiler* pFiler) { pFiler->writeUInt16(tag); });
}

Tyrn::ErrorStatus TyRxImpSketchManager::recordId(uint16_t opcode, const TyDbObjectId& id) const
{
    return recordUndo(opcode, [&id](TyDbDwgFiler* pFiler) { pFiler->writeHardPointerId(id); });
}

Tyrn::ErrorStatus TyRxImpSketchManager::recordDeletion(const TyRxSketchObject& sketch) const
{
    return recordUndo(kSketchDeleted,
                      [&sketch](TyDbDwgFiler* pFiler) { TyRxSketchObject::dwgOutFields(pFiler, &sketch); });
}

Tyrn::ErrorStatus TyRxImpSketchManager::recordDirty() const
{
    return recordUndo(kSketchDirtyChanged, [this](TyDbDwgFiler* pFiler) { pFiler->writeBool(mIsDirty); });
}

Tyrn::ErrorStatus TyRxImpSketchManager::setIsDirty(bool dirty)
{
    const Tyrn::ErrorStatus es = recordDirty();
    mIsDirty = dirty;
    return es;
}

Tyrn::ErrorStatus TyRxImpSketchManager::applyPartialUndo(TyDbDwgFiler* pUndoFiler, uint16_t opcode)
{
    switch (opcode) {
    case kSketchCreated:
        return undoCreation(pUndoFiler);
    case kSketchDeleted:
        return undoDeletion(pUndoFiler);
    case kSketchActivated:
        return undoActivation(pUndoFiler);
    case kSketchDeactivated:
        return undoDeactivation(pUndoFiler);
    case kSketchModeBlockChanged:
        return undoIdChange(pUndoFiler, opcode, mSketchModeBlockId);
    case kSketchDirtyChanged:
        return undoDirtyChange(pUndoFiler);
    case kSketchConstructionLineTypeChanged:
        return undoIdChange(pUndoFiler, opcode, mConstructionLineTypeId);
    default:
        return Tyrn::eUnknownUndoOpcode;
    }
}

// The sketch goes, its database content left to the host's own undo.
Tyrn::ErrorStatus TyRxImpSketchManager::undoCreation(TyDbDwgFiler* pUndoFiler)
{
    uint16_t tag = 0;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readUInt16(&tag); es != Tyrn::eOk)
        return es;
    const auto listed = findTag(tag);
    if (listed == mSketches.end())
        return Tyrn::eOk;
    const Tyrn::ErrorStatus es = recordDeletion(**listed);
    (*listed)->cleanUpWhileUndoing();
    mSketches.erase(listed);
    return es;
}

// The sketch comes back at the end of the list; a record whose sketch cannot be read is refused
// with the reading's status and changes nothing.
Tyrn::ErrorStatus TyRxImpSketchManager::undoDeletion(TyDbDwgFiler* pUndoFiler)
{
    TyRxSketchObject* pRead = nullptr;
    const Tyrn::ErrorStatus es = TyRxSketchObject::dwgInFields(pUndoFiler, kUndoSketchVersion, pRead);
    std::unique_ptr<TyRxSketchObject> pSketch(pRead);
    if (es != Tyrn::eOk)
        return es;
    pSketch->setOwner(mpOwner);
    const uint16_t tag = pSketch->sketchTag();
    mSketches.push_back(std::move(pSketch));
    return recordTag(kSketchCreated, tag);
}

// Only the active tag changes: the sketch's showing and its constraint group are the host's undo.
Tyrn::ErrorStatus TyRxImpSketchManager::undoActivation(TyDbDwgFiler* pUndoFiler)
{
    uint16_t tag = 0;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readUInt16(&tag); es != Tyrn::eOk)
        return es;
    mActiveTag = 0;
    return recordTag(kSketchDeactivated, tag);
}

Tyrn::ErrorStatus TyRxImpSketchManager::undoDeactivation(TyDbDwgFiler* pUndoFiler)
{
    uint16_t tag = 0;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readUInt16(&tag); es != Tyrn::eOk)
        return es;
    mActiveTag = tag;
    return recordTag(kSketchActivated, tag);
}

Tyrn::ErrorStatus TyRxImpSketchManager::undoIdChange(TyDbDwgFiler* pUndoFiler, uint16_t opcode, TyDbHardPointerId& id)
{
    TyDbHardPointerId previous;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readHardPointerId(&previous); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus es = recordId(opcode, id);
    id = previous;
    return es;
}

Tyrn::ErrorStatus TyRxImpSketchManager::undoDirtyChange(TyDbDwgFiler* pUndoFiler)
{
    bool previous = false;
    if (const Tyrn::ErrorStatus es = pUndoFiler->readBool(&previous); es != Tyrn::eOk)
        return es;
    const Tyrn::ErrorStatus es = recordDirty();
    mIsDirty = previous;
    return es;
}
