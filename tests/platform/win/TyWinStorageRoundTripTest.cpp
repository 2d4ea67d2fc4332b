// Compound files written through the interfaces and read back: tree, bytes and classes, the
// order of enumeration, streams rewritten in place, deep nesting, and an independent reader.
#include "TyWinStorageTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

namespace {
// Every stream size around the small-block and sector limits, unusual names, classes on the
// root and on nested storages, a storage without a class, an empty storage and an empty stream.
TreeNode referenceTree()
{
    std::vector<TreeNode> sized;
    uint32_t seed = 1;
    // 63 and 64 lie around one small block, 4095 to 4097 around the limit where a stream moves to
    // ordinary sectors. The seeds run from 1 to 7, so the stream of 100000 bytes gets seed 7,
    // which a test below relies on.
    for (size_t size : {1, 63, 64, 4095, 4096, 4097, 100000})
        sized.push_back(streamNode(TyString::format(u"size %zu", size).kwszPtr(), patternBytes(size, seed++)));
    // Nodes take their children when they are made, so the nested part is built from the inside
    // out.
    TreeNode deepest = storageNode(u"level 3", testClsid(4), {streamNode(u"leaf", patternBytes(5000, 40))});
    TreeNode level2 = storageNode(u"level 2", CLSID_NULL, {std::move(deepest), streamNode(u"x", patternBytes(700, 41))});
    std::vector<TreeNode> nested = {std::move(level2), storageNode(u"empty storage", testClsid(5), {})};
    // The nodes are put into the order in which a compound file lists them, so that comparing with
    // a tree read back does not depend on the order here. The literal after \x01 is split because
    // C is a hex digit and would become part of the escape. The name of 31 characters is the
    // longest the format allows.
    return inCompoundFileOrder(storageNode(u"", testClsid(1), {
        storageNode(u"sizes", testClsid(2), std::move(sized)),
        storageNode(u"level 1", testClsid(3), std::move(nested)),
        streamNode(u"empty", {}),
        streamNode(u"\x05SummaryInformation", patternBytes(300, 50)),
        streamNode(u"\x01" u"CompObj", patternBytes(90, 51)),
        streamNode(u"Gr\u00F6\u00DFe \u00E9t\u00E9", patternBytes(77, 52)),
        streamNode(u"\u540D\u524D", patternBytes(4200, 53)),
        streamNode(u"smile \U0001F600", patternBytes(9, 54)),
        streamNode(u"{braces} $ & %20 ~", patternBytes(2, 55)),
        streamNode(u"thirty-one characters, no more.", patternBytes(31, 56)),
        streamNode(u" leading space", patternBytes(12, 57)),
    }));
}

std::vector<std::u16string> enumeratedNames(IStorage* storage)
{
    std::vector<std::u16string> names;
    ComRef<IEnumSTATSTG> elements;
    EXPECT_EQ(storage->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    STATSTG info;
    // The null check is needed because EXPECT_EQ lets the function go on after a failed
    // EnumElements.
    while (elements && elements->Next(1, &info, nullptr) == S_OK) {
        names.push_back(info.pwcsName);
        // The name comes in task memory owned by the caller. It has been copied into the vector,
        // so it can go now.
        CoTaskMemFree(info.pwcsName);
    }
    return names;
}

// The first python3 that has the olefile module: the one on the path, else the system's.
std::string pythonWithOlefile()
{
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        std::string probe = std::string(candidate) + " -c 'import olefile' >/dev/null 2>&1";
        // The result is 0 only if the interpreter starts and the import works, so a missing
        // python3 and a missing module are treated alike.
        if (std::system(probe.c_str()) == 0)
            return candidate;
    }
    return std::string();
}

bool runCapturing(const std::string& command, std::vector<std::string>& lines)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string output;
    char buffer[4096];
    // Reads until the end of the output before pclose waits for the command, which could otherwise
    // block on a full pipe.
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    int status = pclose(pipe);
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // Without a further newline end is npos, and substr then takes the rest. For "a\nb" the
        // first pass stores "a" and moves start to 2, the second stores "b" and ends the loop. A
        // newline at the very end adds no empty line.
        lines.push_back(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    // The exit code has a meaning only if the command ended normally and was not killed by a
    // signal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class StorageRoundTrip : public WinTest {
protected:
    TempFolder mFolder;
};
}

