/*
 * Tests extensions, objects attached to a class under the descriptor of a protocol class. addX,
 * getX and delX work on one class alone, whereas queryX climbs the parent chain and takes the
 * first match; an object passes the question on to its class. The tests attach to the shared
 * descriptors and compare the extensions by address.
 */
#include "TyRxTestFixture.h"

namespace {
// Holds the extensions as members, so that they outlive every use in the test body; the classes
// merely point to them.
class RxExtensions : public RxTest {
protected:
    TyRxTestProtocol mShapeExtension{1};
    TyRxTestProtocol mCircleExtension{2};
    TyRxTestProtocol mArcExtension{3};
};

TEST_F(RxExtensions, AttachingAnswersTheExtensionItReplaced)
{
    TyRxClass* pCircle = TyRxTestCircle::desc();
    TyRxClass* pProtocol = TyRxTestProtocol::desc();
    EXPECT_EQ(pCircle->addX(pProtocol, &mCircleExtension), nullptr);
    // addX answers what it displaced: nothing the first time, the circle extension now. delX
    // likewise hands back what it detached, and then null.
    EXPECT_EQ(pCircle->addX(pProtocol, &mArcExtension), &mCircleExtension);
    EXPECT_EQ(pCircle->getX(pProtocol), &mArcExtension);
    EXPECT_EQ(pCircle->delX(pProtocol), &mArcExtension);
    EXPECT_EQ(pCircle->delX(pProtocol), nullptr);
    EXPECT_EQ(pCircle->getX(pProtocol), nullptr);
}

TEST_F(RxExtensions, QueryWalksTheParentChainAndGetStaysOnTheClass)
{
    TyRxClass* pProtocol = TyRxTestProtocol::desc();
    TyRxTestShape::desc()->addX(pProtocol, &mShapeExtension);
    TyRxTestCircle::desc()->addX(pProtocol, &mCircleExtension);
    struct Case {
        const char* what;
        const TyRxClass* pClass;
        TyRxObject* pQueried;
        TyRxObject* pGot;
    };
    // pQueried is the expected answer of queryX, pGot that of getX. TyRxTestArc shows the
    // difference: it has none of its own, so getX gives null, while queryX stops at TyRxTestCircle
    // before it reaches TyRxTestShape.
    const Case cases[] = {
        {"class with its own", TyRxTestCircle::desc(), &mCircleExtension, &mCircleExtension},
        {"child takes the nearest parent's", TyRxTestArc::desc(), &mCircleExtension, nullptr},
        {"parent keeps its own", TyRxTestShape::desc(), &mShapeExtension, &mShapeExtension},
        {"unrelated class has none", TyRxTestText::desc(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pClass->queryX(pProtocol), c.pQueried);
        EXPECT_EQ(c.pClass->getX(pProtocol), c.pGot);
        EXPECT_EQ(c.pClass->queryX(TyRxTestOtherProtocol::desc()), nullptr);
    }

    // The loop has already queried both classes. An answer remembered from there would be wrong
    // now: the arc's own extension comes before the inherited one, and removing the circle's
    // uncovers that of the shape.
    TyRxTestArc::desc()->addX(pProtocol, &mArcExtension);
    EXPECT_EQ(TyRxTestArc::desc()->queryX(pProtocol), &mArcExtension);
    TyRxTestCircle::desc()->delX(pProtocol);
    EXPECT_EQ(TyRxTestCircle::desc()->queryX(pProtocol), &mShapeExtension);
}

TEST_F(RxExtensions, ObjectAsksItsClassChain)
{
    TyRxTestCircle::desc()->addX(TyRxTestProtocol::desc(), &mCircleExtension);
    TyRxTestArc arc;
    TyRxTestText text;
    EXPECT_EQ(arc.queryX(TyRxTestProtocol::desc()), &mCircleExtension);
    EXPECT_EQ(arc.x(TyRxTestProtocol::desc()), &mCircleExtension);
    EXPECT_EQ(text.queryX(TyRxTestProtocol::desc()), nullptr);
    EXPECT_EQ(arc.queryX(nullptr), nullptr);
}

TEST_F(RxExtensions, NullArgumentsChangeNothing)
{
    TyRxClass* pCircle = TyRxTestCircle::desc();
    pCircle->addX(TyRxTestProtocol::desc(), &mCircleExtension);
    EXPECT_EQ(pCircle->addX(nullptr, &mArcExtension), nullptr);
    // A null extension does not detach the one in place, as the last check confirms. The null
    // answer here means refusal, not that the class had no extension.
    EXPECT_EQ(pCircle->addX(TyRxTestProtocol::desc(), nullptr), nullptr);
    EXPECT_EQ(pCircle->delX(nullptr), nullptr);
    EXPECT_EQ(pCircle->getX(nullptr), nullptr);
    EXPECT_EQ(pCircle->getX(TyRxTestProtocol::desc()), &mCircleExtension);
}
}
