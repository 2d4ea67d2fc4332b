/*
 * Keeps a drawing's annotation scales in a dictionary under its named objects dictionary, and lets
 * callers find, add and walk them. The manager owns one collection and hands it out by name. The
 * collection stores no scales, only the database pointer, and looks the list up afresh when asked.
 * Adding searches the names first and makes the list if it is absent. An iterator walks a copy of
 * the ids taken when it was made, so later additions do not show in it.
 */
#include "db/TyDbObjectContextManager.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbObjectPointer.h"
#include "pal/TyString.h"
#include "rx/TyRxClass.h"

#include <memory>

// ----- TyDbObjectContextManager

TyDbObjectContextManager::TyDbObjectContextManager(TyDbDatabase* pDatabase)
    : mpAnnotationScales(new TyDbObjectContextCollection(pDatabase))
{
}

TyDbObjectContextManager::~TyDbObjectContextManager()
{
    delete mpAnnotationScales;
}

TyDbObjectContextCollection* TyDbObjectContextManager::contextCollection(const char16_t* collectionName) const
{
    if (!collectionName || TyString(collectionName) != kTyDbAnnotationScalesCollection)
        return nullptr;
    return mpAnnotationScales;
}

// ----- TyDbObjectContextCollection

TyDbObjectContextCollection::TyDbObjectContextCollection(TyDbDatabase* pDatabase) : mpDatabase(pDatabase) {}

const char16_t* TyDbObjectContextCollection::name() const
{
    return kTyDbAnnotationScalesCollection;
}

// A failed opening and an absent entry both give a null id, which addContext takes as the sign to
// make the list.
TyDbObjectId TyDbObjectContextCollection::scaleListId() const
{
    accessTyDbObjectForRead<TyDbDictionary> pNod(mpDatabase->namedObjectsDictionaryId());
    TyDbObjectId listId;
    if (pNod.statusCode() != Tyrn::eOk || pNod->getAt(kTyDbScaleListDictionary, listId) != Tyrn::eOk)
        return TyDbObjectId();
    return listId;
}

Tyrn::ErrorStatus TyDbObjectContextCollection::makeScaleList(TyDbObjectId& listId)
{
    if (mpDatabase->namedObjectsDictionaryId().isNull())
        return Tyrn::eNoDatabase;
    accessTyDbObjectForWrite<TyDbDictionary> pNod(mpDatabase->namedObjectsDictionaryId());
    if (pNod.statusCode() != Tyrn::eOk)
        return pNod.statusCode();
    TyDbDictionary* pList = new TyDbDictionary;
    // Until setAt succeeds the new dictionary has no other owner, so a failure must delete it
    // here.
    if (const Tyrn::ErrorStatus es = pNod->setAt(kTyDbScaleListDictionary, pList, listId); es != Tyrn::eOk) {
        delete pList;
        return es;
    }
    // addContext opens the list for write right after this, so the opening it has as a new object
    // must end first.
    pList->close();
    return Tyrn::eOk;
}

std::vector<TyDbObjectId> TyDbObjectContextCollection::scaleIds() const
{
    std::vector<TyDbObjectId> ids;
    accessTyDbObjectForRead<TyDbDictionary> pList(scaleListId());
    if (pList.statusCode() != Tyrn::eOk)
        return ids;
    std::unique_ptr<TyDbDictionaryIterator> pEntries(pList->newIterator());
    for (; !pEntries->done(); pEntries->next()) {
        const TyDbObjectId id = pEntries->objectId();
        // Validity is tested first because objectClass() gives null for an id without an object.
        if (id.isValid() && !id.isErased() && id.objectClass()->isDerivedFrom(TyDbAnnotationScale::desc()))
            ids.push_back(id);
    }
    return ids;
}

Tyrn::ErrorStatus TyDbObjectContextCollection::addContext(TyDbAnnotationScale* pScale)
{
    TyDbObjectId scaleId;
    return addContext(pScale, scaleId);
}

