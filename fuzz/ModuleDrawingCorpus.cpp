// Writes the seed corpus of the module's fuzz targets: drawings of the module's objects as the
// user-interface side makes them on the plate's sheet through the creation interface (a base
// view alone; a base view edited to shaded, with its image; the four plate views, the section
// hatched, each with its companions, viewports, blocks, sketch manager, border with its frame and
// action; the four again after the hole moved, regenerated in place, the base view shaded), the
// mappings of an imported drawing's sheets and views, a redirections text, a stored document,
// the base view with sketches of every class, the base view with a section line and detail
// boundaries of both shapes defined by their sketches (definition entities and their
// last-evaluated copies), model-space views of a nested assembly (one
// showing two of its references through its selection set, one showing all of model space) with
// the model-space source's snapshot, a cloud-design
// view whose source stores the design read from its design-information file, and all of the
// plate's together. Each is written in the binary format (FOLDER/module_drawing_binary) and in the
// group-code text form (FOLDER/module_drawing_text), or among the findings (FOLDER/../findings)
// while it fails the round trip, and each module object of them as one object's record in both
// forms (FOLDER/module_object).
//     make_module_corpus FOLDER COMPOUND_FILE
// COMPOUND_FILE is the compound document the drawings store.
//     make_module_corpus --check FOLDER
// opens each drawing of FOLDER's seeds in both forms and names those that do not open (exit
// status 1), so that seeds a change of a record has left behind are seen and written again.
#include "ModuleFuzzSupport.h"

#include "TyHvModelSpaceBuilder.h"
#include "TyHvPlateSheet.h"
#include "TyHvRecordingEventReactor.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPolyline.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyHvBrqStorageUtil.h"
#include "module/TyDezirOzoObjUtil.h"
#include "pal/TyPal.h"
#include "sources/TyDbViewRepModelSpaceSource.h"
#include "sources/TyDbViewRepModelSpaceViewMgr.h"
#include "sources/TyDbViewRepModelSpaceViewMgrMap.h"
#include "sources/TyDbViewRepSourceMgr.h"
#include "sources/TyMemLumbraSource.h"
#include "symbols/TyDbDetailSymbol.h"
#include "symbols/TyDbSectionSymbol.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRepHelper.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using TyHvPlateSheet::PlateView;
using TyHvPlateSheet::Record;

enum Content : unsigned {
    kBaseView = 1,
    kChildViews = 2,
    kMovedHole = 4,
    kShaded = 8,
    kMappings = 16,
    kRedirections = 32,
    kStoredDocument = 64,
    kModelSpaceViews = 128,
    kCloudView = 256,
    kSketches = 512,
    kSymbols = 1024,
};

struct Seed {
    const char* name;
    unsigned content;
    // Kept among the findings (FOLDER/../findings) while its drawing still fails the targets'
    // round trip.
    bool finding = false;
};

const Seed kSeeds[] = {
    {"base_view", kBaseView},
    {"shaded_view", kBaseView | kShaded},
    {"plate", kBaseView | kChildViews},
    {"plate_moved_hole", kBaseView | kChildViews | kMovedHole | kShaded},
    {"mappings", kBaseView | kMappings},
    {"redirections", kRedirections},
    {"stored_document", kStoredDocument},
    {"model_space_views", kModelSpaceViews},
    {"cloud_view", kCloudView},
    {"sketches", kBaseView | kSketches},
    {"symbols", kBaseView | kSketches | kSymbols},
    {"everything", kBaseView | kChildViews | kMovedHole | kShaded | kMappings | kRedirections | kStoredDocument},
};

using PlateViewIds = std::array<TyDbObjectId, TyHvPlateSheet::kPlateViews.size()>;

void report(const char* what, Tyrn::ErrorStatus es)
{
    if (es != Tyrn::eOk)
        std::fprintf(stderr, "could not %s (status %d)\n", what, int(es));
}

// The base view, then (with kChildViews) the three views made from it.
PlateViewIds createViews(const TyHvPlateSheet::Sheet& sheet, unsigned content)
{
    PlateViewIds ids;
    for (const PlateView view : TyHvPlateSheet::kPlateViews) {
        if (view != TyHvPlateSheet::kBase && !(content & kChildViews))
            break;
        Record record(sheet, view, ids[TyHvPlateSheet::kBase]);
        report("create a view", TyDbViewRepHelper::createViewRep(&record.info(), ids[view]));
    }
    return ids;
}

