// The host's documents: the current one, the document of a database, and nested locks.
#include "TyDbTestFixture.h"

#include "db/TyDbDocumentManager.h"

TEST_F(DbTest, DocumentsAreFoundByDatabaseAndTheFirstBecomesCurrent)
{
    TyApDocManager* pManager = tyapDocManager();
    EXPECT_EQ(pManager->curDocument(), nullptr);
    TyDbDatabase other;
    TyApDocument* pFirst = pManager->addDocument(db());
    TyApDocument* pSecond = pManager->addDocument(&other);
    // Adding a database a second time answers with the document it already has and makes no new
    // one.
    EXPECT_EQ(pManager->addDocument(db()), pFirst);
    EXPECT_EQ(pManager->curDocument(), pFirst);
    EXPECT_EQ(pManager->document(&other), pSecond);
    EXPECT_EQ(pSecond->database(), &other);

    EXPECT_EQ(pManager->setCurDocument(pSecond), Tyrn::eOk);
    EXPECT_EQ(pManager->curDocument(), pSecond);
    // This document names a known database but was never added to the manager, so it is refused:
    // the manager goes by the document itself, not by its database.
    TyApDocument stray(db());
    EXPECT_EQ(pManager->setCurDocument(&stray), Tyrn::eNotInDatabase);
    pManager->removeDocument(&other);
    // Removing the current document leaves none current; the manager does not fall back to the
    // first one.
    EXPECT_EQ(pManager->curDocument(), nullptr);
    EXPECT_EQ(pManager->document(&other), nullptr);
}

TEST_F(DbTest, DocumentLocksNestAndTheInnermostGivesTheMode)
{
    TyApDocManager* pManager = tyapDocManager();
    TyApDocument* pDocument = pManager->addDocument(db());
    EXPECT_EQ(pDocument->myLockMode(), TyAp::kNotLocked);
    EXPECT_FALSE(pDocument->isWriteLocked());

    ASSERT_EQ(pManager->lockDocument(pDocument, TyAp::kRead), Tyrn::eOk);
    EXPECT_FALSE(pDocument->isWriteLocked());
    ASSERT_EQ(pManager->lockDocument(pDocument, 20), Tyrn::eOk);
    // The innermost lock alone decides the mode, so 20 hides the read lock until it is released
    // and kRead shows again.
    EXPECT_EQ(pDocument->myLockMode(), 20);
    EXPECT_TRUE(pDocument->isWriteLocked());
    EXPECT_EQ(pDocument->lockCount(), 2);

    EXPECT_EQ(pManager->unlockDocument(pDocument), Tyrn::eOk);
    EXPECT_EQ(pDocument->myLockMode(), TyAp::kRead);
    EXPECT_EQ(pManager->unlockDocument(pDocument), Tyrn::eOk);
    // One unlock more than there were locks is refused, and the count stays at 0 instead of going
    // negative.
    EXPECT_EQ(pManager->unlockDocument(pDocument), Tyrn::eNotApplicable);
    EXPECT_EQ(pDocument->lockCount(), 0);

    struct Case {
        TyApDocument* pDocument;
        int mode;
        Tyrn::ErrorStatus expected;
    };
    TyApDocument stray(db());
    const Case refused[] = {{nullptr, TyAp::kWrite, Tyrn::eNullObjectPointer},
                            {pDocument, TyAp::kNone, Tyrn::eInvalidInput},
                            {pDocument, TyAp::kNotLocked, Tyrn::eInvalidInput},
                            {&stray, TyAp::kWrite, Tyrn::eNotInDatabase}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(pManager->lockDocument(c.pDocument, c.mode), c.expected);
    }
    // None of the refused calls may leave a lock behind on the document.
    EXPECT_EQ(pDocument->lockCount(), 0);
}
