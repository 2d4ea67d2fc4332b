#pragma once
// The state every database test starts from: the run-time registries as the run-time start made
// them plus the database classes and the test classes, default application services, a folder
// of the test's own for files, and a default drawing made on demand.
#include "TyDbTestClasses.h"
#include "db/TyDbDatabase.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TyDbMemoryDwgFiler;

inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

// Writes the fields an object files ahead of its extended data, as a file holds them for an
// object without owner or reactors, then the count of extended-data parts that follow.
void writeFieldsBeforeXData(TyDbMemoryDwgFiler& filer, uint32_t partCount);

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The default drawing of this test, made on first use.
    TyDbDatabase* db();
    // A Windows-style path of a file in the test's own folder.
    TyString pathOf(const char* fileName) const;
    std::vector<uint8_t> bytesOf(const char* fileName) const;
    void writeBytes(const char* fileName, const std::vector<uint8_t>& bytes) const;

    // Adds an object to the named-objects dictionary under `key` and closes it.
    TyDbObjectId addToDictionary(TyDbDatabase* pDatabase, const char16_t* key, TyDbObject* pObject);
    // Appends an entity to model space and closes it.
    TyDbObjectId addToModelSpace(TyDbDatabase* pDatabase, TyDbEntity* pEntity);
    // Adds an application name to the database's registered applications.
    void registerApp(TyDbDatabase* pDatabase, const char16_t* appName);
    // A test note holding the value, added to the default drawing's named-objects dictionary.
    TyDbObjectId addNote(const char16_t* key, int32_t value);
    // The value a test note holds, erased or not.
    int32_t valueOf(TyDbObjectId id);

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::string mFolder;
};
