#include "db/TyDbObject.h"

#include "TyDbDatabaseImp.h"
#include "TyDbDatabaseReactorList.h"
#include "TyDbObjectImp.h"
#include "TyDbRegAppTableImp.h"
#include "TyDbUndoControllerImp.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbXData.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <memory>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbObject, TyRxObject);

namespace {

constexpr const char16_t* kReactorsGroup = u"{TYRN_REACTORS";
constexpr const char16_t* kXDictionaryGroup = u"{TYRN_XDICTIONARY";
constexpr const char16_t* kGroupEnd = u"}";

[[noreturn]] void stopOnOpenMode(const TyDbObject* pObject, const char16_t* what)
{
    char16_t handleText[20];
    pObject->handle().getIntoAsciiBuffer(handleText, 20);
    const TyString message = TyString::format(u"Open mode violated: %s (handle %s) is not %s",
                                              pObject->isA() ? pObject->isA()->name() : u"object", handleText, what);
    tyrx_abort(message.constPtr());
}

}

// ----- Opening and notification steps

void TyDbObject::Imp::attach(TyDbStub* pStub)
{
    // The opening first: it is the one step that allocates.
    mOpenings.push_back(TyDb::kForWrite);
    mpStub = pStub;
    pStub->mpObject = mpSelf;
    // A block reference entering a row that was there before makes the index of references
    // wrong. The row appended last is beyond every index, made or being made, and is indexed
    // on the next listing as every new row is: no class check is needed for it.
    TyDbDatabase::Imp& database = *pStub->mpDatabase->imp();
    if (pStub != &database.mStubs.back() && TyDbBlockReference::cast(mpSelf))
        database.forgetReferenceIndex();
    mWriter = true;
    mNew = true;
    mModified = true;
    mDataModified = true;
    mWriteAnnounced = true;
}

void TyDbObject::Imp::detach() noexcept
{
    mpStub->mpObject = nullptr;
    mpStub = nullptr;
    mOpenings.clear();
    mWriter = false;
    mNew = false;
    mModified = false;
    mDataModified = false;
    mWriteAnnounced = false;
    mWriteEpoch = 0;
}

Tyrn::ErrorStatus TyDbObject::Imp::open(TyDb::OpenMode mode)
{
    if (mode == TyDb::kForRead && mWriter)
        return Tyrn::eWasOpenForWrite;
    if (mode == TyDb::kForWrite) {
        if (mWriter)
            return Tyrn::eWasOpenForWrite;
        if (mReaders > 0)
            return Tyrn::eWasOpenForRead;
        if (mNotifiers > 0)
            return Tyrn::eWasOpenForNotify;
    }
    if (const Tyrn::ErrorStatus es = mpSelf->subOpen(mode); es != Tyrn::eOk)
        return es;
    mOpenings.push_back(mode);
    if (mode == TyDb::kForRead)
        ++mReaders;
    else if (mode == TyDb::kForNotify)
        ++mNotifiers;
    else
        beginWriteOpening();
    return Tyrn::eOk;
}

void TyDbObject::Imp::beginWriteOpening()
{
    mWriter = true;
    mModified = false;
    mDataModified = false;
    mWriteAnnounced = false;
    mWriteEpoch = 0;
}

Tyrn::ErrorStatus TyDbObject::Imp::close()
{
    if (!isResident())
        return Tyrn::eNotInDatabase;
    if (mOpenings.empty())
        return Tyrn::eInvalidOpenState;
    const Tyrn::ErrorStatus es = mpSelf->subClose();
    const TyDb::OpenMode mode = mOpenings.back();
    if (mode != TyDb::kForWrite) {
        endOpening(mode);
        return es;
    }
    // A reactor whose notification throws does not keep the object open: it is closed with
    // what was written, and the exception goes on to the caller.
    try {
        endWriteOpening();
    } catch (...) {
        endOpening(mode);
        throw;
    }
    endOpening(mode);
    if (mModifiedForRecompute)
        notifyClosed();
    return es;
}

void TyDbObject::Imp::endOpening(TyDb::OpenMode mode) noexcept
{
    mOpenings.pop_back();
    if (mode == TyDb::kForRead)
        --mReaders;
    else if (mode == TyDb::kForNotify)
        --mNotifiers;
    else
        mWriter = false;
}

