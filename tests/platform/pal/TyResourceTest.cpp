// Resource libraries: loading by bare name along the module search path and by full
// Windows-style path, and looking up their string tables.
#include "TyPalTestSupport.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
const std::string kResourceDir = TYPAL_TEST_RESOURCE_DIR;
// This is built from the constant above, so the two must keep their order: constants in one source
// file are initialized from top to bottom.
const std::string kResourcePath = kResourceDir + "/TyPalTestRes.dll";

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the unique name over the six X characters, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "typal-XXXXXX").string();
        mPath = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }
    const std::string& path() const { return mPath; }
    std::string touch(const std::string& name) const
    {
        std::string file = mPath + "/" + name;
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the path is returned. The text makes the file exist without being loadable.
        std::ofstream(file) << "not a library";
        return file;
    }

private:
    std::string mPath;
};

// Loads a library, answers its handle and frees it when the test ends.
class ScopedResource {
public:
    // A failed load is kept as a null handle instead of being reported here, so tests can check
    // for failure through handle().
    explicit ScopedResource(const char16_t* nameOrPath) : mHandle(TyUtResource::loadDll(nameOrPath, 0, 0)) {}
    ~ScopedResource()
    {
        if (mHandle)
            TyUtResource::freeDll(mHandle, 0);
    }
    // The handle is only lent: it is released when this object goes, so it must not be used beyond
    // that.
    TyResourceHandle handle() const { return mHandle; }

private:
    TyResourceHandle mHandle;
};

class ResourceTest : public PalTest {
protected:
    void SetUp() override
    {
        PalTest::SetUp();
        // A value set by whoever runs the tests would add folders to the search path. The removal
        // comes after the base reset, and mEnvironment puts the old value back.
        mEnvironment.remove("TYHOST_MODULE_PATH");
    }
};
}

TEST_F(ResourceTest, SearchPathStartsWithTheProgramFolderThenAddedThenSetting)
{
    // The doubled colon leaves an empty entry, which must not turn up as a folder.
    mEnvironment.set("TYHOST_MODULE_PATH", "/setting/one::/setting/two");
    TyModuleSearchPath::addFolder("/added/first");
    TyModuleSearchPath::addFolder("/added/second");
    // A folder added twice keeps its first place, and the empty name that follows adds nothing.
    TyModuleSearchPath::addFolder("/added/first");
    TyModuleSearchPath::addFolder("");

    // The expected folder comes from the link to the running executable, so the test does not
    // depend on the working directory.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::vector<std::string> expected = {program, "/added/first", "/added/second", "/setting/one", "/setting/two"};
    EXPECT_EQ(TyModuleSearchPath::folders(), expected);

    // The reset drops only the added folders; the program's folder and those from the environment
    // variable remain.
    TyModuleSearchPath::reset();
    EXPECT_EQ(TyModuleSearchPath::folders(), (std::vector<std::string>{program, "/setting/one", "/setting/two"}));
}

TEST_F(ResourceTest, FindTakesTheFirstFolderThatHoldsTheFile)
{
    TempFolder first;
    TempFolder second;
    TempFolder setting;
    std::string inSecond = second.touch("shared.dll");
    std::string inSetting = setting.touch("shared.dll");
    std::string onlyInSetting = setting.touch("late.dll");
    // This is a directory with a library's name in the folder searched before the others. The
    // search must pass over it, because only files count.
    std::filesystem::create_directory(first.path() + "/folder.dll");
    TyModuleSearchPath::addFolder(first.path());
    TyModuleSearchPath::addFolder(second.path());
    mEnvironment.set("TYHOST_MODULE_PATH", setting.path());

    // The file is in both the second added folder and the one from the setting, and added folders
    // come first.
    EXPECT_EQ(TyModuleSearchPath::find("shared.dll"), inSecond);
    EXPECT_EQ(TyModuleSearchPath::find("late.dll"), onlyInSetting);
    EXPECT_EQ(TyModuleSearchPath::find("folder.dll"), "");
    EXPECT_EQ(TyModuleSearchPath::find("missing.dll"), "");
    EXPECT_EQ(TyModuleSearchPath::find(""), "");
    EXPECT_EQ(TyModuleSearchPath::find("sub/shared.dll"), "");
}

