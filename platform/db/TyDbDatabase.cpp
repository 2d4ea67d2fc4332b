/*
 * Holds a drawing database: it builds the default drawing, gives out handles, finds objects by
 * them, and keeps the ids of the fixed tables, the settings and the modification value. A new
 * object enters through addTyDbObject, which makes a stub at the handle seed, ties the object to
 * it and records the creation for undo. While a drawing is read, setPendingRead registers a reader
 * for an object, readPending runs it when the object is wanted, and finishPendingReads ends the
 * round. After a read, findFixedIds looks up ids again. This state sits in Imp, which the public
 * methods reach through mpImp.
 */
#include "db/TyDbDatabase.h"

#include "TyDbCloneFilers.h"
#include "TyDbDatabaseImp.h"
#include "TyDbDatabaseReactorList.h"
#include "TyDbDefaultLayouts.h"
#include "TyDbObjectImp.h"
#include "TyDbUndoControllerImp.h"
#include "db/TyDbAnnotationScale.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbViewTable.h"
#include "db/TyDbViewportTable.h"
#include "db/TyDbRevisionGuid.h"
#include "db/TyDbVisualStyle.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxEvent.h"
#include "win/TyWinCom.h"

#include <cmath>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDatabase, TyRxObject);

// ----- Handle table

TyDbStub* TyDbDatabase::Imp::stubOf(TyDbHandle handle) const
{
    // A handle without a row gives null and no row is made, so asking for an unknown handle leaves
    // the table unchanged.
    const auto found = mStubsByHandle.find(handle.value());
    return found == mStubsByHandle.end() ? nullptr : found->second;
}

bool TyDbDatabase::Imp::leavesAHandleAfter(TyDbHandle handle)
{
    return handle.value() != UINT64_MAX;
}

// The caller must first make sure that the handle has no row yet and that leavesAHandleAfter holds
// for it, because neither is checked here.
TyDbStub* TyDbDatabase::Imp::newStub(TyDbHandle handle)
{
    // The row of the handle first: when the stub cannot be made, the row goes again and both
    // tables are as they were.
    const auto row = mStubsByHandle.emplace(handle.value(), nullptr).first;
    try {
        // The deque only grows at its end here, so stubs made earlier keep their addresses and the
        // ids and table rows pointing at them stay good.
        row->second = &mStubs.emplace_back(mpSelf, handle);
    } catch (...) {
        mStubsByHandle.erase(row);
        throw;
    }
    // A handle from a file may lie beyond the seed or before it. With the seed at 5, handle 9
    // moves it to 10, while handle 3 leaves it at 5, so the seed stays above every handle given.
    if (handle >= mHandseed)
        mHandseed = TyDbHandle(handle.value() + 1);
    return row->second;
}

// Works only right after a newStub for the handle at the seed: it takes the last stub, and putting
// the seed back to that handle is right only because the seed stood there before.
void TyDbDatabase::Imp::forgetNewestStub() noexcept
{
    const TyDbHandle handle = mStubs.back().mHandle;
    mStubsByHandle.erase(handle.value());
    mStubs.pop_back();
    mHandseed = handle;
}

bool TyDbDatabase::Imp::holdsObjects() const
{
    return !mStubsByHandle.empty();
}

void TyDbDatabase::Imp::emptyAfterFailedRead(const Settings& settings) noexcept
{
    // clear does not touch the settings, so what a broken read had put there must be overwritten
    // separately with the copy passed in.
    clear();
    mSettings = settings;
}

