/*
 * Exercises overrules, objects attached to a class that are consulted for instances of that class
 * and its descendants while one process-wide switch is on. The tests attach overrules, turn the
 * switch on and then ask which of them apply to a subject, as a list, one by one, or through a
 * real query that an overrule may answer. Attachments and the switch are shared state, so a
 * subject's chain depends on what was attached before and in which order. The trace snapshot
 * serves as a second witness, as it lists attachments by class without needing a subject.
 */
#include "TyRxTestFixture.h"
#include "rx/TyRxTrace.h"

#include <algorithm>

namespace {
using RxOverrules = RxTest;

TyRxClass* classNamed(const char16_t* name)
{
    return tyrxFindTyRxClass(name);
}

// Compares whole lines, not parts of them, and takes a new snapshot at each call, so the answer
// reflects the attachments of that moment.
bool snapshotHas(const TyString& line)
{
    const std::vector<TyString> lines = TyRxTrace::snapshot();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// An overrule counts only if the switch is on, the subject's class is the attached class or
// descends from it, and the overrule itself says it is applicable. Each row that expects no
// consultation breaks just one of these conditions.
TEST_F(RxOverrules, ConsultedOnlyWhileOverrulingAndOnlyForTheClassesTheyWereAddedTo)
{
    struct Case {
        const char* what;
        bool overruling;
        const char16_t* attachedTo;
        const char16_t* subjectClass;
        bool applicable;
        bool consulted;
    };
    const Case cases[] = {
        {"overruling off", false, u"TyRxTestCircle", u"TyRxTestCircle", true, false},
        {"on, the class itself", true, u"TyRxTestCircle", u"TyRxTestCircle", true, true},
        {"on, a descendant", true, u"TyRxTestCircle", u"TyRxTestArc", true, true},
        {"on, the parent", true, u"TyRxTestCircle", u"TyRxTestShape", true, false},
        {"on, an unrelated class", true, u"TyRxTestCircle", u"TyRxTestText", true, false},
        {"on, not applicable", true, u"TyRxTestCircle", u"TyRxTestCircle", false, false},
        {"on, added to the root", true, u"TyRxObject", u"TyRxTestText", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyRxTestOverrule overrule;
        overrule.applicable = c.applicable;
        ASSERT_EQ(TyRxOverrule::addOverrule(classNamed(c.attachedTo), &overrule), TyRxStatus::kOk);
        // Set in every round, because the switch keeps its value from the row before.
        TyRxOverrule::setIsOverruling(c.overruling);
        TyRxObject* pSubject = classNamed(c.subjectClass)->create();
        ASSERT_NE(pSubject, nullptr);

        // The yes-or-no answer, the list and the step-by-step walk must agree. Passing null as the
        // previous overrule asks for the first in the chain.
        EXPECT_EQ(TyRxOverrule::hasOverrule(pSubject, TyRxTestOverrule::desc()), c.consulted);
        EXPECT_EQ(TyRxOverrule::overrulesFor(pSubject, TyRxTestOverrule::desc()).length(), c.consulted ? 1 : 0);
        EXPECT_EQ(TyRxOverrule::nextOverrule(pSubject, TyRxTestOverrule::desc(), nullptr),
                  c.consulted ? &overrule : nullptr);

        delete pSubject;
        // The overrule has to come off its class before the next row, or a later subject could
        // find more than the one expected.
        EXPECT_EQ(TyRxOverrule::removeOverrule(classNamed(c.attachedTo), &overrule), TyRxStatus::kOk);
    }
}

// The subject's own class comes before its parent. Within a class an overrule goes to the front
// unless the third argument is true, which puts it at the end: onCircleLast is attached before
// onCircleFirst and still follows it. onBoth sits on both classes but appears once, at its place
// on the nearer class.
TEST_F(RxOverrules, ChainKeepsKindClassAndAttachmentOrder)
{
    TyRxTestOverrule onCircleFirst, onCircleLast, onArc, onBoth;
    TyRxTestOtherOverrule otherKind;
    TyRxClass* pCircle = TyRxTestCircle::desc();
    TyRxClass* pArc = TyRxTestArc::desc();
    TyRxOverrule::addOverrule(pCircle, &onCircleLast, true);
    TyRxOverrule::addOverrule(pCircle, &onCircleFirst);
    TyRxOverrule::addOverrule(pCircle, &otherKind);
    TyRxOverrule::addOverrule(pArc, &onArc);
    TyRxOverrule::addOverrule(pArc, &onBoth, true);
    TyRxOverrule::addOverrule(pCircle, &onBoth, true);
    TyRxOverrule::setIsOverruling(true);

    TyRxTestArc arc;
    const TyArray<TyRxOverrule*> expected = {&onArc, &onBoth, &onCircleFirst, &onCircleLast};
    EXPECT_EQ(TyRxOverrule::overrulesFor(&arc, TyRxTestOverrule::desc()), expected);
    EXPECT_EQ(TyRxOverrule::overrulesFor(&arc, TyRxTestOtherOverrule::desc()), TyArray<TyRxOverrule*>{&otherKind});
    // Asking for the base kind takes in otherKind too: 4 + 1 = 5, with onBoth still counted once.
    EXPECT_EQ(TyRxOverrule::overrulesFor(&arc, TyRxOverrule::desc()).length(), 5);

    // Each step hands back the overrule it got last, and null ends the walk, so the walk must
    // visit the same overrules in the same order as the list.
    TyRxOverrule* pWalked = nullptr;
    TyArray<TyRxOverrule*> walked;
    while ((pWalked = TyRxOverrule::nextOverrule(&arc, TyRxTestOverrule::desc(), pWalked)))
        walked.append(pWalked);
    EXPECT_EQ(walked, expected);
    // An overrule outside the requested kind has no successor in that chain, so the walk ends
    // instead of starting over.
    EXPECT_EQ(TyRxOverrule::nextOverrule(&arc, TyRxTestOverrule::desc(), &otherKind), nullptr);
    EXPECT_TRUE(TyRxOverrule::overrulesFor(nullptr, TyRxTestOverrule::desc()).isEmpty());
    EXPECT_TRUE(TyRxOverrule::overrulesFor(&arc, nullptr).isEmpty());
}

// The rows build on each other and must run in this order: "add again" is a duplicate only because
// of the first row, and "remove again" fails only because the row before it succeeded.
TEST_F(RxOverrules, AddingAndRemovingAnswerTheirStatus)
{
    TyRxTestOverrule overrule;
    TyRxClass* pCircle = TyRxTestCircle::desc();
    // Taking the class out of the dictionary does not destroy it. It remains a valid pointer that
    // addOverrule nevertheless refuses, and the test deletes it at the end.
    TyRxClass* pLoose = newTyRxClass(u"TyRxTestLoose", u"TyRxObject");
    tyrxClassDictionary()->remove(u"TyRxTestLoose");
    struct Case {
        const char* what;
        Tyrn::ErrorStatus (*call)(TyRxClass*, TyRxOverrule*);
        TyRxClass* pClass;
        TyRxOverrule* pOverrule;
        Tyrn::ErrorStatus expected;
    };
    // The wrappers hide the optional third argument, so that adding and removing fit the same
    // function pointer type in the table.
    auto add = [](TyRxClass* pClass, TyRxOverrule* pOverrule) { return TyRxOverrule::addOverrule(pClass, pOverrule); };
    auto remove = [](TyRxClass* pClass, TyRxOverrule* pOverrule) { return TyRxOverrule::removeOverrule(pClass, pOverrule); };
    const Case cases[] = {
        {"add", add, pCircle, &overrule, TyRxStatus::kOk},
        {"add again", add, pCircle, &overrule, TyRxStatus::kDuplicateKey},
        {"add to another class", add, TyRxTestArc::desc(), &overrule, TyRxStatus::kOk},
        {"add without class", add, nullptr, &overrule, TyRxStatus::kInvalidInput},
        {"add to a class taken out of the dictionary", add, pLoose, &overrule, TyRxStatus::kInvalidInput},
        {"add nothing", add, pCircle, nullptr, TyRxStatus::kInvalidInput},
        {"remove", remove, pCircle, &overrule, TyRxStatus::kOk},
        {"remove again", remove, pCircle, &overrule, TyRxStatus::kKeyNotFound},
        {"remove from a class it is not on", remove, TyRxTestText::desc(), &overrule, TyRxStatus::kKeyNotFound},
        {"remove without class", remove, nullptr, &overrule, TyRxStatus::kInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(c.pClass, c.pOverrule), c.expected);
    }
    // Only the attachment to TyRxTestArc survives the table, as its removal was never asked for;
    // removing from one class leaves the others alone.
    EXPECT_TRUE(snapshotHas(u"overrule TyRxTestOverrule on TyRxTestArc"));
    EXPECT_FALSE(snapshotHas(u"overrule TyRxTestOverrule on TyRxTestCircle"));
    delete pLoose;
}

// The answers are told apart by address. One extension serves both protocols on the class, so
// getting it back means that no overrule took the query.
TEST_F(RxOverrules, QueryOverrulesAnswerBeforeTheClassAndPassOnWhatTheyDoNotTake)
{
    TyRxTestProtocol classExtension{1}, firstAnswer{2}, secondAnswer{3};
    TyRxTestCircle::desc()->addX(TyRxTestProtocol::desc(), &classExtension);
    TyRxTestCircle::desc()->addX(TyRxTestOtherProtocol::desc(), &classExtension);
    TyRxTestQueryXOverrule first, second;
    first.pProtocol = TyRxTestProtocol::desc();
    first.pAnswer = &firstAnswer;
    second.pProtocol = TyRxTestOtherProtocol::desc();
    second.pAnswer = &secondAnswer;
    TyRxOverrule::addOverrule(TyRxTestCircle::desc(), &first);
    TyRxOverrule::addOverrule(TyRxTestCircle::desc(), &second, true);
    TyRxTestArc arc;
    TyRxTestText text;

    // Both overrules are already attached here, but the switch is still off, so the class answers.
    EXPECT_EQ(arc.queryX(TyRxTestProtocol::desc()), &classExtension);
    TyRxOverrule::setIsOverruling(true);
    EXPECT_EQ(arc.queryX(TyRxTestProtocol::desc()), &firstAnswer);
    // The first overrule is asked first, does not know this protocol and passes the query on to
    // the second, which was attached at the end.
    EXPECT_EQ(arc.queryX(TyRxTestOtherProtocol::desc()), &secondAnswer);
    EXPECT_EQ(text.queryX(TyRxTestProtocol::desc()), nullptr);

    // With the second gone, the first still passes the query on, and it now falls through to the
    // extension that the arc inherits from its parent class.
    TyRxOverrule::removeOverrule(TyRxTestCircle::desc(), &second);
    EXPECT_EQ(arc.queryX(TyRxTestOtherProtocol::desc()), &classExtension);
    // Asking the class object itself goes past the overrules on its instances: the first overrule
    // is still attached and the switch is on, yet the extension answers.
    EXPECT_EQ(TyRxTestArc::desc()->queryX(TyRxTestProtocol::desc()), &classExtension);
}

TEST_F(RxOverrules, DestroyedOverruleLeavesEveryClassItWasOn)
{
    // The inner scope ends with the overrule still attached to two classes, so its destruction
    // alone must detach it.
    TyRxOverrule::setIsOverruling(true);
    {
        TyRxTestOverrule overrule;
        TyRxOverrule::addOverrule(TyRxTestCircle::desc(), &overrule);
        TyRxOverrule::addOverrule(TyRxTestText::desc(), &overrule);
    }
    TyRxTestArc arc;
    EXPECT_FALSE(TyRxOverrule::hasOverrule(&arc, TyRxOverrule::desc()));
    // The arc can reveal only what is attached to the circle class; the snapshot covers the text
    // class as well. The space at the end of the search text matters, because the line "overruling
    // on" is present here and must not match.
    for (const TyString& line : TyRxTrace::snapshot())
        EXPECT_EQ(line.find(TyString(u"overrule ")), -1) << line.utf8();
}

// The switch starts off, shows up in the snapshot while on, and goes back to off with a runtime
// reset.
TEST_F(RxOverrules, OverrulingIsOneSwitchForTheProcess)
{
    EXPECT_FALSE(TyRxOverrule::isOverruling());
    TyRxOverrule::setIsOverruling(true);
    EXPECT_TRUE(TyRxOverrule::isOverruling());
    EXPECT_TRUE(snapshotHas(u"overruling on"));
    tyrxResetRuntimeForTests();
    EXPECT_FALSE(TyRxOverrule::isOverruling());
}
}
