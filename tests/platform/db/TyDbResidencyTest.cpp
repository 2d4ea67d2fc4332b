// Objects the host pages out of memory: their ids stay valid but are not resident until the next
// opening pages them in.
#include "TyDbTestFixture.h"

#include "db/TyDbObjectPointer.h"

TEST_F(DbTest, APagedOutObjectIsNotResidentUntilItIsOpenedAgain)
{
    const TyDbObjectId id = addToDictionary(db(), u"Note", new TyDbTestNote);
    EXPECT_TRUE(id.isResident());
    EXPECT_FALSE(TyDbObjectId().isResident());

    ASSERT_EQ(tydbPageOutForTests(id), Tyrn::eOk);
    EXPECT_FALSE(id.isResident());
    EXPECT_TRUE(id.isValid());
    EXPECT_FALSE(id.isErased());

    TyDbObjectPointer<TyDbTestNote> pNote(id, TyDb::kForRead);
    ASSERT_EQ(pNote.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(id.isResident());
    EXPECT_EQ(tydbPageOutForTests(id), Tyrn::eWasOpenForRead);
    pNote.close();

    {
        TyDbObjectPointer<TyDbTestNote> pWriting(id, TyDb::kForWrite);
        EXPECT_EQ(tydbPageOutForTests(id), Tyrn::eWasOpenForWrite);
        pWriting->erase();
    }
    ASSERT_EQ(tydbPageOutForTests(id), Tyrn::eOk);
    EXPECT_FALSE(id.isResident());
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(tydbPageOutForTests(TyDbObjectId()), Tyrn::eNullObjectId);
}
