/*
 * Runs a table of steps over one shared ModelSpaceRun, stopping at the first that fails. The
 * making step builds a drawing and records the handles of its two block references; the saving
 * step writes it twice and reads both files into new databases. The later steps work on the copy
 * in the current format, and the older one is checked only for its view. Handles are the link
 * between the databases, since they survive saving. The module under test is reached through
 * functions looked up by name, and each step checks its function before calling it.
 */
#include "TyHostModelSpaceScenario.h"

#include "TyHostUi.h"
#include "db/TyDb3dSolid.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRevisionGuid.h"
#include "pal/TyPal.h"
#include "rx/TyRxModuleLoader.h"
#include "win/TyWindows.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The engine's result of the model-space view, the plate seen from the front.
constexpr const char* kResultFileName = "plate_model_space.hvr";
// The older format the copy is saved in, whose readers need the selection set beside the source.
constexpr int kOlderFormat = 29;

// The cast is unchecked: Function has to be the type that belongs to the symbol. Callers test the
// result for null before they call it.
template <class Function>
Function uiFunction(const char* symbol)
{
    return reinterpret_cast<Function>(tyrxGetModuleFunction(TyHostUi::kFileName, symbol));
}

TyString resultPath()
{
    return tyFromPosixPath(std::string(TYHOST_FIXTURES_DIR) + "/" + kResultFileName);
}

std::string hex(uint64_t value)
{
    // 64 bits take at most 16 hexadecimal digits and a terminator, so 24 characters are enough;
    // the value 42 gives "2A".
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

// The drawings of the run and the files they were saved to, which go when the run ends.
struct ModelSpaceRun {
    // Built by addModelSpace and saved twice; pOpened and pOlder are read back from those two
    // files.
    std::unique_ptr<TyDbDatabase> pMade;
    std::unique_ptr<TyDbDatabase> pOpened;
    std::unique_ptr<TyDbDatabase> pOlder;
    TyString path;
    TyString olderPath;
    // Handles of the references at x = 0 and x = 150, in that order. They are kept as numbers
    // because an object id belongs to one database, while a handle finds the same object in a
    // reopened copy.
    std::array<uint64_t, 2> references = {};

    ~ModelSpaceRun()
    {
        // The drawings are released before the files are deleted, so that no database still
        // depends on a file that is going away. An empty path means the saving step was not
        // reached or found no temporary folder.
        pMade.reset();
        pOpened.reset();
        pOlder.reset();
        if (!path.isEmpty())
            DeleteFileW(path);
        if (!olderPath.isEmpty())
            DeleteFileW(olderPath);
    }
};

// Takes ownership of pEntity at once, so the entity is deleted on each early return. After a
// successful append the database owns it, and the pointer is released and the entity closed;
// callers must reopen it through `id`.
Tyrn::ErrorStatus append(const TyDbObjectId& blockId, TyDbEntity* pEntity, TyDbObjectId& id)
{
    std::unique_ptr<TyDbEntity> pNew(pEntity);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    if (Tyrn::ErrorStatus es = pBlock->appendTyDbEntity(id, pNew.get()); es != Tyrn::eOk)
        return es;
    return pNew.release()->close();
}

// A block "PLATE" holding the plate as a solid that tracks its revisions, referenced from model
// space at x = 0 and x = 150.
Tyrn::ErrorStatus addModelSpace(TyDbDatabase& db, std::array<uint64_t, 2>& references)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pTable(db.blockTableId(), TyDb::kForWrite);
        if (pTable.openStatus() != Tyrn::eOk)
            return pTable.openStatus();
        auto pBlock = std::make_unique<TyDbBlockTableRecord>();
        pBlock->setName(u"PLATE");
        if (Tyrn::ErrorStatus es = pTable->add(blockId, pBlock.get()); es != Tyrn::eOk)
            return es;
        pBlock.release()->close();
    }
    auto pSolid = std::make_unique<TyDb3dSolid>();
    if (Tyrn::ErrorStatus es = pSolid->setBodyBox(TyGePoint3d(0, 0, 0), TyGePoint3d(100, 60, 10)); es != Tyrn::eOk)
        return es;
    TyDbObjectId solidId;
    if (Tyrn::ErrorStatus es = append(blockId, pSolid.release(), solidId); es != Tyrn::eOk)
        return es;
    {
        // The solid was closed by append, so it is opened again to switch on its revision
        // tracking. This comes after it has joined the database, and the scope closes it before
        // the references are made.
        TyDbObjectPointer<TyDb3dSolid> pOpen(solidId, TyDb::kForWrite);
        auto* pRevision = TyDbRevisionGuidPE::cast(pOpen->queryX(TyDbRevisionGuidPE::desc()));
        // The revision service is an extension looked up on the object's class; null means that
        // nobody has registered one for solids.
        if (!pRevision)
            return Tyrn::eNotApplicable;
        if (Tyrn::ErrorStatus es = pRevision->enable(pOpen.object(), true); es != Tyrn::eOk)
            return es;
    }
    for (size_t i = 0; i < references.size(); ++i) {
        // Gives x = 0 for i = 0 and x = 150 for i = 1. The plate is 100 wide, so the two
        // occurrences stand 50 apart. append takes over the new reference, also when it fails.
        auto* pReference = new TyDbBlockReference(TyGePoint3d(150.0 * double(i), 0, 0), blockId);
        TyDbObjectId referenceId;
        if (Tyrn::ErrorStatus es = append(db.modelSpaceId(), pReference, referenceId); es != Tyrn::eOk)
            return es;
        references[i] = referenceId.handle().value();
    }
    return Tyrn::eOk;
}

