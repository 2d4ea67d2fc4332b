// The default scenario, step by step. The drawing it makes holds one of each kind of content a
// round trip must keep (a layer, a named-objects dictionary entry with an xrecord, and an entity
// with extended data on that layer), a frame drawn on its sheet, and the four views of a plate
// that the user-interface stand-in makes on the sheet "Layout1" from the shipped projection
// results through the module's view creation interface, the section and detail views from the
// section line and detail boundary drawn on the base view, which keep them through every
// evaluation. The reopened drawing's views are then regenerated from the results after the
// plate's hole moved and the base view's display style is edited, before the drawing is saved
// again and its sheet plotted.
#include "TyHostDefaultScenario.h"
#include "TyHostLabelScenario.h"

#include "TyHostCurveIdentityScenario.h"
#include "TyHostExportScenario.h"
#include "TyHostMarker.h"
#include "TyHostModelSpaceScenario.h"
#include "TyHostProjectionScenario.h"
#include "TyHostShadedImageScenario.h"
#include "TyHostStep.h"
#include "TyHostSymbolScenario.h"
#include "TyHostUi.h"
#include "TyHostUserEdits.h"
#include "TyHostViewCurveScenario.h"
#include "assoc/TyDbAssocHost.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbField.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "md/TyMdHost.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "pal/TyPal.h"
#include "plot/TyPlotSheet.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxModuleLoader.h"
#include "win/TyWindows.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char16_t* kModule = u"TyDezirOzoObj.omod";
constexpr const char16_t* kName = u"HV_HOST";
constexpr const char16_t* kXrecordText = u"made by tyhost";
constexpr int32_t kXrecordNumber = 42;
constexpr const char16_t* kMarkerLabel = u"marker";
constexpr const char16_t* kXDataText = u"placed by tyhost";
constexpr int32_t kXDataNumber = 7;

// The sheet: an A3 page in landscape, millimetres.
constexpr double kSheetWidth = 420.0;
constexpr double kSheetHeight = 297.0;

// The plate's views, in the order they are made: the projection result each is made from, the
// one after the plate's hole moved, and the curves of each kind its geometry block holds (one
// per edge segment of the result, hidden ones included), of which the ones not drawn: the detail
// view's boundary arcs, which its full boundary stands for.
struct PlateViewOnSheet {
    const char* name;
    const char* resultFileName;
    const char* movedResultFileName;
    int32_t lines;
    int32_t arcs;
    int32_t invisible;
};
const std::array<PlateViewOnSheet, TyHostUi::kPlateViewCount> kPlateViews = {{
    {"base view", "plate_base.hvr", "plate_base_moved.hvr", 6, 0, 0},
    {"projected view", "plate_projected.hvr", "plate_projected_moved.hvr", 4, 1, 0},
    {"section view", "plate_section.hvr", "plate_section_moved.hvr", 8, 2, 0},
    {"detail view", "plate_detail.hvr", "plate_detail_moved.hvr", 4, 2, 2},
}};
// The display style the base view is edited to, visible edges only, hides its two hidden lines.
constexpr int32_t kVisibleEdgesStyle = 2;
constexpr int32_t kBaseHiddenLines = 2;

// What the host program offers of itself to modules; the module needs only its presence.
class HostProgramInterface : public TyDbInternalApplicationInterface {};

struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Everything one run makes, released on every path when the run ends: the drawings first, whose
// views are objects of the modules' classes, then the modules.
struct DefaultRun {
    const TyHostOptions& options;
    // Where the steps that print lines of their own write them.
    std::ostream& out;
    HostProgramInterface hostProgram;
    std::unique_ptr<TyDbDatabase> pWorkingDatabase;
    std::unique_ptr<TyDbDatabase> pMade;
    std::unique_ptr<TyDbDatabase> pOpened;
    TyString drawingPath;
    TyString sheetPath;
    // The handles of each view's curves as the reopened drawing holds them.
    std::array<std::vector<uint64_t>, TyHostUi::kPlateViewCount> curveHandles;
    bool moduleLoaded = false;
    bool uiLoaded = false;