// What points at stubs or objects goes first: the reference index, the waiting readers and the
// undo records. The objects are deleted next, while their stubs still exist, and the stubs last. A
// stub made for a handle alone has no object, and deleting its null pointer does nothing.
void TyDbDatabase::Imp::clear()
{
    forgetReferenceIndex();
    mPendingReads.clear();
    mPendingStatus = Tyrn::eOk;
    mUndoController.clear();
    for (TyDbStub& stub : mStubs)
        delete stub.mpObject;
    mStubs.clear();
    mStubsByHandle.clear();
    mRegenQueue.removeAll();
    mHandseed = TyDbHandle(1);
    // These ids point at stubs that are gone by now, so they must become null. viewportTableId and
    // viewTableId also rely on null to know that a table has to be made.
    for (TyDbObjectId* pId : {&mNamedObjectsDictionary, &mBlockTable, &mLayerTable, &mLinetypeTable, &mRegAppTable,
                              &mViewportTable, &mViewTable, &mModelSpace, &mPaperSpace, &mClayer, &mByLayer, &mByBlock, &mContinuous,
                              &mActiveLayout})
        pId->setNull();
}

void TyDbDatabase::Imp::findFixedIds()
{
    // The viewport table is no root of the drawing file: it is the first object of its class.
    mViewportTable.setNull();
    // Stubs stand in the order they were made, so when several viewport tables exist, the first
    // that is not erased wins.
    for (TyDbStub& stub : mStubs) {
        if (!stub.mErased && TyDbViewportTable::cast(stub.mpObject)) {
            mViewportTable = TyDbObjectId(&stub);
            break;
        }
    }
    findViewTable();
    // The space and linetype ids are found by name. When a table cannot be opened, its ids keep
    // the value they had, which is null once clear has run.
    TyDbObjectPointer<TyDbBlockTable> pBlocks(mBlockTable, TyDb::kForRead);
    if (pBlocks.object()) {
        pBlocks->getAt(kTyDbModelSpace, mModelSpace);
        pBlocks->getAt(kTyDbPaperSpace, mPaperSpace);
    }
    TyDbObjectPointer<TyDbLinetypeTable> pLinetypes(mLinetypeTable, TyDb::kForRead);
    if (pLinetypes.object()) {
        pLinetypes->getAt(kTyDbByLayer, mByLayer);
        pLinetypes->getAt(kTyDbByBlock, mByBlock);
        pLinetypes->getAt(kTyDbContinuous, mContinuous);
    }
}

namespace {

// Adds an object of the default drawing that nothing owns and closes it.
TyDbObjectId addRoot(TyDbDatabase* pDatabase, TyDbObject* pObject)
{
    TyDbObjectId id;
    pDatabase->addTyDbObject(id, pObject);
    pObject->close();
    return id;
}

// The caller names the table class, and the record class follows from the argument. The name is
// set before the record is added, so that the table knows it from the start, and the record is
// closed afterwards because adding leaves it open.
template <class Table, class Record>
TyDbObjectId addRecord(TyDbObjectId tableId, Record* pRecord, const char16_t* name)
{
    pRecord->setName(name);
    TyDbObjectId id;
    TyDbObjectPointer<Table> pTable(tableId, TyDb::kForWrite);
    pTable->add(id, pRecord);
    pRecord->close();
    return id;
}

}

void TyDbDatabase::Imp::buildDefaultDrawing()
{
    // Tables come first because addRecord opens them by id. Handles follow the order of the
    // additions: in a fresh database the block table takes handle 1, so reordering these calls
    // changes the handles of the default drawing.
    mBlockTable = addRoot(mpSelf, new TyDbBlockTable);
    mLayerTable = addRoot(mpSelf, new TyDbLayerTable);
    mLinetypeTable = addRoot(mpSelf, new TyDbLinetypeTable);
    mRegAppTable = addRoot(mpSelf, new TyDbRegAppTable);
    mNamedObjectsDictionary = addRoot(mpSelf, new TyDbDictionary);

    mByBlock = addRecord<TyDbLinetypeTable>(mLinetypeTable, new TyDbLinetypeTableRecord, kTyDbByBlock);
    mByLayer = addRecord<TyDbLinetypeTable>(mLinetypeTable, new TyDbLinetypeTableRecord, kTyDbByLayer);
    TyDbLinetypeTableRecord* pContinuous = new TyDbLinetypeTableRecord;
    pContinuous->setComments(u"Solid line");
    mContinuous = addRecord<TyDbLinetypeTable>(mLinetypeTable, pContinuous, kTyDbContinuous);

    TyDbLayerTableRecord* pLayer0 = new TyDbLayerTableRecord;
    // Continuous must exist by now: the layer stores the id of that record, and a null id would
    // leave it without its linetype.
    pLayer0->setLinetypeObjectId(mContinuous);
    mClayer = addRecord<TyDbLayerTable>(mLayerTable, pLayer0, u"0");
    addRecord<TyDbRegAppTable>(mRegAppTable, new TyDbRegAppTableRecord, kTyDbHostRegApp);
    mModelSpace = addRecord<TyDbBlockTable>(mBlockTable, new TyDbBlockTableRecord, kTyDbModelSpace);
    mPaperSpace = addRecord<TyDbBlockTable>(mBlockTable, new TyDbBlockTableRecord, kTyDbPaperSpace);
    addStandardScales();
    tydbAddDefaultLayouts(mpSelf);
    addStandardVisualStyles();
    // Each addition above marked the database as modified; a new drawing nobody has touched must
    // count as unmodified, so this comes last.
    mDbmod = 0;
}

