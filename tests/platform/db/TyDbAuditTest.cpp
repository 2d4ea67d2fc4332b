// Auditing: the tally of the audit information, the base audit of an object and the audit of a
// whole drawing, checking only or fixing.
#include "TyDbTestFixture.h"

#include "db/TyDbAuditInfo.h"
#include "db/TyDbObjectPointer.h"

// Audits a test drawing and compares the returned status, the counts in the audit info and the
// reactors left on a note. The tests that need damage start from addDamagedNote, which gives a
// note one reactor that resolves and one that does not, and keeps the good one in mHealthy;
// mHealthy holds nothing useful before that call. reactorsOf then reads the list back through a
// pointer of its own, so the note must not be open for write at that time.
class AuditTest : public DbTest {
protected:
    // A note whose persistent reactors include an id that names no object.
    TyDbObjectId addDamagedNote()
    {
        // The lookup succeeds although no object has this handle, which leaves an id that is not
        // null and yet names nothing.
        TyDbObjectId nothing;
        EXPECT_EQ(db()->getTyDbObjectId(nothing, true, TyDbHandle(0x7777)), Tyrn::eOk);
        mHealthy = addToDictionary(db(), u"healthy", new TyDbTestNote);
        const TyDbObjectId noteId = addToDictionary(db(), u"damaged", new TyDbTestNote);
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        pNote->addPersistentReactor(mHealthy);
        pNote->addPersistentReactor(nothing);
        return noteId;
    }
    TyDbObjectIdArray reactorsOf(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbObject> pObject(id, TyDb::kForRead);
        return pObject->getPersistentReactors();
    }
    TyDbObjectId mHealthy;
};

TEST_F(AuditTest, TheInfoTalliesWhatIsReportedAndKeepsItsPass)
{
    TyDbAuditInfo info;
    EXPECT_FALSE(info.fixErrors());
    EXPECT_EQ(info.auditPass(), 1);
    // Only positive counts enter the tally: 2, 0 and -3 leave 2, not -1.
    info.errorsFound(2);
    info.errorsFound(0);
    info.errorsFound(-3);
    info.errorsFixed(1);
    EXPECT_EQ(info.numErrors(), 2);
    EXPECT_EQ(info.numFixes(), 1);
    // Pass 3 is not taken, so the info stays in pass 2.
    info.setAuditPass(2);
    info.setAuditPass(3);
    EXPECT_EQ(info.auditPass(), 2);
    EXPECT_TRUE(TyDbAuditInfo(true).fixErrors());
}

TEST_F(AuditTest, ACleanDrawingAuditsWithoutErrors)
{
    TyDbAuditInfo info(true);
    EXPECT_EQ(db()->audit(&info), Tyrn::eOk);
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_EQ(info.auditPass(), 2);
    EXPECT_EQ(db()->audit(nullptr), Tyrn::eNullObjectPointer);
}

TEST_F(AuditTest, AReactorThatNamesNothingIsReportedAndDroppedOnlyWhenFixing)
{
    const TyDbObjectId noteId = addDamagedNote();
    {
        TyDbAuditInfo info;
        EXPECT_EQ(db()->audit(&info), Tyrn::eAuditErrorsFound);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), 0);
        EXPECT_EQ(reactorsOf(noteId).length(), 2);
    }
    TyDbAuditInfo info(true);
    EXPECT_EQ(db()->audit(&info), Tyrn::eAuditFixedAll);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), 1);
    EXPECT_EQ(reactorsOf(noteId), TyDbObjectIdArray{mHealthy});

    TyDbAuditInfo again(true);
    EXPECT_EQ(db()->audit(&again), Tyrn::eOk);
}

TEST_F(AuditTest, TheBaseAuditFixesAnObjectOpenForReadAndChecksOnlyInPassOne)
{
    const TyDbObjectId noteId = addDamagedNote();
    TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
    TyDbAuditInfo info(true);
    // The damage is there, but in pass 2 the base audit does not look for it. The same info then
    // goes back to pass 1, where the damage is found.
    info.setAuditPass(2);
    EXPECT_EQ(pNote->audit(&info), Tyrn::eOk);
    EXPECT_EQ(info.numErrors(), 0);

    info.setAuditPass(1);
    EXPECT_EQ(pNote->audit(&info), Tyrn::eAuditFixedAll);
    EXPECT_EQ(pNote->getPersistentReactors().length(), 1);
    // The repair changes the note, yet afterwards it is open for read only, as before.
    EXPECT_TRUE(pNote->isReadEnabled());
    EXPECT_FALSE(pNote->isWriteEnabled());
    EXPECT_EQ(pNote->audit(nullptr), Tyrn::eOk);
}
