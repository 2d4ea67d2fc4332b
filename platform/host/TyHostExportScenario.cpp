/*
 * Runs two checks on a drawing's paper layout and reports each as a TyHostStep. The first saves a
 * copy with widened viewports, reads it back and counts the viewports that return to their former
 * width, then fires the open event again and expects none to return. The second flattens the
 * layout under a running export command, copies its visible entities into a new drawing, plots
 * that as SVG, and undoes the changes to the source. Both alter the source drawing for a while, so
 * the order of change, save and restore matters.
 */
#include "TyHostExportScenario.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDimension.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbEntity.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbViewport.h"
#include "pal/TyPal.h"
#include "plot/TyPlotSheet.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxService.h"
#include "win/TyWindows.h"

#include <cmath>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr const char16_t* kLayoutName = u"Layout1";
constexpr const char16_t* kEditingService = u"TyDezirOzoOE";
constexpr const char16_t* kEditingModule = u"TyDezirOzoOE.emod";
constexpr const char16_t* kExportCommand = u"EXPORTLAYOUT";
constexpr const char16_t* kBorderClass = u"TyDbViewBorder";
// How far the copy's viewports are widened before it is saved.
constexpr double kWidening = 10.0;
// Far smaller than kWidening, so a viewport that is still widened can't count as fitted.
constexpr double kTolerance = 1e-6;

// The pattern takes the temporary folder and the process id, which keeps two runs at the same time
// from sharing a file. The result is empty when the folder can't be found.
TyString tempFile(const char16_t* pattern)
{
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return TyString();
    return TyString::format(pattern, TyString(folder).kwszPtr(), int(getpid()));
}

// Gives a default id when the layout can't be opened; callers pass the result straight to
// entitiesOf.
TyDbObjectId layoutBlockId(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbLayout> pLayout(tydbLayoutManager()->findLayoutNamed(kLayoutName, &database), TyDb::kForRead);
    return pLayout.openStatus() == Tyrn::eOk ? pLayout->getBlockTableRecordId() : TyDbObjectId();
}

// A block that can't be opened gives an empty array, so the loops over it simply do nothing.
TyDbObjectIdArray entitiesOf(const TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    return pBlock.openStatus() == Tyrn::eOk ? pBlock->entityIds() : TyDbObjectIdArray();
}

// Compares the class by name, taken from the id, so the entity needn't be opened and its type
// needn't be known here.
bool isBorder(const TyDbObjectId& id)
{
    const TyRxClass* pClass = id.objectClass();
    return pClass && TyString(pClass->name()) == TyString(kBorderClass);
}

// The layout's viewports and their widths, in block order.
struct Viewports {
    TyDbObjectIdArray ids;
    std::vector<double> widths;
};

Viewports viewportsOf(TyDbDatabase& database)
{
    Viewports viewports;
    for (const TyDbObjectId& id : entitiesOf(layoutBlockId(database))) {
        // The typed pointer does the filtering: an entity that doesn't open as a viewport is
        // skipped. Id and width are appended together, so the same index always means the same
        // viewport in both lists.
        TyDbObjectPointer<TyDbViewport> pViewport(id, TyDb::kForRead);
        if (pViewport.openStatus() != Tyrn::eOk)
            continue;
        viewports.ids.append(id);
        viewports.widths.push_back(pViewport->width());
    }
    return viewports;
}

// Adds to the current width and leaves the recorded widths alone, so a second call widens by
// another 10.
void widen(const Viewports& viewports)
{
    for (const TyDbObjectId& id : viewports.ids) {
        TyDbObjectPointer<TyDbViewport> pViewport(id, TyDb::kForWrite);
        if (pViewport.openStatus() == Tyrn::eOk)
            pViewport->setWidth(pViewport->width() + kWidening);
    }
}

// Writes the recorded widths back instead of subtracting kWidening, so the result is exact
// whatever happened to the width in between.
void restore(const Viewports& viewports)
{
    for (int i = 0; i < viewports.ids.length(); ++i) {
        TyDbObjectPointer<TyDbViewport> pViewport(viewports.ids[i], TyDb::kForWrite);
        if (pViewport.openStatus() == Tyrn::eOk)
            pViewport->setWidth(viewports.widths[size_t(i)]);
    }
}

// How many of the viewports are back at their width before the widening.
int fittedBack(const Viewports& before, const Viewports& now)
{
    // Pairs viewports by position, since ids from two databases can't be compared. With 100 and 50
    // before, and 100 and 60 now, the result is 1. Extra viewports on either side are ignored.
    int fitted = 0;
    for (size_t i = 0; i < before.widths.size() && i < now.widths.size(); ++i)
        fitted += std::fabs(now.widths[i] - before.widths[i]) < kTolerance ? 1 : 0;
    return fitted;
}

// The borders of the layout that are visible.
int visibleBorders(TyDbDatabase& database)
{
    int visible = 0;
    for (const TyDbObjectId& id : entitiesOf(layoutBlockId(database))) {
        if (!isBorder(id))
            continue;
        TyDbObjectPointer<TyDbEntity> pBorder(id, TyDb::kForRead);
        visible += pBorder.openStatus() == Tyrn::eOk && pBorder->visibility() == TyDb::kVisible ? 1 : 0;
    }
    return visible;
}

