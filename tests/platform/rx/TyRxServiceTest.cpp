/*
 * Checks the service dictionary through registration, lookup, removal and reset. Registering a
 * name creates a service or hands back the one already there, and the dictionary gives out that
 * same pointer, so whoever takes an entry out has the object to delete. The fixture resets the
 * registries before and after each test, which lets the tests reuse one name.
 */
#include "TyRxTestFixture.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxDynamicLinker.h"
#include "rx/TyRxEvent.h"
#include "rx/TyRxService.h"

namespace {
using RxServices = RxTest;

TEST_F(RxServices, OneServiceObjectPerName)
{
    EXPECT_FALSE(tyrxServiceIsRegistered(u"TYRXTESTSERVICE"));
    TyRxService* pService = tyrxRegisterService(u"TYRXTESTSERVICE");
    ASSERT_NE(pService, nullptr);
    EXPECT_TRUE(pService->isKindOf(TyRxService::desc()));
    EXPECT_TRUE(tyrxServiceIsRegistered(u"TYRXTESTSERVICE"));
    EXPECT_EQ(tyrxRegisterService(u"TYRXTESTSERVICE"), pService);
    EXPECT_EQ(tyrxServiceDictionary()->at(u"TYRXTESTSERVICE"), pService);
}

TEST_F(RxServices, ModuleTakesItsServiceOutAndDeletesIt)
{
    TyRxService* pService = tyrxRegisterService(u"TYRXTESTSERVICE");
    TyRxObject* pRemoved = tyrxServiceDictionary()->remove(u"TYRXTESTSERVICE");
    EXPECT_EQ(pRemoved, pService);
    delete pRemoved;
    EXPECT_FALSE(tyrxServiceIsRegistered(u"TYRXTESTSERVICE"));
    EXPECT_NE(tyrxRegisterService(u"TYRXTESTSERVICE"), nullptr);
}

TEST_F(RxServices, BadNamesAndForeignObjectsAreNotServices)
{
    EXPECT_EQ(tyrxRegisterService(nullptr), nullptr);
    EXPECT_EQ(tyrxRegisterService(u""), nullptr);
    EXPECT_FALSE(tyrxServiceIsRegistered(nullptr));
    EXPECT_FALSE(tyrxServiceIsRegistered(u""));

    TyRxTestText notAService;
    tyrxServiceDictionary()->atPut(u"TYRXTESTFOREIGN", &notAService);
    // Being registered only means that the name is taken. Registering over it gives null, because
    // the object there is no TyRxService, and leaves the entry as it was.
    EXPECT_TRUE(tyrxServiceIsRegistered(u"TYRXTESTFOREIGN"));
    EXPECT_EQ(tyrxRegisterService(u"TYRXTESTFOREIGN"), nullptr);
    EXPECT_EQ(tyrxServiceDictionary()->at(u"TYRXTESTFOREIGN"), &notAService);
    // The entry points at a stack object, so it is taken out without a delete before that object
    // goes.
    tyrxServiceDictionary()->remove(u"TYRXTESTFOREIGN");
}

TEST_F(RxServices, ResetDeletesRegisteredServicesAndPutsTheHostsBack)
{
    tyrxRegisterService(u"TYRXTESTSERVICE");
    TyRxDynamicLinker* pLinker = tyrxDynamicLinker();
    TyRxEvent* pEvent = tyrxEvent();
    // Only the entry goes, not the linker: the reset must bring back the same pointer.
    tyrxServiceDictionary()->remove(u"DynamicLinker");
    EXPECT_EQ(tyrxDynamicLinker(), nullptr);

    tyrxResetRuntimeForTests();
    EXPECT_FALSE(tyrxServiceIsRegistered(u"TYRXTESTSERVICE"));
    EXPECT_EQ(tyrxDynamicLinker(), pLinker);
    EXPECT_EQ(tyrxEvent(), pEvent);
}
}
