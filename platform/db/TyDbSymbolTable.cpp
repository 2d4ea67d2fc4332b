/*
 * Keeps named records in a table as an ordered list of object ids, and finds them by reading names
 * through each id's stub instead of opening the records. add and setName refuse a name that
 * another record, not erased, already has, ignoring ASCII case; the readers replace the whole list
 * without that check. Reading gathers all values first and stores them at the end, so a failed
 * read changes nothing. Iterators walk a copy of the list. Changes made here to the list or to a
 * name are followed by tydbSymbolNamesChanged, and new code that changes either should keep to
 * that.
 */
#include "db/TyDbSymbolTable.h"

#include "TyDbFiledOwnedIds.h"
#include "TyDbIdMappingImp.h"
#include "TyDbObjectImp.h"
#include "TyDbRegAppTableImp.h"
#include "TyDbStub.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbSymbolTable, TyDbObject);
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbSymbolTableRecord, TyDbObject);

namespace {

constexpr int kExemptGroup = 290;

// The record behind an id, read without opening it: the table's own lookups must work while a
// record is open for write.
const TyDbSymbolTableRecord* recordOf(TyDbObjectId id)
{
    // A null id has no stub to look through. Callers take a null result as a record that does not
    // match.
    return id.isNull() ? nullptr : TyDbSymbolTableRecord::cast(id.stub()->mpObject);
}

// Refuses an empty name, control characters below 0x20 and the listed punctuation. A space is 0x20
// itself and passes, so "My Layer" is accepted while "A|B" is refused at its second character.
bool isValidName(const TyString& name)
{
    if (name.isEmpty())
        return false;
    const TyString forbidden(u"<>/\\\":;?,|=`");
    for (int i = 0; i < name.length(); ++i) {
        const char16_t ch = name.getAt(i);
        if (ch < 0x20 || forbidden.find(ch) >= 0)
            return false;
    }
    return true;
}

}

// The ids in the order they were added or read. Erasing a record does not take its id out, so
// lookups have to test for erased records themselves.
struct TyDbSymbolTable::Records {
    std::vector<TyDbObjectId> mIds;

    // Names match ignoring ASCII case, as TyString::compareNoCase compares them; looking a name
    // up makes no copy of it.
    TyDbObjectId find(std::u16string_view name, bool includeErased, TyDbObjectId except = TyDbObjectId()) const
    {
        for (const TyDbObjectId& id : mIds) {
            const TyDbSymbolTableRecord* pRecord = recordOf(id);
            // The exception lets setName ignore the record being renamed. With includeErased set,
            // the first match in list order is returned, erased or not.
            if (id == except || !pRecord || (!includeErased && id.isErased()))
                continue;
            if (equalNoCase(pRecord->mName, name))
                return id;
        }
        return TyDbObjectId();
    }

    TyDbObjectId find(const TyString& name, bool includeErased, TyDbObjectId except = TyDbObjectId()) const
    {
        return find(std::u16string_view(name.kwszPtr(), size_t(name.length())), includeErased, except);
    }

    TyDbObjectId find(const char16_t* name, bool includeErased) const
    {
        // A null name is looked up as an empty one.
        return find(name ? std::u16string_view(name) : std::u16string_view(), includeErased);
    }

    // The record not erased that has the name; null when there is none. The place of the
    // record found last is tried first, and is only a hint: whatever record is there is checked
    // as a scan would check it, so that adding, erasing, renaming or undoing records needs
    // nothing kept in step. Asking for the same few names over and over, as the checking of
    // extended data does, looks at one record instead of scanning the table.
    TyDbObjectId holding(const char16_t* name) const
    {
        // The list may have become shorter since the hint was stored, for instance by a read that
        // swapped it, so the place is checked against the size first.
        if (mHint < mIds.size() && holdsAt(mHint, name))
            return mIds[mHint];
        for (size_t i = 0; i < mIds.size(); ++i) {
            if (holdsAt(i, name)) {
                mHint = i;
                return mIds[i];
            }
        }
        return TyDbObjectId();
    }

    // The index must lie within mIds; both uses in holding make sure of it.
    bool holdsAt(size_t index, const char16_t* name) const
    {
        const TyDbObjectId& id = mIds[index];
        const TyDbSymbolTableRecord* pRecord = recordOf(id);
        return pRecord && !id.isErased() && equalNoCase(pRecord->mName, name);
    }

