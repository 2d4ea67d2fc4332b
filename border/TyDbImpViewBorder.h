#pragma once
// The implementation of a view border: its data and the operations the module's own code calls
// beyond the border's public interface.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbImpViewBorder {
public:
    TyDbImpViewBorder();
    ~TyDbImpViewBorder();
    TyDbImpViewBorder(const TyDbImpViewBorder&) = delete;
    TyDbImpViewBorder& operator=(const TyDbImpViewBorder&) = delete;

    // The annotation scale of a standard scale; null for a custom scale.
    TyDbObjectId standardScaleId() const;
    // Gives the border the factor of the annotation scale `scaleId` and remembers the id; the
    // border must be open for write.
    Tyrn::ErrorStatus setStandardScale(const TyDbObjectId& scaleId);

    // Not built yet: the outline, viewport id, direction, position, transient entities,
    // accumulated transform and grip data, and every operation on them.
};