// The object is still write-open while its reactors hear of the change, so that they can read
// it through the pointer they are given. The opening's flags are cleared also when a reactor's
// notification throws.
void TyDbObject::Imp::endWriteOpening()
{
    mModifiedForRecompute = mDataModified;
    struct ClearFlags {
        Imp& imp;
        ~ClearFlags()
        {
            imp.mModified = false;
            imp.mDataModified = false;
            imp.mWriteAnnounced = false;
            imp.mNew = false;
            imp.mWriteEpoch = 0;
        }
    } clearFlags{*this};
    if (mModified)
        notifyModified();
}

Tyrn::ErrorStatus TyDbObject::Imp::upgrade()
{
    if (!isResident())
        return Tyrn::eNotInDatabase;
    if (mWriter)
        return Tyrn::eWasOpenForWrite;
    if (mNotifiers > 0)
        return Tyrn::eWasOpenForNotify;
    if (mReaders == 0)
        return Tyrn::eInvalidOpenState;
    if (mReaders > 1)
        return Tyrn::eHadMultipleReaders;
    *std::find(mOpenings.rbegin(), mOpenings.rend(), TyDb::kForRead) = TyDb::kForWrite;
    mReaders = 0;
    beginWriteOpening();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::Imp::downgrade()
{
    if (!isResident())
        return Tyrn::eNotInDatabase;
    if (!mWriter)
        return Tyrn::eWasNotOpenForWrite;
    // As a close: the opening is a read opening also when a reactor's notification throws.
    struct ToReading {
        Imp& imp;
        ~ToReading()
        {
            *std::find(imp.mOpenings.rbegin(), imp.mOpenings.rend(), TyDb::kForWrite) = TyDb::kForRead;
            imp.mWriter = false;
            imp.mReaders = 1;
        }
    } toReading{*this};
    endWriteOpening();
    return Tyrn::eOk;
}

// Transient reactors first, then the persistent ones, each opened for notify for the call; the
// notification is called with either kind of listener. The lists are copied first: a reactor
// may add or remove reactors while it is called.
template <class Notify>
void TyDbObject::Imp::notify(Notify notification)
{
    // Most objects have no reactor: nothing to copy then.
    if (mReactors.empty() && mPersistentReactors.isEmpty())
        return;
    const std::vector<TyDbObjectReactor*> transient = mReactors;
    for (TyDbObjectReactor* pReactor : transient) {
        if (std::find(mReactors.begin(), mReactors.end(), pReactor) != mReactors.end())
            notification(pReactor);
    }
    const TyDbObjectIdArray persistent = mPersistentReactors;
    for (const TyDbObjectId& reactorId : persistent) {
        TyDbObject* pReactorObject = nullptr;
        if (tydbOpenTyDbObject(pReactorObject, reactorId, TyDb::kForNotify, false, nullptr) != Tyrn::eOk)
            continue;
        // Closed also when the notification throws.
        try {
            notification(pReactorObject);
        } catch (...) {
            pReactorObject->close();
            throw;
        }
        pReactorObject->close();
    }
}

void TyDbObject::Imp::notifyOpenedForModify()
{
    const TyDbObject* pSelf = mpSelf;
    notify([pSelf](auto* pListener) { pListener->openedForModify(pSelf); });
    tydbNotifyObjectOpenedForModify(pSelf);
}

void TyDbObject::Imp::notifyModified()
{
    const TyDbObject* pSelf = mpSelf;
    notify([pSelf](auto* pListener) { pListener->modified(pSelf); });
    // The database hears of an object added during this opening as appended, not modified.
    if (mNew)
        tydbNotifyObjectAppended(pSelf);
    else
        tydbNotifyObjectModified(pSelf);
}

void TyDbObject::Imp::notifyErased(bool erasing)
{
    const TyDbObject* pSelf = mpSelf;
    notify([pSelf, erasing](auto* pListener) { pListener->erased(pSelf, erasing); });
    tydbNotifyObjectErased(pSelf, erasing);
}

void TyDbObject::Imp::notifyCopied(const TyDbObject* pCopy)
{
    const TyDbObject* pSelf = mpSelf;
    notify([pSelf, pCopy](auto* pListener) { pListener->copied(pSelf, pCopy); });
}

void TyDbObject::Imp::notifyClosed()
{
    const TyDbObjectId closedId = id();
    notify([closedId](auto* pListener) { pListener->objectClosed(closedId); });
}

Tyrn::ErrorStatus TyDbObject::Imp::upgradeFromNotify(bool& wasWritable)
{
    wasWritable = mWriter || !isResident();
    if (wasWritable)
        return Tyrn::eOk;
    if (mOpenings.empty() || mOpenings.back() != TyDb::kForNotify)
        return Tyrn::eInvalidOpenState;
    if (mReaders > 0)
        return Tyrn::eWasOpenForRead;
    mOpenings.back() = TyDb::kForWrite;
    --mNotifiers;
    beginWriteOpening();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::Imp::downgradeToNotify(bool wasWritable)
{
    if (wasWritable || !isResident())
        return Tyrn::eOk;
    if (mOpenings.empty() || mOpenings.back() != TyDb::kForWrite)
        return Tyrn::eWasNotOpenForWrite;
    endWriteOpening();
    mOpenings.back() = TyDb::kForNotify;
    ++mNotifiers;
    mWriter = false;
    return Tyrn::eOk;
}

// ----- TyDbObject

TyDbObject::TyDbObject() : mpImp(new Imp(this)) {}

TyDbObject::~TyDbObject()
{
    // A reactor may delete itself, or another one, as it hears the goodbye: each is called only
    // while it is still added; those left forget the object.
    const std::vector<TyDbObjectReactor*> transient = mpImp->mReactors;
    for (TyDbObjectReactor* pReactor : transient) {
        if (std::find(mpImp->mReactors.begin(), mpImp->mReactors.end(), pReactor) != mpImp->mReactors.end())
            pReactor->goodbye(this);
    }
    for (TyDbObjectReactor* pReactor : mpImp->mReactors)
        std::erase(pReactor->mObjects, this);
    if (mpImp->mpStub && mpImp->mpStub->mpObject == this)
        mpImp->mpStub->mpObject = nullptr;
    delete mpImp;
}

TyDbObjectId TyDbObject::objectId() const
{
    return mpImp->id();
}

TyDbObjectId TyDbObject::ownerId() const
{
    return mpImp->mOwnerId;
}

Tyrn::ErrorStatus TyDbObject::setOwnerId(TyDbObjectId ownerId)
{
    assertWriteEnabled();
    mpImp->mOwnerId = ownerId;
    return Tyrn::eOk;
}

TyDbDatabase* TyDbObject::database() const
{
    return mpImp->mpStub ? mpImp->mpStub->mpDatabase : nullptr;
}

TyDbHandle TyDbObject::handle() const
{
    return mpImp->mpStub ? mpImp->mpStub->mHandle : TyDbHandle();
}

Tyrn::ErrorStatus TyDbObject::close()
{
    return mpImp->close();
}

Tyrn::ErrorStatus TyDbObject::upgradeOpen()
{
    return mpImp->upgrade();
}

Tyrn::ErrorStatus TyDbObject::downgradeOpen()
{
    return mpImp->downgrade();
}

bool TyDbObject::isReadEnabled() const
{
    return !mpImp->isResident() || mpImp->mFiling || !mpImp->mOpenings.empty();
}

bool TyDbObject::isWriteEnabled() const
{
    return !mpImp->isResident() || mpImp->mFiling || mpImp->mWriter;
}

bool TyDbObject::isNotifyEnabled() const
{
    return mpImp->mNotifiers > 0;
}

void TyDbObject::assertReadEnabled() const
{
    const Imp& imp = *mpImp;
    if (!imp.mOpenings.empty() || !imp.isResident() || imp.mFiling)
        return;
    stopOnOpenMode(this, u"open for read");
}

// A check after one that went through every step in the database's present write epoch, with
// the opening's data still marked modified, has nothing left to do: it returns at once.
void TyDbObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    Imp& imp = *mpImp;
    TyDbStub* pStub = imp.mpStub;
    if (imp.mWriteEpoch != 0 && imp.mDataModified && pStub->mpDatabase->imp()->isWriteCheckedIn(imp.mWriteEpoch))
        return;
    if (!pStub || imp.mFiling)
        return;
    if (!imp.mWriter)
        stopOnOpenMode(this, u"open for write");
    TyDbDatabase::Imp* pDatabase = pStub->mpDatabase->imp();
    // Taken before any step: a reactor told of the opening may start another epoch, in which
    // this check then counts for nothing.
    const uint32_t epoch = pDatabase->mWriteEpoch;
    pDatabase->noteBeforeChange(this);
    if (autoUndo)
        pDatabase->mUndoController.imp()->recordWholeState(this);
    if (!imp.mWriteAnnounced) {
        imp.mWriteAnnounced = true;
        imp.notifyOpenedForModify();
    }
    if (!recordModified)
        return;
    imp.mModified = true;
    imp.mDataModified = true;
    pDatabase->mDbmod = kTyDbDbmodObjects;
    if (autoUndo)
        imp.mWriteEpoch = epoch;
}

void TyDbObject::assertNotifyEnabled() const
{
    if (!isNotifyEnabled())
        stopOnOpenMode(this, u"open for notify");
}

bool TyDbObject::isModified() const
{
    return mpImp->mModified;
}

bool TyDbObject::isNewObject() const
{
    return mpImp->mNew;
}

bool TyDbObject::isErased() const
{
    return mpImp->mpStub && mpImp->mpStub->mErased;
}

Tyrn::ErrorStatus TyDbObject::erase(bool erasing)
{
    if (!mpImp->isResident())
        return Tyrn::eNotInDatabase;
    if (!isWriteEnabled())
        return Tyrn::eWasNotOpenForWrite;
    if (erasing == isErased())
        return erasing ? Tyrn::eWasErased : Tyrn::eWasNotErased;
    // The extension dictionary goes with its object: take it first, so that an erase that cannot
    // reach it changes nothing. An undo puts it back through records of its own.
    TyDbObjectPointer<TyDbDictionary> pExtension;
    if (!mpImp->mExtensionDictionary.isNull() && mpImp->mExtensionDictionary.isErased() != erasing
        && !database()->isCurrentlyUndoing()) {
        if (pExtension.open(mpImp->mExtensionDictionary, TyDb::kForWrite, true) != Tyrn::eOk)
            return pExtension.openStatus();
    }
    if (const Tyrn::ErrorStatus es = subErase(erasing); es != Tyrn::eOk)
        return es;
    if (pExtension.object())
        pExtension->erase(erasing);
    assertWriteEnabled();
    mpImp->mpStub->mErased = erasing;
    database()->undoController()->imp()->recordErasure(this, erasing);
    mpImp->notifyErased(erasing);
    return Tyrn::eOk;
}

void TyDbObject::Imp::swapIds(TyDbObject* pFirst, TyDbObject* pSecond)
{
    TyDbStub* pFirstStub = pFirst->mpImp->mpStub;
    TyDbStub* pSecondStub = pSecond->mpImp->mpStub;
    pFirst->database()->undoController()->imp()->recordIdSwap(pFirstStub, pSecondStub);
    std::swap(pFirstStub->mpObject, pSecondStub->mpObject);
    std::swap(pFirstStub->mErased, pSecondStub->mErased);
    std::swap(pFirst->mpImp->mpStub, pSecond->mpImp->mpStub);
    // Each object's take-back and undo states are kept by its id: a further write checks whole.
    pFirst->mpImp->mWriteEpoch = 0;
    pSecond->mpImp->mWriteEpoch = 0;
}

Tyrn::ErrorStatus TyDbObject::swapIdWith(TyDbObjectId otherId)
{
    if (!mpImp->isResident())
        return Tyrn::eNotInDatabase;
    if (!isWriteEnabled())
        return Tyrn::eWasNotOpenForWrite;
    if (otherId.isNull() || otherId == objectId() || otherId.database() != database())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbObject> pOther(otherId, TyDb::kForRead, true);
    if (pOther.openStatus() != Tyrn::eOk)
        return pOther.openStatus();
    Imp::swapIds(this, pOther);
    return Tyrn::eOk;
}

bool TyDbObject::isUndoing() const
{
    return mpImp->mUndoing;
}

TyDbDwgFiler* TyDbObject::undoFiler()
{
    if (!mpImp->isResident())
        return nullptr;
    return database()->undoController()->imp()->newPartialRecord(this);
}

Tyrn::ErrorStatus TyDbObject::decomposeForSave(TyDb::TyDbDwgVersion, TyDbObject*& pReplaceObject,
                                               TyDbObjectId& replaceId, bool& exchangeXData)
{
    pReplaceObject = nullptr;
    replaceId.setNull();
    exchangeXData = false;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::applyPartialUndo(TyDbDwgFiler*, TyRxClass* pClass)
{
    return pClass == TyDbObject::desc() ? Tyrn::eOk : Tyrn::eWrongObjectType;
}

void TyDbObject::addReactor(TyDbObjectReactor* pReactor) const
{
    if (!pReactor || std::find(mpImp->mReactors.begin(), mpImp->mReactors.end(), pReactor) != mpImp->mReactors.end())
        return;
    // Both lists or neither.
    pReactor->mObjects.push_back(this);
    try {
        mpImp->mReactors.push_back(pReactor);
    } catch (...) {
        pReactor->mObjects.pop_back();
        throw;
    }
}

void TyDbObject::removeReactor(TyDbObjectReactor* pReactor) const
{
    auto& reactors = mpImp->mReactors;
    const auto found = std::find(reactors.begin(), reactors.end(), pReactor);
    if (found == reactors.end())
        return;
    reactors.erase(found);
    std::erase(pReactor->mObjects, this);
}

// A change of the object's lists of reactors is filed and undone like any change and its reactors
// hear of it as modified, but it leaves the object's data as it was: it alone does not make the
// object modified for recompute, so that reactors following the object's data (symbols following
// their style) are not sent to work again each time one more of them attaches or detaches.
namespace {

void assertWriteEnabledForReactorList(TyDbObject* pObject)
{
    const bool dataModified = pObject->imp()->mDataModified;
    pObject->assertWriteEnabled();
    pObject->imp()->mDataModified = dataModified;
}

}

void TyDbObject::addPersistentReactor(TyDbObjectId reactorId)
{
    assertWriteEnabledForReactorList(this);
    if (reactorId.isNull() || mpImp->mPersistentReactors.contains(reactorId))
        return;
    mpImp->mPersistentReactors.append(reactorId);
}

Tyrn::ErrorStatus TyDbObject::removePersistentReactor(TyDbObjectId reactorId)
{
    assertWriteEnabledForReactorList(this);
    return mpImp->mPersistentReactors.remove(reactorId) ? Tyrn::eOk : Tyrn::eNotInList;
}

bool TyDbObject::hasPersistentReactor(TyDbObjectId reactorId) const
{
    return mpImp->mPersistentReactors.contains(reactorId);
}

TyDbObjectIdArray TyDbObject::getPersistentReactors() const
{
    return mpImp->mPersistentReactors;
}

Tyrn::ErrorStatus TyDbObject::createExtensionDictionary()
{
    if (!mpImp->isResident())
        return Tyrn::eNotInDatabase;
    const TyDbObjectId existing = mpImp->mExtensionDictionary;
    if (existing.isValid() && !existing.isErased())
        return Tyrn::eAlreadyInDb;
    assertWriteEnabled();
    // The new dictionary is the database's only once it was added; an allocation failing on the
    // way deletes it.
    auto pNewDictionary = std::make_unique<TyDbDictionary>();
    TyDbObjectId dictionaryId;
    if (const Tyrn::ErrorStatus es = database()->addTyDbObject(dictionaryId, pNewDictionary.get()); es != Tyrn::eOk)
        return es;
    TyDbDictionary* pDictionary = pNewDictionary.release();
    pDictionary->setOwnerId(objectId());
    pDictionary->close();
    mpImp->mExtensionDictionary = dictionaryId;
    return Tyrn::eOk;
}

TyDbObjectId TyDbObject::extensionDictionary() const
{
    return mpImp->mExtensionDictionary;
}

resbuf* TyDbObject::xData(const char16_t* appName) const
{
    assertReadEnabled();
    return mpImp->mXData.chain(appName);
}

int TyDbObject::xDataIntegers(const char16_t* appName, int32_t* pValues, int capacity) const
{
    assertReadEnabled();
    return mpImp->mXData.leadingIntegers(appName, pValues, capacity);
}

namespace {

// Whether the applications a checked chain names are registered where the object's extended
// data is looked up: its database, or the working one for an object in none.
bool namesRegistered(const TyDbObject& object, const resbuf* pXData, const TyDbXDataName* pFirstName)
{
    TyDbDatabase* pDatabase = object.database();
    if (!pDatabase)
        pDatabase = tydbHostApplicationServices()->workingDatabase();
    return tydbAllRegistered(pDatabase, pXData, pFirstName);
}

// setXData's steps, the record of the chain's first name given when the caller has it: the
// chain checked, its names found registered, and only then the object written.
Tyrn::ErrorStatus storeXData(TyDbObject& object, const resbuf* pXData, TyDbXDataName* pFirstName)
{
    if (const Tyrn::ErrorStatus es = TyDbXData::check(pXData); es != Tyrn::eOk)
        return es;
    if (!namesRegistered(object, pXData, pFirstName))
        return Tyrn::eRegappNotFound;
    object.assertWriteEnabled();
    return object.imp()->mXData.replaceChecked(pXData, pFirstName);
}

// storeXData for a tag's chain with its image, checked when it was made: an object without
// extended data takes a copy of the image, any other is replaced with the chain.
Tyrn::ErrorStatus storeImage(TyDbObject& object, const resbuf* pXData, TyDbXDataName* pName, const TyDbXData& image)
{
    if (!namesRegistered(object, pXData, pName))
        return Tyrn::eRegappNotFound;
    object.assertWriteEnabled();
    TyDbXData& xData = object.imp()->mXData;
    return xData.isEmpty() ? xData.storeImage(image) : xData.replaceChecked(pXData, pName);
}

// A new object holds nothing: the chain need not even be looked at. A chain held matches stored
// names and codes item for item, all of which were checked when stored, so it need not be
// checked again.
bool holdsXDataOf(const TyDbObject& object, const resbuf* pXData, const TyDbXDataName* pFirstName)
{
    object.assertReadEnabled();
    const TyDbXData& xData = object.imp()->mXData;
    return !xData.isEmpty() && xData.holds(pXData, pFirstName);
}

}

Tyrn::ErrorStatus TyDbObject::setXData(const resbuf* pXData)
{
    return storeXData(*this, pXData, nullptr);
}

bool TyDbObject::holdsXData(const resbuf* pXData) const
{
    return holdsXDataOf(*this, pXData, nullptr);
}

Tyrn::ErrorStatus tydbSetXData(TyDbObject* pObject, const TyDbXDataTag& tag)
{
    if (const TyDbXData* pImage = tag.image())
        return storeImage(*pObject, tag.mpHead, tag.mpName, *pImage);
    return storeXData(*pObject, tag.mpHead, tag.mpName);
}

bool tydbHoldsXData(const TyDbObject* pObject, const TyDbXDataTag& tag)
{
    const TyDbXData* pImage = tag.image();
    if (!pImage)
        return holdsXDataOf(*pObject, tag.mpHead, tag.mpName);
    pObject->assertReadEnabled();
    return pObject->imp()->mXData.holdsImage(*pImage, tag.mImageOfNumbers);
}

// ----- Filing of the base data

Tyrn::ErrorStatus TyDbObject::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    assertReadEnabled();
    pFiler->writeHandle(handle());
    pFiler->writeSoftPointerId(mpImp->mOwnerId);
    pFiler->writeUInt32(uint32_t(mpImp->mPersistentReactors.length()));
    for (const TyDbObjectId& reactorId : mpImp->mPersistentReactors)
        pFiler->writeSoftPointerId(reactorId);
    pFiler->writeHardOwnershipId(mpImp->mExtensionDictionary);
    return mpImp->mXData.dwgOut(pFiler);
}

TyDbFiledHostPart::TyDbFiledHostPart() : mpImp(new Imp) {}

TyDbFiledHostPart::~TyDbFiledHostPart()
{
    delete mpImp;
}

Tyrn::ErrorStatus TyDbObject::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    assertWriteEnabled(false, false);
    TyDbHandle filedHandle;
    TyDbSoftPointerId ownerId;
    uint32_t reactorCount = 0;
    pFiler->readHandle(&filedHandle);
    pFiler->readSoftPointerId(&ownerId);
    pFiler->readUInt32(&reactorCount);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (reactorCount > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    // A reactor that an id translation could not map comes back null and is dropped.
    TyDbObjectIdArray reactors;
    for (uint32_t i = 0; i < reactorCount; ++i) {
        TyDbSoftPointerId reactorId;
        pFiler->readSoftPointerId(&reactorId);
        if (!reactorId.isNull())
            reactors.append(reactorId);
    }
    TyDbHardOwnershipId extensionId;
    pFiler->readHardOwnershipId(&extensionId);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = part.imp()->mXData.dwgIn(pFiler); es != Tyrn::eOk)
        return es;
    part.imp()->mOwnerId = ownerId;
    part.imp()->mReactors = std::move(reactors);
    part.imp()->mExtensionDictionary = extensionId;
    return Tyrn::eOk;
}