    // equalNoCase for a name that ends in a zero, in one pass over it.
    static bool equalNoCase(const TyString& recordName, const char16_t* name)
    {
        const char16_t* pRecordName = recordName.kwszPtr();
        const size_t length = size_t(recordName.length());
        for (size_t i = 0; i < length; ++i) {
            // The test for the closing zero comes first, so that a shorter name is not read past
            // its end: "Layer" against "LAY" stops at index 3. Equal characters skip the lowering.
            if (!name[i] || (pRecordName[i] != name[i] && asciiLower(pRecordName[i]) != asciiLower(name[i])))
                return false;
        }
        // The record's name is used up, so the other must end here as well: "Layer" against
        // "LAYERS" finds an S and fails.
        return name[length] == 0;
    }

    // Only A to Z are folded; any other letter stays as it is, so É and é count as different.
    static char16_t asciiLower(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch; }

    static bool equalNoCase(const TyString& recordName, std::u16string_view name)
    {
        // Folding ASCII case keeps the length, so names of different length cannot match and need
        // no scan.
        if (size_t(recordName.length()) != name.size())
            return false;
        const char16_t* pRecordName = recordName.kwszPtr();
        for (size_t i = 0; i < name.size(); ++i) {
            if (asciiLower(pRecordName[i]) != asciiLower(name[i]))
                return false;
        }
        return true;
    }

    // The place in mIds where holds found a record last.
    mutable size_t mHint = 0;
};

// A copy of the table's ids with a position. An index of -1 or of mIds.size() means that the walk
// has run off an end.
struct TyDbSymbolTableIterator::Imp {
    std::vector<TyDbObjectId> mIds;
    int mIndex = 0;

    // False as soon as the index is outside the list, which is what ends the loops in start and
    // step when only erased records remain.
    bool skips(bool skipDeleted) const
    {
        return skipDeleted && mIndex >= 0 && mIndex < int(mIds.size()) && mIds[size_t(mIndex)].isErased();
    }
};

// ----- TyDbSymbolTable

TyDbSymbolTable::TyDbSymbolTable() : mpRecords(new Records) {}

TyDbSymbolTable::~TyDbSymbolTable()
{
    // The names go away together with the table, so this counts as a change of names too.
    tydbSymbolNamesChanged();
    delete mpRecords;
}

// Leaves id as it was when the name is not found. It scans with find instead of using the hint,
// since holding does not return erased records.
Tyrn::ErrorStatus TyDbSymbolTable::getAt(const char16_t* name, TyDbObjectId& id, bool getErasedRecord) const
{
    assertReadEnabled();
    const TyDbObjectId found = mpRecords->find(name, getErasedRecord);
    if (found.isNull())
        return Tyrn::eKeyNotFound;
    id = found;
    return Tyrn::eOk;
}

// The same flag steers both the lookup and the opening, so an erased record that was asked for can
// also be opened. pRecord is null when the name is not found.
Tyrn::ErrorStatus TyDbSymbolTable::getAt(const char16_t* name, TyDbSymbolTableRecord*& pRecord, TyDb::OpenMode mode,
                                         bool openErasedRecord) const
{
    pRecord = nullptr;
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = getAt(name, id, openErasedRecord); es != Tyrn::eOk)
        return es;
    return tydbOpenObject(pRecord, id, mode, openErasedRecord);
}

bool TyDbSymbolTable::has(const char16_t* name) const
{
    assertReadEnabled();
    return tydbHoldsInPlace(*this, name);
}

bool tydbHoldsInPlace(const TyDbSymbolTable& table, const char16_t* name)
{
    return !tydbRecordInPlace(table, name).isNull();
}

// Looks without asserting that the table is open for read; has makes that assertion before coming
// here. A null name is replaced by an empty one because holding reads its characters directly.
TyDbObjectId tydbRecordInPlace(const TyDbSymbolTable& table, const char16_t* name)
{
    return table.mpRecords->holding(name ? name : u"");
}

// Membership is decided by the list and not by the record's owner. An erased record is still
// listed, but the answer for it is false.
bool TyDbSymbolTable::has(TyDbObjectId id) const
{
    assertReadEnabled();
    for (const TyDbObjectId& recordId : mpRecords->mIds) {
        if (recordId == id)
            return !id.isErased();
    }
    return false;
}

// For callers that have no use for the new id.
Tyrn::ErrorStatus TyDbSymbolTable::add(TyDbSymbolTableRecord* pRecord)
{
    TyDbObjectId recordId;
    return add(recordId, pRecord);
}

