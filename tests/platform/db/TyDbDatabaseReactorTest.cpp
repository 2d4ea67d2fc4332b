// Database reactors: what a reactor added to a database hears of its objects being appended,
// opened for change, modified and erased, in order and only while it is added.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabaseReactor.h"
#include "db/TyDbObjectPointer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes each notification as "event handle", so that a test compares the whole sequence.
class RecordingReactor : public TyDbDatabaseReactor {
public:
    // Holds the notifications in the order they arrived, each with the object's handle as a
    // decimal number, except goodbye, which names no object.
    std::vector<std::string> heard;
    // The database named by the latest notification. It is kept for comparing addresses and is
    // never dereferenced here.
    const TyDbDatabase* pHeardFrom = nullptr;
    // When set, every object notification removes this reactor from the database that sent it, so
    // the list of reactors changes while it is being notified.
    TyDbDatabaseReactor* pToRemove = nullptr;

    void objectAppended(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override
    {
        record(pDatabase, "appended", pObject);
    }
    void objectOpenedForModify(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override
    {
        record(pDatabase, "openedForModify", pObject);
    }
    void objectModified(const TyDbDatabase* pDatabase, const TyDbObject* pObject) override
    {
        record(pDatabase, "modified", pObject);
    }
    void objectErased(const TyDbDatabase* pDatabase, const TyDbObject* pObject, bool erased) override
    {
        record(pDatabase, erased ? "erased" : "unerased", pObject);
    }
    // Records no handle, and does not go through record(), so pToRemove is not acted on here.
    void goodbye(const TyDbDatabase* pDatabase) override
    {
        pHeardFrom = pDatabase;
        heard.push_back("goodbye");
    }

private:
    // The event is stored before the removal, so this reactor's own list is complete even when it
    // removes another one. The removal is repeated on later events, when that reactor is already
    // gone.
    void record(const TyDbDatabase* pDatabase, const char* event, const TyDbObject* pObject)
    {
        pHeardFrom = pDatabase;
        heard.push_back(std::string(event) + " " + std::to_string(pObject->handle().value()));
        if (pToRemove)
            pDatabase->removeReactor(pToRemove);
    }
};

// Builds the expected text in the same format as RecordingReactor::record, so the two must change
// together.
std::string event(const char* name, TyDbObjectId id)
{
    return std::string(name) + " " + std::to_string(id.handle().value());
}

}

class DatabaseReactorTest : public DbTest {
protected:
    RecordingReactor mReactor;
};

TEST_F(DatabaseReactorTest, AnAppendIsHeardWhenTheAddingOpeningEndsNotAsAModification)
{
    db()->addReactor(&mReactor);
    const TyDbObjectId circle = addToModelSpace(db(), new TyDbTestCircle);
    const TyDbObjectId space = db()->modelSpaceId();
    // Model space is opened and changed to take the circle, so its two events enclose the append.
    // The circle itself gets neither openedForModify nor modified.
    EXPECT_EQ(mReactor.heard, (std::vector<std::string>{event("openedForModify", space), event("appended", circle),
                                                        event("modified", space)}));
    EXPECT_EQ(mReactor.pHeardFrom, db());
}

TEST_F(DatabaseReactorTest, AModificationIsHeardOpenedThenModified)
{
    const TyDbObjectId circle = addToModelSpace(db(), new TyDbTestCircle);
    db()->addReactor(&mReactor);
    {
        TyDbObjectPointer<TyDbTestCircle> pCircle(circle, TyDb::kForWrite);
        pCircle->setRadius(4.0);
        pCircle->setRadius(5.0);
        // Two radius changes under one opening give a single openedForModify, and modified has not
        // been heard while the circle is still open.
        EXPECT_EQ(mReactor.heard, (std::vector<std::string>{event("openedForModify", circle)}));
    }
    EXPECT_EQ(mReactor.heard, (std::vector<std::string>{event("openedForModify", circle), event("modified", circle)}));

    // Cleared so that the next check covers just the second opening, which closes without a change
    // and must stay silent.
    mReactor.heard.clear();
    {
        TyDbObjectPointer<TyDbTestCircle> pUnchanged(circle, TyDb::kForWrite);
    }
    EXPECT_TRUE(mReactor.heard.empty()) << "a write opening that changed nothing";
}

TEST_F(DatabaseReactorTest, EraseAndUneraseAreHeardWithTheirFlag)
{
    const TyDbObjectId circle = addToModelSpace(db(), new TyDbTestCircle);
    db()->addReactor(&mReactor);
    {
        TyDbObjectPointer<TyDbTestCircle> pCircle(circle, TyDb::kForWrite);
        ASSERT_EQ(pCircle->erase(), Tyrn::eOk);
    }
    {
        // The third argument lets an erased object be opened, which is needed to unerase it.
        TyDbObjectPointer<TyDbTestCircle> pCircle(circle, TyDb::kForWrite, true);
        ASSERT_EQ(pCircle->erase(false), Tyrn::eOk);
    }
    EXPECT_EQ(mReactor.heard,
              (std::vector<std::string>{event("openedForModify", circle), event("erased", circle),
                                        event("modified", circle), event("openedForModify", circle),
                                        event("unerased", circle), event("modified", circle)}));
}

TEST_F(DatabaseReactorTest, OnlyTheReactorsOfTheObjectsDatabaseHearWhileAdded)
{
    TyDbDatabase other;
    other.addReactor(&mReactor);
    addToModelSpace(db(), new TyDbTestCircle);
    EXPECT_TRUE(mReactor.heard.empty());

    // The second add must not create a second entry. If it did, the single removal would leave one
    // behind and the next append would be heard.
    db()->addReactor(&mReactor);
    db()->addReactor(&mReactor);
    db()->removeReactor(&mReactor);
    addToModelSpace(db(), new TyDbTestCircle);
    EXPECT_TRUE(mReactor.heard.empty()) << "a reactor added twice is held once";
    other.removeReactor(&mReactor);
}

// Reactors are called in the order they were added, so mReactor removes the second one during the
// first event, before its turn comes.
TEST_F(DatabaseReactorTest, AReactorRemovedDuringANotificationIsNotCalled)
{
    RecordingReactor second;
    mReactor.pToRemove = &second;
    db()->addReactor(&mReactor);
    db()->addReactor(&second);
    addToModelSpace(db(), new TyDbTestCircle);
    // The three are the events of any append: model space opened, circle appended, model space
    // modified.
    EXPECT_EQ(mReactor.heard.size(), 3u);
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(DatabaseReactorTest, ADeletedDatabaseSaysGoodbye)
{
    auto pDatabase = std::make_unique<TyDbDatabase>();
    // The address is saved before the database is deleted and afterwards only compared, never
    // followed.
    const TyDbDatabase* pAddress = pDatabase.get();
    pDatabase->addReactor(&mReactor);
    pDatabase.reset();
    EXPECT_EQ(mReactor.heard, (std::vector<std::string>{"goodbye"}));
    EXPECT_EQ(mReactor.pHeardFrom, pAddress);
}

TEST_F(DatabaseReactorTest, ReadingADrawingAppendsNothing)
{
    addToModelSpace(db(), new TyDbTestCircle);
    ASSERT_EQ(db()->saveAs(pathOf("read.tydwg")), Tyrn::eOk);
    TyDbDatabase reopened(false);
    // The reactor is added before the read, so an append reported while the drawing loads would be
    // recorded.
    reopened.addReactor(&mReactor);
    ASSERT_EQ(reopened.readDwgFile(pathOf("read.tydwg")), Tyrn::eOk);
    EXPECT_TRUE(mReactor.heard.empty());
    reopened.removeReactor(&mReactor);
}
