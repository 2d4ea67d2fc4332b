// The application-event reactor: the registered drawings with their layer-table reactors, the
// one-time migration after a drawing was read, and the export-layout flow.
#include "viewutil/TyHalvornRxEventReactor.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtilCommand.h"
#include "viewutil/TyHvExportLayout.h"
#include "viewutil/TyHvMigration.h"

#include <memory>
#include <new>

namespace {

// Above every version the migration acts on: a text drawing whose version is not known is
// taken for a current one.
constexpr int32_t kUnknownTextInputVersion = 254;

constexpr const char16_t* kExportLayoutCommand = u"EXPORTLAYOUT";

TyDbInternalApplicationInterface* internalApplication()
{
    return tydbHostApplicationServices()->internalApplicationInterface();
}

// The export-layout command typed as it stands or after a leading period; the test is
// case-sensitive and looks at the first two characters.
bool isExportLayoutCommand(const TyString& command)
{
    if (command.length() < 2)
        return false;
    const TyString start(command.kwszPtr(), 2);
    const bool startsRight = start == TyString(u"EX") || start == TyString(u".E");
    return startsRight && findInTyString(command, kExportLayoutCommand) >= 0;
}

// Whether the drawing belongs to a document of the host's document collection.
bool hasDocument(const TyDbDatabase* pDb)
{
    TyDbInternalApplicationInterface* pApplication = internalApplication();
    if (!pApplication)
        return false;
    TyApDocManager* pDocuments = pApplication->documentManager();
    return pDocuments && pDocuments->document(pDb);
}

}

TYRX_NO_CONS_DEFINE_MEMBERS(TyHalvornRxEventReactor, TyRxEventReactor)

TyHalvornRxEventReactor* TyHalvornRxEventReactor::mspInstance = nullptr;

TyHalvornRxEventReactor::~TyHalvornRxEventReactor()
{
    for (TyHalvornLayerTableReactor* pReactor : mLayerTableReactors)
        delete pReactor;
}

TyHalvornRxEventReactor* TyHalvornRxEventReactor::instance()
{
    return mspInstance;
}

void TyHalvornRxEventReactor::setInstance(TyHalvornRxEventReactor* pReactor)
{
    mspInstance = pReactor;
}

int TyHalvornRxEventReactor::indexOf(const TyDbDatabase* pDb) const
{
    return mDatabases.find(const_cast<TyDbDatabase*>(pDb));
}

bool TyHalvornRxEventReactor::isMigrated(const TyDbDatabase* pDb) const
{
    const int index = indexOf(pDb);
    return index >= 0 && mMigrated[index] == 1;
}

TyHalvornLayerTableReactor* TyHalvornRxEventReactor::layerTableReactor(const TyDbDatabase* pDb) const
{
    const int index = indexOf(pDb);
    return index >= 0 ? mLayerTableReactors[index] : nullptr;
}

Tyrn::ErrorStatus TyHalvornRxEventReactor::registerDatabase(TyDbDatabase* pDb)
{
    if (!pDb || !internalApplication() || indexOf(pDb) >= 0)
        return Tyrn::eOk;
    const TyDbObjectId layerTableId = pDb->layerTableId();
    if (layerTableId.isNull())
        return Tyrn::eOk;
    TyDbObjectPointer<TyDbLayerTable> pTable(layerTableId, TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    auto pReactor = std::make_unique<TyHalvornLayerTableReactor>();
    const int count = mDatabases.length();
    try {
        mLayerTableReactors.append(pReactor.get());
        mDatabases.append(pDb);
        mMigrated.append(0);
        pTable->addReactor(pReactor.get());
    } catch (...) {
        mLayerTableReactors.setLogicalLength(count);
        mDatabases.setLogicalLength(count);
        mMigrated.setLogicalLength(count);
        throw;
    }
    pReactor.release();
    return Tyrn::eOk;
}

void TyHalvornRxEventReactor::unregisterDatabase(TyDbDatabase* pDb)
{
    const int index = indexOf(pDb);
    if (index < 0)
        return;
    TyHalvornLayerTableReactor* pReactor = mLayerTableReactors[index];
    mLayerTableReactors.removeAt(index);
    mDatabases.removeAt(index);
    mMigrated.removeAt(index);
    // A table that cannot be opened, or whose opening runs out of memory, keeps no dangling
    // reactor: the reactor leaves every object it was added to as it is deleted.
    try {
        TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForRead);
        if (pTable.openStatus() == Tyrn::eOk)
            pTable->removeReactor(pReactor);
    } catch (const std::bad_alloc&) {
    }
    delete pReactor;
}

void TyHalvornRxEventReactor::unregisterAllDatabases()
{
    while (!mDatabases.isEmpty())
        unregisterDatabase(mDatabases.last());
}

void TyHalvornRxEventReactor::setTextInputVersion(const TyDbDatabase* pDb, int32_t version)
{
    mTextInputVersions[pDb] = version;
}

