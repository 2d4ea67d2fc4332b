// Writes the seed corpus of the module's fuzz targets: small drawings of the module's objects
// (drawing views with orientation, projection and cut definitions and a logical tree, the
// mappings of an imported drawing's sheets and views, a redirections text, a stored document, a
// view's action with its parameters, and all of them together), each in the binary format
// (FOLDER/module_drawing_binary) and in the group-code text form (FOLDER/module_drawing_text),
// and each module object of them as one object's record in both forms (FOLDER/module_object).
//     make_module_corpus FOLDER COMPOUND_FILE
// COMPOUND_FILE is the compound document the drawings store.
#include "ModuleFuzzSupport.h"

#include "action/TyDbAssocViewRepActionFactory.h"
#include "action/TyDbAssocViewRepActionBody.h"
#include "action/TyDbAssocViewRepActionParam.h"
#include "assoc/TyDbAssocObjectActionParam.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "db/TyDbXrecord.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyHvBrqStorageUtil.h"
#include "module/TyDezirOzoObjUtil.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbEdgeRep.h"
#include "output/TyDbFeatureRep.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "pal/TyPal.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepOrientation.h"
#include "viewrep/TyDbViewRepProjectionDef.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Reaches what a view's creation and regeneration set and the corpus needs set directly: its
// companions' ids, its cut definitions and its logical tree.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
    static void setViewBorderId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBorderId = id; }
    static void setViewBlockReferenceId(TyDbImpViewRep& imp, const TyDbObjectId& id)
    {
        imp.mViewBlockReferenceId = id;
    }
    static void addCutDefinitionId(TyDbImpViewRep& imp, const TyDbObjectId& id)
    {
        imp.mCutDefinitionIds.append(TyDbHardOwnershipId(id));
    }
};

