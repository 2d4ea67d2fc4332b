// An object written several times while it is open for write once: undo and redo put back the
// state before the first change of each group, also of groups that start or end while the object
// is open; a take-back scope that starts while it is open takes back to the state of its start;
// reactors hear of the opening and of the change once; a drawing marked unmodified while the
// object is open is marked modified again by the next write; and an allocation failing anywhere
// in such an opening leaves the object and the undo records as they were.
#include "TyDbTestFixture.h"
#include "TyHvAllocationSweep.h"
#include "TyHvFailingAllocation.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbUndoController.h"

#include <iterator>
#include <vector>

namespace {

// Counts what an object's reactor hears.
class CountingReactor : public TyDbObjectReactor {
public:
    void openedForModify(const TyDbObject*) override { ++mOpenedForModify; }
    void modified(const TyDbObject*) override { ++mModified; }

    int mOpenedForModify = 0;
    int mModified = 0;
};

class RepeatedWriteTest : public DbTest {
protected:
    TyDbUndoController* undo() { return db()->undoController(); }

};

// One step inside a single write opening of the note: a write of a value, or the start or end
// of an undo group.
struct Step {
    enum Kind { kWrite, kStartGroup, kEndGroup } kind;
    int32_t value = 0;
};

struct UndoCase {
    const char* name;
    std::vector<Step> steps;
    // The note's value after each undo in turn, the last of them with nothing left to undo;
    // then after redoing all of them.
    std::vector<int32_t> afterEachUndo;
    int32_t afterRedoingAll;
};

TEST_F(RepeatedWriteTest, UndoAndRedoOfWritesInOneOpeningFollowTheGroups)
{
    using S = Step;
    const UndoCase cases[] = {
        {"three writes in one group",
         {{S::kStartGroup}, {S::kWrite, 1}, {S::kWrite, 2}, {S::kWrite, 3}, {S::kEndGroup}},
         {0},
         3},
        {"a group that starts after the first write",
         {{S::kWrite, 1}, {S::kStartGroup}, {S::kWrite, 2}, {S::kWrite, 3}, {S::kEndGroup}},
         {1},
         3},
        {"two groups one after the other",
         {{S::kStartGroup}, {S::kWrite, 1}, {S::kWrite, 2}, {S::kEndGroup}, {S::kStartGroup}, {S::kWrite, 3},
          {S::kWrite, 4}, {S::kEndGroup}},
         {2, 0},
         4},
        {"a write after its group ended",
         {{S::kStartGroup}, {S::kWrite, 1}, {S::kEndGroup}, {S::kWrite, 2}},
         {0},
         2},
    };
    const char16_t* keys[] = {u"first", u"second", u"third", u"fourth"};
    static_assert(std::size(keys) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const UndoCase& c = cases[i];
        SCOPED_TRACE(c.name);
        undo()->clear();
        const TyDbObjectId noteId = addNote(keys[i], 0);
        {
            TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
            for (const Step& step : c.steps) {
                if (step.kind == Step::kWrite)
                    pNote->setValue(step.value);
                else if (step.kind == Step::kStartGroup)
                    undo()->startUndoGroup();
                else
                    undo()->endUndoGroup();
            }
        }
        ASSERT_EQ(undo()->numUndoGroups(), int(c.afterEachUndo.size()));
        for (int32_t expected : c.afterEachUndo) {
            ASSERT_EQ(undo()->undo(), Tyrn::eOk);
            EXPECT_EQ(valueOf(noteId), expected);
        }
        for (size_t i = 0; i < c.afterEachUndo.size(); ++i)
            ASSERT_EQ(undo()->redo(), Tyrn::eOk);
        EXPECT_EQ(valueOf(noteId), c.afterRedoingAll);
    }
}

TEST_F(RepeatedWriteTest, AScopeStartedWhileTheObjectIsOpenTakesBackToItsOwnStart)
{
    const TyDbObjectId noteId = addNote(u"note", 0);
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        pNote->setValue(1);
        {
            TyDbTakeBackScope outer(db());
            pNote->setValue(2);
            {
                TyDbTakeBackScope inner(db());
                pNote->setValue(3);
                pNote->setValue(4);
            }
            EXPECT_EQ(pNote->value(), 2);
            pNote->setValue(5);
        }
        EXPECT_EQ(pNote->value(), 1);
    }
    EXPECT_EQ(valueOf(noteId), 1);
}

TEST_F(RepeatedWriteTest, ReactorsHearOfTheOpeningAndTheChangeOncePerOpening)
{
    const TyDbObjectId noteId = addNote(u"note", 0);
    CountingReactor reactor;
    {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForRead);
        pNote->addReactor(&reactor);
    }
    for (int opening = 1; opening <= 2; ++opening) {
        TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
        pNote->setValue(1);
        pNote->setValue(1);
        pNote->setValue(2);
        EXPECT_EQ(reactor.mOpenedForModify, opening);
        pNote->close();
        EXPECT_EQ(reactor.mModified, opening);
    }
}

TEST_F(RepeatedWriteTest, AWriteAfterTheDrawingWasMarkedUnmodifiedMarksItAgain)
{
    const TyDbObjectId noteId = addNote(u"note", 0);
    TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
    pNote->setValue(1);
    db()->setModified(false);
    pNote->setValue(2);
    EXPECT_TRUE(db()->isModified());
    EXPECT_TRUE(pNote->isModified());
}

// Writing the note three times in one opening inside an undo group and a take-back scope that is
// kept, each allocation of operator new failing in turn: a run that fails leaves the note as it was and no undo
// group; one that succeeds leaves the last value, and its undo puts back the first.
TEST_F(RepeatedWriteTest, AnAllocationFailingInAnOpeningOfSeveralWritesLeavesTheNoteAndTheRecords)
{
    using TyHvAllocationSweep::Outcome;
    using TyHvAllocationSweep::Source;
    const TyDbObjectId noteId = addNote(u"note", 0);
    // The noted states and the undo records are made by operator new; the platform heap makes
    // nothing here.
    {
        const Source source = Source::OperatorNew;
        const auto prepare = [&] {
            undo()->clear();
            TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
            pNote->setValue(0);
        };
        const auto operation = [&] {
            TyDbTakeBackScope scope(db());
            TyDbUndoGroup group(db());
            TyDbObjectPointer<TyDbTestNote> pNote(noteId, TyDb::kForWrite);
            if (pNote.openStatus() != Tyrn::eOk)
                return pNote.openStatus();
            for (int32_t value = 1; value <= 3; ++value)
                pNote->setValue(value);
            scope.keep();
            return Tyrn::eOk;
        };
        const uint64_t runs = TyHvAllocationSweep::sweep(source, prepare, operation, [&](uint64_t n, const Outcome& outcome) {
            SCOPED_TRACE(n);
            if (outcome.failed()) {
                EXPECT_EQ(valueOf(noteId), 0);
                EXPECT_EQ(undo()->numUndoGroups(), 0);
                return;
            }
            EXPECT_EQ(valueOf(noteId), 3);
            ASSERT_EQ(undo()->undo(), Tyrn::eOk);
            EXPECT_EQ(valueOf(noteId), 0);
        });
        EXPECT_GT(runs, 0u);
    }
}

}