// The document of the drawing, the editing module answering the command, and the drawing as
// the host's current one, while the command runs.
class CommandScope {
public:
    CommandScope(TyDbDatabase& database, const char16_t* command) : mDatabase(database)
    {
        // Remembered so that the destructor removes only a document that was added here.
        mAddedDocument = !tyapDocManager()->document(&database);
        if (mAddedDocument)
            tyapDocManager()->addDocument(&database);
        // Both former databases must be read before the setters below replace them.
        mpFormerWorking = tydbHostApplicationServices()->workingDatabase();
        mpFormerCurrent = tydbHostApplicationServices()->currentDocumentDatabase();
        tydbHostApplicationServices()->setWorkingDatabase(&database);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(&database);
        TyModuleSearchPath::addFolder(TYHOST_MODULES_DIR);
        tyrxRegisterService(kEditingService);
        mLoaded = tyrxLoadModule(kEditingModule, false, false);
        // Looked up by its exported name, so the cast must match the signature of that export in
        // the editing module. The pointer is null when the function isn't found.
        const auto set = reinterpret_cast<void (*)(const char16_t*)>(
            tyrxGetModuleFunction(kEditingModule, "tyhvStandInSetCurrentDocumentCommand"));
        if (set)
            set(command);
        mCommandSet = set != nullptr;
    }
    // Runs on early returns too. The module is unloaded only if it was loaded, and the service
    // object taken out of the dictionary is deleted here.
    ~CommandScope()
    {
        if (mLoaded)
            tyrxUnloadModule(kEditingModule, false);
        if (TyRxDictionary* pServices = tyrxServiceDictionary())
            delete pServices->remove(kEditingService);
        tydbHostApplicationServices()->setWorkingDatabase(mpFormerWorking);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(mpFormerCurrent);
        if (mAddedDocument)
            tyapDocManager()->removeDocument(&mDatabase);
    }
    // A copy would unload the module and put the former databases back a second time.
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // The constructor can't return a status, so callers must ask here before they rely on the
    // command.
    bool ready() const { return mLoaded && mCommandSet; }

private:
    // Held by reference, so the database must outlive the scope.
    TyDbDatabase& mDatabase;
    TyDbDatabase* mpFormerWorking = nullptr;
    TyDbDatabase* mpFormerCurrent = nullptr;
    bool mAddedDocument = false;
    bool mLoaded = false;
    bool mCommandSet = false;
};

// The layer table opened for write, as the command does before it writes anything.
Tyrn::ErrorStatus touchLayerTable(TyDbDatabase& database)
{
    TyDbObjectPointer<TyDbLayerTable> pTable(database.layerTableId(), TyDb::kForWrite);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    pTable->assertWriteEnabled();
    return Tyrn::eOk;
}

// Copies of the layout's visible entities, viewports left out, in the exported model space.
int writeLayout(TyDbDatabase& source, TyDbDatabase& exported)
{
    int written = 0;
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(exported.modelSpaceId(), TyDb::kForWrite);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return 0;
    for (const TyDbObjectId& id : entitiesOf(layoutBlockId(source))) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        // The cast is null for anything but a viewport, so a non-null result leaves the entity
        // out.
        if (pEntity.openStatus() != Tyrn::eOk || pEntity->visibility() != TyDb::kVisible || TyDbViewport::cast(pEntity))
            continue;
        std::unique_ptr<TyDbEntity> pCopy(TyDbEntity::cast(pEntity->clone()));
        // When the append fails, the unique_ptr still owns the copy and frees it; the entity isn't
        // counted.
        if (!pCopy || pModelSpace->appendTyDbEntity(pCopy.get()) != Tyrn::eOk)
            continue;
        // After the append the database owns the copy, so ownership is given up here and the
        // entity is only closed.
        pCopy.release()->close();
        ++written;
    }
    return written;
}

// A dimension of the exported drawing's model space, measuring 20 along X; the export's scaling
// changes its factors.
TyDbObjectId addDimension(TyDbDatabase& exported)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(exported.modelSpaceId(), TyDb::kForWrite);
    if (pModelSpace.openStatus() != Tyrn::eOk)
        return TyDbObjectId();
    // Rotation 0 measures along X: from x = 0 to x = 20 gives 20. The last point places the
    // dimension line at y = -15.
    auto pDimension = std::make_unique<TyDbRotatedDimension>(0.0, TyGePoint3d(0, -10, 0), TyGePoint3d(20, -10, 0),
                                                             TyGePoint3d(0, -15, 0));
    pDimension->setTextPosition(TyGePoint3d(10, -15, 0));
    TyDbObjectId id;
    if (pModelSpace->appendTyDbEntity(id, pDimension.get()) != Tyrn::eOk)
        return TyDbObjectId();
    pDimension.release()->close();
    return id;
}