// Each view made regenerated from its result after the hole moved.
void moveHole(const TyHvPlateSheet::Sheet& sheet, const PlateViewIds& ids)
{
    for (const PlateView view : TyHvPlateSheet::kPlateViews) {
        if (ids[view].isNull())
            continue;
        Record record(sheet, view, ids[TyHvPlateSheet::kBase], true);
        report("update a view", TyDbViewRepHelper::updateViewRep(&record.result(), sheet.layoutId));
    }
}

void shadeBaseView(const TyHvPlateSheet::Sheet& sheet, const PlateViewIds& ids)
{
    Record record(sheet, TyHvPlateSheet::kBase, TyDbObjectId());
    record.info().setViewRepId(ids[TyHvPlateSheet::kBase]);
    record.info().setIsShaded(true);
    report("shade the base view", TyDbViewRepHelper::editViewRep(&record.info(), true));
}

void addMappings(TyDbDatabase& database, const TyHvPlateSheet::Sheet& sheet, const PlateViewIds& ids)
{
    report("map the sheet", TyDbHalvornMappingsUtil::addBrqSheetIdToMappings(&database, sheet.layoutId, 0x11, true));
    report("map the base view", TyDbHalvornMappingsUtil::addBrqViewIdToMappings(&database, sheet.layoutId,
                                                                                 ids[TyHvPlateSheet::kBase], true));
}

// Sketches of every class in the base view's sketch block: a free sketch with a line, a section
// sketch defined by an open polyline of two segments, a detail sketch defined by a circle.
TyDbObjectId appendToSketchBlock(const TyRxSketchManager& manager, TyDbEntity* pEntity)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockReference> pReference(manager.sketchBlockReference(), TyDb::kForRead);
        if (pReference.openStatus() == Tyrn::eOk)
            blockId = pReference->blockTableRecord();
    }
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    if (pBlock.openStatus() != Tyrn::eOk || pBlock->appendTyDbEntity(id, pEntity) != Tyrn::eOk) {
        delete pEntity;
        return TyDbObjectId();
    }
    pEntity->close();
    return id;
}

void addSketches(const TyDbObjectId& viewId)
{
    TyRxSketchManager* pManager = nullptr;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk) {
            report("open the base view", pView.openStatus());
            return;
        }
        pManager = pView->getSketchManager();
    }
    auto* pPolyline = new TyDbPolyline;
    pPolyline->addVertexAt(0, TyGePoint2d(-10000, -10000));
    pPolyline->addVertexAt(1, TyGePoint2d(-9990, -10000));
    pPolyline->addVertexAt(2, TyGePoint2d(-9990, -9990));
    TyRxSectionSketch* pSection = pManager->create<TyRxSectionSketch>();
    pSection->setDefinitionEntityId(appendToSketchBlock(*pManager, pPolyline));
    TyRxDetailSketch* pDetail = pManager->create<TyRxDetailSketch>();
    pDetail->setDefinitionEntityId(
        appendToSketchBlock(*pManager, new TyDbCircle(TyGePoint3d(-9995, -9995, 0), TyGeVector3d::kZAxis, 3)));
    TyRxFreeSketch* pFree = pManager->create<TyRxFreeSketch>();
    const TyDbObjectId lineId =
        appendToSketchBlock(*pManager, new TyDbLine(TyGePoint3d(-10000, -9980, 0), TyGePoint3d(-9980, -9980, 0)));
    pFree->addEntities(TyArray<TyDbObjectId>{lineId});
}

// The symbol on the sheet, drawn on the view, and its sketch in the view's sketch block with the
// definition entity the symbol makes; the symbol is then edited and its definition follows it off
// the last-evaluated copy, so that the two differ in the file.
template <class Sketch, class Symbol, class Edit>
void addSymbol(const TyHvPlateSheet::Sheet& sheet, const TyDbObjectId& viewId, Symbol* pSymbol, Edit edit)
{
    TyDbObjectId layoutBlockId;
    {
        TyDbObjectPointer<TyDbLayout> pLayout(sheet.layoutId, TyDb::kForRead);
        if (pLayout.openStatus() == Tyrn::eOk)
            layoutBlockId = pLayout->getBlockTableRecordId();
    }
    TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(layoutBlockId, TyDb::kForWrite);
    TyDbObjectId symbolId;
    if (pView.openStatus() != Tyrn::eOk || pBlock.openStatus() != Tyrn::eOk
        || pBlock->appendTyDbEntity(symbolId, pSymbol) != Tyrn::eOk) {
        report("add a symbol", Tyrn::eInvalidInput);
        delete pSymbol;
        return;
    }
    TyDbObjectPointer<Symbol> pAdded;
    pAdded.acquire(pSymbol);
    Sketch* pSketch = pView->getSketchManager()->template create<Sketch>();
    pView.close();
    pSketch->setSymbolObjId(symbolId);
    report("define a symbol", pAdded->createDefinition(pSketch));
    report("take the definition's copy", pSketch->updateLastEvaluatedDefintionEntity());
    report("edit the symbol", edit(*pAdded));
    report("update the definition", pAdded->updateDefinition());
}

