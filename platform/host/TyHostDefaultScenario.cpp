// The default scenario, step by step. The drawing it makes holds one of each kind of content a
// round trip must keep (a layer, a named-objects dictionary entry with an xrecord, and an entity
// with extended data on that layer), a frame drawn on its sheet, and the drawing views that the
// user-interface stand-in makes on the sheet from the shipped projection results.
#include "TyHostDefaultScenario.h"

#include "TyHostMarker.h"
#include "TyHostStep.h"
#include "TyHostUi.h"
#include "assoc/TyDbAssocHost.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLine.h"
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

#include <array>
#include <memory>
#include <unistd.h>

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

// The views of the sheet, all at 1:2: the projection result each is made from, where it goes,
// and the number of curves its regeneration makes (one per edge segment, hidden ones included).
struct ViewOnSheet {
    const char* resultFileName;
    TyHostUi::Placement placement;
    int32_t curves;
};
const std::array<ViewOnSheet, 3> kViews = {{
    {"box.hvr", {90.0, 160.0, 150.0, 210.0, 0.5, 0.0, 0.0}, 12},
    {"cylinder.hvr", {220.0, 160.0, 90.0, 210.0, 0.5, 1000.0, 0.0}, 6},
    {"section.hvr", {330.0, 160.0, 110.0, 210.0, 0.5, 2000.0, 0.0}, 4},
}};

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
    HostProgramInterface hostProgram;
    std::unique_ptr<TyDbDatabase> pWorkingDatabase;
    std::unique_ptr<TyDbDatabase> pMade;
    std::unique_ptr<TyDbDatabase> pOpened;
    TyString drawingPath;
    TyString sheetPath;
    bool moduleLoaded = false;
    bool uiLoaded = false;

    explicit DefaultRun(const TyHostOptions& runOptions) : options(runOptions) {}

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

std::string curvesText(int32_t curves)
{
    return std::to_string(curves) + (curves == 1 ? " curve" : " curves");
}

// The user-interface side turns one projection result into a view on the sheet.
TyHostStep makeView(DefaultRun& run, const ViewOnSheet& view)
{
    auto makeView = uiFunction<TyHostUi::MakeView>(TyHostUi::kMakeView);
    if (!makeView)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kMakeView));
    const TyString resultPath = tyFromPosixPath(std::string(TYHOST_FIXTURES_DIR) + "/" + view.resultFileName);
    int32_t curves = 0;
    if (Tyrn::ErrorStatus es = makeView(run.pMade.get(), resultPath.kwszPtr(), &view.placement, &curves);
        es != Tyrn::eOk)
        return TyHostStep::fromStatus(es);
    if (curves != view.curves)
        return TyHostStep::failed("made " + curvesText(curves) + " instead of " + std::to_string(view.curves));
    return TyHostStep::succeeded(curvesText(curves));
}

template <size_t Index>
TyHostStep makeViewOnSheet(DefaultRun& run)
{
    return makeView(run, kViews[Index]);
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

// Every view came back with the curves it was made with, and no other view is there.
TyHostStep checkViews(DefaultRun& run)
{
    auto countViewCurves = uiFunction<TyHostUi::CountViewCurves>(TyHostUi::kCountViewCurves);
    if (!countViewCurves)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kCountViewCurves));
    std::string found;
    for (size_t i = 0; i < kViews.size(); ++i) {
        int32_t curves = 0;
        if (Tyrn::ErrorStatus es = countViewCurves(run.pOpened.get(), int32_t(i), &curves); es != Tyrn::eOk)
            return TyHostStep::fromStatus(es, std::string("view of ") + kViews[i].resultFileName + ": status");
        if (curves != kViews[i].curves)
            return TyHostStep::failed(std::string("view of ") + kViews[i].resultFileName + " holds "
                                      + curvesText(curves));
        found += (i ? ", " : "") + std::to_string(curves);
    }
    int32_t curves = 0;
    if (countViewCurves(run.pOpened.get(), int32_t(kViews.size()), &curves) != Tyrn::eNotApplicable)
        return TyHostStep::failed("more views than were made");
    return TyHostStep::succeeded(std::to_string(kViews.size()) + " views of " + found + " curves");
}

TyHostStep plotSheet(DefaultRun& run)
{
    run.sheetPath = sheetPath(run.options);
    if (run.sheetPath.isEmpty())
        return TyHostStep::failed("no temporary folder");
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
    {"make view from box.hvr", makeViewOnSheet<0>},
    {"make view from cylinder.hvr", makeViewOnSheet<1>},
    {"make view from section.hvr", makeViewOnSheet<2>},
    {"save drawing", saveDrawing},
    {"open drawing", openDrawing},
    {"check drawing", checkDrawing},
    {"check views", checkViews},
    {"plot sheet", plotSheet},
    {"close drawings", closeDrawings},
    {"unload TyHostUi.pmod", unloadUi},
    {"unload TyDezirOzoObj.omod", unloadModule},
};

}

bool tyHostRunDefaultScenario(std::ostream& out, const TyHostOptions& options)
{
    DefaultRun run(options);
    for (const Step& step : kSteps) {
        if (!tyHostReport(out, step.what, step.run(run)))
            return false;
    }
    out << "sheet: " << tyToPosixPath(run.sheetPath) << "\n";
    return true;
}