TEST_F(StorageRoundTrip, TreeBytesAndClassesComeBackExactly)
{
    const TreeNode expected = referenceTree();
    const TyString path = mFolder.windowsPath("tree.brq");
    ASSERT_NO_FATAL_FAILURE(writeFile(path, expected));

    TreeNode readBack;
    ASSERT_EQ(readFile(path, readBack), S_OK);
    EXPECT_EQ(describe(readBack), describe(expected));
    // Looked up by name, because its position follows from the sort order and not from the order
    // in referenceTree.
    auto sizes = std::find_if(readBack.children.begin(), readBack.children.end(),
                              [](const TreeNode& child) { return child.name == u"sizes"; });
    ASSERT_NE(sizes, readBack.children.end());
    // Longer names come later, so "size 100000" is the last child.
    EXPECT_EQ(sizes->children.back().bytes, patternBytes(100000, 7));
    // Reading a sound file leaves no complaints behind.
    EXPECT_TRUE(tyWinStorageMessages().empty());
}

TEST_F(StorageRoundTrip, IndependentReaderSeesTheSameTree)
{
    const std::string python = pythonWithOlefile();
    if (python.empty())
        GTEST_SKIP() << "no python3 with the olefile module (Debian package python3-olefile)";
    const TreeNode expected = referenceTree();
    ASSERT_NO_FATAL_FAILURE(writeFile(mFolder.windowsPath("tree.brq"), expected));

    std::vector<std::string> lines;
    // Error output is joined to the normal output, so a failing script shows its reason in the
    // assertion message.
    const std::string command = python + " '" TYWIN_OLEFILE_DUMP "' '" + mFolder.path() + "/tree.brq' 2>&1";
    ASSERT_TRUE(runCapturing(command, lines)) << testing::PrintToString(lines);
    // The script's output is compared line by line with the text describe makes, so the two
    // formats have to stay the same.
    EXPECT_EQ(lines, describe(expected));
}

TEST_F(StorageRoundTrip, EnumerationListsShorterNamesFirstThenByUpperCase)
{
    const std::vector<std::u16string> written = {u"zeta", u"b", u"A", u"Ca", u"ab", u"\u00E9", u"Z", u"\u00FFy", u"_", u"a1"};
    // Length decides first, so Z comes before a1. Within one length the upper-case forms are
    // compared: b counts as B, and _ (0x5F) follows Z (0x5A), while a comparison in lower case
    // would put it before the letters.
    const std::vector<std::u16string> order = {u"A", u"b", u"Z", u"_", u"\u00E9", u"a1", u"ab", u"Ca", u"\u00FFy", u"zeta"};
    const TyString path = mFolder.windowsPath("order.brq");
    {
        ComRef<IStorage> file;
        ASSERT_EQ(StgCreateDocfile(path, kCreateMode, 0, file.put()), S_OK);
        for (const std::u16string& name : written) {
            ComRef<IStream> stream;
            ASSERT_EQ(file->CreateStream(name.c_str(), kCreateMode, 0, 0, stream.put()), S_OK);
        }
        // The order holds before anything is committed, and the same list is expected after
        // reopening.
        EXPECT_EQ(enumeratedNames(file.get()), order);
        ASSERT_EQ(file->Commit(STGC_DEFAULT), S_OK);
    }
    ComRef<IStorage> file;
    ASSERT_EQ(StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, file.put()), S_OK);
    EXPECT_EQ(enumeratedNames(file.get()), order);
}