void addSymbols(const TyHvPlateSheet::Sheet& sheet, const TyDbObjectId& viewId)
{
    auto* pSection = new TyDbSectionSymbol;
    pSection->setSymbolStyleId(sheet.sectionStyleId);
    pSection->setOwningViewRep(viewId);
    pSection->setSectionPoints({{110, 120, 0}, {110, 150, 0}, {140, 150, 0}});
    pSection->setLabelNameAt(0, u"A");
    addSymbol<TyRxSectionSketch>(sheet, viewId, pSection, [](TyDbSectionSymbol& symbol) {
        return symbol.setSectionPointAt(2, {140, 155, 0}, 0.0);
    });
    for (const TyDbDetailSymbol::BoundaryType type : {TyDbDetailSymbol::kCircular, TyDbDetailSymbol::kRectangular}) {
        auto* pDetail = new TyDbDetailSymbol;
        pDetail->setSymbolStyleId(sheet.detailStyleId);
        pDetail->setOwningViewRep(viewId);
        pDetail->setBoundaryType(type);
        pDetail->setBoundarySize({20, 10});
        const TyGePoint3d origin(type == TyDbDetailSymbol::kCircular ? 90.0 : 130.0, 160, 0);
        pDetail->setOrigin(origin);
        pDetail->setIdentifier(type == TyDbDetailSymbol::kCircular ? u"B" : u"C");
        addSymbol<TyRxDetailSketch>(sheet, viewId, pDetail, [origin](TyDbDetailSymbol& symbol) {
            return symbol.setOrigin(origin + TyGeVector3d(2, 1, 0));
        });
    }
}

void addPlateViews(TyDbDatabase& database, const TyHvPlateSheet::Sheet& sheet, unsigned content)
{
    const PlateViewIds ids = createViews(sheet, content);
    if (content & kSketches)
        addSketches(ids[TyHvPlateSheet::kBase]);
    if (content & kSymbols)
        addSymbols(sheet, ids[TyHvPlateSheet::kBase]);
    if (content & kMovedHole)
        moveHole(sheet, ids);
    if (content & kShaded)
        shadeBaseView(sheet, ids);
    if (content & kMappings)
        addMappings(database, sheet, ids);
}

// A base view of the plate's record turned into a view of another kind of source, placed by
// `offset` from the plate's base view.
Tyrn::ErrorStatus createViewOf(const TyHvPlateSheet::Sheet& sheet, TyDbViewRep::SourceType kind, uint64_t selSetHandle,
                               double offset, TyDbObjectId& viewId)
{
    Record record(sheet, TyHvPlateSheet::kBase, TyDbObjectId());
    record.info().setSourceType(kind);
    record.info().setSelSetId(selSetHandle);
    TyGePoint3d center = record.info().center();
    center.x += offset;
    record.info().setCenter(center);
    return TyDbViewRepHelper::createViewRep(&record.info(), viewId);
}

// A selection set of the drawing's model-space source (made first) listing `ids`; its handle.
uint64_t addSelSet(TyDbDatabase& database, const TyDbObjectIdArray& ids)
{
    TyDbViewRepInfo info;
    info.setDatabase(&database);
    info.setSourceType(TyDbViewRep::kModelSpaceSource);
    TyDbObjectId sourceId;
    report("make the model-space source", TyDbViewRepSourceMgrUtil::createViewRepSource(&info, sourceId));
    TyDbObjectPointer<TyDbViewRepModelSpaceSource> pSource(sourceId, TyDb::kForWrite);
    if (pSource.openStatus() != Tyrn::eOk)
        return 0;
    return pSource->addSelSet(ids).handle().value();
}

// The nested assembly in model space, a view of two of its references and a view of all of it,
// the current snapshot stored as the one the views were made from.
void addModelSpaceViews(TyDbDatabase& database, const TyHvPlateSheet::Sheet& sheet)
{
    const TyHvModelSpaceBuilder::NestedAssembly assembly = TyHvModelSpaceBuilder(&database).addNestedAssembly();
    const uint64_t selSet = addSelSet(database, {assembly.partReferences[0], assembly.groupReferences[1]});
    TyDbObjectId viewId;
    report("create a model-space view", createViewOf(sheet, TyDbViewRep::kModelSpaceSource, selSet, 0.0, viewId));
    report("create a view of all model space", createViewOf(sheet, TyDbViewRep::kModelSpaceSource, 0, 120.0, viewId));
    TyDbViewRepModelSpaceViewMgr* pManager =
        TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(&database, true, TyString());
    report("store the model-space snapshot",
           TyDbViewRepSourceMgrUtil::setModelSpaceViewSnapshot(&database, *pManager->getOccurrenceSnapshot()));
}

