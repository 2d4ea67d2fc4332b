/*
 * Checks the trace, which logs registry changes between start and stop, the snapshot, which lists
 * what the registries hold at one moment, and the reset, which puts them back. The trace tests
 * compare the whole list of entries, so an extra, missing or misplaced entry fails. The reset
 * tests leave the registries changed or damaged on purpose and then compare them with the start
 * state.
 */
#include "TyRxTestFixture.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxService.h"
#include "rx/TyRxTrace.h"

#include <algorithm>

namespace {
using RxTrace = RxTest;
using RxReset = RxTest;
using Entry = TyRxTrace::Entry;

// Compares whole lines, so a line that merely contains the text does not count.
bool contains(const std::vector<TyString>& lines, const char16_t* line)
{
    return std::find(lines.begin(), lines.end(), TyString(line)) != lines.end();
}

TEST_F(RxTrace, RecordsRegistryChangesInTheOrderTheyHappen)
{
    TyRxTestProtocol extension;
    TyRxTestOverrule overrule;
    std::vector<std::string> log;
    TyRxTestEventReactor reactor("reactor", &log);

    TyRxTrace::start();
    EXPECT_TRUE(TyRxTrace::isRecording());
    TyRxClass* pClass = newTyRxClass(u"TyRxTestTraced", u"TyRxTestShape");
    tyrxBuildClassHierarchy();
    pClass->addX(TyRxTestProtocol::desc(), &extension);
    TyRxOverrule::addOverrule(pClass, &overrule);
    TyRxOverrule::setIsOverruling(true);
    tyrxRegisterService(u"TYRXTESTTRACED");
    tyrxEvent()->addReactor(&reactor);
    tyrxEvent()->removeReactor(&reactor);
    // The removal hands the service over and is what gets traced; the delete adds no entry of its
    // own.
    delete tyrxServiceDictionary()->remove(u"TYRXTESTTRACED");
    // The overrule and the extension come off before the class is deleted. Left attached, they
    // would be recorded by the deletion instead, as the next test shows.
    TyRxOverrule::removeOverrule(pClass, &overrule);
    pClass->delX(TyRxTestProtocol::desc());
    TyRxOverrule::setIsOverruling(false);
    deleteTyRxClass(pClass);

    // For extensions, overrules and reactors the subject is what was attached and the target is
    // what it was attached to. Other entries leave the target empty, and kHierarchyBuilt leaves
    // both empty.
    const std::vector<Entry> expected = {
        {TyRxTrace::kClassCreated, u"TyRxTestTraced", TyString()},
        {TyRxTrace::kHierarchyBuilt, TyString(), TyString()},
        {TyRxTrace::kExtensionAdded, u"TyRxTestProtocol", u"TyRxTestTraced"},
        {TyRxTrace::kOverruleAdded, u"TyRxTestOverrule", u"TyRxTestTraced"},
        {TyRxTrace::kOverrulingSet, u"true", TyString()},
        {TyRxTrace::kServiceRegistered, u"TYRXTESTTRACED", TyString()},
        {TyRxTrace::kReactorAdded, u"TyRxTestEventReactor", u"TyRxEvent"},
        {TyRxTrace::kReactorRemoved, u"TyRxTestEventReactor", u"TyRxEvent"},
        {TyRxTrace::kServiceRemoved, u"TYRXTESTTRACED", TyString()},
        {TyRxTrace::kOverruleRemoved, u"TyRxTestOverrule", u"TyRxTestTraced"},
        {TyRxTrace::kExtensionRemoved, u"TyRxTestProtocol", u"TyRxTestTraced"},
        {TyRxTrace::kOverrulingSet, u"false", TyString()},
        {TyRxTrace::kClassDeleted, u"TyRxTestTraced", TyString()},
    };
    EXPECT_EQ(TyRxTrace::stop(), expected);
    EXPECT_FALSE(TyRxTrace::isRecording());
}

TEST_F(RxTrace, DeletingAClassRecordsWhatWentWithIt)
{
    TyRxTestProtocol extension;
    TyRxTestOverrule overrule;
    TyRxClass* pProtocol = newTyRxClass(u"TyRxTestGoneProtocol", u"TyRxObject");
    // The same extension is attached twice, under two protocol classes, so deleting one protocol
    // must take off only the attachment made under it.
    TyRxTestText::desc()->addX(pProtocol, &extension);
    TyRxTestCircle::desc()->addX(TyRxTestProtocol::desc(), &extension);
    TyRxOverrule::addOverrule(TyRxTestCircle::desc(), &overrule);

    TyRxTrace::start();
    deleteTyRxClass(pProtocol);
    deleteTyRxClass(TyRxTestCircle::desc());
    // Each class's removals stand before its kClassDeleted entry. Deleting a protocol class also
    // takes its extension off TyRxTestText, a class that itself stays.
    const std::vector<Entry> expected = {
        {TyRxTrace::kExtensionRemoved, u"TyRxTestGoneProtocol", u"TyRxTestText"},
        {TyRxTrace::kClassDeleted, u"TyRxTestGoneProtocol", TyString()},
        {TyRxTrace::kExtensionRemoved, u"TyRxTestProtocol", u"TyRxTestCircle"},
        {TyRxTrace::kOverruleRemoved, u"TyRxTestOverrule", u"TyRxTestCircle"},
        {TyRxTrace::kClassDeleted, u"TyRxTestCircle", TyString()},
    };
    EXPECT_EQ(TyRxTrace::stop(), expected);
}

TEST_F(RxTrace, RecordsNothingWhileStoppedAndStartsAfresh)
{
    TyRxTrace::start();
    tyrxRegisterService(u"TYRXTESTEARLIER");
    // A second start without a stop drops what was recorded so far, so TYRXTESTEARLIER is not
    // expected below.
    TyRxTrace::start();
    tyrxRegisterService(u"TYRXTESTLATER");
    const std::vector<Entry> expected = {{TyRxTrace::kServiceRegistered, u"TYRXTESTLATER", TyString()}};
    EXPECT_EQ(TyRxTrace::stop(), expected);
    tyrxRegisterService(u"TYRXTESTUNSEEN");
    // The stop above already gave its entries away, and the last registration came while nothing
    // was recording.
    EXPECT_TRUE(TyRxTrace::stop().empty());
}

TEST_F(RxTrace, SnapshotListsWhatTheRegistriesHoldSorted)
{
    TyRxTestProtocol extension;
    TyRxTestOverrule overrule;
    std::vector<std::string> log;
    TyRxTestEventReactor reactor("reactor", &log);
    TyRxTestCircle::desc()->addX(TyRxTestProtocol::desc(), &extension);
    TyRxOverrule::addOverrule(TyRxTestArc::desc(), &overrule);
    tyrxRegisterService(u"TYRXTESTSNAPSHOT");
    tyrxEvent()->addReactor(&reactor);
    TyRxOverrule::setIsOverruling(true);

    const std::vector<TyString> lines = TyRxTrace::snapshot();
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // A sample of each kind of line, not the full snapshot. DynamicLinker and TyRxEvent are there
    // without this test registering them.
    for (const char16_t* line : {u"class TyRxObject", u"class TyRxTestArc", u"service DynamicLinker",
                                 u"service TyRxEvent", u"service TYRXTESTSNAPSHOT",
                                 u"extension TyRxTestProtocol on TyRxTestCircle",
                                 u"overrule TyRxTestOverrule on TyRxTestArc",
                                 u"reactor TyRxTestEventReactor on TyRxEvent", u"overruling on"}) {
        EXPECT_TRUE(contains(lines, line)) << TyString(line).utf8();
    }
    EXPECT_FALSE(contains(lines, u"overruling off"));
}

TEST_F(RxReset, PutsTheRegistriesBackAsTheRunTimeStartMadeThem)
{
    // SetUp has already registered the test classes, so another reset is needed to see the bare
    // start state.
    tyrxResetRuntimeForTests();
    const std::vector<TyString> atStart = TyRxTrace::snapshot();
    for (const TyString& line : atStart) {
        // find gives the position of the match, so 0 would mean that the line begins with the
        // prefix.
        EXPECT_NE(line.find(TyString(u"extension ")), 0) << line.utf8();
        EXPECT_NE(line.find(TyString(u"overrule ")), 0) << line.utf8();
        EXPECT_NE(line.find(TyString(u"reactor ")), 0) << line.utf8();
    }
    const int registryEntries = tyrxSysRegistry()->numEntries();

    registerTestClasses();
    TyRxTestProtocol extension;
    TyRxTestOverrule overrule;
    std::vector<std::string> log;
    TyRxTestEventReactor reactor("reactor", &log);
    TyRxService::desc()->addX(TyRxTestProtocol::desc(), &extension);
    TyRxOverrule::addOverrule(TyRxObject::desc(), &overrule);
    TyRxOverrule::setIsOverruling(true);
    tyrxRegisterService(u"TYRXTESTRESET");
    tyrxEvent()->addReactor(&reactor);
    TyRxTestText published;
    tyrxSysRegistry()->atPut(u"TyRxTestPublished", &published);
    // Takes away things the start itself made, so the reset has to restore entries and not merely
    // remove the added ones.
    tyrxSysRegistry()->remove(u"ServiceDictionary");
    deleteTyRxClass(tyrxFindTyRxClass(u"TyRxService"));
    TyRxTrace::start();

    tyrxResetRuntimeForTests();
    EXPECT_EQ(TyRxTrace::snapshot(), atStart);
    EXPECT_EQ(tyrxSysRegistry()->numEntries(), registryEntries);
    EXPECT_NE(tyrxServiceDictionary(), nullptr);
    EXPECT_FALSE(TyRxTrace::isRecording());
    // The old TyRxService descriptor was deleted above, so the class is looked up by name, and the
    // surviving linker must count as a kind of the one registered now.
    EXPECT_TRUE(tyrxDynamicLinker()->isKindOf(tyrxFindTyRxClass(u"TyRxService")));
    EXPECT_TRUE(TyRxOverrule::overrulesFor(&published, TyRxOverrule::desc()).isEmpty());
}
}

