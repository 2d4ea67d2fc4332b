#pragma once
// Tests that load the test modules. The modules live in a folder of their own that is not on
// the module search path until a test puts it there; each test starts with nothing of theirs
// loaded and unloads whatever it left loaded.
#include "TyRxTestFixture.h"
#include "TyRxTestProbe.h"
#include "rx/TyRxEntryPoint.h"
#include "rx/TyRxModuleLoader.h"

#include <string>
#include <vector>

inline constexpr const char16_t* kAcceptingModule = u"TyRxTestAccept.omod";
inline constexpr const char16_t* kSiblingModule = u"TyRxTestSibling.omod";
inline constexpr const char16_t* kLoadRefusingModule = u"TyRxTestRefuseLoad.omod";
inline constexpr const char16_t* kUnloadRefusingModule = u"TyRxTestRefuseUnload.omod";

class RxModuleTest : public RxTest {
protected:
    void SetUp() override
    {
        RxTest::SetUp();
        tyRxTestProbeReset();
    }
    void TearDown() override
    {
        tyRxTestProbeLiftRefusals(true);
        for (const char16_t* name : {kAcceptingModule, kSiblingModule, kLoadRefusingModule, kUnloadRefusingModule}) {
            while (tyrxAppIsLoaded(name))
                tyrxUnloadModule(name);
        }
        tyRxTestProbeReset();
        RxTest::TearDown();
    }

    // The module's full path in the Windows form that module code uses.
    static TyString windowsPathOf(const char16_t* fileName)
    {
        return tyFromPosixPath(std::string(TYRX_TEST_MODULE_DIR) + "/" + TyString(fileName).utf8());
    }
    static std::vector<int32_t> messagesTo(const char* module)
    {
        std::vector<int32_t> codes;
        for (const TyRxTestProbeMessage& message : tyRxTestProbeMessages()) {
            if (message.module == module)
                codes.push_back(message.msg);
        }
        return codes;
    }
    static void* lastAppIdOf(const char* module)
    {
        void* appId = nullptr;
        for (const TyRxTestProbeMessage& message : tyRxTestProbeMessages()) {
            if (message.module == module)
                appId = message.appId;
        }
        return appId;
    }
};