TEST_F(StorageRoundTrip, EnumeratorHandsOutBatchesSkipsResetsAndClones)
{
    ComRef<IStorage> file;
    ASSERT_EQ(StgCreateDocfile(mFolder.windowsPath("batches.brq"), kCreateMode, 0, file.put()), S_OK);
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) {
        ComRef<IStream> stream;
        ASSERT_EQ(file->CreateStream(name, kCreateMode, 0, 0, stream.put()), S_OK);
    }
    ComRef<IEnumSTATSTG> elements;
    ASSERT_EQ(file->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    // Made after the listing, so not in it.
    ComRef<IStream> later;
    ASSERT_EQ(file->CreateStream(u"f", kCreateMode, 0, 0, later.put()), S_OK);

    STATSTG batch[3];
    ULONG fetched = 0;
    ASSERT_EQ(elements->Next(3, batch, &fetched), S_OK);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(std::u16string(batch[2].pwcsName), u"c");
    EXPECT_EQ(batch[2].type, STGTY_STREAM);
    // Names in a batch belong to the caller one by one, and batch is used again below.
    for (STATSTG& info : batch)
        CoTaskMemFree(info.pwcsName);

    ComRef<IEnumSTATSTG> copy;
    // The copy takes over the position too, so it stands before d like the original.
    ASSERT_EQ(elements->Clone(copy.put()), S_OK);
    EXPECT_EQ(elements->Skip(1), S_OK);
    // Three are asked for, but after a, b, c and the skipped d only e is left. S_FALSE reports the
    // short batch, and a count of 1 shows that f is not in the list.
    ASSERT_EQ(elements->Next(3, batch, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(std::u16string(batch[0].pwcsName), u"e");
    CoTaskMemFree(batch[0].pwcsName);
    EXPECT_EQ(elements->Skip(1), S_FALSE);
    // The count may be null when a single element is asked for.
    EXPECT_EQ(elements->Next(1, batch, nullptr), S_FALSE);

    // The original has reached its end, but the copy still goes on with d, so their positions are
    // separate.
    ASSERT_EQ(copy->Next(1, batch, nullptr), S_OK);
    EXPECT_EQ(std::u16string(batch[0].pwcsName), u"d");
    CoTaskMemFree(batch[0].pwcsName);
    ASSERT_EQ(elements->Reset(), S_OK);
    ASSERT_EQ(elements->Next(1, batch, nullptr), S_OK);
    EXPECT_EQ(std::u16string(batch[0].pwcsName), u"a");
    CoTaskMemFree(batch[0].pwcsName);
}

TEST_F(StorageRoundTrip, StreamRewrittenAfterSeekingKeepsItsLastBytes)
{
    const TyString path = mFolder.windowsPath("rewritten.brq");
    // Follows each change made to the stream, so the final comparison covers them together.
    std::vector<uint8_t> expected = patternBytes(5000, 9);
    {
        ComRef<IStorage> file;
        ASSERT_EQ(StgCreateDocfile(path, kCreateMode, 0, file.put()), S_OK);
        ComRef<IStream> stream;
        ASSERT_EQ(file->CreateStream(u"data", kCreateMode, 0, 0, stream.put()), S_OK);
        ASSERT_EQ(stream->Write(expected.data(), ULONG(expected.size()), nullptr), S_OK);

        LARGE_INTEGER move;
        ULARGE_INTEGER position;
        move.QuadPart = 100;
        ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 100u);
        const uint8_t patch[4] = {1, 2, 3, 4};
        ASSERT_EQ(stream->Write(patch, 4, nullptr), S_OK);
        // Overwrites bytes 100 to 103; the size stays at 5000.
        std::copy(patch, patch + 4, expected.begin() + 100);

        // Past the end: the gap reads as zeros.
        move.QuadPart = 10;
        ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
        // The end at 5000 plus 10. Seeking alone does not lengthen the stream; the write that
        // follows does.
        EXPECT_EQ(position.QuadPart, 5010u);
        ASSERT_EQ(stream->Write(patch, 2, nullptr), S_OK);
        // Adds zeros for bytes 5000 to 5009, and with the two bytes written the stream has 5012.
        expected.resize(5010);
        expected.insert(expected.end(), patch, patch + 2);

        // Back from 5012 to 5006, so the read meets four zeros of the gap and the two bytes
        // written last.
        move.QuadPart = -6;
        ASSERT_EQ(stream->Seek(move, STREAM_SEEK_CUR, &position), S_OK);
        uint8_t tail[8] = {};
        ULONG read = 0;
        ASSERT_EQ(stream->Read(tail, 8, &read), S_OK);
        // Eight bytes are asked for and six remain: a short read at the end is still S_OK.
        ASSERT_EQ(read, 6u);
        EXPECT_EQ(std::vector<uint8_t>(tail, tail + 6), std::vector<uint8_t>(expected.end() - 6, expected.end()));

        // Cut below the small-block limit: the stream changes its kind of sectors on writing.
        ULARGE_INTEGER size;
        size.QuadPart = 3000;
        ASSERT_EQ(stream->SetSize(size), S_OK);
        expected.resize(3000);
        // The stream is still open here, so the commit has to include its rewritten and shortened
        // content.
        ASSERT_EQ(file->Commit(STGC_DEFAULT), S_OK);
    }
    TreeNode readBack;
    ASSERT_EQ(readFile(path, readBack), S_OK);
    ASSERT_EQ(readBack.children.size(), 1u);
    EXPECT_EQ(readBack.children[0].bytes, expected);
}

TEST_F(StorageRoundTrip, DeeplyNestedStoragesNeitherOverflowTheStackNorFail)
{
    // Deep enough that handling the tree with one nested call per level would put 20000 frames on
    // the stack, be it in writing, loading or releasing.
    constexpr int kDepth = 20000;
    const TyString path = mFolder.windowsPath("deep.brq");
    {
        ComRef<IStorage> file;
        ASSERT_EQ(StgCreateDocfile(path, kCreateMode, 0, file.put()), S_OK);
        // From here on the test holds only the innermost storage. Each step lets go of the parent,
        // which has to stay part of the tree nevertheless.
        ComRef<IStorage> current = std::move(file);
        for (int i = 0; i < kDepth; ++i) {
            ComRef<IStorage> child;
            ASSERT_EQ(current->CreateStorage(u"d", kCreateMode, 0, 0, child.put()), S_OK);
            current = std::move(child);
        }
        ComRef<IStream> stream;
        ASSERT_EQ(current->CreateStream(u"bottom", kCreateMode, 0, 0, stream.put()), S_OK);
        ASSERT_EQ(stream->Write("end", 3, nullptr), S_OK);
        // Called on the innermost storage, the one storage the test still holds.
        ASSERT_EQ(current->Commit(STGC_DEFAULT), S_OK);
    }
    ComRef<IStorage> current;
    ASSERT_EQ(StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, current.put()), S_OK);
    for (int i = 0; i < kDepth; ++i) {
        ComRef<IStorage> child;
        ASSERT_EQ(current->OpenStorage(u"d", nullptr, kOpenElementMode, nullptr, 0, child.put()), S_OK) << "level " << i;
        current = std::move(child);
    }
    ComRef<IStream> stream;
    ASSERT_EQ(current->OpenStream(u"bottom", nullptr, kOpenElementMode, 0, stream.put()), S_OK);
    char bytes[4] = {};
    ULONG read = 0;
    ASSERT_EQ(stream->Read(bytes, 4, &read), S_OK);
    // Four bytes are asked for and three exist, so the text is built from the count and not from
    // the buffer size.
    EXPECT_EQ(std::string(bytes, read), "end");
}

