#pragma once
// The scenario's stand-in of the user-interface module, TyHostUi.pmod, as tyhost reaches it: by
// its file name through the host's module loading, and by the names of its exported C functions.
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

#include <cstdint>

class TyDbDatabase;

namespace TyHostUi {

inline constexpr const char16_t* kFileName = u"TyHostUi.pmod";

// The views the user-interface side makes of the plate on the sheet "Layout1": a base view of
// its front, the top view projected above it, a section through the hole and a 2:1 detail of the
// hole, the last three made from the base view, in this order.
enum PlateView : int32_t {
    kPlateBase = 0,
    kPlateProjected = 1,
    kPlateSection = 2,
    kPlateDetail = 3,
};
inline constexpr int32_t kPlateViewCount = 4;

// The most curves a plate view holds.
inline constexpr int32_t kMaxViewCurves = 32;

// What a view holds, read back from the drawing: its viewports on the layout (the main one,
// which shows its geometry, and the one of its shaded image) and whether the main one is on,
// whether its blocks, its border and its action are there and hang together, and the curves of
// its geometry block by kind, with their handles in ascending order.
struct ViewContents {
    int32_t viewports = 0;
    bool mainViewportOn = false;
    bool viewBlock = false;
    bool sketchBlock = false;
    bool border = false;
    bool action = false;
    // Whether a symbol drawn on the parent view defines the view (section and detail views).
    bool definedBySymbol = false;
    int32_t lines = 0;
    int32_t arcs = 0;
    int32_t invisibleCurves = 0;
    int32_t curveCount = 0;
    uint64_t curveHandles[kMaxViewCurves] = {};
};

// Sets up the sheet for the plate's views: "Layout1" in millimetres plotted 1:1, and the host's
// view styles the views take.
inline constexpr const char* kPrepareSheet = "tyHostUiPrepareSheet";
using PrepareSheet = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase);

// Makes one of the plate's views on "Layout1" from the projection result in the file (a
// Windows-style path) through the module's view creation interface; the views made from the
// base view find it on the layout. The section and detail views are made from the section line
// and detail boundary drawn on the base view, whose sketches then name them (see
// TyHostUiSymbols.h). The status of the creation, then of naming the view in its symbol's sketch.
inline constexpr const char* kMakePlateView = "tyHostUiMakePlateView";
using MakePlateView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t view, const char16_t* resultPath);

// Reads what the plate view holds; eNotApplicable when the layout has no such view.
inline constexpr const char* kReadPlateView = "tyHostUiReadPlateView";
using ReadPlateView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t view, ViewContents* pContents);

// Hands a new projection result of the plate view (a file) to the module, which regenerates the
// view on "Layout1" that the result names, and shows the view again.
inline constexpr const char* kUpdatePlateView = "tyHostUiUpdatePlateView";
using UpdatePlateView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t view, const char16_t* resultPath);

// Edits the base view's record to the display style (0 to 3) and hands it to the module.
inline constexpr const char* kEditBaseViewStyle = "tyHostUiEditBaseViewStyle";
using EditBaseViewStyle = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t style);

// ----- Labels: the section and detail views' labels

// Shows the plate view's label as a user does through its properties: the view's action takes
// the view's style, and the label is made when there is none. The label's text, as far as
// `capacity` units hold it (ended by 0), goes into `pContents`; eNotApplicable when the layout
// has no such view, otherwise the status of showing the label.
inline constexpr const char* kShowPlateViewLabel = "tyHostUiShowPlateViewLabel";
using ShowPlateViewLabel = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t view, char16_t* pContents,
                                                 int32_t capacity);

// ----- Shaded views

// Shades the base view, then hands it the result in the file (a Windows-style path), whose header
// names the image file the engine left; answers the pixel size of the view's image afterwards.
inline constexpr const char* kShadeBaseView = "tyHostUiShadeBaseView";
using ShadeBaseView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, const char16_t* resultPath, uint32_t* pPixelWidth,
                                            uint32_t* pPixelHeight);

// ----- The model-space view: a view of objects of the drawing's own model space

// The most selected objects and listed occurrences the stand-in hands back.
inline constexpr int32_t kMaxSelectedObjects = 8;
inline constexpr int32_t kMaxListedOccurrences = 16;