// Answers an empty string when there is no temporary folder. `what` separates the two files of one
// run and the process id separates runs going on at the same time: process 4711 gets
// "tyhost-model-space-current-4711.dwg". The folder already ends in a separator, so none is added.
TyString savedPath(const char* what)
{
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return TyString();
    return TyString::format(u"%styhost-model-space-%s-%d.dwg", TyString(folder).kwszPtr(),
                            TyString::fromUtf8(what).kwszPtr(), int(getpid()));
}

// Both functions are looked up before anything is created, so a missing one leaves the run
// untouched. The references have to exist before `make` is called, because their handles are what
// the view's selection is made from.
TyHostStep makeView(ModelSpaceRun& run)
{
    auto prepare = uiFunction<TyHostUi::PrepareSheet>(TyHostUi::kPrepareSheet);
    auto make = uiFunction<TyHostUi::MakeModelSpaceView>(TyHostUi::kMakeModelSpaceView);
    if (!prepare || !make)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kMakeModelSpaceView));
    run.pMade = std::make_unique<TyDbDatabase>();
    if (Tyrn::ErrorStatus es = run.pMade->setMeasurement(TyDb::kMetric); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "measurement: status");
    if (Tyrn::ErrorStatus es = prepare(run.pMade.get()); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "sheet: status");
    if (Tyrn::ErrorStatus es = addModelSpace(*run.pMade, run.references); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "model space: status");
    return TyHostStep::fromStatus(make(run.pMade.get(), run.references.data(), int32_t(run.references.size()),
                                       resultPath().kwszPtr()),
                                  "view: status");
}

// The view reads back as a view of model space whose selection set holds the two references.
TyHostStep checkView(TyDbDatabase& db, const ModelSpaceRun& run, const char* which)
{
    auto read = uiFunction<TyHostUi::ReadModelSpaceView>(TyHostUi::kReadModelSpaceView);
    if (!read)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kReadModelSpaceView));
    TyHostUi::ModelSpaceViewContents contents;
    if (Tyrn::ErrorStatus es = read(&db, &contents); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, std::string(which) + ": status");
    if (contents.sourceType != 3 || contents.curveCount == 0)
        return TyHostStep::failed(std::string(which) + ": no view of model space with curves");
    // The count is tested first, so the two handles are compared only when both are there. The
    // comparison follows the order of creation: the same handles the other way round fail as well.
    if (contents.selectedCount != 2 || contents.selectedHandles[0] != run.references[0]
        || contents.selectedHandles[1] != run.references[1])
        return TyHostStep::failed(std::string(which) + ": its selection set holds " +
                                  std::to_string(contents.selectedCount) + " objects, not the two references");
    return TyHostStep::succeeded();
}

TyHostStep saveAndReopen(ModelSpaceRun& run)
{
    run.path = savedPath("current");
    run.olderPath = savedPath("older");
    // Both paths come from the same folder lookup, so testing one of them is enough.
    if (run.path.isEmpty())
        return TyHostStep::failed("no temporary folder");
    if (Tyrn::ErrorStatus es = run.pMade->saveAs(run.path); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "save: status");
    if (Tyrn::ErrorStatus es = run.pMade->saveAs(run.olderPath, kOlderFormat); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "save in format 29: status");
    // Constructed with false, unlike the drawing in makeView, because the contents come from
    // readDwgFile.
    run.pOpened = std::make_unique<TyDbDatabase>(false);
    if (Tyrn::ErrorStatus es = run.pOpened->readDwgFile(run.path); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "open: status");
    run.pOlder = std::make_unique<TyDbDatabase>(false);
    if (Tyrn::ErrorStatus es = run.pOlder->readDwgFile(run.olderPath); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "open format 29: status");
    // Both copies have to hold the same view and the same handles; the label in the message tells
    // which of them did not.
    if (TyHostStep check = checkView(*run.pOpened, run, "reopened"); !check.ok)
        return check;
    return checkView(*run.pOlder, run, "format 29");
}

