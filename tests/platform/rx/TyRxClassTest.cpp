/*
 * Checks the registry of runtime class descriptors from registration to deletion. A descriptor is
 * registered under a name, found again through the class dictionary, and linked to its parent by
 * name, either at once or in a later hierarchy build. The tests then ask that link questions
 * through isDerivedFrom, isKindOf and cast. Descriptors are compared by address, because a class
 * name must lead to one and the same object. The class dictionary is shared by the whole process,
 * so a test that registers a new class picks a name of its own.
 */
#include "TyRxTestFixture.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxStatus.h"

namespace {
using RxClasses = RxTest;
using RxClassesDeathTest = RxTest;

// The tests need this function mainly for its address: it is a pseudo-constructor that differs
// from the one TyRxTestCircle was registered with.
TyRxObject* makeText()
{
    return new TyRxTestText;
}

// Empty on purpose, since only its address is passed in and compared.
void buildMembers(TyRxMemberCollectionBuilder&, void*) {}

// The two sets of status codes must agree in value. Renumbering one side alone stops the build
// here instead of turning one error into another at run time.
static_assert(TyRxStatus::kOk == Tyrn::eOk);
static_assert(TyRxStatus::kInvalidInput == Tyrn::eInvalidInput);
static_assert(TyRxStatus::kKeyNotFound == Tyrn::eKeyNotFound);
static_assert(TyRxStatus::kDuplicateKey == Tyrn::eDuplicateKey);

TEST_F(RxClasses, RegistrationKeepsOneDescriptorPerName)
{
    TyRxClass* pFirst = TyRxTestCircle::desc();
    ASSERT_NE(pFirst, nullptr);
    // A second rxInit must keep the existing descriptor, or the pointers other code already holds
    // would no longer match desc().
    TyRxTestCircle::rxInit();
    EXPECT_EQ(TyRxTestCircle::desc(), pFirst);
    EXPECT_EQ(tyrxFindTyRxClass(u"TyRxTestCircle"), pFirst);

    // The slot already holds the registered descriptor and the parameters match, so nothing new is
    // made: the answer is false and the slot is unchanged.
    TyRxClass* pSlot = pFirst;
    EXPECT_FALSE(tyrxInitClass(pSlot, u"TyRxTestCircle", u"TyRxTestShape", 0, 0, 0, pFirst->constructor(),
                               nullptr, nullptr));
    EXPECT_EQ(pSlot, pFirst);

    // True means that this call created the descriptor. Repeating it with the same arguments
    // therefore gives false, although the class is there.
    TyRxClass* pFresh = nullptr;
    EXPECT_TRUE(tyrxInitClass(pFresh, u"TyRxTestFresh", u"TyRxObject", 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(pFresh, tyrxFindTyRxClass(u"TyRxTestFresh"));
    EXPECT_FALSE(tyrxInitClass(pFresh, u"TyRxTestFresh", u"TyRxObject", 0, 0, 0, nullptr, nullptr, nullptr));
}

TEST_F(RxClasses, SameParametersUnderATakenNameAnswerTheRegisteredDescriptor)
{
    TyRxClass* pClass = newTyRxClass(u"TyRxTestTwice", u"TyRxTestShape", 1, 2, 3, makeText, u"TWICE", u"App");
    EXPECT_EQ(newTyRxClass(u"TyRxTestTwice", u"TyRxTestShape", 1, 2, 3, makeText, u"TWICE", u"App"), pClass);

    // An empty slot is filled with the existing descriptor even though the call answers false. A
    // caller must not read false as "no class".
    TyRxClass* pSlot = nullptr;
    EXPECT_FALSE(tyrxInitClass(pSlot, u"TyRxTestTwice", u"TyRxTestShape", 1, 2, 3, makeText, u"TWICE", u"App"));
    EXPECT_EQ(pSlot, pClass);
}

TEST_F(RxClasses, DescriptorHoldsWhatItWasRegisteredWith)
{
    int userData = 0;
    TyRxClass* pClass = newTyRxClass(u"TyRxTestFacet", u"TyRxObject", 31, 7, 1025, makeText, u"TYRXTESTFACET",
                                     u"TyRxTests", buildMembers, &userData);
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(TyString(pClass->name()), u"TyRxTestFacet");
    EXPECT_EQ(TyString(pClass->parentName()), u"TyRxObject");
    EXPECT_EQ(pClass->myParent(), TyRxObject::desc());
    EXPECT_EQ(TyString(pClass->dxfName()), u"TYRXTESTFACET");
    EXPECT_EQ(TyString(pClass->appName()), u"TyRxTests");
    EXPECT_EQ(pClass->dwgVersion(), 31);
    EXPECT_EQ(pClass->maintenanceVersion(), 7);
    EXPECT_EQ(pClass->proxyFlags(), 1025u);
    EXPECT_EQ(pClass->constructor(), &makeText);
    EXPECT_EQ(pClass->memberConstructor(), &buildMembers);
    EXPECT_EQ(pClass->userData(), &userData);
    // A descriptor is itself a runtime object, and its own class is TyRxClass.
    EXPECT_EQ(pClass->isA(), TyRxClass::desc());

    const TyRxClass* pRecord = TyRxTestRecord::desc();
    EXPECT_EQ(TyString(pRecord->dxfName()), u"TYRXTESTRECORD");
    EXPECT_EQ(TyString(pRecord->appName()), u"TyRxTests");
    EXPECT_EQ(pRecord->dwgVersion(), 33);
    EXPECT_EQ(pRecord->maintenanceVersion(), 427);
    EXPECT_EQ(pRecord->proxyFlags(), 129u);
    EXPECT_TRUE(TyString(TyRxTestCircle::desc()->dxfName()).isEmpty());
}

TEST_F(RxClassesDeathTest, ForeignDescriptorUnderATakenNameStopsTheProcess)
{
    // In this style the child process runs the test binary afresh up to the statement that should
    // die, instead of continuing from a fork. What the cases register stays in the child and never
    // reaches this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*registerAgain)();
    };
    // The cases named "other" change one thing about a registered class. TyRxTestRecord, for
    // example, is registered with versions 33 and 427 and flags 129, and the versions case passes
    // 34, 427 and 129, so the 34 alone must be fatal.
    const Case cases[] = {
        {"other parent", [] { newTyRxClass(u"TyRxTestCircle", u"TyRxObject", 0, 0, 0, TyRxTestCircle::desc()->constructor()); }},
        {"other versions", [] { newTyRxClass(u"TyRxTestRecord", u"TyRxObject", 34, 427, 129, TyRxTestRecord::desc()->constructor(), u"TYRXTESTRECORD", u"TyRxTests"); }},
        {"other pseudo-constructor", [] { newTyRxClass(u"TyRxTestCircle", u"TyRxTestShape", 0, 0, 0, makeText); }},
        {"other DXF name", [] { newTyRxClass(u"TyRxTestRecord", u"TyRxObject", 33, 427, 129, TyRxTestRecord::desc()->constructor(), u"OTHER", u"TyRxTests"); }},
        {"a host class name", [] { newTyRxClass(u"TyRxService", u"TyRxObject"); }},
        {"slot holding another descriptor", [] {
             // The parameters are those of TyRxTestCircle, so the mismatch lies in the slot, which
             // already points to the descriptor of TyRxTestArc.
             TyRxClass* pSlot = TyRxTestArc::desc();
             tyrxInitClass(pSlot, u"TyRxTestCircle", u"TyRxTestShape", 0, 0, 0, TyRxTestCircle::desc()->constructor(), nullptr, nullptr);
         }},
        {"a name held by an object that is no class", [] {
             // Static, so that the object is still alive when the dictionary entry pointing to it
             // is looked up.
             static TyRxTestText notAClass;
             tyrxClassDictionary()->atPut(u"TyRxTestNotAClass", &notAClass);
             newTyRxClass(u"TyRxTestNotAClass", u"TyRxObject");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The child must die and also print this text, so a crash for another reason fails the
        // case.
        EXPECT_DEATH(c.registerAgain(), "Class mismatch");
    }
}

TEST_F(RxClasses, BadNamesAreRefusedWithoutRegistering)
{
    // Counted before the refused calls, so that an entry made by mistake under a bad name shows up
    // in the comparison at the end.
    const int classCount = tyrxClassDictionary()->numEntries();
    EXPECT_EQ(newTyRxClass(nullptr, u"TyRxObject"), nullptr);
    EXPECT_EQ(newTyRxClass(u"", u"TyRxObject"), nullptr);
    TyRxClass* pSlot = nullptr;
    EXPECT_FALSE(tyrxInitClass(pSlot, u"", u"TyRxObject", 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(pSlot, nullptr);
    EXPECT_EQ(tyrxFindTyRxClass(nullptr), nullptr);
    EXPECT_EQ(tyrxFindTyRxClass(u"TyRxTestNoSuchClass"), nullptr);
    EXPECT_EQ(tyrxClassDictionary()->numEntries(), classCount);
}

TEST_F(RxClasses, ParentRegisteredLaterIsResolvedByTheHierarchyBuild)
{
    TyRxClass* pChild = newTyRxClass(u"TyRxTestLateChild", u"TyRxTestLateParent");
    // The parent's name is not registered yet, so the link stays null. Registering the parent does
    // not repair it either; that takes the hierarchy build below.
    EXPECT_EQ(pChild->myParent(), nullptr);
    TyRxClass* pParent = newTyRxClass(u"TyRxTestLateParent", u"TyRxTestShape");
    EXPECT_FALSE(pChild->isDerivedFrom(pParent));

    tyrxBuildClassHierarchy();
    EXPECT_EQ(pChild->myParent(), pParent);
    // A class counts as derived from itself. From there the chain runs over TyRxTestLateParent and
    // TyRxTestShape to TyRxObject, and it is followed upwards only.
    EXPECT_TRUE(pChild->isDerivedFrom(pChild));
    EXPECT_TRUE(pChild->isDerivedFrom(pParent));
    EXPECT_TRUE(pChild->isDerivedFrom(TyRxTestShape::desc()));
    EXPECT_TRUE(pChild->isDerivedFrom(TyRxObject::desc()));
    EXPECT_FALSE(pChild->isDerivedFrom(TyRxTestCircle::desc()));
    EXPECT_FALSE(pParent->isDerivedFrom(pChild));
    EXPECT_FALSE(pChild->isDerivedFrom(nullptr));
}

TEST_F(RxClasses, HierarchyBuildDoesNotCloseALoop)
{
    TyRxClass* pA = newTyRxClass(u"TyRxTestLoopA", u"TyRxTestLoopB");
    TyRxClass* pB = newTyRxClass(u"TyRxTestLoopB", u"TyRxTestLoopA");
    tyrxBuildClassHierarchy();
    // Comparing the two conditions with "not equal" demands that exactly one class has a parent.
    // Two links would make a circle in which a walk to the root never ends, and no link would lose
    // a usable one.
    EXPECT_NE(pA->myParent() == nullptr, pB->myParent() == nullptr);
    EXPECT_FALSE(pA->isDerivedFrom(TyRxObject::desc()));
    EXPECT_FALSE(pB->isDerivedFrom(TyRxObject::desc()));
}

TEST_F(RxClasses, KindAndCastFollowTheClassChain)
{
    TyRxTestArc arc;
    TyRxTestText text;
    struct Case {
        const char* what;
        const TyRxObject* pObject;
        const TyRxClass* pClass;
        bool isKind;
    };
    // The chain of the arc is TyRxTestArc, TyRxTestCircle, TyRxTestShape, TyRxObject, and isKindOf
    // is true for each of these. A null class gives false.
    const Case cases[] = {
        {"own class", &arc, TyRxTestArc::desc(), true},
        {"parent", &arc, TyRxTestCircle::desc(), true},
        {"grandparent", &arc, TyRxTestShape::desc(), true},
        {"root", &arc, TyRxObject::desc(), true},
        {"unrelated", &arc, TyRxTestText::desc(), false},
        {"child of own class", &text, TyRxTestArc::desc(), false},
        {"null class", &arc, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pObject->isKindOf(c.pClass), c.isKind);
    }
    EXPECT_EQ(TyRxTestCircle::cast(&arc), &arc);
    EXPECT_EQ(TyRxTestShape::cast(&arc), &arc);
    EXPECT_EQ(TyRxTestCircle::cast(&text), nullptr);
    EXPECT_EQ(TyRxTestCircle::cast(nullptr), nullptr);
    EXPECT_EQ(TyRxClass::cast(TyRxTestArc::desc()), TyRxTestArc::desc());
}

TEST_F(RxClasses, PseudoConstructorMakesObjectsOfItsClass)
{
    // The caller owns what create() returns, hence the delete below. A class that has no way to
    // make objects answers null.
    TyRxObject* pObject = tyrxFindTyRxClass(u"TyRxTestArc")->create();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->isA(), TyRxTestArc::desc());
    EXPECT_NE(TyRxTestArc::cast(pObject), nullptr);
    delete pObject;
    EXPECT_EQ(TyRxTestProtocol::desc()->create(), nullptr);
}

TEST_F(RxClasses, DeletedClassLeavesNoPointerToItBehind)
{
    TyRxClass* pProtocol = newTyRxClass(u"TyRxTestGoneProtocol", u"TyRxObject");
    TyRxTestProtocol extension;
    // The class to be deleted is used in two roles: as the key of an extension on TyRxTestCircle,
    // and as the holder of an extension of its own.
    TyRxTestCircle::desc()->addX(pProtocol, &extension);
    TyRxTestProtocol ownExtension;
    pProtocol->addX(TyRxTestProtocol::desc(), &ownExtension);

    deleteTyRxClass(pProtocol);
    EXPECT_EQ(tyrxFindTyRxClass(u"TyRxTestGoneProtocol"), nullptr);
    EXPECT_EQ(TyRxTestCircle::desc()->getX(pProtocol), nullptr);

    TyRxClass* pCircle = TyRxTestCircle::desc();
    // Deleting a parent sets the link of its child to null. That cuts off the upper chain too:
    // TyRxTestArc no longer derives from TyRxTestShape, although that class is still registered.
    deleteTyRxClass(pCircle);
    EXPECT_EQ(TyRxTestArc::desc()->myParent(), nullptr);
    EXPECT_FALSE(TyRxTestArc::desc()->isDerivedFrom(pCircle));
    EXPECT_FALSE(TyRxTestArc::desc()->isDerivedFrom(TyRxTestShape::desc()));

    // With the old descriptor gone, rxInit registers the class anew. TyRxTestArc finds its new
    // parent through the hierarchy build.
    TyRxTestCircle::rxInit();
    EXPECT_NE(TyRxTestCircle::desc(), nullptr);
    EXPECT_EQ(tyrxFindTyRxClass(u"TyRxTestCircle"), TyRxTestCircle::desc());
    tyrxBuildClassHierarchy();
    EXPECT_TRUE(TyRxTestArc::desc()->isDerivedFrom(TyRxTestShape::desc()));
    deleteTyRxClass(nullptr);
}

TEST_F(RxClasses, AttributesBelongToTheirClass)
{
    TyRxClass* pClass = newTyRxClass(u"TyRxTestAttributed", u"TyRxObject");
    auto* pFirst = new TyRxTestAttribute;
    auto* pSecond = new TyRxTestAttribute;
    EXPECT_EQ(pClass->attributes().add(pFirst), TyRxStatus::kOk);
    EXPECT_EQ(pClass->attributes().add(pSecond), TyRxStatus::kOk);
    EXPECT_EQ(pClass->attributes().add(pFirst), TyRxStatus::kDuplicateKey);
    EXPECT_EQ(pClass->attributes().add(nullptr), TyRxStatus::kInvalidInput);
    EXPECT_EQ(pClass->attributes().count(), 2);
    EXPECT_EQ(pClass->attributes().getAt(1), pSecond);
    EXPECT_EQ(pClass->attributes().getAt(2), nullptr);
    EXPECT_EQ(pClass->attributes().getAt(-1), nullptr);
    // The lookup takes the first attribute whose class is, or derives from, the one asked for.
    // Asking for the base class TyRxAttribute therefore also finds pFirst.
    EXPECT_EQ(pClass->attributes().get(TyRxTestAttribute::desc()), pFirst);
    EXPECT_EQ(pClass->attributes().get(TyRxAttribute::desc()), pFirst);
    EXPECT_EQ(pClass->attributes().get(TyRxTestText::desc()), nullptr);

    EXPECT_EQ(pClass->attributes().remove(pFirst), TyRxStatus::kOk);
    EXPECT_EQ(pClass->attributes().remove(pFirst), TyRxStatus::kKeyNotFound);
    // A removed attribute belongs to the caller again and has to be deleted here. The one still in
    // the collection goes with its class, which takes the count from 1 to 0.
    delete pFirst;
    EXPECT_EQ(TyRxTestAttribute::alive, 1);
    deleteTyRxClass(pClass);
    EXPECT_EQ(TyRxTestAttribute::alive, 0);
}
}
