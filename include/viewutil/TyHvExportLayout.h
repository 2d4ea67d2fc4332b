#pragma once
// Flattening the drawing views of a layout for the export-layout command, which writes the
// content of a layout into a new drawing's model space: each view's nested blocks are
// exploded, its viewport and border made invisible and its curves replaced by their flat
// projections keeping their ids; the exported model space is scaled back to model size and
// the blocks of custom objects have their transform baked in and are put on the ordinary layer.
// Flattening changes the drawing for good. Every function answers eOk on success.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbCurve;
class TyDbDatabase;

// The name with which the blocks holding custom objects shown in a viewport begin.
inline constexpr const char16_t* kTyHvCustomObjectsBlockPrefix = u"CustomObjectsInViewport";

// Flattens the block of one view block reference: eInvalidInput for a null id, the status of
// opening its viewport or its block.
TYHV_EXPORT Tyrn::ErrorStatus tyhviFlattenViewRep(TyDbObjectId viewBlockReferenceId);
// Flattens every drawing view of the active layout, hiding their borders.
TYHV_EXPORT Tyrn::ErrorStatus tyhviFlattenViews();
// The export's view scale: the scale of the first base view of the active layout, else of a
// projected view coming first; eNotApplicable (factor untouched) for a layout without views.
TYHV_EXPORT Tyrn::ErrorStatus tyhviGetActiveLayoutExportLayoutScaleFactor(double& factor);
// Scales the exported model space, its active viewport and its dimensions by the factor:
// eInvalidInput for no drawing or a factor of 0 or less, eNotApplicable for a factor of 1.
TYHV_EXPORT Tyrn::ErrorStatus tyhviApplyViewScaleToExportLayoutModelSpace(TyDbDatabase* pDb, double factor);
// Bakes the block reference's transform into its block (and brings a block lying at one
// elevation down to 0), appending its former layer to `layers` and putting it on `layerId`
// when that is not null. eNotOpenForWrite (45) when it cannot be opened for write,
// the status 44 when its block cannot be read.
TYHV_EXPORT Tyrn::ErrorStatus tyhviApplyFlatteningToBlockReference(TyDbObjectId blockReferenceId,
                                                                  TyDbObjectIdArray& layers, TyDbObjectId layerId);
// The previous function on every custom-object block reference of model space, then purging
// the layers they leave: eInvalidInput for no drawing, eNotApplicable when there is none.
TYHV_EXPORT Tyrn::ErrorStatus tyhviApplyFlatteningToCustomObjectsBlockReferences(TyDbDatabase* pDb);

// The elevation of a flat curve: eInvalidInput for null, eNotApplicable for a curve that is
// not flat or of a kind without one.
TYHV_EXPORT Tyrn::ErrorStatus tyhvGetCurveElevation(const TyDbCurve* pCurve, double& z);
