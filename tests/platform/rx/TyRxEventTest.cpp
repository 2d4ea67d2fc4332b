/*
 * Tests the event service that passes database events on to its reactors. A test adds reactors to
 * the one global service, fires events by hand and reads what the reactors wrote down. The central
 * rules are the order of delivery, the refusal of bad additions and removals, and the handling of
 * a reactor list that changes while an event is being delivered. The service only points to its
 * reactors, so the tests own them as local variables.
 */
#include "TyRxTestFixture.h"
#include "rx/TyRxEvent.h"

#include <string>
#include <vector>

namespace {
using RxEvents = RxTest;

// Gives an address that stands for a database and is the same on every call, so it can be
// compared. There is no database behind it, and a reactor must not dereference it.
TyDbDatabase* fakeDatabase()
{
    static int msStorage;
    return reinterpret_cast<TyDbDatabase*>(&msStorage);
}

// Writes what it heard, and with it the database and text it was given.
class ArgumentRecorder : public TyRxEventReactor {
public:
    void dwgFileOpened(TyDbDatabase* pDb, const char16_t* fileName) override { record(pDb, fileName); }
    void beginSave(TyDbDatabase* pDb, const char16_t* intendedName) override { record(pDb, intendedName); }
    // Both lists grow together, so equal positions belong to the same event.
    void record(TyDbDatabase* pDb, const char16_t* text)
    {
        databases.push_back(pDb);
        texts.push_back(TyString(text));
    }
    std::vector<TyDbDatabase*> databases;
    std::vector<TyString> texts;
};

TEST_F(RxEvents, ReactorsHearEveryEventInTheOrderTheyWereAdded)
{
    // Both reactors write to the same log, which makes their relative order visible: each event
    // reaches first and then second before the next event is fired.
    std::vector<std::string> log;
    TyRxTestEventReactor first("first", &log);
    TyRxTestEventReactor second("second", &log);
    TyRxEvent* pEvent = tyrxEvent();
    ASSERT_TRUE(pEvent->addReactor(&first));
    ASSERT_TRUE(pEvent->addReactor(&second));

    TyDbDatabase* pDb = fakeDatabase();
    pEvent->fireDatabaseConstructed(pDb);
    pEvent->fireDwgFileOpened(pDb, u"C:\\drawings\\a.dwg");
    pEvent->fireInitialDwgFileOpenComplete(pDb);
    pEvent->fireBeginSave(pDb, u"C:\\drawings\\b.dwg");
    pEvent->fireDxfInComplete(pDb);
    pEvent->fireDatabaseToBeDestroyed(pDb);

    const std::vector<std::string> expected = {
        "first databaseConstructed", "second databaseConstructed",
        "first dwgFileOpened", "second dwgFileOpened",
        "first initialDwgFileOpenComplete", "second initialDwgFileOpenComplete",
        "first beginSave", "second beginSave",
        "first dxfInComplete", "second dxfInComplete",
        "first databaseToBeDestroyed", "second databaseToBeDestroyed",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(RxEvents, ReactorsGetTheDatabaseAndFileNames)
{
    ArgumentRecorder recorder;
    tyrxEvent()->addReactor(&recorder);
    tyrxEvent()->fireDwgFileOpened(fakeDatabase(), u"C:\\drawings\\a.dwg");
    tyrxEvent()->fireBeginSave(fakeDatabase(), u"C:\\drawings\\b.dwg");
    // ArgumentRecorder does not override this event, so three events leave two records.
    tyrxEvent()->fireDatabaseConstructed(fakeDatabase());
    const std::vector<TyDbDatabase*> databases = {fakeDatabase(), fakeDatabase()};
    const std::vector<TyString> texts = {u"C:\\drawings\\a.dwg", u"C:\\drawings\\b.dwg"};
    EXPECT_EQ(recorder.databases, databases);
    EXPECT_EQ(recorder.texts, texts);
}

TEST_F(RxEvents, AddingAndRemovingRefuseWhatTheyCannotDo)
{
    std::vector<std::string> log;
    TyRxTestEventReactor reactor("reactor", &log);
    TyRxEvent* pEvent = tyrxEvent();
    EXPECT_FALSE(pEvent->addReactor(nullptr));
    EXPECT_FALSE(pEvent->removeReactor(&reactor));
    EXPECT_TRUE(pEvent->addReactor(&reactor));
    // If the second addition were accepted, the next event would be logged twice and the size
    // below would be 2.
    EXPECT_FALSE(pEvent->addReactor(&reactor));
    pEvent->fireDatabaseConstructed(fakeDatabase());
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(pEvent->removeReactor(&reactor));
    EXPECT_FALSE(pEvent->removeReactor(&reactor));
    pEvent->fireDatabaseConstructed(fakeDatabase());
    EXPECT_EQ(log.size(), 1u);
}

// Removes `pVictim` and adds `pLate` while it hears an event.
class MeddlingReactor : public TyRxTestEventReactor {
public:
    using TyRxTestEventReactor::TyRxTestEventReactor;
    // Logs the event first and then changes the reactor list in the middle of the delivery. This
    // happens at every such event; from the second one on, the victim is already gone and the late
    // reactor already present, so nothing changes any more.
    void databaseConstructed(TyDbDatabase* pDb) override
    {
        TyRxTestEventReactor::databaseConstructed(pDb);
        tyrxEvent()->removeReactor(pVictim);
        tyrxEvent()->addReactor(pLate);
    }
    // Neither is owned. The test sets both before it fires the first event.
    TyRxEventReactor* pVictim = nullptr;
    TyRxEventReactor* pLate = nullptr;
};

TEST_F(RxEvents, ReactorRemovedDuringAnEventHearsNoMoreOfItAndOneAddedHearsTheNext)
{
    std::vector<std::string> log;
    MeddlingReactor meddler("meddler", &log);
    TyRxTestEventReactor victim("victim", &log);
    TyRxTestEventReactor late("late", &log);
    meddler.pVictim = &victim;
    meddler.pLate = &late;
    tyrxEvent()->addReactor(&meddler);
    tyrxEvent()->addReactor(&victim);

    // The meddler was added first, so it removes the victim before the victim's turn comes. The
    // late reactor joins during this event and must wait for the next, which leaves one line in
    // the log.
    tyrxEvent()->fireDatabaseConstructed(fakeDatabase());
    EXPECT_EQ(log, std::vector<std::string>{"meddler databaseConstructed"});
    log.clear();
    tyrxEvent()->fireDatabaseConstructed(fakeDatabase());
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(log, (std::vector<std::string>{"meddler databaseConstructed", "late databaseConstructed"}));
}

TEST_F(RxEvents, DestroyedReactorLeavesTheService)
{
    std::vector<std::string> log;
    {
        // Goes out of scope without a call to removeReactor. Its destruction must withdraw it from
        // the service, or the next event would call an object that no longer exists.
        TyRxTestEventReactor shortLived("shortLived", &log);
        tyrxEvent()->addReactor(&shortLived);
    }
    EXPECT_TRUE(tyrxEvent()->reactors().isEmpty());
    tyrxEvent()->fireDatabaseConstructed(fakeDatabase());
    EXPECT_TRUE(log.empty());
}
}