// The module's answer; `expected` says what the scenario is at.
TyHostStep expectOutOfDate(TyDbDatabase& db, bool expected)
{
    auto ask = uiFunction<TyHostUi::IsModelSpaceViewOutOfDate>(TyHostUi::kIsModelSpaceViewOutOfDate);
    if (!ask)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kIsModelSpaceViewOutOfDate));
    // Starts as the opposite of what is expected, so a function that answers eOk without setting
    // the flag fails the step instead of passing it by chance.
    bool outOfDate = !expected;
    if (Tyrn::ErrorStatus es = ask(&db, &outOfDate); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "out of date: status");
    if (outOfDate != expected)
        return TyHostStep::failed(expected ? "the view is up to date" : "the view is out of date");
    return TyHostStep::succeeded();
}

// Finds the second reference in the reopened drawing by its saved handle and moves it by 100 along
// y, from (150, 0, 0) to (150, 100, 0). The first reference stays put, which lets the dump step
// check that only one occurrence is listed.
TyHostStep moveReference(ModelSpaceRun& run)
{
    TyDbObjectId referenceId;
    if (Tyrn::ErrorStatus es = run.pOpened->getTyDbObjectId(referenceId, false, TyDbHandle(run.references[1]));
        es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "reference: status");
    TyDbObjectPointer<TyDbBlockReference> pReference(referenceId, TyDb::kForWrite);
    if (pReference.openStatus() != Tyrn::eOk)
        return TyHostStep::fromStatus(pReference.openStatus(), "reference: status");
    return TyHostStep::fromStatus(pReference->transformBy(TyGeMatrix3d::translation(TyGeVector3d(0, 100, 0))),
                                  "move: status");
}

// The dump lists the moved reference's occurrence, and only it, as changed.
TyHostStep dumpListsTheMovedOccurrence(ModelSpaceRun& run, std::string& listed)
{
    auto dump = uiFunction<TyHostUi::DumpModelSpace>(TyHostUi::kDumpModelSpace);
    if (!dump)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kDumpModelSpace));
    TyHostUi::OccurrenceList list;
    if (Tyrn::ErrorStatus es = dump(run.pOpened.get(), &list); es != Tyrn::eOk)
        return TyHostStep::fromStatus(es, "dump: status");
    if (list.occurrenceCount != 1)
        return TyHostStep::failed("the dump lists " + std::to_string(list.occurrenceCount) + " occurrences");
    const TyHostUi::ListedOccurrence& occurrence = list.occurrences[0];
    // Set before the comparison so that the failure message can name the occurrence; on success
    // the same text goes into the scenario's closing line.
    listed = "occurrence [" + hex(occurrence.pathHandles[0]) + "]";
    if (occurrence.changeCode != 4 || occurrence.pathLength != 1 || occurrence.pathHandles[0] != run.references[1])
        return TyHostStep::failed("the dump lists " + listed + " with code " + std::to_string(occurrence.changeCode));
    return TyHostStep::succeeded();
}

// Uses the same result file as makeView. What this step brings up to date is the view's record of
// its sources, which the following step asks about.
TyHostStep regenerate(ModelSpaceRun& run)
{
    auto update = uiFunction<TyHostUi::UpdateModelSpaceView>(TyHostUi::kUpdateModelSpaceView);
    if (!update)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kUpdateModelSpaceView));
    return TyHostStep::fromStatus(update(run.pOpened.get(), resultPath().kwszPtr()), "regenerate: status");
}

}

TyHostStep tyHostRunModelSpaceView()
{
    ModelSpaceRun run;
    std::string listed;
    // The order matters: "make" fills the handles, "save and reopen" creates the drawing that the
    // rest work on, and "dump" has to run while the move is still pending, before "regenerate"
    // settles it. The lambdas capture nothing, so they convert to plain function pointers.
    const std::pair<const char*, TyHostStep (*)(ModelSpaceRun&, std::string&)> steps[] = {
        {"make", [](ModelSpaceRun& r, std::string&) { return makeView(r); }},
        {"save and reopen", [](ModelSpaceRun& r, std::string&) { return saveAndReopen(r); }},
        {"reopened", [](ModelSpaceRun& r, std::string&) { return expectOutOfDate(*r.pOpened, false); }},
        {"move", [](ModelSpaceRun& r, std::string&) { return moveReference(r); }},
        {"moved", [](ModelSpaceRun& r, std::string&) { return expectOutOfDate(*r.pOpened, true); }},
        {"dump", [](ModelSpaceRun& r, std::string& l) { return dumpListsTheMovedOccurrence(r, l); }},
        {"regenerate", [](ModelSpaceRun& r, std::string&) { return regenerate(r); }},
        {"regenerated", [](ModelSpaceRun& r, std::string&) { return expectOutOfDate(*r.pOpened, false); }},
    };
    for (const auto& [what, step] : steps) {
        TyHostStep outcome = step(run, listed);
        // The step's name is put in front of its message, as in "move: ...". Returning here still
        // runs the destructor of `run`, which removes the files.
        if (!outcome.ok)
            return TyHostStep::failed(std::string(what) + ": " + outcome.detail);
    }
    return TyHostStep::succeeded("reopened, also from format 29, with its 2 references; moved [" +
                                 hex(run.references[1]) + "]: out of date, the dump lists " + listed +
                                 " as changed; regenerated: up to date");
}
