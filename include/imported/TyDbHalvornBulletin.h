#pragma once
// A marker object that puts model-documentation changes into the host's undo stream: when undo
// or redo passes its record, it tells the sibling module and leaves the opposite record, so
// that the next redo (or undo) is told too.
#include "TyHvExport.h"
#include "db/TyDbObject.h"

#include <cstdint>

class TYHV_EXPORT TyDbHalvornBulletin : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbHalvornBulletin);

    // The code of a record: written with the change (applying it undoes), or written while
    // undoing (applying it redoes).
    enum PartialUndoCode : int8_t { kUndoCode = 0, kRedoCode = 1 };

    TyDbHalvornBulletin() = default;

    // Writes one undo record carrying the code alone; eNotApplicable when the host records no
    // undo now.
    Tyrn::ErrorStatus recordPartialUndo(int8_t code);
    Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass) override;
};
