#pragma once
// Internal to the module: shared between its folders, not exported.
// The implementation of a view border: its data and the operations the module's own code calls
// beyond the border's public interface.
#include "border/TyDbViewBorder.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbImpViewBorder {
public:
    // The implementation of a border, for the module's own code: the border's public interface
    // does not show it.
    static TyDbImpViewBorder* of(const TyDbViewBorder* pBorder) { return pBorder->mpImp; }

    TyDbImpViewBorder();
    ~TyDbImpViewBorder();
    TyDbImpViewBorder(const TyDbImpViewBorder&) = delete;
    TyDbImpViewBorder& operator=(const TyDbImpViewBorder&) = delete;

    // The annotation scale of a standard scale; null for a custom scale.
    TyDbObjectId standardScaleId() const;
    // Gives the border the factor of the annotation scale `scaleId` and remembers the id; the
    // border must be open for write.
    Tyrn::ErrorStatus setStandardScale(const TyDbObjectId& scaleId);

    // The viewport that shows the border's view; kept in memory until the border is filed.
    TyDbObjectId viewportId() const { return mViewportId; }
    void setViewportId(const TyDbObjectId& viewportId) { mViewportId = viewportId; }

    // Not built yet: the outline, the filing of the viewport id, direction, position, transient
    // entities, accumulated transform and grip data, and every operation on them.

private:
    TyDbObjectId mViewportId;
};