void TyDbObject::storeHostPart(TyDbFiledHostPart& part) noexcept
{
    std::swap(mpImp->mOwnerId, part.imp()->mOwnerId);
    std::swap(mpImp->mPersistentReactors, part.imp()->mReactors);
    std::swap(mpImp->mExtensionDictionary, part.imp()->mExtensionDictionary);
    std::swap(mpImp->mXData, part.imp()->mXData);
}

Tyrn::ErrorStatus TyDbObject::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    assertReadEnabled();
    pFiler->writeHandle(TyDb::kDxfHandle, handle());
    if (!mpImp->mPersistentReactors.isEmpty()) {
        pFiler->writeString(TyDb::kDxfControlString, kReactorsGroup);
        for (const TyDbObjectId& reactorId : mpImp->mPersistentReactors)
            pFiler->writeObjectId(TyDb::kDxfSoftPointerId, reactorId);
        pFiler->writeString(TyDb::kDxfControlString, kGroupEnd);
    }
    if (!mpImp->mExtensionDictionary.isNull()) {
        pFiler->writeString(TyDb::kDxfControlString, kXDictionaryGroup);
        pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, mpImp->mExtensionDictionary);
        pFiler->writeString(TyDb::kDxfControlString, kGroupEnd);
    }
    pFiler->writeObjectId(TyDb::kDxfSoftPointerId, mpImp->mOwnerId);
    return mpImp->mXData.dxfOut(pFiler);
}