void TyDbDatabase::Imp::addStandardVisualStyles()
{
    struct StandardStyle {
        const char16_t* mName;
        const char16_t* mDescription;
        TyGiVisualStyle::Type mType;
    };
    const StandardStyle styles[] = {
        {kTyDbVisualStyle2DWireframe, u"Edges as lines and curves, without shading", TyGiVisualStyle::k2DWireframe},
        {kTyDbVisualStyle3DWireframe, u"Edges in space, without shading", TyGiVisualStyle::k3DWireframe},
        {kTyDbVisualStyleHidden, u"Edges, with those behind faces hidden", TyGiVisualStyle::kHidden},
        {kTyDbVisualStyleShaded, u"Faces shaded, without edges", TyGiVisualStyle::kShaded},
        {kTyDbVisualStyleRealistic, u"Faces shaded with their materials", TyGiVisualStyle::kRealistic},
    };
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(mNamedObjectsDictionary, TyDb::kForWrite);
    TyDbDictionary* pStyles = new TyDbDictionary;
    TyDbObjectId stylesId;
    // The dictionary enters the database while still empty, and so has its own place there before
    // styles are put into it. It stays open until the loop is done. visualStyleDictionaryId finds
    // it later under the same key.
    pNamedObjects->setAt(kTyDbVisualStyleDictionaryKey, pStyles, stylesId);
    for (const StandardStyle& standard : styles) {
        TyDbVisualStyle* pStyle = new TyDbVisualStyle;
        pStyle->setDescription(standard.mDescription);
        pStyle->setType(standard.mType);
        TyDbObjectId styleId;
        pStyles->setAt(standard.mName, pStyle, styleId);
        pStyle->close();
    }
    pStyles->close();
}

void TyDbDatabase::Imp::addStandardScales()
{
    struct StandardScale {
        const char16_t* mName;
        double mPaperUnits;
        double mDrawingUnits;
    };
    // The pair is paper units to drawing units. For the quarter-inch scale, 0.25 inch on paper
    // shows 12 inches, a factor of 0.25 / 12 = 1/48; the last row gives 12 / 12 = 1, the same
    // factor as 1:1 under another name.
    const StandardScale scales[] = {
        {u"1:1", 1, 1},          {u"1:2", 1, 2},           {u"1:4", 1, 4},          {u"1:5", 1, 5},
        {u"1:8", 1, 8},          {u"1:10", 1, 10},         {u"1:16", 1, 16},        {u"1:20", 1, 20},
        {u"1:30", 1, 30},        {u"1:40", 1, 40},         {u"1:50", 1, 50},        {u"1:100", 1, 100},
        {u"2:1", 2, 1},          {u"4:1", 4, 1},           {u"8:1", 8, 1},          {u"10:1", 10, 1},
        {u"100:1", 100, 1},      {u"1/4\" = 1'-0\"", 0.25, 12}, {u"1/2\" = 1'-0\"", 0.5, 12},
        {u"1\" = 1'-0\"", 1, 12}, {u"3\" = 1'-0\"", 3, 12},  {u"1'-0\" = 1'-0\"", 12, 12},
    };
    TyDbObjectContextCollection* pScales = mContextManager.contextCollection(kTyDbAnnotationScalesCollection);
    for (const StandardScale& standard : scales) {
        TyDbAnnotationScale* pScale = new TyDbAnnotationScale;
        pScale->setScaleName(standard.mName);
        pScale->setPaperUnits(standard.mPaperUnits);
        pScale->setDrawingUnits(standard.mDrawingUnits);
        // Name and units are complete before the scale joins the collection, so it is never listed
        // there half filled.
        pScales->addContext(pScale);
        pScale->close();
    }
}

