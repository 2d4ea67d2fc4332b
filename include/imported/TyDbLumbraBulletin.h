#pragma once
// The undo marker of one cloud-design transaction: it keeps, in memory only, the drawing views
// the transaction changed, and on undo or redo of its record announces each of them and then
// the transaction itself, leaving the opposite record behind.
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"
#include "sources/ModifiedViewData.h"

#include <cstdint>
#include <map>

class TYHV_EXPORT TyDbLumbraBulletin : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbLumbraBulletin);

    // The code of a record: written with the change (applying it undoes), or written while
    // undoing (applying it redoes).
    enum PartialUndoCode : int8_t { kUndoCode = 0, kRedoCode = 1 };

    TyDbLumbraBulletin() = default;
    ~TyDbLumbraBulletin() override;

    // Writes one undo record with the transaction and the views as they stand; eNotApplicable
    // when the host records no undo now, eInvalidInput (nothing written) for a text holding a
    // NUL character or a surrogate without its pair, which the record could not give back.
    Tyrn::ErrorStatus recordPartialUndo(int8_t code, int64_t transactionId, const TyString& text);
    // Keeps the first report of each view; later reports of the same view are ignored.
    void reportViewChange(const ModifiedViewData& data);
    // Tells the events interface about every kept view, in ascending view id.
    void processUndoRedoOnAffactedViews() const;
    Tyrn::ErrorStatus applyPartialUndo(TyDbDwgFiler* pUndoFiler, TyRxClass* pClass) override;

private:
    std::map<TyDbObjectId, ModifiedViewData> mModifiedViews;
};