namespace {

// Reads the ids of a 102 group up to its closing "}"; each must carry `code`.
Tyrn::ErrorStatus readControlGroup(TyDbDxfFiler* pFiler, int code, TyDbObjectIdArray& ids)
{
    resbuf item{};
    for (;;) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        if (item.restype == TyDb::kDxfControlString && TyString(item.resval.rstring) == kGroupEnd)
            return Tyrn::eOk;
        if (item.restype != code) {
            pFiler->pushBackItem();
            return Tyrn::eBadDxfSequence;
        }
        TyDbObjectId id;
        tydbGetObjectId(id, item.resval.rlname);
        ids.append(id);
    }
}

}

Tyrn::ErrorStatus TyDbObject::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    assertWriteEnabled(false, false);
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != TyDb::kDxfHandle) {
        pFiler->pushBackItem();
        return Tyrn::eBadDxfSequence;
    }
    TyDbObjectIdArray reactors;
    TyDbObjectIdArray extension;
    for (;;) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        if (item.restype != TyDb::kDxfControlString)
            break;
        const TyString group(item.resval.rstring);
        Tyrn::ErrorStatus es = Tyrn::eBadDxfSequence;
        if (group == kReactorsGroup)
            es = readControlGroup(pFiler, TyDb::kDxfSoftPointerId, reactors);
        else if (group == kXDictionaryGroup)
            es = readControlGroup(pFiler, TyDb::kDxfHardOwnershipId, extension);
        if (es != Tyrn::eOk)
            return es;
    }
    if (item.restype != TyDb::kDxfSoftPointerId || extension.length() > 1) {
        pFiler->pushBackItem();
        return Tyrn::eBadDxfSequence;
    }
    TyDbObjectId ownerId;
    tydbGetObjectId(ownerId, item.resval.rlname);
    if (const Tyrn::ErrorStatus es = part.imp()->mXData.dxfIn(pFiler); es != Tyrn::eOk)
        return es;
    part.imp()->mOwnerId = ownerId;
    part.imp()->mReactors = std::move(reactors);
    part.imp()->mExtensionDictionary = extension.isEmpty() ? TyDbObjectId() : extension.first();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

// ----- Notifications received as a persistent reactor, and the class hooks

void TyDbObject::openedForModify(const TyDbObject*) {}
void TyDbObject::modified(const TyDbObject*) {}
void TyDbObject::erased(const TyDbObject*, bool) {}
void TyDbObject::copied(const TyDbObject*, const TyDbObject*) {}

Tyrn::ErrorStatus TyDbObject::subErase(bool)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::subOpen(TyDb::OpenMode)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbObject::subClose()
{
    return Tyrn::eOk;
}

void TyDbObject::objectClosed(TyDbObjectId) {}
