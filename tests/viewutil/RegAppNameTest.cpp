/*
 * Checks how validateRegAppName finds an application name in a database's table and, when asked,
 * adds a missing one. The tests compare both the returned status and the table's contents
 * afterwards, which the fixture's helpers read directly instead of through the function under
 * test. Failures are covered too: no database, no table, an unacceptable name and a table that is
 * open elsewhere.
 */
#include "viewutil/TyDbViewRepUtilLayoutIds.h"

#include "ViewUtilTestSupport.h"

#include "db/TyDbObjectPointer.h"
#include "db/TyDbRegAppTable.h"

#include <gtest/gtest.h>

using namespace TyDbViewRepUtil;

namespace {

class RegAppName : public ViewUtilTest {
protected:
    // A table that cannot be opened also gives false, so the open status is checked separately to
    // tell that apart from a missing name.
    bool isRegistered(const char16_t* name)
    {
        TyDbObjectPointer<TyDbRegAppTable> pTable(db()->regAppTableId(), TyDb::kForRead);
        EXPECT_EQ(pTable.openStatus(), Tyrn::eOk);
        return pTable && pTable->has(name);
    }

    // Read access to the table is enough here, because only the record itself is opened for write
    // and erased.
    void eraseRegApp(const char16_t* name)
    {
        TyDbObjectPointer<TyDbRegAppTable> pTable(db()->regAppTableId(), TyDb::kForRead);
        TyDbObjectId recordId;
        ASSERT_EQ(pTable->getAt(name, recordId), Tyrn::eOk);
        TyDbObjectPointer<TyDbRegAppTableRecord> pRecord(recordId, TyDb::kForWrite);
        ASSERT_EQ(pRecord->erase(), Tyrn::eOk);
    }
};

}

TEST_F(RegAppName, AddsAMissingNameOnlyWhenAsked)
{
    ASSERT_EQ(validateRegAppName(db(), u"KEPT_APP", true), Tyrn::eOk);
    ASSERT_EQ(validateRegAppName(db(), u"ERASED_APP", true), Tyrn::eOk);
    eraseRegApp(u"ERASED_APP");

    struct Case { const char16_t* what; const char16_t* name; bool add; Tyrn::ErrorStatus expected; bool registered; };
    // The cases share one database and their order matters: ERASED_APP must be looked up without
    // adding before the last case registers it again.
    const Case cases[] = {
        {u"registered, not asked to add", u"KEPT_APP", false, Tyrn::eOk, true},
        {u"registered, asked to add", u"KEPT_APP", true, Tyrn::eOk, true},
        {u"the host's own name", u"TYRN", false, Tyrn::eOk, true},
        {u"missing, not asked to add", u"MISSING_APP", false, Tyrn::eRegappNotFound, false},
        {u"erased record, not asked to add", u"ERASED_APP", false, Tyrn::eRegappNotFound, false},
        {u"missing, asked to add", u"NEW_APP", true, Tyrn::eOk, true},
        {u"erased record, asked to add", u"ERASED_APP", true, Tyrn::eOk, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.what).utf8());
        EXPECT_EQ(validateRegAppName(db(), c.name, c.add), c.expected);
        EXPECT_EQ(isRegistered(c.name), c.registered);
    }
}

TEST_F(RegAppName, NeedsADatabaseWithAnApplicationTable)
{
    EXPECT_EQ(validateRegAppName(nullptr, u"ANY_APP", true), Tyrn::eNoDocument);
    // Built with false, this database has no application table, which the next assertion confirms
    // before the call relies on it.
    TyDbDatabase empty(false);
    ASSERT_TRUE(empty.regAppTableId().isNull());
    EXPECT_EQ(validateRegAppName(&empty, u"ANY_APP", true), Tyrn::eNullBlockName);
}

TEST_F(RegAppName, RecordThatCannotBeAddedLeavesTheTableUnchanged)
{
    EXPECT_EQ(validateRegAppName(db(), u"BAD|NAME", true), Tyrn::eInvalidSymbolTableName);
    EXPECT_FALSE(isRegistered(u"BAD|NAME"));

    // Another reader keeps the table from being upgraded to write.
    TyDbObjectPointer<TyDbRegAppTable> pOtherReader(db()->regAppTableId(), TyDb::kForRead);
    ASSERT_EQ(pOtherReader.openStatus(), Tyrn::eOk);
    EXPECT_EQ(validateRegAppName(db(), u"BLOCKED_APP", true), Tyrn::eHadMultipleReaders);
    // Asked through the reader that is already open, which also keeps it in use until after the
    // refused call.
    EXPECT_FALSE(pOtherReader->has(u"BLOCKED_APP"));
}