    DefaultRun(const TyHostOptions& runOptions, std::ostream& output) : options(runOptions), out(output) {}

    ~DefaultRun()
    {
        pMade.reset();
        pOpened.reset();
        if (uiLoaded)
            tyrxUnloadModule(TyHostUi::kFileName);
        if (moduleLoaded)
            tyrxUnloadModule(kModule);
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
        tydbHostApplicationServices()->setInternalApplicationInterface(nullptr);
        if (!drawingPath.isEmpty())
            DeleteFileW(drawingPath);
    }
};

TyHostStep startHost(DefaultRun& run)
{
    tymdInitHost();
    tyassocInitHost();
    TyHostMarker::rxInit();
    tyrxBuildClassHierarchy();
    run.pWorkingDatabase = std::make_unique<TyDbDatabase>();
    tydbHostApplicationServices()->setWorkingDatabase(run.pWorkingDatabase.get());
    tydbHostApplicationServices()->setCurrentDocumentDatabase(run.pWorkingDatabase.get());
    tydbHostApplicationServices()->setInternalApplicationInterface(&run.hostProgram);
    return TyHostStep::succeeded();
}

TyHostStep loadModule(DefaultRun& run)
{
    run.moduleLoaded = tyrxLoadModule(kModule, true, false);
    return run.moduleLoaded ? TyHostStep::succeeded() : TyHostStep::failed("the host could not load it");
}

TyHostStep loadUi(DefaultRun& run)
{
    run.uiLoaded = tyrxLoadModule(TyHostUi::kFileName, true, false);
    return run.uiLoaded ? TyHostStep::succeeded() : TyHostStep::failed("the host could not load it");
}

template <class Function>
Function uiFunction(const char* symbol)
{
    return reinterpret_cast<Function>(tyrxGetModuleFunction(TyHostUi::kFileName, symbol));
}