namespace {

TyDbObjectId appendToBlock(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    pBlock->appendTyDbEntity(id, pEntity);
    pEntity->close();
    return id;
}

TyDbObjectId addObject(TyDbDatabase& database, TyDbObject* pObject, const TyDbObjectId& ownerId)
{
    TyDbObjectId id;
    database.addTyDbObject(id, pObject);
    pObject->setOwnerId(ownerId);
    pObject->close();
    return id;
}

struct View {
    TyDbObjectId viewId;
    TyDbObjectId borderId;
};

// A section view in paper space: its viewport, border and geometry block reference, an
// orientation, a projection definition, a section definition, and a logical tree of one body
// whose edge is shown by two lines of model space, one visible and one hidden.
View addView(TyDbDatabase& database, uint64_t importedViewId)
{
    View view;
    const TyDbObjectId viewportId = appendToBlock(database.paperSpaceId(), new TyDbViewport);
    TyDbViewBorder* pBorder = new TyDbViewBorder;
    TyDbImpViewBorder::of(pBorder)->setViewportId(viewportId);
    view.borderId = appendToBlock(database.paperSpaceId(), pBorder);
    TyDbViewRepBlockReference* pReference = new TyDbViewRepBlockReference;
    pReference->setOwnerViewportId(viewportId);
    const TyDbObjectId referenceId = appendToBlock(database.modelSpaceId(), pReference);
    const TyDbObjectId visibleId =
        appendToBlock(database.modelSpaceId(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(10, 0, 0)));
    const TyDbObjectId hiddenId =
        appendToBlock(database.modelSpaceId(), new TyDbLine(TyGePoint3d(0, 5, 0), TyGePoint3d(10, 5, 0)));

    TyDbViewRep* pView = new TyDbViewRep;
    {
        TyDbObjectPointer<TyDbDictionary> pNamed(database.namedObjectsDictionaryId(), TyDb::kForWrite);
        pNamed->setAt(u"TY_VIEW", pView, view.viewId);
    }
    TyDbImpViewRep& imp = *TyDbImpViewRep::of(pView);
    pView->setViewType(TyDbViewRep::kSectionView);
    pView->setBrontuleDrawingViewId(importedViewId);
    imp.setLabel(u"SECTION A-A");
    imp.setOrientationId(addObject(database, new TyDbViewRepOrientation, view.viewId));
    imp.setOrientationDefId(addObject(database, new TyDbViewRepProjectionDef, view.viewId));
    TyDbImpViewRepTestPeer::addCutDefinitionId(imp,
                                               addObject(database, new TyDbViewRepSectionDefinition, view.viewId));
    TyDbImpViewRepTestPeer::setViewBorderId(imp, view.borderId);
    TyDbImpViewRepTestPeer::setViewBlockReferenceId(imp, referenceId);
    TyDbBodyInstanceRep* pBody = TyDbImpViewRepTestPeer::logical(imp)->addBodyInstanceRep(0x0102030405060708ull);
    TyDbEdgeRep* pEdge = pBody->addFeatureRep(5)->addEdgeRep(7);
    pEdge->addEdgeSegment({visibleId, true});
    pEdge->addEdgeSegment({hiddenId, false});
    pView->close();
    return view;
}

void addMappings(TyDbDatabase& database, const View& view)
{
    const TyDbObjectId layoutId = addObject(database, new TyDbXrecord, database.namedObjectsDictionaryId());
    TyDbHalvornMappingsUtil::addBrqSheetIdToMappings(&database, layoutId, 0x11, true);
    TyDbHalvornMappingsUtil::addBrqViewIdToMappings(&database, layoutId, view.viewId, true);
}

// The view's action with a parameter of the module's own class on a line of model space.
void addAction(TyDbDatabase& database, const View& view)
{
    TyDbObjectId bodyId;
    TyDbObjectId actionId;
    TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(view.borderId, TyDbObjectId(),
                                                                               view.viewId, bodyId, actionId);
    const TyDbObjectId targetId =
        appendToBlock(database.modelSpaceId(), new TyDbLine(TyGePoint3d(1, 1, 0), TyGePoint3d(2, 3, 0)));
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(bodyId, TyDb::kForWrite);
    if (pBody.openStatus() != Tyrn::eOk)
        return;
    TyDbAssocActionParam* pParam = nullptr;
    int index = -1;
    if (pBody->addParam(u"Target", TyDbAssocViewRepActionParam::desc(), pParam, index) != Tyrn::eOk)
        return;
    static_cast<TyDbAssocObjectActionParam*>(pParam)->setObject(targetId, true, false);
    pParam->close();
}

enum Content : unsigned {
    kViews = 1,
    kMappings = 2,
    kRedirections = 4,
    kStoredDocument = 8,
    kAction = 16,
};

struct Seed {
    const char* name;
    unsigned content;
};

const Seed kSeeds[] = {
    {"views", kViews},
    {"mappings", kViews | kMappings},
    {"redirections", kRedirections},
    {"stored_document", kStoredDocument},
    {"action", kViews | kAction},
    {"everything", kViews | kMappings | kRedirections | kStoredDocument | kAction},
};

void fill(TyDbDatabase& database, unsigned content, const std::string& compoundFile)
{
    if (content & kViews) {
        const View view = addView(database, 0x0000001100000022ull);
        if (content & kMappings)
            addMappings(database, view);
        if (content & kAction)
            addAction(database, view);
    }
    if (content & kRedirections)
        TyDezirOzoObjUtil::setRedirectionsInfo(&database, u"from A to B; from C to D");
    if ((content & kStoredDocument)
        && TyHvBrqStorageUtil::pack(&database, tyFromPosixPath(compoundFile)) != Tyrn::eOk)
        std::fprintf(stderr, "could not store %s\n", compoundFile.c_str());
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each module object of the drawing as one object's record: the class's index among the filed
// classes, the form, and the record the object writes in that form.
void writeObjectSeeds(const std::filesystem::path& folder, const char* drawingName, TyDbDatabase& database)
{
    const std::vector<const TyRxClass*>& classes = TyHvModuleFuzz::filedClasses();
    const uint64_t last = database.handseed().value();
    for (uint64_t handle = 1; handle < last; ++handle) {
        TyDbObjectId id;
        if (database.getTyDbObjectId(id, false, TyDbHandle(handle)) != Tyrn::eOk)
            continue;
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            continue;
        const auto found = std::find(classes.begin(), classes.end(), pObject->isA());
        if (found == classes.end())
            continue;
        const uint8_t classIndex = uint8_t(found - classes.begin());
        TyDbMemoryDwgFiler binary(&database);
        pObject->dwgOutFields(&binary);
        std::vector<uint8_t> bytes{classIndex, 0};
        bytes.insert(bytes.end(), binary.data(), binary.data() + binary.size());
        const std::string stem = std::string(drawingName) + "_" + std::to_string(handle);
        writeFile(folder / (stem + ".bin"), bytes);
        TyDbMemoryDxfFiler text(&database);
        pObject->dxfOutFields(&text);
        const std::string utf8 = text.toText().utf8();
        bytes = {classIndex, 1};
        bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        writeFile(folder / (stem + ".txt"), bytes);
    }
}

void write(const std::filesystem::path& folder, const char* name, TyDbDatabase& database)
{
    for (const char* form : {"module_drawing_binary", "module_drawing_text", "module_object"})
        std::filesystem::create_directories(folder / form);
    const std::string binary = (folder / "module_drawing_binary" / (std::string(name) + ".tyd")).string();
    const std::string text = (folder / "module_drawing_text" / (std::string(name) + ".dxt")).string();
    if (database.saveAs(tyFromPosixPath(binary).constPtr()) != Tyrn::eOk
        || database.dxfOut(tyFromPosixPath(text).constPtr()) != Tyrn::eOk)
        std::fprintf(stderr, "could not write %s\n", name);
    writeObjectSeeds(folder / "module_object", name, database);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_module_corpus FOLDER COMPOUND_FILE\n");
        return 2;
    }
    TyHvFuzzHost::startOnce();
    const std::filesystem::path folder(argv[1]);
    for (const Seed& seed : kSeeds) {
        TyDbDatabase database;
        fill(database, seed.content, std::filesystem::absolute(argv[2]).string());
        write(folder, seed.name, database);
    }
    return 0;
}