// Two occurrences of one body under a segment and one body alone, in centimetres.
constexpr const char* kDesignInformation =
    "{\"transform\":[[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":101,"
    "\"bbox\":{\"startPoint\":{\"x\":0,\"y\":0,\"z\":0},\"endPoint\":{\"x\":1,\"y\":2,\"z\":3}},"
    "\"path\":[{\"segId\":7,\"entityId\":11}],\"revisionGuid\":\"{1a2b3c4d-0001-4abc-8def-000000000001}\","
    "\"file\":\"part.f3d\",\"bodySourceType\":0,\"visualMaterialID\":\"Steel\",\"normal\":{\"x\":0,\"y\":0,\"z\":1}}\n"
    "{\"transform\":[[1,0,0,5],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":101,"
    "\"bbox\":{\"startPoint\":{\"x\":0,\"y\":0,\"z\":0},\"endPoint\":{\"x\":1,\"y\":2,\"z\":3}},"
    "\"path\":[{\"segId\":7,\"entityId\":12}],\"revisionGuid\":\"{1a2b3c4d-0001-4abc-8def-000000000001}\","
    "\"file\":\"part.f3d\",\"bodySourceType\":2}\n"
    "{\"transform\":[[1,0,0,2.5],[0,1,0,0],[0,0,1,0],[0,0,0,1]],\"Entity Id\":-2,"
    "\"bbox\":{\"startPoint\":{\"x\":0,\"y\":0,\"z\":0},\"endPoint\":{\"x\":1,\"y\":2,\"z\":3}},"
    "\"path\":[],\"revisionGuid\":\"{1A2B3C4D-0002-4ABC-8DEF-000000000002}\",\"file\":\"part.f3d\",\"bodySourceType\":1}\n";

// A cloud-design view of the active design, its source storing the design as its file holds it.
void addCloudView(TyDbDatabase& database, const TyHvPlateSheet::Sheet& sheet)
{
    TyDbViewRepModelSpaceViewMgr* pManager =
        TyDbViewRepModelSpaceViewMgrMap::get()->getModelSpaceViewMgr(&database, true, TyString());
    // The design file is written where the manager looks, whichever step made the manager.
    pManager->setDirectory(tyFromPosixPath(TyHvFuzzHost::workFolder()));
    TyMemLumbraSource* pDesign = pManager->addMemLumbraSource(u"seed-design");
    std::ofstream(TyHvFuzzHost::workFolder() + "/seed-design.txt", std::ios::binary | std::ios::trunc)
        << kDesignInformation;
    pManager->setActiveLumbraSource(pDesign);
    TyDbObjectId viewId;
    report("create a cloud-design view", createViewOf(sheet, TyDbViewRep::kLumbraSource, 0, 240.0, viewId));
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* pSnapshot = pDesign->getLumbraOccurrenceSnapshot(&database);
    if (!pSnapshot) {
        report("read the design", Tyrn::eFileAccessErr);
        return;
    }
    report("store the design", TyDbViewRepSourceMgrUtil::setLumbraViewSnapshot(pDesign->getLumbraSourceId(), *pSnapshot));
}

// The views the content asks for, all on the plate's sheet.
void addViews(TyDbDatabase& database, unsigned content)
{
    TyHvPlateSheet::Sheet sheet;
    if (const Tyrn::ErrorStatus es = TyHvPlateSheet::prepare(database, sheet); es != Tyrn::eOk) {
        report("prepare the sheet", es);
        return;
    }
    if (content & kBaseView)
        addPlateViews(database, sheet, content);
    if (content & kModelSpaceViews)
        addModelSpaceViews(database, sheet);
    if (content & kCloudView)
        addCloudView(database, sheet);
}