Tyrn::ErrorStatus addLayer(TyDbDatabase& db)
{
    TyDbLayerTable* pTable = nullptr;
    if (Tyrn::ErrorStatus es = db.getLayerTable(pTable, TyDb::kForWrite); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbLayerTable> table;
    table.acquire(pTable);
    auto* pLayer = new TyDbLayerTableRecord;
    pLayer->setName(kName);
    TyDbObjectId layerId;
    if (Tyrn::ErrorStatus es = table->add(layerId, pLayer); es != Tyrn::eOk) {
        delete pLayer;
        return es;
    }
    return pLayer->close();
}

Tyrn::ErrorStatus addRegisteredApplication(TyDbDatabase& db)
{
    TyDbRegAppTable* pTable = nullptr;
    if (Tyrn::ErrorStatus es = db.getRegAppTable(pTable, TyDb::kForWrite); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbRegAppTable> table;
    table.acquire(pTable);
    auto* pApplication = new TyDbRegAppTableRecord;
    pApplication->setName(kName);
    TyDbObjectId applicationId;
    if (Tyrn::ErrorStatus es = table->add(applicationId, pApplication); es != Tyrn::eOk) {
        delete pApplication;
        return es;
    }
    return pApplication->close();
}

Tyrn::ErrorStatus addDictionaryEntry(TyDbDatabase& db)
{
    TyDbDictionary* pDictionary = nullptr;
    if (Tyrn::ErrorStatus es = db.getNamedObjectsDictionary(pDictionary, TyDb::kForWrite); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbDictionary> dictionary;
    dictionary.acquire(pDictionary);
    Chain chain(tyutBuildList(TyDb::kDxfText, kXrecordText, TyDb::kDxfInt32, kXrecordNumber, 0));
    if (!chain)
        return Tyrn::eListBuildFailed;
    auto* pXrecord = new TyDbXrecord;
    pXrecord->setFromRbChain(*chain);
    TyDbObjectId xrecordId;
    if (Tyrn::ErrorStatus es = dictionary->setAt(kName, pXrecord, xrecordId); es != Tyrn::eOk) {
        delete pXrecord;
        return es;
    }
    return pXrecord->close();
}

Tyrn::ErrorStatus addMarker(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbBlockTableRecord> modelSpace(db.modelSpaceId(), TyDb::kForWrite);
    if (modelSpace.openStatus() != Tyrn::eOk)
        return modelSpace.openStatus();
    auto* pMarker = new TyHostMarker;
    pMarker->setLabel(kMarkerLabel);
    TyDbObjectId markerId;
    if (Tyrn::ErrorStatus es = modelSpace->appendTyDbEntity(markerId, pMarker); es != Tyrn::eOk) {
        delete pMarker;
        return es;
    }
    TyDbObjectPointer<TyHostMarker> marker;
    marker.acquire(pMarker);
    if (Tyrn::ErrorStatus es = marker->setLayer(kName); es != Tyrn::eOk)
        return es;
    Chain xData(tyutBuildList(TyDb::kDxfRegAppName, kName, TyDb::kDxfXdAsciiString, kXDataText,
                              TyDb::kDxfXdInteger32, kXDataNumber, 0));
    if (!xData)
        return Tyrn::eListBuildFailed;
    return marker->setXData(xData.get());
}

// The edge of the page, drawn on the sheet itself.
Tyrn::ErrorStatus addSheetFrame(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbBlockTableRecord> paperSpace(db.paperSpaceId(), TyDb::kForWrite);
    if (paperSpace.openStatus() != Tyrn::eOk)
        return paperSpace.openStatus();
    const TyGePoint3d corners[] = {TyGePoint3d(0, 0, 0), TyGePoint3d(kSheetWidth, 0, 0),
                                   TyGePoint3d(kSheetWidth, kSheetHeight, 0), TyGePoint3d(0, kSheetHeight, 0)};
    for (int i = 0; i < 4; ++i) {
        auto* pLine = new TyDbLine(corners[i], corners[(i + 1) % 4]);
        if (Tyrn::ErrorStatus es = paperSpace->appendTyDbEntity(pLine); es != Tyrn::eOk) {
            delete pLine;
            return es;
        }
        pLine->close();
    }
    return Tyrn::eOk;
}

TyHostStep makeDrawing(DefaultRun& run)
{
    run.pMade = std::make_unique<TyDbDatabase>();
    TyDbDatabase& db = *run.pMade;
    if (Tyrn::ErrorStatus es = db.setMeasurement(TyDb::kMetric); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "measurement: status");
    if (Tyrn::ErrorStatus es = addSheetFrame(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "sheet frame: status");
    if (Tyrn::ErrorStatus es = addLayer(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "layer: status");
    if (Tyrn::ErrorStatus es = addRegisteredApplication(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "registered application: status");
    if (Tyrn::ErrorStatus es = addDictionaryEntry(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "dictionary entry: status");
    return TyHostStep::fromStatus(addMarker(db), "entity: status");
}

TyString fixturePath(const char* fileName)
{
    return tyFromPosixPath(std::string(TYHOST_FIXTURES_DIR) + "/" + fileName);
}

// The user-interface side sets up the sheet the views go on.
TyHostStep prepareSheet(DefaultRun& run)
{
    auto prepare = uiFunction<TyHostUi::PrepareSheet>(TyHostUi::kPrepareSheet);
    if (!prepare)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kPrepareSheet));
    return TyHostStep::fromStatus(prepare(run.pMade.get()));
}

std::string countText(int32_t count, const char* singular, const char* plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string contentsText(const TyHostUi::ViewContents& contents)
{
    return countText(contents.lines, "line", "lines") + ", " + countText(contents.arcs, "arc", "arcs") + ", "
        + std::to_string(contents.invisibleCurves) + " not drawn";
}

TyHostStep readView(TyDbDatabase& db, int32_t view, TyHostUi::ViewContents& contents)
{
    auto read = uiFunction<TyHostUi::ReadPlateView>(TyHostUi::kReadPlateView);
    if (!read)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kReadPlateView));
    return TyHostStep::fromStatus(read(&db, view, &contents), std::string(kPlateViews[size_t(view)].name) + ": status");
}

// Both viewports, the main one on with the view block in it inside the sketch block, border and
// action there, and the curves of each kind the view is to hold.
TyHostStep checkContents(const TyHostUi::ViewContents& contents, const PlateViewOnSheet& expected, int32_t invisible)
{
    const std::string name(expected.name);
    if (contents.viewports != 2 || !contents.mainViewportOn)
        return TyHostStep::failed(name + " has " + std::to_string(contents.viewports) + " viewports, the main one "
                                  + (contents.mainViewportOn ? "on" : "off"));
    if (!contents.viewBlock || !contents.sketchBlock)
        return TyHostStep::failed(name + " lacks its view block or sketch block");
    if (!contents.border || !contents.action)
        return TyHostStep::failed(name + " lacks its border or action");
    if (contents.lines != expected.lines || contents.arcs != expected.arcs || contents.invisibleCurves != invisible)
        return TyHostStep::failed(name + " holds " + contentsText(contents));
    return TyHostStep::succeeded(contentsText(contents));
}

// The user-interface side turns one projection result into a view on the sheet.
template <int32_t View>
TyHostStep makePlateView(DefaultRun& run)
{
    auto make = uiFunction<TyHostUi::MakePlateView>(TyHostUi::kMakePlateView);
    if (!make)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kMakePlateView));
    const PlateViewOnSheet& expected = kPlateViews[View];
    if (Tyrn::ErrorStatus es = make(run.pMade.get(), View, fixturePath(expected.resultFileName).kwszPtr());
        es != Tyrn::eOk)
        return TyHostStep::fromStatus(es);
    TyHostUi::ViewContents contents;
    if (TyHostStep read = readView(*run.pMade, View, contents); !read.ok)
        return read;
    return checkContents(contents, expected, expected.invisible);
}

TyString tempFolder()
{
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return TyString();
    return TyString(folder);
}

// A file of the run's own in the temporary folder, so that runs side by side do not meet.
TyString drawingPathInTempFolder()
{
    const TyString folder = tempFolder();
    if (folder.isEmpty())
        return TyString();
    return TyString::format(u"%styhost-default-%d.dwg", folder.kwszPtr(), int(getpid()));
}

// The picture stays when the run ends, under one name that a person can find again.
TyString sheetPath(const TyHostOptions& options)
{
    if (!options.sheetPath.empty())
        return tyFromPosixPath(options.sheetPath);
    const TyString folder = tempFolder();
    if (folder.isEmpty())
        return TyString();
    return folder + TyString(u"tyhost-default-sheet.svg");
}

// Drawing events: the picture of the exported drawing, beside the sheet's.
TyString exportedSheetPath()
{
    const TyString folder = tempFolder();
    return folder.isEmpty() ? TyString() : folder + TyString(u"tyhost-exported-layout.svg");
}

TyHostStep saveDrawing(DefaultRun& run)
{
    run.drawingPath = drawingPathInTempFolder();
    if (run.drawingPath.isEmpty())
        return TyHostStep::failed("no temporary folder");
    return TyHostStep::fromStatus(run.pMade->saveAs(run.drawingPath));
}

TyHostStep openDrawing(DefaultRun& run)
{
    run.pOpened = std::make_unique<TyDbDatabase>(false);
    return TyHostStep::fromStatus(run.pOpened->readDwgFile(run.drawingPath));
}

bool isTextItem(const resbuf* pItem, int groupCode, const char16_t* text)
{
    return pItem && pItem->restype == groupCode && TyString(pItem->resval.rstring) == TyString(text);
}

bool isNumberItem(const resbuf* pItem, int groupCode, int32_t number)
{
    return pItem && pItem->restype == groupCode && pItem->resval.rlong == number;
}

TyHostStep checkLayer(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbLayerTable> layers(db.layerTableId(), TyDb::kForRead);
    if (layers.openStatus() != Tyrn::eOk)
        return TyHostStep::fromStatus(layers.openStatus(), "layer table: status");
    TyDbObjectId layerId;
    return TyHostStep::fromStatus(layers->getAt(kName, layerId), "layer: status");
}

TyHostStep checkDictionaryEntry(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbDictionary> dictionary(db.namedObjectsDictionaryId(), TyDb::kForRead);
    if (dictionary.openStatus() != Tyrn::eOk)
        return TyHostStep::fromStatus(dictionary.openStatus(), "dictionary: status");
    TyDbObjectId xrecordId;
    if (Tyrn::ErrorStatus es = dictionary->getAt(kName, xrecordId); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "dictionary entry: status");
    TyDbObjectPointer<TyDbXrecord> xrecord(xrecordId, TyDb::kForRead);
    if (xrecord.openStatus() != Tyrn::eOk)
        return TyHostStep::fromStatus(xrecord.openStatus(), "xrecord: status");
    resbuf* pChain = nullptr;
    xrecord->rbChain(&pChain);
    Chain chain(pChain);
    if (!isTextItem(pChain, TyDb::kDxfText, kXrecordText)
        || !isNumberItem(pChain->rbnext, TyDb::kDxfInt32, kXrecordNumber))
        return TyHostStep::failed("xrecord data differs");
    return TyHostStep::succeeded();
}

TyHostStep checkMarker(TyDbDatabase& db)
{
    TyDbObjectPointer<TyDbBlockTableRecord> modelSpace(db.modelSpaceId(), TyDb::kForRead);
    if (modelSpace.openStatus() != Tyrn::eOk)
        return TyHostStep::fromStatus(modelSpace.openStatus(), "model space: status");
    TyDbObjectIdArray markerIds;
    for (const TyDbObjectId& entityId : modelSpace->entityIds()) {
        if (entityId.objectClass() == TyHostMarker::desc())
            markerIds.append(entityId);
    }
    if (markerIds.length() != 1)
        return TyHostStep::failed("model space holds " + std::to_string(markerIds.length()) + " markers");
    TyDbObjectPointer<TyHostMarker> marker(markerIds[0], TyDb::kForRead);
    if (marker.openStatus() != Tyrn::eOk)
        return TyHostStep::fromStatus(marker.openStatus(), "entity: status");
    if (marker->label() != TyString(kMarkerLabel) || marker->layer() != TyString(kName))
        return TyHostStep::failed("entity differs");
    Chain xData(marker->xData(kName));
    const resbuf* pItem = xData.get();
    if (!isTextItem(pItem, TyDb::kDxfRegAppName, kName) || !isTextItem(pItem->rbnext, TyDb::kDxfXdAsciiString, kXDataText)
        || !isNumberItem(pItem->rbnext->rbnext, TyDb::kDxfXdInteger32, kXDataNumber))
        return TyHostStep::failed("extended data differs");
    return TyHostStep::succeeded();
}

TyHostStep checkDrawing(DefaultRun& run)
{
    TyDbDatabase& db = *run.pOpened;
    if (TyHostStep layer = checkLayer(db); !layer.ok)
        return layer;
    if (TyHostStep entry = checkDictionaryEntry(db); !entry.ok)
        return entry;
    return checkMarker(db);
}

// The handles the view's contents hold: those of its first curves when it has more than they
// can hold.
std::vector<uint64_t> handlesOf(const TyHostUi::ViewContents& contents)
{
    const int32_t held = std::min(contents.curveCount, TyHostUi::kMaxViewCurves);
    return std::vector<uint64_t>(contents.curveHandles, contents.curveHandles + held);
}

// Every view came back whole, with the curves it was made with, and no other view is there.
TyHostStep checkViews(DefaultRun& run)
{
    std::string found;
    for (int32_t view = 0; view < TyHostUi::kPlateViewCount; ++view) {
        TyHostUi::ViewContents contents;
        if (TyHostStep read = readView(*run.pOpened, view, contents); !read.ok)
            return read;
        const PlateViewOnSheet& expected = kPlateViews[size_t(view)];
        if (TyHostStep check = checkContents(contents, expected, expected.invisible); !check.ok)
            return check;
        run.curveHandles[size_t(view)] = handlesOf(contents);
        found += (view ? ", " : "") + std::to_string(contents.curveCount);
    }
    return TyHostStep::succeeded(std::to_string(TyHostUi::kPlateViewCount) + " views of " + found + " curves");
}

// Each view regenerated from its result after the hole moved, in place: the same curves of each
// kind, on the very entities it had.
TyHostStep updateViews(DefaultRun& run)
{
    auto update = uiFunction<TyHostUi::UpdatePlateView>(TyHostUi::kUpdatePlateView);
    if (!update)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kUpdatePlateView));
    for (int32_t view = 0; view < TyHostUi::kPlateViewCount; ++view) {
        const PlateViewOnSheet& expected = kPlateViews[size_t(view)];
        if (Tyrn::ErrorStatus es = update(run.pOpened.get(), view, fixturePath(expected.movedResultFileName).kwszPtr());
            es != Tyrn::eOk)
            return TyHostStep::fromStatus(es, std::string(expected.name) + ": status");
        TyHostUi::ViewContents contents;
        if (TyHostStep read = readView(*run.pOpened, view, contents); !read.ok)
            return read;
        if (TyHostStep check = checkContents(contents, expected, expected.invisible); !check.ok)
            return check;
        if (handlesOf(contents) != run.curveHandles[size_t(view)])
            return TyHostStep::failed(std::string(expected.name) + " has curves of new entities");
    }
    return TyHostStep::succeeded("every curve entity reused");
}

