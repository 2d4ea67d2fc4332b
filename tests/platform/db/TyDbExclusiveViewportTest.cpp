// The host's exclusive-viewport extensions and the session globals: what they are attached to
// when the host starts, what they accept, and what a test reset forgets.
#include "TyDbTestFixture.h"

#include "db/TyDbExclusiveViewportPE.h"
#include "db/TyDbGlobals.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

namespace {

// Exercises the two extension objects that record which viewports are exclusive and which viewport
// an entity shows in, and the session globals that the same host reset restores. The helpers fetch
// an extension with queryX and cast it to its type: the viewport one from the class descriptor,
// without needing a viewport, the entity one from an entity at hand. The tests then set, query and
// clear the state through these extensions, passing in the opened object. Changes need an object
// that is in a database and open for write; queries also work on one open for read.
class ExclusiveViewportTest : public DbTest {
protected:
    TyDbViewportExclusiveViewportPE* viewportExtension()
    {
        return TyDbViewportExclusiveViewportPE::cast(TyDbViewport::desc()->queryX(TyDbViewportExclusiveViewportPE::desc()));
    }
    TyDbEntityExclusiveViewportPE* entityExtension(const TyDbEntity& entity)
    {
        return TyDbEntityExclusiveViewportPE::cast(entity.queryX(TyDbEntityExclusiveViewportPE::desc()));
    }
};

TEST_F(ExclusiveViewportTest, TheHostsStartAttachesOneExtensionToViewportsAndOneToEveryEntity)
{
    ASSERT_NE(viewportExtension(), nullptr);
    TyDbTestCircle circle;
    TyDbViewport viewport;
    // This has to stop the test on null, because two null pointers would compare equal in the next
    // check.
    ASSERT_NE(entityExtension(circle), nullptr);
    // Comparing addresses shows that a viewport, being an entity too, shares the very extension
    // object the circle gets.
    EXPECT_EQ(entityExtension(viewport), entityExtension(circle));
}

TEST_F(ExclusiveViewportTest, AViewportIsExclusiveFromMakeToReset)
{
    const TyDbObjectId viewportId = addToModelSpace(db(), new TyDbViewport);
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
    TyDbViewportExclusiveViewportPE* pExtension = viewportExtension();
    EXPECT_FALSE(pExtension->isExclusive(pViewport.object()));
    EXPECT_EQ(pExtension->makeExclusive(pViewport.object()), Tyrn::eOk);
    EXPECT_TRUE(pExtension->isExclusive(pViewport.object()));
    EXPECT_EQ(pExtension->resetExclusive(pViewport.object()), Tyrn::eOk);
    EXPECT_FALSE(pExtension->isExclusive(pViewport.object()));
}

TEST_F(ExclusiveViewportTest, AnEntityShowsInItsOwnerViewportUntilTheNullViewportIsSet)
{
    const TyDbObjectId viewportId = addToModelSpace(db(), new TyDbViewport);
    const TyDbObjectId circleId = addToModelSpace(db(), new TyDbTestCircle);
    TyDbObjectPointer<TyDbTestCircle> pCircle(circleId, TyDb::kForWrite);
    TyDbEntityExclusiveViewportPE* pExtension = entityExtension(*pCircle);
    // A null id stands for no owner viewport, both as the answer before one is set and as the
    // value that clears it below.
    EXPECT_TRUE(pExtension->ownerViewport(pCircle.object()).isNull());
    EXPECT_EQ(pExtension->setOwnerViewport(pCircle.object(), viewportId), Tyrn::eOk);
    EXPECT_EQ(pExtension->ownerViewport(pCircle.object()), viewportId);
    EXPECT_EQ(pExtension->setOwnerViewport(pCircle.object(), TyDbObjectId()), Tyrn::eOk);
    EXPECT_TRUE(pExtension->ownerViewport(pCircle.object()).isNull());
}

TEST_F(ExclusiveViewportTest, RefusesWhatIsNotAWritableObjectOfADatabase)
{
    TyDbViewportExclusiveViewportPE* pExtension = viewportExtension();
    // This viewport lives on the stack and is not added to a database, so both extensions refuse
    // it, even when the owner to set is the null id.
    TyDbViewport loose;
    EXPECT_EQ(pExtension->makeExclusive(nullptr), Tyrn::eNullObjectPointer);
    EXPECT_EQ(pExtension->makeExclusive(&loose), Tyrn::eNotInDatabase);
    EXPECT_EQ(entityExtension(loose)->setOwnerViewport(&loose, TyDbObjectId()), Tyrn::eNotInDatabase);

    const TyDbObjectId viewportId = addToModelSpace(db(), new TyDbViewport);
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForRead);
    EXPECT_EQ(pExtension->makeExclusive(pViewport.object()), Tyrn::eWasNotOpenForWrite);
    EXPECT_EQ(pExtension->resetExclusive(pViewport.object()), Tyrn::eWasNotOpenForWrite);
    EXPECT_EQ(entityExtension(*pViewport)->setOwnerViewport(pViewport.object(), viewportId), Tyrn::eWasNotOpenForWrite);
    // The query works on a viewport open for read and shows that the refused makeExclusive left no
    // mark behind.
    EXPECT_FALSE(pExtension->isExclusive(pViewport.object()));
}

TEST_F(ExclusiveViewportTest, TheTestResetForgetsExclusiveViewportsAndOwners)
{
    const TyDbObjectId viewportId = addToModelSpace(db(), new TyDbViewport);
    TyDbObjectPointer<TyDbViewport> pViewport(viewportId, TyDb::kForWrite);
    // Both settings must succeed before the reset; otherwise the checks after it would pass with
    // nothing there to forget.
    ASSERT_EQ(viewportExtension()->makeExclusive(pViewport.object()), Tyrn::eOk);
    ASSERT_EQ(entityExtension(*pViewport)->setOwnerViewport(pViewport.object(), viewportId), Tyrn::eOk);
    tydbResetHostForTests();
    // The viewport is still open here, and the extension is fetched anew, so the answer does not
    // rest on a pointer taken before the reset.
    EXPECT_FALSE(viewportExtension()->isExclusive(pViewport.object()));
    EXPECT_TRUE(entityExtension(*pViewport)->ownerViewport(pViewport.object()).isNull());
}

using HostGlobalsTest = DbTest;

TEST_F(HostGlobalsTest, TheDefaultGlobalsEchoUntilSwitchedAndTheResetSwitchesThemBack)
{
    TyDbHostApplicationServices* pServices = tydbHostApplicationServices();
    EXPECT_EQ(pServices->workingGlobals(), nullptr);
    // Default globals exist even while no working globals are set, and their mOutput starts at 1.
    EXPECT_EQ(getDefaultGlobals()->mOutput, 1);
    TyDbGlobals session;
    // The services are given the address of a local, which must not stay set once the test ends;
    // the reset below puts the null pointer back.
    pServices->setWorkingGlobals(&session);
    getDefaultGlobals()->mOutput = 0;
    tydbResetHostForTests();
    EXPECT_EQ(pServices->workingGlobals(), nullptr);
    EXPECT_EQ(getDefaultGlobals()->mOutput, 1);
}

}