// What the model-space view on "Layout1" holds, read back from the drawing: its source kind, the
// handles of the model-space objects its selection set names (ascending), and its curves.
struct ModelSpaceViewContents {
    int32_t sourceType = 0;
    int32_t selectedCount = 0;
    uint64_t selectedHandles[kMaxSelectedObjects] = {};
    int32_t curveCount = 0;
};

// One occurrence the occurrence-information file lists: its change code (1 unchanged, 2 added,
// 3 removed, 4 changed) and the handles of its path, outermost first (the first two).
struct ListedOccurrence {
    uint32_t changeCode = 0;
    int32_t pathLength = 0;
    uint64_t pathHandles[2] = {};
};
struct OccurrenceList {
    int32_t bodyCount = 0;
    int32_t occurrenceCount = 0;
    ListedOccurrence occurrences[kMaxListedOccurrences];
};

// Makes on "Layout1" a view of the model-space objects of the handles, with its selection set of
// them, from the projection result in the file; the snapshot it was made from is then stored.
inline constexpr const char* kMakeModelSpaceView = "tyHostUiMakeModelSpaceView";
using MakeModelSpaceView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, const uint64_t* pHandles, int32_t count,
                                                 const char16_t* resultPath);

// Reads what the model-space view holds; eNotApplicable when the layout has none.
inline constexpr const char* kReadModelSpaceView = "tyHostUiReadModelSpaceView";
using ReadModelSpaceView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, ModelSpaceViewContents* pContents);

// Whether the model-space view is out of date, as the module answers it.
inline constexpr const char* kIsModelSpaceViewOutOfDate = "tyHostUiIsModelSpaceViewOutOfDate";
using IsModelSpaceViewOutOfDate = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, bool* pOutOfDate);

// Has the module write the files the projection engine reads for model-space views and reads
// back the occurrence-information file as the engine would.
inline constexpr const char* kDumpModelSpace = "tyHostUiDumpModelSpace";
using DumpModelSpace = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, OccurrenceList* pList);

// Regenerates the model-space view from the result in the file, as after the engine projected
// the dump, and stores the snapshot it was regenerated from.
inline constexpr const char* kUpdateModelSpaceView = "tyHostUiUpdateModelSpaceView";
using UpdateModelSpaceView = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, const char16_t* resultPath);
// Where a plate view stands, for the steps that move it as a user does: its border, the border's
// centre on the sheet and whether the view is aligned to its parent.
struct ViewPlacement {
    TyDbObjectId borderId;
    double x = 0.0;
    double y = 0.0;
    bool aligned = false;
};

// Reads the plate view's placement; eNotApplicable when the layout has no such view.
inline constexpr const char* kReadPlateViewPlacement = "tyHostUiReadPlateViewPlacement";
using ReadPlateViewPlacement = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, int32_t view,
                                                     ViewPlacement* pPlacement);

// Reads the placement of the view of the id (a copy, say); an error status when it is not there.
inline constexpr const char* kReadViewPlacement = "tyHostUiReadViewPlacement";
using ReadViewPlacement = Tyrn::ErrorStatus (*)(const TyDbObjectId* pViewId, ViewPlacement* pPlacement);

// Copies the plate views as a user copies them, picking their viewports and borders on the sheet,
// in one clone operation that allows views to be cloned: each whole view comes along, its copy
// standing where the view does, and a copied view made from a copied one is made from the copy.
// The copies' ids, in the order of the views; eNotApplicable when a view was not copied.
inline constexpr const char* kCopyPlateViews = "tyHostUiCopyPlateViews";
using CopyPlateViews = Tyrn::ErrorStatus (*)(TyDbDatabase* pDatabase, const int32_t* pViews, int32_t count,
                                             TyDbObjectId* pCopyIds);

// Erases the view of the id as a user erases a view: its action goes, and the view with it.
inline constexpr const char* kEraseView = "tyHostUiEraseView";
using EraseView = Tyrn::ErrorStatus (*)(const TyDbObjectId* pViewId);

// ----- View curves: from a curve of a view's geometry to the view it belongs to

// The view the module finds for a curve (TyDbViewRepUtil::getViewRepId): its handle, 0 when no
// view of the layout shows the curve, and its label.
struct CurveView {
    uint64_t viewHandle = 0;
    char16_t label[64] = {};
};
inline constexpr const char* kViewOfCurve = "tyHostUiViewOfCurve";
using ViewOfCurve = Tyrn::ErrorStatus (*)(const TyDbObjectId* pCurveId, CurveView* pView);

}