// The base view's record edited to show visible edges only: its hidden lines are no longer drawn,
// and nothing is made or erased.
TyHostStep editBaseViewStyle(DefaultRun& run)
{
    auto edit = uiFunction<TyHostUi::EditBaseViewStyle>(TyHostUi::kEditBaseViewStyle);
    if (!edit)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kEditBaseViewStyle));
    if (Tyrn::ErrorStatus es = edit(run.pOpened.get(), kVisibleEdgesStyle); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es);
    TyHostUi::ViewContents contents;
    if (TyHostStep read = readView(*run.pOpened, TyHostUi::kPlateBase, contents); !read.ok)
        return read;
    const PlateViewOnSheet& expected = kPlateViews[TyHostUi::kPlateBase];
    if (TyHostStep check = checkContents(contents, expected, expected.invisible + kBaseHiddenLines); !check.ok)
        return check;
    if (handlesOf(contents) != run.curveHandles[TyHostUi::kPlateBase])
        return TyHostStep::failed("the base view has curves of new entities");
    return TyHostStep::succeeded(contentsText(contents));
}

// Views edited as a user edits them, before the section and detail views are made: the drawing's
// associations are evaluated after each edit.
TyHostStep dragViewsAsUser(DefaultRun& run)
{
    if (!tyHostDragPlateViews(run.out, *run.pMade))
        return TyHostStep::failed("a drag did not leave the views where they belong");
    return TyHostStep::succeeded("the views are back where they began");
}

