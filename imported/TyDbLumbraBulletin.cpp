/*
 * Keeps the changed views of a cloud-design document and tells the host's reactor about them when
 * a change is undone or redone. reportViewChange collects the views; recordPartialUndo then writes
 * a code, a transaction id and a text into the undo stream. When that record is played back,
 * applyPartialUndo announces the views and the transaction, and records the opposite code so that
 * the step can be reversed again.
 */
#include "imported/TyDbLumbraBulletin.h"

#include "db/TyDbDwgFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHalvornEventReactorMgr.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbLumbraBulletin, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBLUMBRABULLETIN", kTyHvClassAppName);

namespace {

constexpr int32_t kBulletinUndoKind = 3;
constexpr int32_t kBulletinRedoKind = 4;

}

TyDbLumbraBulletin::~TyDbLumbraBulletin() = default;

// Without an undo filer nothing is recorded and the status is eNotApplicable.
Tyrn::ErrorStatus TyDbLumbraBulletin::recordPartialUndo(int8_t code, int64_t transactionId, const TyString& text)
{
    // The undo filer refuses such a text when the record is read back.
    if (!tyhvTextGroupCanHold(text))
        return Tyrn::eInvalidInput;
    // Only this record goes into the undo stream, never the object's whole state.
    assertWriteEnabled(false, true);
    TyDbDwgFiler* pFiler = undoFiler();
    if (!pFiler)
        return Tyrn::eNotApplicable;
    // Marks the record as belonging to this class. applyPartialUndo compares this address with its
    // own and passes other records to the base class. The fields after it must keep the order in
    // which they are read there: code, transaction id, text.
    pFiler->writeAddress(desc());
    pFiler->writeInt8(code);
    pFiler->writeInt64(transactionId);
    pFiler->writeString(text);
    pFiler->writeUInt64(mModifiedViews.size());
    for (const auto& [viewId, data] : mModifiedViews) {
        pFiler->writeSoftOwnershipId(viewId);
        pFiler->writePoint3d(data.firstPoint);
        pFiler->writePoint3d(data.secondPoint);
        pFiler->writeVector3d(data.vector);
    }
    return Tyrn::eOk;
}

void TyDbLumbraBulletin::reportViewChange(const ModifiedViewData& data)
{
    assertWriteEnabled();
    // Keeps the first report of a view: a second one with the same id is dropped and its points
    // and vector are not taken over.
    mModifiedViews.try_emplace(data.viewId, data);
}

void TyDbLumbraBulletin::processUndoRedoOnAffactedViews() const
{
    for (const auto& [viewId, data] : mModifiedViews) {
        // Fetched anew for each view, so the loop stops if the reactor goes away during one of the
        // callbacks.
        ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
        if (!pReactor)
            return;
        pReactor->onLumbraViewsUndoRedo(viewId, data.firstPoint, data.secondPoint, data.vector);
    }
}

// The views of the record are not read back: the bulletin announces the views it holds.
Tyrn::ErrorStatus TyDbLumbraBulletin::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass)
{
    if (pClass != desc())
        return TyDbObject::applyPartialUndo(pUndoFiler, pClass);
    // Starts at -1 so that a failed read leaves a value handled like any unknown code: the record
    // is skipped with eOk.
    int8_t code = -1;
    int64_t transactionId = 0;
    TyString text;
    pUndoFiler->readInt8(&code);
    pUndoFiler->readInt64(&transactionId);
    pUndoFiler->readString(text);
    if (code != kUndoCode && code != kRedoCode)
        return Tyrn::eOk;
    processUndoRedoOnAffactedViews();
    const bool undoing = code == kUndoCode;
    if (ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor())
        pReactor->onBulletinUndoRedo(database(), undoing ? kBulletinUndoKind : kBulletinRedoKind, transactionId, text);
    // Writes the reverse of what was just played: an undone step leaves a redo record and a redone
    // step an undo record, with the same transaction id and text.
    recordPartialUndo(undoing ? kRedoCode : kUndoCode, transactionId, text);
    return Tyrn::eOk;
}
