// The default scenario, step by step. The drawing it makes holds one of each kind of content a
// round trip must keep: a layer, a named-objects dictionary entry with an xrecord, and an entity
// with extended data on that layer.
#include "TyHostDefaultScenario.h"

#include "TyHostMarker.h"
#include "TyHostStep.h"
#include "assoc/TyDbAssocHost.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "md/TyMdHost.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxModuleLoader.h"
#include "win/TyWindows.h"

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

// What the host program offers of itself to modules; the module needs only its presence.
class HostProgramInterface : public TyDbInternalApplicationInterface {};

struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

// Everything one run makes, released on every path when the run ends.
struct DefaultRun {
    HostProgramInterface hostProgram;
    std::unique_ptr<TyDbDatabase> pWorkingDatabase;
    std::unique_ptr<TyDbDatabase> pMade;
    std::unique_ptr<TyDbDatabase> pOpened;
    TyString drawingPath;
    bool moduleLoaded = false;

    ~DefaultRun()
    {
        if (moduleLoaded)
            tyrxUnloadModule(kModule);
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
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
    tydbHostApplicationServices()->setInternalApplicationInterface(&run.hostProgram);
    return TyHostStep::succeeded();
}

TyHostStep loadModule(DefaultRun& run)
{
    run.moduleLoaded = tyrxLoadModule(kModule, true, false);
    return run.moduleLoaded ? TyHostStep::succeeded() : TyHostStep::failed("the host could not load it");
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

TyHostStep makeDrawing(DefaultRun& run)
{
    run.pMade = std::make_unique<TyDbDatabase>();
    TyDbDatabase& db = *run.pMade;
    if (Tyrn::ErrorStatus es = addLayer(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "layer: status");
    if (Tyrn::ErrorStatus es = addRegisteredApplication(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "registered application: status");
    if (Tyrn::ErrorStatus es = addDictionaryEntry(db); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "dictionary entry: status");
    return TyHostStep::fromStatus(addMarker(db), "entity: status");
}

// A file of the run's own in the temporary folder, so that runs side by side do not meet.
TyString drawingPathInTempFolder()
{
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return TyString();
    return TyString::format(u"%styhost-default-%d.dwg", folder, int(getpid()));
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
    TyDbObjectIdArray entityIds = modelSpace->entityIds();
    if (entityIds.length() != 1)
        return TyHostStep::failed("model space holds " + std::to_string(entityIds.length()) + " entities");
    TyDbObjectPointer<TyHostMarker> marker(entityIds[0], TyDb::kForRead);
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
    {"make drawing", makeDrawing},
    {"save drawing", saveDrawing},
    {"open drawing", openDrawing},
    {"check drawing", checkDrawing},
    {"unload TyDezirOzoObj.omod", unloadModule},
};

}

bool tyHostRunDefaultScenario(std::ostream& out)
{
    DefaultRun run;
    for (const Step& step : kSteps) {
        if (!tyHostReport(out, step.what, step.run(run)))
            return false;
    }
    return true;
}
