/*
 * Puts one-byte markers into the undo stream and notifies the event reactor when they are played
 * back. recordPartialUndo writes a marker, and applyPartialUndo reads it, announces it and records
 * the opposite one. That keeps undo and redo alternating over the same step.
 */
#include "imported/TyDbHalvornBulletin.h"

#include "db/TyDbDwgFiler.h"
#include "TyHvImportedClasses.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbHalvornBulletin, TyDbObject, kTyHvImportedClassDwgVersion,
                        kTyHvImportedClassMaintenanceVersion, kTyHvImportedClassProxyFlags,
                        u"TYDBHALVORNBULLETIN", kTyHvImportedClassAppName);

namespace {

constexpr int32_t kBulletinUndoKind = 1;
constexpr int32_t kBulletinRedoKind = 2;

void announce(TyDbDatabase* pDatabase, int32_t kind)
{
    if (ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor())
        pReactor->onBulletinUndoRedo(pDatabase, kind, 0, TyString());
}

}

Tyrn::ErrorStatus TyDbHalvornBulletin::recordPartialUndo(int8_t code)
{
    // Only this record goes into the undo stream, never the object's whole state.
    assertWriteEnabled(false, true);
    TyDbDwgFiler* pFiler = undoFiler();
    if (!pFiler)
        return Tyrn::eNotApplicable;
    // The class descriptor goes first: it is what applyPartialUndo compares to tell this class's
    // records from those of its base.
    pFiler->writeAddress(desc());
    pFiler->writeInt8(code);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbHalvornBulletin::applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass)
{
    if (pClass != desc())
        return TyDbObject::applyPartialUndo(pUndoFiler, pClass);
    int8_t code = -1;
    pUndoFiler->readInt8(&code);
    if (code == kUndoCode) {
        announce(database(), kBulletinUndoKind);
        // Recorded while the undo runs, so that a later redo finds its marker.
        recordPartialUndo(kRedoCode);
    } else if (code == kRedoCode) {
        announce(database(), kBulletinRedoKind);
        recordPartialUndo(kUndoCode);
    }
    return Tyrn::eOk;
}