namespace {
TEST_F(RxReset, StaleDescriptorsAreNeverReadByTheResetOrAfterIt)
{
    // Kept past the reset, which deletes the test classes. From then on the pointer may be passed
    // and compared but not followed.
    TyRxClass* pStale = TyRxTestCircle::desc();
    TyRxTestOverrule overrule;
    std::vector<std::string> log;
    TyRxTestEventReactor reactor("reactor", &log);
    TyRxOverrule::addOverrule(pStale, &overrule);
    tyrxEvent()->addReactor(&reactor);
    TyRxTrace::start();

    tyrxResetRuntimeForTests();
    EXPECT_TRUE(tyrxEvent()->reactors().isEmpty());
    // The address no longer belongs to a registered class, so these calls must refuse it without
    // reading what it points at, and the deletion must do nothing.
    EXPECT_EQ(TyRxOverrule::removeOverrule(pStale, &overrule), TyRxStatus::kInvalidInput);
    EXPECT_EQ(TyRxOverrule::addOverrule(pStale, &overrule), TyRxStatus::kInvalidInput);
    deleteTyRxClass(pStale);
    TyRxTestCircle::rxInit();
    EXPECT_EQ(tyrxFindTyRxClass(u"TyRxTestCircle"), TyRxTestCircle::desc());
}
}