std::string dimensionFactors(const TyDbObjectId& dimensionId)
{
    // A failed addDimension hands over a default id, which ends up in the message as a missing
    // dimension and doesn't fail the step.
    TyDbObjectPointer<TyDbDimension> pDimension(dimensionId, TyDb::kForRead);
    if (pDimension.openStatus() != Tyrn::eOk)
        return "; no dimension exported";
    return "; the exported dimension's linear factor " + TyString::format(u"%g", pDimension->dimlfac()).utf8()
        + ", overall scale " + TyString::format(u"%g", pDimension->dimscale()).utf8() + ", measurement "
        + pDimension->shownText().utf8();
}

}

TyHostStep tyHostReopenOlderCopy(TyDbDatabase& database)
{
    const TyString path = tempFile(u"%styhost-older-%d.dwg");
    // These widths are the reference for both counts below, so they must be taken before widening.
    const Viewports fitted = viewportsOf(database);
    widen(fitted);
    const Tyrn::ErrorStatus saved = database.saveAs(path, 29);
    // Done before the status is looked at, so the source gets its widths back even when the save
    // failed.
    restore(fitted);
    if (saved != Tyrn::eOk)
        return TyHostStep::fromStatus(saved, "save in format 29: status");
    auto pCopy = std::make_unique<TyDbDatabase>(false);
    const Tyrn::ErrorStatus opened = pCopy->readDwgFile(path);
    // The file is no longer needed once read, and deleting it before the check covers the failure
    // path as well.
    DeleteFileW(path);
    if (opened != Tyrn::eOk)
        return TyHostStep::fromStatus(opened, "reopen: status");
    const int first = fittedBack(fitted, viewportsOf(*pCopy));
    // Widened again so that a second fitting would show: a viewport fitted back to 100 is now 110,
    // and counts in the second total only if the event brings it back to 100.
    widen(viewportsOf(*pCopy));
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireInitialDwgFileOpenComplete(pCopy.get());
    const int again = fittedBack(fitted, viewportsOf(*pCopy));
    const std::string found = std::to_string(first) + " of " + std::to_string(fitted.ids.length())
        + " viewports fitted back to their borders on opening, " + std::to_string(again) + " on the second open event";
    // Passes when at least one viewport was fitted on opening and none on the second event.
    if (first == 0 || again != 0)
        return TyHostStep::failed(found);
    return TyHostStep::succeeded("migrated once: " + found);
}

TyHostStep tyHostExportLayout(TyDbDatabase& database, const TyString& svgPath)
{
    const int bordersBefore = visibleBorders(database);
    const TyString exportedPath = tempFile(u"%styhost-exported-%d.dwg");
    int written = 0;
    int bordersDuringExport = 0;
    Tyrn::ErrorStatus saved = Tyrn::eOk;
    std::string dimension;
    TyPlotSheet sheet;
    {
        // The block ends before the picture is written and the borders are counted again, so by
        // then the module is unloaded and the former databases are back.
        CommandScope command(database, kExportCommand);
        if (!command.ready())
            return TyHostStep::failed("tyhost's editing module could not be loaded");
        tydbLayoutManager()->setCurrentLayout(kLayoutName, &database);
        TyDbUndoController* pUndo = database.undoController();
        // Groups the changes to the source from here on, so that the single undo below takes them
        // back together.
        pUndo->startUndoGroup();
        touchLayerTable(database);
        // Counted right after the layer table is touched and before the undo; the final check
        // needs 0 here.
        bordersDuringExport = visibleBorders(database);
        TyDbDatabase working;
        TyDbDatabase exported;
        written = writeLayout(database, exported);
        const TyDbObjectId dimensionId = addDimension(exported);
        saved = exported.saveAs(exportedPath);
        // Read after the save, to report the factors as they stand then, and before the block
        // ends, because the exported database goes with it.
        dimension = dimensionFactors(dimensionId);
        typlotLayout(exported.modelSpaceId(), sheet);
        pUndo->endUndoGroup();
        // Must come after the copying and plotting, since it ends the flattened state they work
        // on.
        pUndo->undo();
        tydbLayoutManager()->setCurrentLayout(u"Model", &database);
    }
    DeleteFileW(exportedPath);
    if (saved != Tyrn::eOk)
        return TyHostStep::fromStatus(saved, "save of the exported drawing: status");
    if (Tyrn::ErrorStatus es = typlotWriteSvg(sheet, svgPath); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, tyToPosixPath(svgPath) + ": status");
    const int bordersAfter = visibleBorders(database);
    const std::string found = std::to_string(written) + " entities exported, their picture of "
        + std::to_string(sheet.paths.size()) + " strokes written; visible borders " + std::to_string(bordersBefore) + ", "
        + std::to_string(bordersDuringExport) + " while flattened, " + std::to_string(bordersAfter) + " after"
        + dimension;
    // With 3 borders before, 0 while flattened and 3 after, the step succeeds. A layout with no
    // visible border at the start fails, because it could prove nothing.
    if (bordersBefore == 0 || bordersDuringExport != 0 || bordersAfter != bordersBefore)
        return TyHostStep::failed(found);
    return TyHostStep::succeeded(found + "; the source drawing keeps its views");
}