// Views copied as a user copies them, and the copy's parent erased, before the section and detail
// views are made.
TyHostStep copyViewsAsUser(DefaultRun& run)
{
    if (!tyHostCopyPlateViews(run.out, *run.pMade))
        return TyHostStep::failed("a copy or erasure did not leave the views where they belong");
    return TyHostStep::succeeded("the copy of the projected view stands alone");
}

// ----- The section and detail views defined by their symbols

constexpr const char* kKeptBySymbols = "section and detail views kept by their symbols after evaluation";

// After an evaluation: the section and detail views are there, each defined by its symbol on the
// base view (a cut view without one goes at evaluation).
TyHostStep checkKeptBySymbols(TyDbDatabase& db)
{
    for (const int32_t view : {TyHostUi::kPlateSection, TyHostUi::kPlateDetail}) {
        TyHostUi::ViewContents contents;
        if (TyHostStep read = readView(db, view, contents); !read.ok)
            return read;
        if (!contents.definedBySymbol)
            return TyHostStep::failed(std::string(kPlateViews[size_t(view)].name) + " has no symbol defining it");
    }
    return TyHostStep::succeeded(kKeptBySymbols);
}

// The drawing's associations evaluated after the labels were shown, as after any edit of a view's
// properties.
TyHostStep evaluateAfterLabels(DefaultRun& run)
{
    if (Tyrn::ErrorStatus es = tyHostEvaluateAfterUserEdit(*run.pOpened); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "evaluation: status");
    return checkKeptBySymbols(*run.pOpened);
}

