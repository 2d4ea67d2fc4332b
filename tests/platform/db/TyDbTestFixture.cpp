/*
 * Prepares and clears the surroundings of a database test and offers helpers for files, objects
 * and application names. SetUp() brings the run-time and the host to a known state, registers the
 * test classes and makes a temporary folder; TearDown() undoes this in an order that lets the
 * database go first. The object helpers open their container for writing, add the object and close
 * it again, handing back an id where there is one to give.
 */
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"
#include "pal/TyPal.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

void writeFieldsBeforeXData(TyDbMemoryDwgFiler& filer, uint32_t partCount)
{
    // The order is fixed by the reader of these fields. The zero is a count, so no ids follow it.
    filer.writeHandle(TyDbHandle());
    filer.writeSoftPointerId(TyDbSoftPointerId());
    filer.writeUInt32(0);
    filer.writeHardOwnershipId(TyDbHardOwnershipId());
    filer.writeUInt32(partCount);
}

void DbTest::SetUp()
{
    tyrxInitRuntime();
    tyrxResetRuntimeForTests();
    tydbInitHost();
    tydbResetHostForTests();
    // Registration comes after both resets, so that the test classes are added to the fresh
    // registries and not cleared with the old ones.
    registerDbTestClasses();
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/tydbtest.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
}

void DbTest::TearDown()
{
    // The drawing is destroyed while the host and the class registries it relies on are still in
    // place.
    mpDatabase.reset();
    tydbResetHostForTests();
    tyrxResetRuntimeForTests();
    std::filesystem::remove_all(mFolder);
}

TyDbDatabase* DbTest::db()
{
    if (!mpDatabase)
        mpDatabase = std::make_unique<TyDbDatabase>();
    return mpDatabase.get();
}

TyString DbTest::pathOf(const char* fileName) const
{
    return tyFromPosixPath(mFolder + "/" + fileName);
}

std::vector<uint8_t> DbTest::bytesOf(const char* fileName) const
{
    std::ifstream in(mFolder + "/" + fileName, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not a failure.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void DbTest::writeBytes(const char* fileName, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(mFolder + "/" + fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TyDbObjectId DbTest::addToDictionary(TyDbDatabase* pDatabase, const char16_t* key, TyDbObject* pObject)
{
    TyDbObjectPointer<TyDbDictionary> pDictionary(pDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId id;
    // The check is an EXPECT because a gtest ASSERT returns without a value and cannot be used in
    // a function that returns one. After a failure the id handed back may be null.
    EXPECT_EQ(pDictionary->setAt(key, pObject, id), Tyrn::eOk);
    pObject->close();
    return id;
}

TyDbObjectId DbTest::addNote(const char16_t* key, int32_t value)
{
    TyDbTestNote* pNote = new TyDbTestNote;
    pNote->setValue(value);
    return addToDictionary(db(), key, pNote);
}

int32_t DbTest::valueOf(TyDbObjectId id)
{
    // The last argument lets an erased note be opened too, so tests can look at a value after an
    // erase.
    TyDbObjectPointer<TyDbTestNote> pNote(id, TyDb::kForRead, true);
    return pNote->value();
}

TyDbObjectId DbTest::addToModelSpace(TyDbDatabase* pDatabase, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(pDatabase->modelSpaceId(), TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

void DbTest::registerApp(TyDbDatabase* pDatabase, const char16_t* appName)
{
    TyDbObjectPointer<TyDbRegAppTable> pApps(pDatabase->regAppTableId(), TyDb::kForWrite);
    TyDbRegAppTableRecord* pRecord = new TyDbRegAppTableRecord;
    pRecord->setName(appName);
    ASSERT_EQ(pApps->add(pRecord), Tyrn::eOk);
    pRecord->close();
}
