// Module handles and full paths of loaded shared objects.
#include "TyWinTestSupport.h"

#include <algorithm>
#include <dlfcn.h>

namespace {
// Looks up a loaded shared object with GetModuleHandleW and reads its path back with
// GetModuleFileNameW. ModuleTest loads the object at this path with dlopen before a test, and its
// handle is the very value the lookup has to return. Expected paths come from tyFromPosixPath, so
// both directions are compared in Windows form. The remaining tests deal with short buffers and
// with handles that belong to no module.
const std::string kModulePath = TYWIN_TEST_MODULE_PATH;

// Loads the test module for one test and unloads it afterwards.
class ModuleTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // RTLD_NOW resolves the symbols at once, so an unresolved one fails the load here and not
        // in the middle of a test.
        mHandle = dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // Null after a failed load, since TearDown runs then too, and after the test that closes
        // the module itself.
        if (mHandle)
            dlclose(mHandle);
        WinTest::TearDown();
    }
    void* mHandle = nullptr;
};

TyString moduleFileName(HMODULE module)
{
    WCHAR buffer[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
    return TyString(buffer, int(length));
}
}

TEST_F(ModuleTest, LoadedModuleIsFoundByFileNameAndByFullPath)
{
    EXPECT_EQ(GetModuleHandleW(u"TyWinTestModule.omod"), mHandle);
    // A drive in front of the full path does not keep the module from being found.
    EXPECT_EQ(GetModuleHandleW(u"C:" + tyFromPosixPath(kModulePath)), mHandle);
    EXPECT_EQ(GetModuleHandleW(u"TyWin.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // Unlike on Windows, case counts in the name, and as the next check shows no extension is
    // added to a bare name.
    EXPECT_EQ(GetModuleHandleW(u"tywintestmodule.omod"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"TyWinTestModule"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u""), nullptr);
}

TEST_F(ModuleTest, HandleCountsNoReference)
{
    ASSERT_EQ(GetModuleHandleW(u"TyWinTestModule.omod"), mHandle);
    // Gives back the reference taken in SetUp. Had GetModuleHandleW taken another, the module
    // would stay loaded and the lookup below would still find it.
    dlclose(mHandle);
    // Keeps TearDown from closing the same handle again.
    mHandle = nullptr;
    EXPECT_EQ(GetModuleHandleW(u"TyWinTestModule.omod"), nullptr);
}

TEST_F(ModuleTest, ModulePathIsTheWindowsStyleFullPath)
{
    TyString path = moduleFileName(GetModuleHandleW(u"TyWinTestModule.omod"));
    EXPECT_EQ(path, tyFromPosixPath(kModulePath));
    EXPECT_EQ(tyToPosixPath(path), kModulePath);

    // This Linux link names the running program, which is what a null module stands for.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(moduleFileName(nullptr), tyFromPosixPath(program));
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(tyFromPosixPath(program)));
}

TEST_F(ModuleTest, TooSmallBufferCutsThePathAndSaysSo)
{
    const TyString full = tyFromPosixPath(kModulePath);
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    SetLastError(ERROR_SUCCESS);
    // Five units hold four characters and the zero, yet the answer is the buffer size, 5.
    EXPECT_EQ(GetModuleFileNameW(mHandle, buffer, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(TyString(buffer), full.left(4));
    EXPECT_EQ(buffer[5], u'#');

    // Room for the path but not for its zero counts as too small too.
    std::vector<WCHAR> exact(size_t(full.length()), u'#');
    // The answer equals the length of the full path, just as on success, although the last
    // character was cut. Only the last error tells the two apart.
    EXPECT_EQ(GetModuleFileNameW(mHandle, exact.data(), DWORD(exact.size())), DWORD(exact.size()));
    EXPECT_EQ(TyString(exact.data()), full.left(full.length() - 1));

    std::vector<WCHAR> enough(size_t(full.length()) + 1, u'#');
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetModuleFileNameW(mHandle, enough.data(), DWORD(enough.size())), DWORD(full.length()));
    EXPECT_EQ(TyString(enough.data()), full);
    // Success leaves the last error as it was set before the call.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST_F(ModuleTest, WhatIsNoLoadedModuleAnswersZero)
{
    WCHAR buffer[MAX_PATH];
    int notAModule = 0;
    EXPECT_EQ(GetModuleFileNameW(&notAModule, buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetModuleFileNameW(mHandle, nullptr, MAX_PATH), 0u);
    EXPECT_EQ(GetModuleFileNameW(mHandle, buffer, 0), 0u);
}