// Enters a record in the table and, if it has no id yet, in the database. The tests that can
// refuse it come before the write assertion and before any change to the record or the list.
Tyrn::ErrorStatus TyDbSymbolTable::add(TyDbObjectId& recordId, TyDbSymbolTableRecord* pRecord)
{
    if (!pRecord)
        return Tyrn::eNullObjectPointer;
    if (!database())
        return Tyrn::eNotInDatabase;
    if (!pRecord->isKindOf(recordClass()))
        return Tyrn::eWrongObjectType;
    if (!mayAdd(pRecord))
        return Tyrn::eAlreadyInDb;
    if (pRecord->mName.isEmpty())
        return Tyrn::eInvalidSymbolTableName;
    // The duplicate check runs on the name that nameForNewRecord gives back, and this is also the
    // name stored in the record.
    const TyString name = nameForNewRecord(pRecord->mName);
    // Erased records are left out, so the name of an erased record can be used again.
    if (!mpRecords->find(name, false).isNull())
        return Tyrn::eDuplicateRecordName;
    assertWriteEnabled();
    // A record that already has an id, such as a clone, is in the database and must not be added a
    // second time; its id is picked up below.
    if (pRecord->objectId().isNull()) {
        // The last step that can fail. The name, the owner and the list are changed after it, so a
        // failure leaves the table as it was.
        if (const Tyrn::ErrorStatus es = database()->addTyDbObject(recordId, pRecord); es != Tyrn::eOk)
            return es;
    }
    recordId = pRecord->objectId();
    pRecord->mName = name;
    // With the owner set and the id in the list, mayAdd refuses the same record from now on.
    pRecord->setOwnerId(objectId());
    mpRecords->mIds.push_back(recordId);
    tydbSymbolNamesChanged();
    return Tyrn::eOk;
}

// A record may come in when no table holds it: without owner, or given this table as owner
// but not entered yet (a clone made for this table).
bool TyDbSymbolTable::mayAdd(const TyDbSymbolTableRecord* pRecord) const
{
    // A record of another database is refused; one that has no database yet goes on to the owner
    // test.
    if (pRecord->database() && pRecord->database() != database())
        return false;
    if (pRecord->ownerId().isNull())
        return true;
    const auto& ids = mpRecords->mIds;
    // The search of the list keeps an id from being entered twice when the owner is already this
    // table.
    return pRecord->ownerId() == objectId() && std::find(ids.begin(), ids.end(), pRecord->objectId()) == ids.end();
}

// Gives the request back unchanged. Whatever is returned here is what add checks for duplicates
// and stores.
TyString TyDbSymbolTable::nameForNewRecord(const TyString& requestedName) const
{
    return requestedName;
}

// The caller owns the iterator and deletes it.
Tyrn::ErrorStatus TyDbSymbolTable::newIterator(TyDbSymbolTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const
{
    assertReadEnabled();
    // Held until the iterator owns it, so that memory running out part way leaks nothing.
    std::unique_ptr<TyDbSymbolTableIterator::Imp> pImp(new TyDbSymbolTableIterator::Imp);
    // A copy, so records added later are not visited and cannot upset the walk. Whether a record
    // is erased is still asked of its id at each step.
    pImp->mIds = mpRecords->mIds;
    pIterator = new TyDbSymbolTableIterator(pImp.get());
    // Given up only after the constructor has taken the pointer; otherwise both owners would
    // delete it.
    pImp.release();
    pIterator->start(atBeginning, skipDeleted);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSymbolTable::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // The count and the loop apply the same filter by filer type. They have to agree, because the
    // reader takes exactly as many ids as the count says.
    pFiler->writeUInt32(tydbFiledOwnedCount(pFiler->filerType(), mpRecords->mIds));
    for (const TyDbObjectId& id : mpRecords->mIds)
        if (tydbFilesOwnedId(pFiler->filerType(), id))
            pFiler->writeHardOwnershipId(id);
    return pFiler->filerStatus();
}

// Collects the new list in a local vector and swaps it in once every read has succeeded; until
// then the table keeps its old records.
Tyrn::ErrorStatus TyDbSymbolTable::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    uint32_t count = 0;
    if (pFiler->readUInt32(&count) != Tyrn::eOk)
        return pFiler->filerStatus();
    // Turns away a count that the remaining data cannot hold, before the loop starts: 1000 ids
    // with 200 bytes left ends as eEndOfFile.
    if (count > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    // A record that an id translation could not map comes back null and is dropped.
    std::vector<TyDbObjectId> ids;
    for (uint32_t i = 0; i < count && pFiler->filerStatus() == Tyrn::eOk; ++i) {
        TyDbHardOwnershipId id;
        pFiler->readHardOwnershipId(&id);
        if (!id.isNull())
            ids.push_back(id);
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(hostPart);
    // Replaces the list and does not merge: the ids held before leave with the local vector.
    mpRecords->mIds.swap(ids);
    tydbSymbolNamesChanged();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSymbolTable::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbSymbolTable");
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(tydbFiledOwnedCount(pFiler->filerType(), mpRecords->mIds)));
    for (const TyDbObjectId& id : mpRecords->mIds)
        if (tydbFilesOwnedId(pFiler->filerType(), id))
            pFiler->writeObjectId(TyDb::kDxfHardOwnershipId, id);
    return pFiler->filerStatus();
}

// The text counterpart of dwgInFields, with the same commit at the end. Each item must have the
// expected group, or the read stops with eBadDxfSequence.
Tyrn::ErrorStatus TyDbSymbolTable::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbSymbolTable"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != TyDb::kDxfInt32 || item.resval.rlong < 0)
        return Tyrn::eBadDxfSequence;
    const int32_t count = item.resval.rlong;
    // A null record is dropped, as the binary form drops it, so that both forms read back alike.
    std::vector<TyDbObjectId> ids;
    // No space is reserved from the count. The vector grows with the ids really read, so a count
    // that is too large ends in a failed read or a wrong group.
    for (int32_t i = 0; i < count; ++i) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
            return es;
        if (item.restype != TyDb::kDxfHardOwnershipId)
            return Tyrn::eBadDxfSequence;
        TyDbObjectId id;
        tydbGetObjectId(id, item.resval.rlname);
        if (!id.isNull())
            ids.push_back(id);
    }
    storeHostPart(hostPart);
    mpRecords->mIds.swap(ids);
    tydbSymbolNamesChanged();
    return Tyrn::eOk;
}

