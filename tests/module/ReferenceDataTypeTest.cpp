/*
 * Tests the process-wide registry that finds reference data types by name. The module's own types
 * are present from the start, while the tests add local ones that leave the registry when they are
 * destroyed, so no test entry outlives its test.
 */
#include "partslist/ReferenceDataType.h"

#include <gtest/gtest.h>

namespace {

// A minimal type with a free choice of name; the serializing methods do nothing because only
// registration is tested.
class TestDataType : public ReferenceDataType {
public:
    explicit TestDataType(const char16_t* name) : mName(name) {}
    const TyString& typeName() const override { return mName; }
    void serialize(Argument*) override {}
    void unserialize(const Argument&) override {}

private:
    TyString mName;
};

TEST(ReferenceDataTypes, PartsAndBendTypesAreRegisteredBeforeAnyDocumentIsOpened)
{
    const char16_t* names[] = {u"PART_DATA", u"BEND_DATA"};
    for (const char16_t* name : names) {
        SCOPED_TRACE(TyString(name).utf8());
        ReferenceDataType* pType = ReferenceDataType::findReferenceDataType(name);
        ASSERT_NE(pType, nullptr);
        EXPECT_EQ(pType->typeName(), TyString(name));
        EXPECT_FALSE(pType->isDataObjectValid());
    }
}

TEST(ReferenceDataTypes, LookupIsExactAndCaseSensitive)
{
    EXPECT_EQ(ReferenceDataType::findReferenceDataType(u"part_data"), nullptr);
    // The trailing space counts, so names are not trimmed before the comparison.
    EXPECT_EQ(ReferenceDataType::findReferenceDataType(u"PART_DATA "), nullptr);
    EXPECT_EQ(ReferenceDataType::findReferenceDataType(TyString()), nullptr);
}

TEST(ReferenceDataTypes, ASecondTypeUnderATakenNameIsNotRegistered)
{
    // Remembered first, so the later lookup can prove that the original entry was neither replaced
    // nor removed.
    ReferenceDataType* pModuleType = ReferenceDataType::findReferenceDataType(u"PART_DATA");
    TestDataType impostor(u"PART_DATA");
    impostor.registerType();
    EXPECT_EQ(ReferenceDataType::findReferenceDataType(u"PART_DATA"), pModuleType);

    TestDataType first(u"TEST_DATA");
    TestDataType second(u"TEST_DATA");
    first.registerType();
    second.registerType();
    // The first registration wins; the second is ignored without an error.
    EXPECT_EQ(ReferenceDataType::findReferenceDataType(u"TEST_DATA"), &first);
}

TEST(ReferenceDataTypes, ADestroyedTypeIsNotAnsweredAnyMore)
{
    {
        TestDataType scoped(u"SCOPED_DATA");
        scoped.registerType();
        EXPECT_EQ(ReferenceDataType::findReferenceDataType(u"SCOPED_DATA"), &scoped);
    }
    EXPECT_EQ(ReferenceDataType::findReferenceDataType(u"SCOPED_DATA"), nullptr);
    // Removing one type must leave the others findable.
    EXPECT_NE(ReferenceDataType::findReferenceDataType(u"PART_DATA"), nullptr);
}

TEST(ReferenceDataTypes, WithoutAStoreObjectNothingCanBeOpenedOrEnsured)
{
    ReferenceDataType* pType = ReferenceDataType::findReferenceDataType(u"BEND_DATA");
    ASSERT_NE(pType, nullptr);
    EXPECT_FALSE(pType->ensureDataObject());
    EXPECT_EQ(pType->openForWrite(), nullptr);
}

}