void TyHalvornRxEventReactor::migrateAndMark(TyDbDatabase* pDb, int32_t version)
{
    migrateOldDezirOzoViews(pDb, version);
    const int index = indexOf(pDb);
    if (index >= 0)
        mMigrated[index] = 1;
}

void TyHalvornRxEventReactor::migrateAfterOpen(TyDbDatabase* pDb)
{
    if (isMigrated(pDb))
        return;
    migrateAndMark(pDb, int32_t(pDb->originalFileVersion()));
}

void TyHalvornRxEventReactor::migrateAfterTextInput(TyDbDatabase* pDb)
{
    if (!isMigrated(pDb)) {
        int32_t version = int32_t(pDb->originalFileVersion());
        if (!mTextInputVersions.empty()) {
            const auto found = mTextInputVersions.find(pDb);
            version = found != mTextInputVersions.end() ? found->second : kUnknownTextInputVersion;
        }
        migrateAndMark(pDb, version);
    }
    mTextInputVersions.erase(pDb);
}

// The handlers of drawings read fail silently: a drawing read whole stays read when its
// registration or migration runs out of memory.
void TyHalvornRxEventReactor::dwgFileOpened(TyDbDatabase* pDb, const char16_t*)
{
    if (!pDb)
        return;
    try {
        registerDatabase(pDb);
        migrateAfterOpen(pDb);
    } catch (const std::bad_alloc&) {
    }
}

void TyHalvornRxEventReactor::initialDwgFileOpenComplete(TyDbDatabase* pDb)
{
    dwgFileOpened(pDb, nullptr);
}

void TyHalvornRxEventReactor::dxfInComplete(TyDbDatabase* pDb)
{
    if (!pDb)
        return;
    try {
        registerDatabase(pDb);
        migrateAfterTextInput(pDb);
    } catch (const std::bad_alloc&) {
        mTextInputVersions.erase(pDb);
    }
}

// A drawing whose registration runs out of memory is made all the same, without its reactor.
void TyHalvornRxEventReactor::databaseConstructed(TyDbDatabase* pDb)
{
    try {
        registerDatabase(pDb);
    } catch (const std::bad_alloc&) {
    }
    advanceExportFlow(pDb);
}

void TyHalvornRxEventReactor::databaseToBeDestroyed(TyDbDatabase* pDb)
{
    unregisterDatabase(pDb);
}

void TyHalvornRxEventReactor::resetExportFlow()
{
    mArmed = false;
    mFirstDatabaseSeen = false;
    mScalePending = false;
    mScale = 1.0;
    mpTargetDatabase = nullptr;
}

// The first drawing made while armed is the command's own working copy; the second is the
// exported one; a third means the flow lost track of the command.
void TyHalvornRxEventReactor::advanceExportFlow(TyDbDatabase* pDb)
{
    if (!mArmed)
        return;
    if (!mFirstDatabaseSeen) {
        mFirstDatabaseSeen = true;
        return;
    }
    if (mpTargetDatabase) {
        resetExportFlow();
        return;
    }
    mpTargetDatabase = pDb;
}

void TyHalvornRxEventReactor::beginSave(TyDbDatabase* pDb, const char16_t*)
{
    if (!mArmed || !mFirstDatabaseSeen || !pDb || pDb != mpTargetDatabase)
        return;
    if (mScalePending) {
        tyhviApplyViewScaleToExportLayoutModelSpace(pDb, mScale);
        mScalePending = false;
        mScale = 1.0;
    }
    tyhviApplyFlatteningToCustomObjectsBlockReferences(pDb);
    resetExportFlow();
}

void TyHalvornRxEventReactor::armForCommand(const TyString& command)
{
    if (!isExportLayoutCommand(command)) {
        if (mArmed)
            resetExportFlow();
        return;
    }
    mArmed = true;
    double factor = 0.0;
    if (tyhviGetActiveLayoutExportLayoutScaleFactor(factor) == Tyrn::eOk && factor > 0.0) {
        mScalePending = true;
        mScale = 1.0 / factor;
    }
    tyhviFlattenViews();
}

void TyHalvornRxEventReactor::layerTableOpenedForModify(const TyDbObject* pObject)
{
    if (!TyDbLayerTable::cast(pObject) || pObject->isUndoing() || pObject->database()->isCurrentlyUndoing())
        return;
    TyString command;
    if (TyDbViewRepUtil::getCurrentDocumentCommand(command) != Tyrn::eOk || command.isEmpty())
        return;
    armForCommand(command);
}

void TyHalvornLayerTableReactor::openedForModify(const TyDbObject* pObject)
{
    TyHalvornRxEventReactor* pEvents = TyHalvornRxEventReactor::instance();
    if (!pObject || !mEnabled || !pEvents || !pObject->database())
        return;
    if (!hasDocument(pObject->database())) {
        mEnabled = false;
        return;
    }
    pEvents->layerTableOpenedForModify(pObject);
}

int32_t findInTyString(const TyString& text, const TyString& pattern)
{
    if (text.isEmpty())
        return -1;
    if (pattern.isEmpty())
        return text.length();
    return text.find(pattern);
}