// ----- TyDbSymbolTableRecord

TyDbSymbolTableRecord::TyDbSymbolTableRecord() = default;

TyDbSymbolTableRecord::~TyDbSymbolTableRecord() = default;

Tyrn::ErrorStatus TyDbSymbolTableRecord::getName(TyString& name) const
{
    assertReadEnabled();
    name = mName;
    return Tyrn::eOk;
}

TyString TyDbSymbolTableRecord::name() const
{
    assertReadEnabled();
    return mName;
}

// Checks the characters, then the owning table for another record of that name, and changes the
// name last. A record without an owner has no table to ask and passes on its characters alone.
Tyrn::ErrorStatus TyDbSymbolTableRecord::setName(const char16_t* name)
{
    const TyString newName(name);
    if (!isValidName(newName))
        return Tyrn::eInvalidSymbolTableName;
    const TyDbObjectId tableId = ownerId();
    // Reached through the stub, so the table need not be open.
    const TyDbSymbolTable* pTable = tableId.isNull() ? nullptr : TyDbSymbolTable::cast(tableId.stub()->mpObject);
    // The record's own id is excepted so that a change of case alone works: renaming "walls" to
    // "Walls" would otherwise clash with itself.
    if (pTable && !pTable->mpRecords->find(newName, false, objectId()).isNull())
        return Tyrn::eDuplicateRecordName;
    assertWriteEnabled();
    mName = newName;
    tydbSymbolNamesChanged();
    return Tyrn::eOk;
}

// Merges a record into a table that already exists at the destination. A record of the same name
// there stands in for the clone; otherwise a clone is made and added.
Tyrn::ErrorStatus TyDbSymbolTableRecord::subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone,
                                                       TyDbIdMapping& idMap, bool isPrimary) const
{
    pClone = nullptr;
    TyDbSymbolTable* pTable = TyDbSymbolTable::cast(pOwner);
    // When the owner is not a table, or the table is itself a clone, the base class does the whole
    // job and no names are compared.
    if (!pTable || idMap.imp()->isClone(pTable->objectId()))
        return TyDbObject::subWblockClone(pOwner, pClone, idMap, isPrimary);
    // References to the source record are mapped to the one already there: "Walls" goes to an
    // existing "WALLS". pClone stays null, as nothing new was made.
    if (const TyDbObjectId existing = pTable->mpRecords->find(mName, false); !existing.isNull())
        return idMap.assign(TyDbIdPair(objectId(), existing, false, isPrimary, true));
    // Tested before cloning, so that no clone is made that could not be entered afterwards.
    if (!pTable->isWriteEnabled())
        return Tyrn::eWasNotOpenForWrite;
    if (const Tyrn::ErrorStatus es = TyDbObject::subWblockClone(pOwner, pClone, idMap, isPrimary);
        es != Tyrn::eOk || !pClone)
        return es;
    return pTable->add(static_cast<TyDbSymbolTableRecord*>(pClone));
}