TEST_F(StorageRoundTrip, ChangesReachTheFileWhenTheLastInterfaceGoesWithoutCommit)
{
    const TyString path = mFolder.windowsPath("direct.brq");
    ComRef<IStorage> file;
    ASSERT_EQ(StgCreateDocfile(path, kCreateMode, 0, file.put()), S_OK);
    TreeNode created;
    // Creating the file already writes a valid empty one, which can be read while the creator is
    // still open.
    ASSERT_EQ(readFile(path, created), S_OK);
    EXPECT_TRUE(created.children.empty());

    ComRef<IStream> stream;
    ASSERT_EQ(file->CreateStream(u"kept", kCreateMode, 0, 0, stream.put()), S_OK);
    ASSERT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    // Lets go of the storage while the stream is still held. As the next check shows, that does
    // not write the changes yet.
    file.reset();
    TreeNode whileStreamOpen;
    ASSERT_EQ(readFile(path, whileStreamOpen), S_OK);
    EXPECT_TRUE(whileStreamOpen.children.empty());

    // The stream goes on working after its storage was released, and continues behind "abc".
    ASSERT_EQ(stream->Write("de", 2, nullptr), S_OK);
    // The last interface goes, and with it both writes reach the file.
    stream.reset();
    TreeNode afterRelease;
    ASSERT_EQ(readFile(path, afterRelease), S_OK);
    ASSERT_EQ(afterRelease.children.size(), 1u);
    EXPECT_EQ(afterRelease.children[0].bytes, std::vector<uint8_t>({'a', 'b', 'c', 'd', 'e'}));
}

TEST_F(StorageRoundTrip, ReplacingAFileTakesNothingOfTheOldOne)
{
    const TyString path = mFolder.windowsPath("replaced.brq");
    ASSERT_NO_FATAL_FAILURE(writeFile(path, referenceTree()));
    // Has no name in common with the first tree and no class on the root, so anything left from
    // the old file would show in the comparison.
    const TreeNode second = storageNode(u"", CLSID_NULL, {streamNode(u"only", patternBytes(10, 3))});
    ASSERT_NO_FATAL_FAILURE(writeFile(path, second));
    TreeNode readBack;
    ASSERT_EQ(readFile(path, readBack), S_OK);
    EXPECT_EQ(describe(readBack), describe(second));
}