TEST_F(ResourceTest, BareNameIsFoundOnlyAlongTheSearchPath)
{
    // The temporary lives until the end of the statement, so the handle is still held while it is
    // compared. At this point no folder on the search path has the library.
    EXPECT_EQ(ScopedResource(u"TyPalTestRes.dll").handle(), nullptr);

    TyModuleSearchPath::addFolder(kResourceDir);
    ScopedResource byAddedFolder(u"TyPalTestRes.dll");
    EXPECT_NE(byAddedFolder.handle(), nullptr);

    // With the added folder gone, the environment variable is what leads to the library in the
    // second half of the test.
    TyModuleSearchPath::reset();
    mEnvironment.set("TYHOST_MODULE_PATH", kResourceDir);
    ScopedResource bySetting(u"TyPalTestRes.dll");
    EXPECT_NE(bySetting.handle(), nullptr);
}

TEST_F(ResourceTest, FullWindowsStylePathIsLoaded)
{
    TyString windowsPath = u"C:" + tyFromPosixPath(kResourcePath);
    ScopedResource resource(windowsPath.kwszPtr());
    ASSERT_NE(resource.handle(), nullptr);
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so an equal handle shows
    // that loadDll really loaded this file. The call also adds a reference, which the dlclose
    // below gives back.
    void* direct = dlopen(kResourcePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(direct, resource.handle());
    if (direct)
        dlclose(direct);
}

TEST_F(ResourceTest, WhatCannotBeLoadedAnswersNull)
{
    TempFolder folder;
    folder.touch("NotALibrary.dll");
    TyModuleSearchPath::addFolder(folder.path());
    struct Case { const char* what; const char16_t* nameOrPath; };
    // The table below stores bare pointers into these two strings, so they need names: the buffers
    // of temporaries would be gone before the loop reads them.
    const TyString missingPath = tyFromPosixPath(kResourceDir + "/Missing.dll");
    const TyString notALibraryPath = tyFromPosixPath(folder.path() + "/NotALibrary.dll");
    const Case cases[] = {
        {"null", nullptr},
        {"empty", u""},
        {"missing bare name", u"Missing.dll"},
        {"missing full path", missingPath.kwszPtr()},
        {"bare name of a file that is no library", u"NotALibrary.dll"},
        {"full path of a file that is no library", notALibraryPath.kwszPtr()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TyUtResource::loadDll(c.nameOrPath, 0, 0), nullptr);
    }
    EXPECT_FALSE(TyUtResource::freeDll(nullptr, 0));
}

TEST_F(ResourceTest, StringTableAnswersKnownIdsAndNothingElse)
{
    ScopedResource resource(tyFromPosixPath(kResourcePath).kwszPtr());
    ASSERT_NE(resource.handle(), nullptr);
    // The instance is declared after the resource and so is destroyed before it, while the library
    // is still loaded.
    TyRxResourceInstance instance(resource.handle());
    EXPECT_EQ(instance.handle(), resource.handle());

    EXPECT_EQ(TyString(instance.findString(1)), u"first");
    // The id does not fit into 16 bits, so a lookup that cut it down would look for 0 instead.
    EXPECT_EQ(TyString(instance.findString(0x10000)), u"astral \U0001F600");
    EXPECT_EQ(instance.findString(2), nullptr);
    // Id 0 belongs to the row that ends the table and has no text, so it is never found as an
    // entry.
    EXPECT_EQ(instance.findString(0), nullptr);

    TyString text(u"stale");
    EXPECT_TRUE(text.loadString(42, instance));
    EXPECT_EQ(TyString::format(text, 2), u"Ansicht (2)");
    // Id 7 exists with an empty text, so loading succeeds and empties the string. The unknown id
    // 99 empties it too, and only the return value tells the two apart.
    EXPECT_TRUE(text.loadString(7, instance));
    EXPECT_TRUE(text.isEmpty());
    text = u"stale";
    EXPECT_FALSE(text.loadString(99, instance));
    EXPECT_TRUE(text.isEmpty());

    TyString tried(u"stale");
    EXPECT_TRUE(instance.tryLoadString(1, tried));
    EXPECT_EQ(tried, u"first");
    EXPECT_FALSE(instance.tryLoadString(99, tried));
    EXPECT_TRUE(tried.isEmpty());
}

TEST_F(ResourceTest, LibraryWithoutTableAndNullHandleFindNothing)
{
    // The library loads like any other but does not export tyResourceStringTable, so the handle is
    // valid and each lookup comes back empty.
    ScopedResource noTable(tyFromPosixPath(kResourceDir + "/TyPalTestNoTable.dll").kwszPtr());
    ASSERT_NE(noTable.handle(), nullptr);
    EXPECT_EQ(TyRxResourceInstance(noTable.handle()).findString(1), nullptr);
    EXPECT_EQ(TyRxResourceInstance(nullptr).findString(1), nullptr);
    TyString text(u"stale");
    EXPECT_FALSE(text.loadString(1, TyRxResourceInstance(nullptr)));
    EXPECT_TRUE(text.isEmpty());
}
