#pragma once
// The association framework's entry points for the host: evaluating a drawing's association
// networks and the global evaluation callbacks, told about every evaluation by ascending
// ordering number.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

class TyDbAssocEvaluationCallback;
class TyDbDatabase;

class TYHOST_EXPORT TyDbAssocManager {
public:
    // Evaluates the database's top-level network with the callback (none when null); eOk when
    // the database has no network.
    static Tyrn::ErrorStatus evaluateTopLevelNetwork(TyDbDatabase* pDatabase,
                                                     TyDbAssocEvaluationCallback* pCallback = nullptr);

    // The callback (which stays the caller's) is told about every evaluation after the one given
    // to it and after the global callbacks of a lower ordering (or of the same ordering, added
    // earlier). Adding a callback again gives it the new ordering. eNullObjectPointer for null.
    static Tyrn::ErrorStatus addGlobalEvaluationCallback(TyDbAssocEvaluationCallback* pCallback, int ordering);
    // eNotInList for a callback that was not added.
    static Tyrn::ErrorStatus removeGlobalEvaluationCallback(TyDbAssocEvaluationCallback* pCallback);
    // The global callbacks as one: notifications to each by ordering, queries and substitutes from
    // the first that answers (anything but the slot's default). Never null.
    static TyDbAssocEvaluationCallback* globalEvaluationMultiCallback();
};