// The section line's end moved back by its grip, the drawing evaluated after the edit.
TyHostStep moveSectionEndBack(DefaultRun& run)
{
    TyHostStep moved = tyHostMoveSectionEndBack(*run.pOpened);
    if (!moved.ok)
        return moved;
    TyHostStep kept = checkKeptBySymbols(*run.pOpened);
    if (!kept.ok)
        return kept;
    return TyHostStep::succeeded(moved.detail + "; " + kKeptBySymbols);
}

TyHostStep saveEditedDrawing(DefaultRun& run)
{
    return TyHostStep::fromStatus(run.pOpened->saveAs(run.drawingPath));
}

// Field update at plotting: the host evaluates the fields of the layout's texts again before it
// plots them, so that a text shows what its fields' objects answer now.
void updateLayoutFields(const TyDbObjectId& layoutBlockId, TyDbDatabase* pDatabase)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pLayout(layoutBlockId, TyDb::kForRead);
    if (pLayout.openStatus() != Tyrn::eOk)
        return;
    for (const TyDbObjectId& entityId : pLayout->entityIds()) {
        TyDbObjectPointer<TyDbMText> pText(entityId, TyDb::kForRead);
        TyDbObjectId fieldId;
        if (pText.openStatus() != Tyrn::eOk || pText->getField(TyDbMText::kTextFieldName, fieldId) != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbField> pField(fieldId, TyDb::kForWrite);
        if (pField.openStatus() == Tyrn::eOk)
            pField->evaluate(0, pDatabase);
    }
}