bool TyDbSymbolTableRecord::isExemptFromChecks() const
{
    assertReadEnabled();
    return mExemptFromChecks;
}

// Any value of flag other than 0 sets the exemption; 0 clears it.
Tyrn::ErrorStatus tydbSetExemptCheckFlag(TyDbSymbolTableRecord* pRecord, int flag)
{
    if (!pRecord)
        return Tyrn::eNullObjectPointer;
    pRecord->assertWriteEnabled();
    pRecord->mExemptFromChecks = flag != 0;
    return Tyrn::eOk;
}

// The name and then the flag follow the base class fields; dwgInHostPart reads them in that order.
Tyrn::ErrorStatus TyDbSymbolTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeString(mName);
    pFiler->writeBool(mExemptFromChecks);
    return pFiler->filerStatus();
}

// Reads into the part and leaves the record alone, so that a caller can go on to read further
// fields and store all of it once nothing can fail.
Tyrn::ErrorStatus TyDbSymbolTableRecord::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    TyString name;
    bool exempt = false;
    pFiler->readString(name);
    pFiler->readBool(&exempt);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    part.imp()->mRecordName = std::move(name);
    part.imp()->mRecordExemptFromChecks = exempt;
    return Tyrn::eOk;
}

// The commit step for both file forms, declared noexcept so that a read cannot fail halfway
// through storing. The name is swapped and not copied; the old one goes away with the part.
void TyDbSymbolTableRecord::storeHostPart(TyDbFiledHostPart& part) noexcept
{
    TyDbObject::storeHostPart(part);
    std::swap(mName, part.imp()->mRecordName);
    tydbSymbolNamesChanged();
    mExemptFromChecks = part.imp()->mRecordExemptFromChecks;
}

Tyrn::ErrorStatus TyDbSymbolTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSymbolTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbSymbolTableRecord");
    pFiler->writeString(TyDb::kDxfSymbolTableName, mName);
    pFiler->writeBool(kExemptGroup, mExemptFromChecks);
    return pFiler->filerStatus();
}

// Expects the marker, the name and the flag in the order dxfOutFields writes them. The part is
// filled after both items have been checked.
Tyrn::ErrorStatus TyDbSymbolTableRecord::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbSymbolTableRecord"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != TyDb::kDxfSymbolTableName)
        return Tyrn::eBadDxfSequence;
    // The text is the filer's until its next read: copy it first.
    TyString name(item.resval.rstring);
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != kExemptGroup)
        return Tyrn::eBadDxfSequence;
    part.imp()->mRecordName = std::move(name);
    part.imp()->mRecordExemptFromChecks = item.resval.rint != 0;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSymbolTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

// ----- TyDbSymbolTableIterator

TyDbSymbolTableIterator::TyDbSymbolTableIterator(Imp* pImp) : mpImp(pImp) {}

TyDbSymbolTableIterator::~TyDbSymbolTableIterator()
{
    delete mpImp;
}

// Puts the index at one end and moves it past erased records if asked. An empty list gives 0 or
// -1, and done is true for both.
void TyDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted)
{
    mpImp->mIndex = atBeginning ? 0 : int(mpImp->mIds.size()) - 1;
    while (mpImp->skips(skipDeleted))
        mpImp->mIndex += atBeginning ? 1 : -1;
}

bool TyDbSymbolTableIterator::done() const
{
    return mpImp->mIndex < 0 || mpImp->mIndex >= int(mpImp->mIds.size());
}

// Moves at least one place, then on over erased records: with the middle one of three erased, a
// step forward from index 0 goes to 2.
void TyDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
    do {
        mpImp->mIndex += forward ? 1 : -1;
    } while (mpImp->skips(skipDeleted));
}

// Leaves id as it was when the walk is over.
Tyrn::ErrorStatus TyDbSymbolTableIterator::getRecordId(TyDbObjectId& id) const
{
    if (done())
        return Tyrn::eInvalidIndex;
    id = mpImp->mIds[size_t(mpImp->mIndex)];
    return Tyrn::eOk;
}

// pRecord is null when the walk is over; otherwise the result is that of the opening.
Tyrn::ErrorStatus TyDbSymbolTableIterator::getRecord(TyDbSymbolTableRecord*& pRecord, TyDb::OpenMode mode,
                                                     bool openErasedRecord) const
{
    pRecord = nullptr;
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = getRecordId(id); es != Tyrn::eOk)
        return es;
    return tydbOpenObject(pRecord, id, mode, openErasedRecord);
}