Tyrn::ErrorStatus TyDbObjectContextCollection::addContext(TyDbAnnotationScale* pScale, TyDbObjectId& scaleId)
{
    if (!pScale)
        return Tyrn::eNullObjectPointer;
    if (pScale->database())
        return Tyrn::eAlreadyInDb;
    const TyString scaleName = pScale->scaleName();
    if (scaleName.isEmpty())
        return Tyrn::eInvalidInput;
    // getContext compares without regard to case, so a name differing only in case is refused too.
    if (hasContext(scaleName.constPtr()))
        return Tyrn::eDuplicateRecordName;
    TyDbObjectId listId = scaleListId();
    if (listId.isNull()) {
        if (const Tyrn::ErrorStatus es = makeScaleList(listId); es != Tyrn::eOk)
            return es;
    }
    accessTyDbObjectForWrite<TyDbDictionary> pList(listId);
    if (pList.statusCode() != Tyrn::eOk)
        return pList.statusCode();
    // The keys only keep the entries apart; the scale's own name is what the collection answers.
    int number = pList->numEntries();
    // The entry count is just a first guess at a free key: a list holding only A0 and A2 starts at
    // A2, finds it taken and uses A3.
    while (pList->has(TyString::format(u"A%d", number).constPtr()))
        ++number;
    return pList->setAt(TyString::format(u"A%d", number).constPtr(), pScale, scaleId);
}

bool TyDbObjectContextCollection::hasContext(const char16_t* scaleName) const
{
    TyDbObjectId scaleId;
    return getContext(scaleName, scaleId) == Tyrn::eOk;
}

// Opens the scales one by one, since their names are not the dictionary's keys; one that cannot be
// opened is passed over. scaleId is written only on a match.
Tyrn::ErrorStatus TyDbObjectContextCollection::getContext(const char16_t* scaleName, TyDbObjectId& scaleId) const
{
    const TyString wanted(scaleName);
    for (const TyDbObjectId& id : scaleIds()) {
        accessTyDbObjectForRead<TyDbAnnotationScale> pScale(id);
        if (pScale.statusCode() == Tyrn::eOk && pScale->scaleName().compareNoCase(wanted) == 0) {
            scaleId = id;
            return Tyrn::eOk;
        }
    }
    return Tyrn::eKeyNotFound;
}

// Null means there is no list at all; a list without scales gives an iterator that is done from
// the start.
TyDbObjectContextCollectionIterator* TyDbObjectContextCollection::newIterator() const
{
    if (scaleListId().isNull())
        return nullptr;
    return new TyDbObjectContextCollectionIterator(scaleIds());
}

// ----- TyDbObjectContextCollectionIterator

TyDbObjectContextCollectionIterator::TyDbObjectContextCollectionIterator(std::vector<TyDbObjectId> scaleIds)
    : mScaleIds(std::move(scaleIds))
{
}

void TyDbObjectContextCollectionIterator::start()
{
    mIndex = 0;
}

bool TyDbObjectContextCollectionIterator::done() const
{
    return mIndex >= mScaleIds.size();
}

// Answers whether an entry is there after the step: with two ids the first call gives true, the
// second false, and further calls leave the index at 2.
bool TyDbObjectContextCollectionIterator::next()
{
    if (!done())
        ++mIndex;
    return !done();
}

TyDbObjectId TyDbObjectContextCollectionIterator::contextId() const
{
    return done() ? TyDbObjectId() : mScaleIds[mIndex];
}

Tyrn::ErrorStatus TyDbObjectContextCollectionIterator::getContext(TyDbAnnotationScale*& pScale,
                                                                   TyDb::OpenMode mode) const
{
    pScale = nullptr;
    if (done())
        return Tyrn::eInvalidIndex;
    return tydbOpenObject(pScale, mScaleIds[mIndex], mode);
}
