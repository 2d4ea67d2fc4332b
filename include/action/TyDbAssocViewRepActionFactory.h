#pragma once
// Makes the associative action of a new drawing view: the action and its view action body,
// the body's view and its parameters.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TYHV_EXPORT TyDbAssocViewRepActionFactory {
public:
    // The one instance; it has no data.
    static TyDbAssocViewRepActionFactory* instance();

    // The action is posted where the border decides; the body gets the view and the border
    // and parent parameters. Both out ids are null first.
    Tyrn::ErrorStatus createViewRepActionBodyInstance(const TyDbObjectId& viewBorderId,
                                                      const TyDbObjectId& parentViewRepId,
                                                      const TyDbObjectId& viewRepId, TyDbObjectId& bodyId,
                                                      TyDbObjectId& actionId) const;
};