void fill(TyDbDatabase& database, unsigned content, const std::string& compoundFile)
{
    if (content & (kBaseView | kModelSpaceViews | kCloudView))
        addViews(database, content);
    if (content & kRedirections)
        TyDezirOzoObjUtil::setRedirectionsInfo(&database, u"from A to B; from C to D");
    if (content & kStoredDocument)
        report("store the document", TyHvBrqStorageUtil::pack(&database, tyFromPosixPath(compoundFile)));
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each module object of the drawings as one object's record: the class's index among the filed
// classes, the form, and the record the object writes in that form. A record that an earlier
// drawing already gave is not written again.
class ObjectSeeds {
public:
    explicit ObjectSeeds(const std::filesystem::path& folder) : mFolder(folder) {}

    void writeAll(const char* drawingName, TyDbDatabase& database)
    {
        const uint64_t last = database.handseed().value();
        for (uint64_t handle = 1; handle < last; ++handle) {
            TyDbObjectId id;
            if (database.getTyDbObjectId(id, false, TyDbHandle(handle)) != Tyrn::eOk)
                continue;
            TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
            if (pObject.openStatus() == Tyrn::eOk)
                writeObject(std::string(drawingName) + "_" + std::to_string(handle), *pObject, database);
        }
    }

private:
    void writeObject(const std::string& stem, const TyDbObject& object, TyDbDatabase& database)
    {
        const std::vector<const TyRxClass*>& classes = TyHvModuleFuzz::filedClasses();
        const auto found = std::find(classes.begin(), classes.end(), object.isA());
        if (found == classes.end())
            return;
        const uint8_t classIndex = uint8_t(found - classes.begin());
        TyDbMemoryDwgFiler binary(&database);
        object.dwgOutFields(&binary);
        std::vector<uint8_t> bytes{classIndex, 0};
        bytes.insert(bytes.end(), binary.data(), binary.data() + binary.size());
        writeOnce(stem + ".bin", bytes);
        TyDbMemoryDxfFiler text(&database);
        object.dxfOutFields(&text);
        const std::string utf8 = text.toText().utf8();
        bytes = {classIndex, 1};
        bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        writeOnce(stem + ".txt", bytes);
    }

    void writeOnce(const std::string& fileName, const std::vector<uint8_t>& bytes)
    {
        if (mWritten.insert(bytes).second)
            writeFile(mFolder / fileName, bytes);
    }

    std::filesystem::path mFolder;
    std::set<std::vector<uint8_t>> mWritten;
};

// Where the seed's drawing in one form lies under the corpus folder.
std::filesystem::path drawingPath(const std::filesystem::path& folder, const Seed& seed, bool asText)
{
    const char* extension = asText ? ".dxt" : ".tyd";
    if (seed.finding)
        return folder / ".." / "findings" / (std::string(seed.name) + extension);
    return folder / (asText ? "module_drawing_text" : "module_drawing_binary") / (std::string(seed.name) + extension);
}

void write(const std::filesystem::path& folder, const Seed& seed, TyDbDatabase& database, ObjectSeeds& objectSeeds)
{
    const std::string binary = drawingPath(folder, seed, false).string();
    const std::string text = drawingPath(folder, seed, true).string();
    if (database.saveAs(tyFromPosixPath(binary).constPtr()) != Tyrn::eOk
        || database.dxfOut(tyFromPosixPath(text).constPtr()) != Tyrn::eOk)
        std::fprintf(stderr, "could not write %s\n", seed.name);
    objectSeeds.writeAll(seed.name, database);
}

// The seed drawings of the folder that do not open, named in the log.
int countUnopened(const std::filesystem::path& folder)
{
    int unopened = 0;
    for (const Seed& seed : kSeeds) {
        for (const bool asText : {false, true}) {
            const std::filesystem::path path = drawingPath(folder, seed, asText);
            const TyString file = tyFromPosixPath(path.string());
            TyDbDatabase database(false);
            const Tyrn::ErrorStatus es = asText ? database.dxfIn(file.constPtr()) : database.readDwgFile(file.constPtr());
            if (es == Tyrn::eOk)
                continue;
            std::fprintf(stderr, "%s does not open (status %d)\n", path.string().c_str(), int(es));
            ++unopened;
        }
    }
    return unopened;
}

void writeAll(const std::filesystem::path& folder, const std::string& compoundFile)
{
    for (const char* form : {"module_drawing_binary", "module_drawing_text", "module_object", "../findings"})
        std::filesystem::create_directories(folder / form);
    TyHvRecordingEventReactor events;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
    ObjectSeeds objectSeeds(folder / "module_object");
    for (const Seed& seed : kSeeds) {
        TyDbDatabase database;
        fill(database, seed.content, compoundFile);
        write(folder, seed, database, objectSeeds);
    }
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_module_corpus FOLDER COMPOUND_FILE | make_module_corpus --check FOLDER\n");
        return 2;
    }
    TyHvFuzzHost::startOnce();
    if (std::string(argv[1]) == "--check")
        return countUnopened(argv[2]) == 0 ? 0 : 1;
    writeAll(argv[1], std::filesystem::absolute(argv[2]).string());
    return 0;
}