TyHostStep plotSheet(DefaultRun& run)
{
    run.sheetPath = sheetPath(run.options);
    if (run.sheetPath.isEmpty())
        return TyHostStep::failed("no temporary folder");
    updateLayoutFields(run.pOpened->paperSpaceId(), run.pOpened.get());
    TyPlotSheet sheet;
    if (Tyrn::ErrorStatus es = typlotLayout(run.pOpened->paperSpaceId(), sheet); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "layout: status");
    if (Tyrn::ErrorStatus es = typlotWriteSvg(sheet, run.sheetPath); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, tyToPosixPath(run.sheetPath) + ": status");
    return TyHostStep::succeeded(std::to_string(sheet.paths.size()) + " strokes");
}

// The drawings hold objects of the modules' classes: they go before the modules do.
TyHostStep closeDrawings(DefaultRun& run)
{
    run.pMade.reset();
    run.pOpened.reset();
    return TyHostStep::succeeded();
}

TyHostStep unloadUi(DefaultRun& run)
{
    if (!tyrxUnloadModule(TyHostUi::kFileName, true))
        return TyHostStep::failed("the module refused");
    run.uiLoaded = false;
    return TyHostStep::succeeded();
}

TyHostStep unloadModule(DefaultRun& run)
{
    if (!tyrxUnloadModule(kModule, true))
        return TyHostStep::failed("the module refused");
    run.moduleLoaded = false;
    return TyHostStep::succeeded();
}