// ----- Objects waiting for their fields

void TyDbDatabase::Imp::setPendingRead(const TyDbStub* pStub, PendingRead read)
{
    // The stub's address is the key, which works because stubs do not move. Setting a reader for a
    // stub that already has one replaces the earlier reader.
    mPendingReads[pStub] = std::move(read);
}

Tyrn::ErrorStatus TyDbDatabase::Imp::readPending(const TyDbStub* pStub)
{
    // Every opening asks: outside a read nothing waits, and the table need not be looked in.
    if (mPendingReads.empty())
        return Tyrn::eOk;
    const auto found = mPendingReads.find(pStub);
    if (found == mPendingReads.end())
        return Tyrn::eOk;
    // Out of the table before it runs: a reader that opens this object again finds it as it is.
    const PendingRead read = std::move(found->second);
    // Running a reader may open other objects and so change this table; erasing the row first also
    // means that no iterator is held across the call. The row does not come back after a failure,
    // so a later call for the same stub answers eOk.
    mPendingReads.erase(found);
    const Tyrn::ErrorStatus es = read();
    // Only the first failure is kept for the whole read, while the opener gets the status of its
    // own object. If one reader succeeds and the next two fail, finishPendingReads answers the
    // status of the second reader.
    if (es != Tyrn::eOk && mPendingStatus == Tyrn::eOk)
        mPendingStatus = es;
    return es;
}

Tyrn::ErrorStatus TyDbDatabase::Imp::finishPendingReads()
{
    const Tyrn::ErrorStatus es = mPendingStatus;
    // Readers that still wait are dropped without being run, and the status is reset so that a
    // failure of this read does not show up in the next one.
    mPendingReads.clear();
    mPendingStatus = Tyrn::eOk;
    return es;
}

// ----- TyDbDatabase

TyDbDatabase::TyDbDatabase(bool buildDefaultDrawing, bool) : mpImp(new Imp(this))
{
    // Without the default drawing the table ids stay null until a read fills them. The event is
    // fired last, so that listeners meet a database whose contents are complete. The second flag
    // has no effect.
    tydbNewGuid(mpImp->mVersionGuid);
    if (buildDefaultDrawing)
        mpImp->buildDefaultDrawing();
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireDatabaseConstructed(this);
}

TyDbDatabase::~TyDbDatabase()
{
    // Listeners and reactors are told first, while the contents can still be looked at. The host
    // then lets go of the database where it is the working or current one, and only after that are
    // the objects deleted, with mpImp still valid.
    if (TyRxEvent* pEvents = tyrxEvent())
        pEvents->fireDatabaseToBeDestroyed(this);
    tydbNotifyDatabaseGoodbye(this);
    if (tydbHostApplicationServices()->workingDatabase() == this)
        tydbHostApplicationServices()->setWorkingDatabase(nullptr);
    if (tydbHostApplicationServices()->currentDocumentDatabase() == this)
        tydbHostApplicationServices()->setCurrentDocumentDatabase(nullptr);
    mpImp->clear();
    delete mpImp;
}

