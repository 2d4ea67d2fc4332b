// What the view symbols take of the run-time services: the multi-mode grip extension base, which
// offers no modes, attached to a class and found on it; and the user-interface service stand-in,
// registered or left out, that records when sketch mode is entered and left.
#include "TyRxTestFixture.h"
#include "rx/TyDbMultiModesGripPE.h"
#include "rx/TyHalvornUiService.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"

namespace {
using RxSymbolGripServices = RxTest;

TEST_F(RxSymbolGripServices, TheGripExtensionBaseOffersNoModeAndIsFoundOnItsClass)
{
    TyDbMultiModesGripPE extension;
    std::vector<TyDbMultiModesGripPE::GripMode> modes;
    unsigned current = 7;
    EXPECT_FALSE(extension.getGripModes(nullptr, nullptr, modes, current));
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(current, 7u);
    EXPECT_EQ(extension.mode(nullptr, nullptr), 0u);
    EXPECT_EQ(extension.modeEx(nullptr, nullptr).mMode, 0u);
    EXPECT_FALSE(extension.setMode(nullptr, nullptr, 101));
    EXPECT_EQ(extension.gripType(nullptr, nullptr), TyDbMultiModesGripPE::kPrimary);
    ASSERT_NE(TyDbMultiModesGripPE::desc(), nullptr);
    EXPECT_TRUE(TyDbMultiModesGripPE::desc()->isDerivedFrom(TyRxObject::desc()));
    auto* pAttached = new TyDbMultiModesGripPE;
    TyRxObject::desc()->addX(TyDbMultiModesGripPE::desc(), pAttached);
    TyRxObject probe;
    EXPECT_EQ(probe.queryX(TyDbMultiModesGripPE::desc()), pAttached);
    delete TyRxObject::desc()->delX(TyDbMultiModesGripPE::desc());
}

TEST_F(RxSymbolGripServices, TheUserInterfaceServiceIsThereOnlyWhileRegisteredAndRecordsSketchMode)
{
    EXPECT_FALSE(tyrxServiceIsRegistered(kTyHalvornUiServiceName));
    EXPECT_EQ(tyrxHalvornUiService(), nullptr);
    TyHalvornUiService* pService = tyrxRegisterHalvornUiService();
    ASSERT_NE(pService, nullptr);
    EXPECT_EQ(tyrxRegisterHalvornUiService(), pService);
    EXPECT_TRUE(tyrxServiceIsRegistered(kTyHalvornUiServiceName));
    // The service only passes the drawing on: any address stands for one here.
    int drawing = 0;
    auto* pDatabase = reinterpret_cast<TyDbDatabase*>(&drawing);
    pService->sketchModeEntered(pDatabase);
    pService->sketchModeExited(pDatabase);
    ASSERT_EQ(pService->notices().size(), 2u);
    EXPECT_TRUE(pService->notices()[0].mEntered);
    EXPECT_FALSE(pService->notices()[1].mEntered);
    EXPECT_EQ(pService->notices()[1].mpDatabase, pDatabase);
    tyrxRemoveHalvornUiService();
    EXPECT_FALSE(tyrxServiceIsRegistered(kTyHalvornUiServiceName));
    tyrxRemoveHalvornUiService();
    // A plain service object under the name is not the stand-in's.
    tyrxRegisterService(kTyHalvornUiServiceName);
    EXPECT_EQ(tyrxRegisterHalvornUiService(), nullptr);
    delete tyrxServiceDictionary()->remove(kTyHalvornUiServiceName);
}

}
