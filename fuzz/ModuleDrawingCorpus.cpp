// Writes the seed corpus of the module's fuzz targets: drawings of the module's objects as the
// user-interface side makes them on the plate's sheet through the creation interface (a base
// view alone; a base view edited to shaded, with its image; the four plate views, the section
// hatched, each with its companions, viewports, blocks, sketch manager, border with its frame and
// action; the four again after the hole moved, regenerated in place, the base view shaded), the
// mappings of an imported drawing's sheets and views, a redirections text, a stored document, and
// all of them together. Each is written in the binary format (FOLDER/module_drawing_binary) and
// in the group-code text form (FOLDER/module_drawing_text), and each module object of them as one
// object's record in both forms (FOLDER/module_object).
//     make_module_corpus FOLDER COMPOUND_FILE
// COMPOUND_FILE is the compound document the drawings store.
//     make_module_corpus --check FOLDER
// opens each drawing of FOLDER's seeds in both forms and names those that do not open (exit
// status 1), so that seeds a change of a record has left behind are seen and written again.
#include "ModuleFuzzSupport.h"

#include "TyHvPlateSheet.h"
#include "TyHvRecordingEventReactor.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyHvBrqStorageUtil.h"
#include "module/TyDezirOzoObjUtil.h"
#include "pal/TyPal.h"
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
};

struct Seed {
    const char* name;
    unsigned content;
};

const Seed kSeeds[] = {
    {"base_view", kBaseView},
    {"shaded_view", kBaseView | kShaded},
    {"plate", kBaseView | kChildViews},
    {"plate_moved_hole", kBaseView | kChildViews | kMovedHole | kShaded},
    {"mappings", kBaseView | kMappings},
    {"redirections", kRedirections},
    {"stored_document", kStoredDocument},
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

void addViews(TyDbDatabase& database, unsigned content)
{
    TyHvPlateSheet::Sheet sheet;
    if (const Tyrn::ErrorStatus es = TyHvPlateSheet::prepare(database, sheet); es != Tyrn::eOk) {
        report("prepare the sheet", es);
        return;
    }
    const PlateViewIds ids = createViews(sheet, content);
    if (content & kMovedHole)
        moveHole(sheet, ids);
    if (content & kShaded)
        shadeBaseView(sheet, ids);
    if (content & kMappings)
        addMappings(database, sheet, ids);
}

void fill(TyDbDatabase& database, unsigned content, const std::string& compoundFile)
{
    if (content & kBaseView)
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

void write(const std::filesystem::path& folder, const char* name, TyDbDatabase& database, ObjectSeeds& objectSeeds)
{
    const std::string binary = (folder / "module_drawing_binary" / (std::string(name) + ".tyd")).string();
    const std::string text = (folder / "module_drawing_text" / (std::string(name) + ".dxt")).string();
    if (database.saveAs(tyFromPosixPath(binary).constPtr()) != Tyrn::eOk
        || database.dxfOut(tyFromPosixPath(text).constPtr()) != Tyrn::eOk)
        std::fprintf(stderr, "could not write %s\n", name);
    objectSeeds.writeAll(name, database);
}

// The seed drawings of the folder that do not open, named in the log.
int countUnopened(const std::filesystem::path& folder)
{
    int unopened = 0;
    for (const Seed& seed : kSeeds) {
        for (const bool asText : {false, true}) {
            const std::filesystem::path path = asText
                ? folder / "module_drawing_text" / (std::string(seed.name) + ".dxt")
                : folder / "module_drawing_binary" / (std::string(seed.name) + ".tyd");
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
    for (const char* form : {"module_drawing_binary", "module_drawing_text", "module_object"})
        std::filesystem::create_directories(folder / form);
    TyHvRecordingEventReactor events;
    TyHalvornEventReactorMgr::setHalvornEventReactor(&events);
    ObjectSeeds objectSeeds(folder / "module_object");
    for (const Seed& seed : kSeeds) {
        TyDbDatabase database;
        fill(database, seed.content, compoundFile);
        write(folder, seed.name, database, objectSeeds);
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