Tyrn::ErrorStatus TyDbDatabase::addTyDbObject(TyDbObjectId& id, TyDbObject* pObject)
{
    if (!pObject)
        return Tyrn::eNullObjectPointer;
    if (pObject->imp()->isResident())
        return Tyrn::eAlreadyInDb;
    // At the last 64-bit value the seed has no handle left to give, and going on would wrap the
    // next seed to the null handle.
    if (!Imp::leavesAHandleAfter(mpImp->mHandseed))
        return Tyrn::eOutOfMemory;
    TyDbStub* pStub = mpImp->newStub(mpImp->mHandseed);
    try {
        // Each step that can throw undoes the ones before it in reverse order: a failed attach
        // gives back the stub, and a failed undo record also detaches the object. The object then
        // belongs to the caller as before, and id is not touched.
        pObject->imp()->attach(pStub);
    } catch (...) {
        mpImp->forgetNewestStub();
        throw;
    }
    try {
        mpImp->mUndoController.imp()->recordCreation(pObject);
    } catch (...) {
        pObject->imp()->detach();
        mpImp->forgetNewestStub();
        throw;
    }
    // This must be set along with the epoch below, because isWriteCheckedIn wants both to match.
    mpImp->mDbmod = kTyDbDbmodObjects;
    // A new object needs no note for a take-back scope (its handle is newer than the scope's
    // mark) nor a state for undo (its creation is recorded): it is checked for write whole.
    pObject->imp()->mWriteEpoch = mpImp->mWriteEpoch;
    id = TyDbObjectId(pStub);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDatabase::getTyDbObjectId(TyDbObjectId& id, bool createIfNotFound, const TyDbHandle& handle,
                                                uint32_t)
{
    // Null is set first, so every refusal leaves the caller with a null id rather than an old one.
    id.setNull();
    if (handle.isNull())
        return Tyrn::eNullHandle;
    TyDbStub* pStub = mpImp->stubOf(handle);
    if (!pStub && !createIfNotFound)
        return Tyrn::eUnknownHandle;
    if (!pStub && !Imp::leavesAHandleAfter(handle))
        return Tyrn::eInvalidInput;
    // The new stub has no object yet, which lets a reference to a handle exist before its object
    // does. Asking for handle 0x2A with the seed at 0x10 makes the stub and moves the seed to
    // 0x2B.
    if (!pStub)
        pStub = mpImp->newStub(handle);
    id = TyDbObjectId(pStub);
    return Tyrn::eOk;
}

TyDbHandle TyDbDatabase::handseed() const
{
    return mpImp->mHandseed;
}

TyDbObjectId TyDbDatabase::blockTableId() const
{
    return mpImp->mBlockTable;
}

TyDbObjectId TyDbDatabase::layerTableId() const
{
    return mpImp->mLayerTable;
}

TyDbObjectId TyDbDatabase::linetypeTableId() const
{
    return mpImp->mLinetypeTable;
}

TyDbObjectId TyDbDatabase::regAppTableId() const
{
    return mpImp->mRegAppTable;
}

TyDbObjectId TyDbDatabase::namedObjectsDictionaryId() const
{
    return mpImp->mNamedObjectsDictionary;
}

TyDbObjectId TyDbDatabase::visualStyleDictionaryId() const
{
    // The id is looked up on each call instead of being kept; a missing or unreadable dictionary
    // gives a null id.
    accessTyDbObjectForRead<TyDbDictionary> pNamedObjects(mpImp->mNamedObjectsDictionary);
    TyDbObjectId id;
    if (pNamedObjects.openStatus() == Tyrn::eOk)
        pNamedObjects->getAt(kTyDbVisualStyleDictionaryKey, id);
    return id;
}

TyDbObjectId TyDbDatabase::modelSpaceId() const
{
    return mpImp->mModelSpace;
}

TyDbObjectId TyDbDatabase::paperSpaceId() const
{
    return mpImp->mPaperSpace;
}

Tyrn::ErrorStatus TyDbDatabase::getNamedObjectsDictionary(TyDbDictionary*& pDictionary, TyDb::OpenMode mode) const
{
    return tydbOpenObject(pDictionary, mpImp->mNamedObjectsDictionary, mode);
}

Tyrn::ErrorStatus TyDbDatabase::getBlockTable(TyDbBlockTable*& pTable, TyDb::OpenMode mode) const
{
    return tydbOpenObject(pTable, mpImp->mBlockTable, mode);
}

// Asking may change the drawing: the first call in a database without this table adds it with one
// active viewport record, which uses up handles, is recorded for undo and marks the drawing as
// modified. Later calls return the kept id.
TyDbObjectId TyDbDatabase::viewportTableId()
{
    if (!mpImp->mViewportTable.isNull())
        return mpImp->mViewportTable;
    mpImp->mViewportTable = addRoot(this, new TyDbViewportTable);
    addRecord<TyDbViewportTable>(mpImp->mViewportTable, new TyDbViewportTableRecord, kTyDbActiveViewportName);
    return mpImp->mViewportTable;
}

// ----- The view table

void TyDbDatabase::Imp::findViewTable()
{
    // Cleared before the search, so that a drawing without a view table does not keep an id from
    // earlier contents.
    mViewTable.setNull();
    for (TyDbStub& stub : mStubs) {
        if (!stub.mErased && TyDbViewTable::cast(stub.mpObject)) {
            mViewTable = TyDbObjectId(&stub);
            return;
        }
    }
}

TyDbObjectId TyDbDatabase::viewTableId()
{
    // As with the viewport table, the first call adds an object and marks the drawing as modified;
    // the table starts without records.
    if (mpImp->mViewTable.isNull())
        mpImp->mViewTable = addRoot(this, new TyDbViewTable);
    return mpImp->mViewTable;
}

Tyrn::ErrorStatus TyDbDatabase::getViewTable(TyDbViewTable*& pTable, TyDb::OpenMode mode)
{
    return tydbOpenObject(pTable, viewTableId(), mode);
}

Tyrn::ErrorStatus TyDbDatabase::getViewportTable(TyDbViewportTable*& pTable, TyDb::OpenMode mode)
{
    return tydbOpenObject(pTable, viewportTableId(), mode);
}

Tyrn::ErrorStatus TyDbDatabase::getLayerTable(TyDbLayerTable*& pTable, TyDb::OpenMode mode) const
{
    return tydbOpenObject(pTable, mpImp->mLayerTable, mode);
}

Tyrn::ErrorStatus TyDbDatabase::getLinetypeTable(TyDbLinetypeTable*& pTable, TyDb::OpenMode mode) const
{
    return tydbOpenObject(pTable, mpImp->mLinetypeTable, mode);
}

Tyrn::ErrorStatus TyDbDatabase::getRegAppTable(TyDbRegAppTable*& pTable, TyDb::OpenMode mode) const
{
    return tydbOpenObject(pTable, mpImp->mRegAppTable, mode);
}

TyDbObjectId TyDbDatabase::clayer() const
{
    return mpImp->mClayer;
}

Tyrn::ErrorStatus TyDbDatabase::setClayer(TyDbObjectId layerId)
{
    // The layer must belong to this database, and its class is tested for null before it is asked
    // what it derives from. An id of a linetype, for example, is refused and the current layer
    // stays.
    if (layerId.database() != this || !layerId.isValid() || !layerId.objectClass()
        || !layerId.objectClass()->isDerivedFrom(TyDbLayerTableRecord::desc()))
        return Tyrn::eInvalidInput;
    mpImp->mClayer = layerId;
    mpImp->mDbmod = kTyDbDbmodObjects;
    return Tyrn::eOk;
}

double TyDbDatabase::ltscale() const
{
    return mpImp->mLtscale;
}

Tyrn::ErrorStatus TyDbDatabase::setLtscale(double scale)
{
    // The finite test is needed besides the comparison, since NaN <= 0.0 is false and would let
    // NaN through. The modification value stays as it is because this scale is not filed.
    if (!std::isfinite(scale) || scale <= 0.0)
        return Tyrn::eInvalidInput;
    mpImp->mLtscale = scale;
    return Tyrn::eOk;
}

int16_t TyDbDatabase::luprec() const
{
    return mpImp->mLuprec;
}

Tyrn::ErrorStatus TyDbDatabase::setLuprec(int16_t precision)
{
    // Values 0 to 8 are accepted, both ends included. As with the linetype scale, setting it does
    // not mark the drawing as modified.
    if (precision < 0 || precision > 8)
        return Tyrn::eInvalidInput;
    mpImp->mLuprec = precision;
    return Tyrn::eOk;
}

TyDb::MeasurementValue TyDbDatabase::measurement() const
{
    return mpImp->mSettings.mMeasurement;
}

Tyrn::ErrorStatus TyDbDatabase::setMeasurement(TyDb::MeasurementValue value)
{
    // An enum variable can carry a number outside its named values, so both allowed ones are
    // tested by name. The setting is filed, so a change marks the drawing as modified, even when
    // the value is the same.
    if (value != TyDb::kEnglish && value != TyDb::kMetric)
        return Tyrn::eInvalidInput;
    mpImp->mSettings.mMeasurement = value;
    mpImp->mDbmod = kTyDbDbmodObjects;
    return Tyrn::eOk;
}

int16_t TyDbDatabase::lunits() const
{
    return mpImp->mSettings.mLunits;
}

Tyrn::ErrorStatus TyDbDatabase::setLunits(int16_t units)
{
    // Values 1 to 5 are accepted; anything else leaves the setting and the modification value
    // untouched.
    if (units < 1 || units > 5)
        return Tyrn::eInvalidInput;
    mpImp->mSettings.mLunits = units;
    mpImp->mDbmod = kTyDbDbmodObjects;
    return Tyrn::eOk;
}

TyDbUndoController* TyDbDatabase::undoController() const
{
    return &mpImp->mUndoController;
}

bool TyDbDatabase::isCurrentlyUndoing() const
{
    return mpImp->mUndoController.isCurrentlyUndoing();
}

TyDbObjectContextManager* TyDbDatabase::objectContextManager() const
{
    return &mpImp->mContextManager;
}

TyDbObjectId TyDbDatabase::byLayerLinetype() const
{
    return mpImp->mByLayer;
}

TyDbObjectId TyDbDatabase::byBlockLinetype() const
{
    return mpImp->mByBlock;
}

TyDbObjectId TyDbDatabase::continuousLinetype() const
{
    return mpImp->mContinuous;
}

bool TyDbDatabase::isModified() const
{
    return mpImp->mDbmod != 0;
}

void TyDbDatabase::setModified(bool modified)
{
    // Setting it to 0 also makes isWriteCheckedIn false for every object, so the next write check
    // of an object cannot take the short way.
    mpImp->mDbmod = modified ? kTyDbDbmodObjects : 0;
}

// Two FNV-1a hashes of the bytes, from different starting values, as the 128 bits of a GUID of
// the name-based kind.
GUID TyDbDatabase::Imp::versionGuidOfFile(const uint8_t* pBytes, size_t count) noexcept
{
    uint64_t high = 0xcbf29ce484222325ull;
    uint64_t low = 0x84222325cbf29ce4ull;
    for (size_t i = 0; i < count; ++i) {
        high = (high ^ pBytes[i]) * 0x100000001b3ull;
        // The second hash takes each byte inverted, 0x41 as 0xBE, so the two halves differ in
        // their input as well as in their start.
        low = (low ^ uint8_t(~pBytes[i])) * 0x100000001b3ull;
    }
    GUID guid;
    guid.Data1 = uint32_t(high >> 32);
    guid.Data2 = uint16_t(high >> 16);
    // The top four bits are fixed to version 5 and the top two bits of Data4 to the standard
    // variant, which leaves 122 bits from the hashes. With no bytes at all, the low 16 bits of
    // high are 0x2325, and Data3 becomes 0x0325 | 0x5000 = 0x5325.
    guid.Data3 = uint16_t((high & 0x0FFF) | 0x5000);
    // Bytes are taken from the highest down by shifting, so the result does not depend on the byte
    // order of the machine.
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = uint8_t(low >> (56 - 8 * i));
    guid.Data4[0] = uint8_t((guid.Data4[0] & 0x3F) | 0x80);
    return guid;
}

Tyrn::ErrorStatus TyDbDatabase::getVersionGuid(TyString& guidText) const
{
    LPOLESTR pText = nullptr;
    if (StringFromCLSID(mpImp->mVersionGuid, &pText) != S_OK)
        throw std::bad_alloc();
    // StringFromCLSID allocates the text, so it is copied and then given back with CoTaskMemFree.
    // The text has braces and hyphens, as in {CBF29CE4-8422-5325-8422-2325CBF29CE4}, the GUID of
    // empty content.
    TyString text(pText);
    CoTaskMemFree(pText);
    guidText = std::move(text);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDatabase::getFilename(const char16_t*& pFileName) const
{
    // The pointer leads into the database's own string, so it must not be used after the file name
    // changes or the database is deleted.
    pFileName = mpImp->mFileName.constPtr();
    return Tyrn::eOk;
}

TyDb::TyDbDwgVersion TyDbDatabase::originalFileVersion() const
{
    return mpImp->mOriginalVersion;
}

bool tydbiHasDezirOzoViews(TyDbDatabase* pDatabase)
{
    return pDatabase && pDatabase->imp()->mSettings.mHasDezirOzoViews;
}

void tydbiSetHasDezirOzoViews(TyDbDatabase* pDatabase)
{
    // An already set flag returns early, so that asking again does not mark an unchanged drawing
    // as modified.
    if (!pDatabase || pDatabase->imp()->mSettings.mHasDezirOzoViews)
        return;
    pDatabase->imp()->mSettings.mHasDezirOzoViews = true;
    pDatabase->setModified(true);
}

int16_t tydbGetDbmod(TyDbDatabase* pDatabase)
{
    return pDatabase ? pDatabase->imp()->mDbmod : 0;
}

Tyrn::ErrorStatus tydbSetDbmod(TyDbDatabase* pDatabase, int16_t value)
{
    if (!pDatabase)
        return Tyrn::eNullObjectPointer;
    // Any value is stored as given. One that is neither 0 nor kTyDbDbmodObjects counts as modified
    // in isModified, yet isWriteCheckedIn refuses it, so write checks take the full way.
    pDatabase->imp()->mDbmod = value;
    return Tyrn::eOk;
}

// ----- Purge

Tyrn::ErrorStatus TyDbDatabase::purge(TyDbObjectIdArray& ids) const
{
    TyDbObjectIdArray candidates;
    for (const TyDbObjectId& id : ids) {
        // Null ids, ids of other databases and erased objects are dropped from the answer at once.
        if (!id.isNull() && id.database() == this && !id.isErased())
            candidates.append(id);
    }
    for (TyDbStub& stub : mpImp->mStubs) {
        const TyDbObjectId id(&stub);
        if (!stub.mpObject || stub.mErased || candidates.contains(id))
            continue;
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
        if (pObject.openStatus() != Tyrn::eOk)
            continue;
        // Filing the object's fields into this filer gathers the ids it points at, so no class
        // needs its own code for purging. The cast is needed because the filer takes a non-const
        // database.
        TyDbCloneFiler filer(const_cast<TyDbDatabase*>(this), TyDb::kPurgeFiler);
        pObject->dwgOutFields(&filer);
        for (const TyDbObjectId& pointedId : filer.hardPointerIds()) {
            // The caller may have passed an id more than once, so removal repeats until no copy is
            // left.
            while (candidates.remove(pointedId)) {
            }
        }
    }
    // The caller's array is replaced only now, and it holds what is left of the ids passed in.
    ids = candidates;
    return Tyrn::eOk;
}