struct Step {
    const char* what;
    TyHostStep (*run)(DefaultRun& run);
};

const Step kSteps[] = {
    {"start host", startHost},
    {"load TyDezirOzoObj.omod", loadModule},
    {"load TyHostUi.pmod", loadUi},
    {"make drawing", makeDrawing},
    {"prepare sheet Layout1", prepareSheet},
    {"make base view from plate_base.hvr", makePlateView<TyHostUi::kPlateBase>},
    {"make projected view from plate_projected.hvr", makePlateView<TyHostUi::kPlateProjected>},
    {"drag views as a user", dragViewsAsUser},
    {"copy views as a user", copyViewsAsUser},
    // Section line and detail boundary on the base view, drawn and edited before the section and
    // detail views are made.
    {"section line and detail boundary", [](DefaultRun& run) { return tyHostDrawPlateSymbols(run.out, *run.pMade); }},
    {"make section view from plate_section.hvr", makePlateView<TyHostUi::kPlateSection>},
    {"make detail view from plate_detail.hvr", makePlateView<TyHostUi::kPlateDetail>},
    {"save drawing", saveDrawing},
    {"open drawing", openDrawing},
    {"check drawing", checkDrawing},
    {"check views", checkViews},
    {"pick a curve of the projected view",
     [](DefaultRun& run) { return tyHostPickProjectedViewCurve(run.pOpened.get()); }},
    {"update views from the moved-hole results", updateViews},
    {"shade base view from the engine's image", [](DefaultRun& run) { return tyHostShadeBaseViewFromEngineImage(*run.pOpened); }},
    {"edit base view style", editBaseViewStyle},
    {"pick the projected view's circle",
     [](DefaultRun& run) { return tyHostPrintProjectedCircleEdgePath(run.pOpened.get()); }},
    {"show section and detail view labels", [](DefaultRun& run) { return tyHostShowPlateLabels(run.out, *run.pOpened); }},
    {"evaluate after the labels", evaluateAfterLabels},
    {"move the section line's end back by its grip", moveSectionEndBack},
    {"project and snap to a circle of the projected view",
     [](DefaultRun& run) {
         return tyHostProjectAndSnapViewCurve(*run.pOpened, run.curveHandles[TyHostUi::kPlateProjected], run.out);
     }},
    {"save edited drawing", saveEditedDrawing},
    {"plot sheet", plotSheet},
    // Drawing events: an older copy reopened and migrated once; the layout exported and its SVG
    // written, the source drawing keeping its views.
    {"reopen a copy saved in format 29", [](DefaultRun& run) { return tyHostReopenOlderCopy(*run.pOpened); }},
    {"export layout Layout1", [](DefaultRun& run) { return tyHostExportLayout(*run.pOpened, exportedSheetPath()); }},
    {"model-space view of two references", [](DefaultRun&) { return tyHostRunModelSpaceView(); }},
    {"close drawings", closeDrawings},
    {"unload TyHostUi.pmod", unloadUi},
    {"unload TyDezirOzoObj.omod", unloadModule},
};

}

bool tyHostRunDefaultScenario(std::ostream& out, const TyHostOptions& options)
{
    DefaultRun run(options, out);
    for (const Step& step : kSteps) {
        if (!tyHostReport(out, step.what, step.run(run)))
            return false;
    }
    out << "sheet: " << tyToPosixPath(run.sheetPath) << "\n";
    return true;
}
