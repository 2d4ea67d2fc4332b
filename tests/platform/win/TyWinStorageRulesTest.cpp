// The rules of structured storage the stand-in keeps: open modes, element names, access,
// one open at a time, files that cannot be opened or created, positions and sizes of
// streams, element information and classes.
#include "TyWinStorageTestSupport.h"

#include <climits>

namespace {
// Each test starts with mDocument open on a new, empty doc.brq. A fatal failure in SetUp makes
// GoogleTest skip the test body, so the bodies can use mDocument without checking it for null.
class StorageRules : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        ASSERT_EQ(StgCreateDocfile(mFolder.windowsPath("doc.brq"), kCreateMode, 0, mDocument.put()), S_OK);
    }

    // Counts direct children only; what lies inside a child storage is not added. It checks with
    // EXPECT_EQ because the fatal ASSERT macros need a function returning void.
    size_t elementCount(IStorage* storage)
    {
        TreeNode tree;
        EXPECT_EQ(readTree(storage, tree), S_OK);
        return tree.children.size();
    }

    // A committed file holding a stream "s" of three bytes and a storage "t".
    TyString committedFile()
    {
        // Both element wrappers are local, so they are released when the function returns. That
        // matters to callers: "s" and "t" can then be opened again, which a handle still held here
        // would prevent. mDocument itself stays open unless the test resets it.
        ComRef<IStream> stream;
        EXPECT_EQ(mDocument->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
        EXPECT_EQ(stream->Write("abc", 3, nullptr), S_OK);
        ComRef<IStorage> storage;
        EXPECT_EQ(mDocument->CreateStorage(u"t", kCreateMode, 0, 0, storage.put()), S_OK);
        EXPECT_EQ(mDocument->Commit(STGC_DEFAULT), S_OK);
        return mFolder.windowsPath("doc.brq");
    }

    // Declaration order matters: members are destroyed in reverse, so the document is released
    // while mFolder still exists. Releasing can itself write the file, as
    // ElementsOutliveTheStorageTheyWereOpenedThrough shows.
    TempFolder mFolder;
    ComRef<IStorage> mDocument;
};

// Seek takes its distance as a LARGE_INTEGER union, so this wraps a plain signed number; negative
// distances pass through unchanged.
LARGE_INTEGER offsetOf(LONGLONG value)
{
    LARGE_INTEGER offset;
    offset.QuadPart = value;
    return offset;
}
}

TEST_F(StorageRules, FileModesOutsideTheSupportedSubsetAreRefused)
{
    const TyString existing = committedFile();
    struct Case { const char* what; DWORD mode; HRESULT expected; };
    // Opening a file is accepted for reading only, under each of the three sharing modes listed
    // first. The other rows leave that subset through access, sharing or one extra flag. The last
    // two use bit patterns with no meaning: 0x70 lies in the sharing bits but names no sharing
    // mode, and access 3 follows read 0, write 1 and read-write 2. mDocument still holds the same
    // file open, and the accepted rows must succeed regardless.
    const Case openCases[] = {
        {"read, deny write", STGM_READ | STGM_SHARE_DENY_WRITE, S_OK},
        {"read, exclusive", STGM_READ | STGM_SHARE_EXCLUSIVE, S_OK},
        {"read, deny none", STGM_READ | STGM_SHARE_DENY_NONE, S_OK},
        {"read-write", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {"transacted", STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG},
        {"priority", STGM_PRIORITY | STGM_READ | STGM_SHARE_DENY_NONE, STG_E_INVALIDFLAG},
        {"create", STGM_CREATE | STGM_READ | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG},
        {"undefined sharing", STGM_READ | 0x70, STG_E_INVALIDFLAG},
        {"undefined access", 0x3 | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
    };
    for (const Case& c : openCases) {
        SCOPED_TRACE(c.what);
        ComRef<IStorage> file;
        EXPECT_EQ(StgOpenStorage(existing, nullptr, c.mode, nullptr, 0, file.put()), c.expected);
        // The result code and the pointer must agree: a storage comes back exactly when the call
        // reports S_OK.
        EXPECT_EQ(bool(file), c.expected == S_OK);
    }
    // Creation needs write access and exclusive sharing. All rows use the same path, and the
    // second can succeed after the first because both carry STGM_CREATE, which allows an existing
    // file to be replaced.
    const Case createCases[] = {
        {"create, read-write, exclusive", kCreateMode, S_OK},
        {"create, write, exclusive", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, S_OK},
        {"not exclusive", STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG},
        {"read only", STGM_CREATE | STGM_READ | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {"transacted", kCreateMode | STGM_TRANSACTED, STG_E_INVALIDFLAG},
        {"deleted on release", kCreateMode | STGM_DELETEONRELEASE, STG_E_INVALIDFLAG},
        {"simple", kCreateMode | STGM_SIMPLE, STG_E_INVALIDFLAG},
    };
    for (const Case& c : createCases) {
        SCOPED_TRACE(c.what);
        ComRef<IStorage> file;
        EXPECT_EQ(StgCreateDocfile(mFolder.windowsPath("created.brq"), c.mode, 0, file.put()), c.expected);
        EXPECT_EQ(bool(file), c.expected == S_OK);
    }
}

TEST_F(StorageRules, ElementModesMustBeExclusiveAndKnown)
{
    struct Case { const char* what; DWORD mode; HRESULT expected; };
    // Row order matters. The first row has no STGM_CREATE, so it works only while "stream" and
    // "storage" don't exist yet; the second replaces what the first made. The wrappers go out of
    // scope after each row, since an element still open could not be replaced.
    const Case createCases[] = {
        {"read-write, exclusive", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, S_OK},
        {"write, exclusive, create", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, S_OK},
        {"not exclusive", STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG},
        {"read only", STGM_CREATE | STGM_READ | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {"transacted", kCreateMode | STGM_TRANSACTED, STG_E_INVALIDFLAG},
    };
    for (const Case& c : createCases) {
        SCOPED_TRACE(c.what);
        ComRef<IStream> stream;
        EXPECT_EQ(mDocument->CreateStream(u"stream", c.mode, 0, 0, stream.put()), c.expected);
        ComRef<IStorage> storage;
        EXPECT_EQ(mDocument->CreateStorage(u"storage", c.mode, 0, 0, storage.put()), c.expected);
    }
    // These rows open the elements left by the loop above, so the accepted ones also show that the
    // refused creations, though two of them carry STGM_CREATE, removed nothing. Unlike files,
    // elements can be opened read-write, but only with exclusive sharing.
    const Case openCases[] = {
        {"read, exclusive", STGM_READ | STGM_SHARE_EXCLUSIVE, S_OK},
        {"read-write, exclusive", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, S_OK},
        {"deny write", STGM_READ | STGM_SHARE_DENY_WRITE, STG_E_INVALIDFLAG},
        {"with create", STGM_CREATE | STGM_READ | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
    };
    for (const Case& c : openCases) {
        SCOPED_TRACE(c.what);
        ComRef<IStream> stream;
        EXPECT_EQ(mDocument->OpenStream(u"stream", nullptr, c.mode, 0, stream.put()), c.expected);
        ComRef<IStorage> storage;
        EXPECT_EQ(mDocument->OpenStorage(u"storage", nullptr, c.mode, nullptr, 0, storage.put()), c.expected);
    }
}

TEST_F(StorageRules, NamesOutsideTheRulesAreRefusedAndAddNothing)
{
    // A high surrogate must be followed by a low one, and here 'b' follows it; the second array
    // starts with a low surrogate that has no high one before it. Both arrays end in 0 because
    // they are turned into strings as null-terminated text.
    const char16_t loneHigh[] = {u'a', 0xD83D, u'b', 0};
    const char16_t loneLow[] = {0xDE00, u'b', 0};
    struct Case { const char* what; std::u16string name; HRESULT expected; };
    // Length is counted in UTF-16 units without the terminator, and 31 is the limit. The astral
    // name has 8 + 7 = 15 characters of two units each plus one "a", so 15 * 2 + 1 = 31 units, and
    // it just fits. Control characters, spaces and dots are allowed; only the four listed
    // punctuation marks are tested as forbidden.
    const Case cases[] = {
        {"empty", u"", STG_E_INVALIDNAME},
        {"32 units", std::u16string(32, u'n'), STG_E_INVALIDNAME},
        {"31 astral units", u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                            u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600a", S_OK},
        {"slash", u"a/b", STG_E_INVALIDNAME},
        {"backslash", u"a\\b", STG_E_INVALIDNAME},
        {"colon", u"a:b", STG_E_INVALIDNAME},
        {"exclamation mark", u"a!b", STG_E_INVALIDNAME},
        {"lone high surrogate", loneHigh, STG_E_INVALIDNAME},
        {"lone low surrogate", loneLow, STG_E_INVALIDNAME},
        {"31 units", std::u16string(31, u'n'), S_OK},
        {"control characters", u"\x01\x05\x1F", S_OK},
        {"spaces, dots and braces", u" .{1}. ", S_OK},
    };
    size_t added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComRef<IStream> stream;
        EXPECT_EQ(mDocument->CreateStream(c.name.c_str(), kCreateMode, 0, 0, stream.put()), c.expected);
        // The stream has to be closed first: CreateStorage reuses the name, and an element that is
        // still open is refused with STG_E_ACCESSDENIED instead of being replaced.
        stream.reset();
        ComRef<IStorage> storage;
        EXPECT_EQ(mDocument->CreateStorage(c.name.c_str(), kCreateMode, 0, 0, storage.put()), c.expected);
        // An accepted name counts once although it is created twice, because the storage replaces
        // the stream of the same name. Four rows expect S_OK, so four elements must remain; a
        // refused name that left something behind would raise the count.
        added += c.expected == S_OK ? 1 : 0;
    }
    EXPECT_EQ(elementCount(mDocument.get()), added);
}

TEST_F(StorageRules, NamesAreOneRegardlessOfCase)
{
    ComRef<IStream> first;
    ASSERT_EQ(mDocument->CreateStream(u"Data\u00E9", kCreateMode, 0, 0, first.put()), S_OK);
    ASSERT_EQ(first->Write("1234", 4, nullptr), S_OK);
    // Closes the stream so that the later OpenStream is not refused because the element is already
    // open.
    first.reset();

    ComRef<IStream> stream;
    EXPECT_EQ(mDocument->CreateStream(u"DATA\u00C9", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put()),
              STG_E_FILEALREADYEXISTS);
    ComRef<IStorage> storage;
    EXPECT_EQ(mDocument->CreateStorage(u"data\u00E9", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, storage.put()),
              STG_E_FILEALREADYEXISTS);
    ASSERT_EQ(mDocument->OpenStream(u"dAtA\u00C9", nullptr, kOpenElementMode, 0, stream.put()), S_OK);
    STATSTG info;
    ASSERT_EQ(stream->Stat(&info, STATFLAG_DEFAULT), S_OK);
    // Stat gives the spelling used at creation, not the one used to open the stream.
    EXPECT_EQ(std::u16string(info.pwcsName), u"Data\u00E9");
    EXPECT_EQ(info.cbSize.QuadPart, 4u);
    // Stat allocates the name for the caller, who must free it with CoTaskMemFree.
    CoTaskMemFree(info.pwcsName);
    stream.reset();

    // With STGM_CREATE the new element takes the old one's place, of either kind.
    ASSERT_EQ(mDocument->CreateStorage(u"DATA\u00C9", kCreateMode, 0, 0, storage.put()), S_OK);
    storage.reset();
    TreeNode tree;
    ASSERT_EQ(readTree(mDocument.get(), tree), S_OK);
    ASSERT_EQ(tree.children.size(), 1u);
    EXPECT_EQ(tree.children[0].name, u"DATA\u00C9");
    EXPECT_TRUE(tree.children[0].isStorage);
}

TEST_F(StorageRules, ReadOnlyDocumentRefusesEveryChangeAndLeavesTheFileAlone)
{
    const TyString path = committedFile();
    // Releases the writing document before the bytes are recorded, so that nothing it does on
    // release can change the file between the two snapshots.
    mDocument.reset();
    const std::vector<uint8_t> before = fileBytes(mFolder.path() + "/doc.brq");

    ComRef<IStorage> file;
    ASSERT_EQ(StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, file.put()), S_OK);
    ComRef<IStream> stream;
    // The mode is valid in itself, so the refusal must come from the document's read-only access
    // and not from the flag check.
    EXPECT_EQ(file->CreateStream(u"new", kCreateMode, 0, 0, stream.put()), STG_E_ACCESSDENIED);
    ComRef<IStorage> storage;
    EXPECT_EQ(file->CreateStorage(u"new", kCreateMode, 0, 0, storage.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(file->SetClass(testClsid(1)), STG_E_ACCESSDENIED);
    EXPECT_EQ(file->OpenStream(u"s", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put()), STG_E_ACCESSDENIED);
    ASSERT_EQ(file->OpenStream(u"s", nullptr, kOpenElementMode, 0, stream.put()), S_OK);
    // Starts at a value other than zero, so the check below proves that the failed Write sets the
    // count to 0 instead of leaving it untouched.
    ULONG written = 7;
    EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    ULARGE_INTEGER size;
    size.QuadPart = 1;
    EXPECT_EQ(stream->SetSize(size), STG_E_ACCESSDENIED);
    // Committing a read-only document is no error; there is simply nothing to save.
    EXPECT_EQ(file->Commit(STGC_DEFAULT), S_OK);
    stream.reset();
    file.reset();
    // Compared only after the stream and the storage are released, so a write made on release
    // would show up too.
    EXPECT_EQ(fileBytes(mFolder.path() + "/doc.brq"), before);
}

TEST_F(StorageRules, ElementsGetNoMoreAccessThanTheirStorage)
{
    ComRef<IStorage> created;
    ASSERT_EQ(mDocument->CreateStorage(u"sub", kCreateMode, 0, 0, created.put()), S_OK);
    ComRef<IStream> stream;
    ASSERT_EQ(created->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
    stream.reset();
    created.reset();

    // The document is writable, but "sub" is opened for reading only. The limit therefore comes
    // from the handle an element is reached through, not from the file.
    ComRef<IStorage> readOnly;
    ASSERT_EQ(mDocument->OpenStorage(u"sub", nullptr, kOpenElementMode, nullptr, 0, readOnly.put()), S_OK);
    EXPECT_EQ(readOnly->CreateStream(u"t", kCreateMode, 0, 0, stream.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->OpenStream(u"s", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put()),
              STG_E_ACCESSDENIED);
    EXPECT_EQ(readOnly->SetClass(testClsid(2)), STG_E_ACCESSDENIED);
    ASSERT_EQ(readOnly->OpenStream(u"s", nullptr, kOpenElementMode, 0, stream.put()), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
    stream.reset();
    // "sub" must be closed before it can be opened again with other access.
    readOnly.reset();

    ComRef<IStorage> writeOnly;
    ASSERT_EQ(mDocument->OpenStorage(u"sub", nullptr, STGM_WRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, writeOnly.put()), S_OK);
    // The rule works both ways: a storage opened for writing only cannot hand out a stream for
    // reading, and the write-only stream opened next refuses Read.
    EXPECT_EQ(writeOnly->OpenStream(u"s", nullptr, kOpenElementMode, 0, stream.put()), STG_E_ACCESSDENIED);
    ASSERT_EQ(writeOnly->OpenStream(u"s", nullptr, STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, stream.put()), S_OK);
    char byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1, nullptr), STG_E_ACCESSDENIED);
}

TEST_F(StorageRules, AnElementIsOpenOnceAtATime)
{
    ComRef<IStream> stream;
    ASSERT_EQ(mDocument->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
    ComRef<IStream> second;
    EXPECT_EQ(mDocument->OpenStream(u"s", nullptr, kOpenElementMode, 0, second.put()), STG_E_ACCESSDENIED);
    EXPECT_FALSE(second);
    // "S" and "s" are the same element, so the check for open elements ignores case as well.
    // STGM_CREATE does not help: an open element cannot be replaced, by a stream or by a storage.
    EXPECT_EQ(mDocument->CreateStream(u"S", kCreateMode, 0, 0, second.put()), STG_E_ACCESSDENIED);
    ComRef<IStorage> storage;
    EXPECT_EQ(mDocument->CreateStorage(u"s", kCreateMode, 0, 0, storage.put()), STG_E_ACCESSDENIED);
    stream.reset();
    // Success shows that releasing the only handle frees the name, and that the refused creations
    // left the stream in place.
    EXPECT_EQ(mDocument->OpenStream(u"s", nullptr, kOpenElementMode, 0, second.put()), S_OK);
}

TEST_F(StorageRules, MissingElementsAndTheOtherKindAreNotFound)
{
    const TyString path = committedFile();
    // The same expectations run on the document still being written and then on its file opened
    // for reading. The order is fixed, because the second pass releases mDocument, which the first
    // one needs.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only document" : "written document");
        ComRef<IStorage> file;
        if (readOnly) {
            mDocument.reset();
            ASSERT_EQ(StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, file.put()), S_OK);
        }
        IStorage* storage = readOnly ? file.get() : mDocument.get();
        ComRef<IStream> stream;
        ComRef<IStorage> sub;
        EXPECT_EQ(storage->OpenStream(u"missing", nullptr, kOpenElementMode, 0, stream.put()), STG_E_FILENOTFOUND);
        // "t" exists but is a storage, and "s" below is a stream. Asking for the wrong kind gives
        // the same result as a missing name.
        EXPECT_EQ(storage->OpenStream(u"t", nullptr, kOpenElementMode, 0, stream.put()), STG_E_FILENOTFOUND);
        EXPECT_EQ(storage->OpenStorage(u"s", nullptr, kOpenElementMode, nullptr, 0, sub.put()), STG_E_FILENOTFOUND);
        EXPECT_EQ(storage->OpenStorage(u"missing", nullptr, kOpenElementMode, nullptr, 0, sub.put()), STG_E_FILENOTFOUND);
        EXPECT_EQ(storage->OpenStream(nullptr, nullptr, kOpenElementMode, 0, stream.put()), STG_E_INVALIDPOINTER);
        EXPECT_EQ(storage->OpenStream(u"s", nullptr, kOpenElementMode, 0, nullptr), STG_E_INVALIDPOINTER);
        // The reserved argument must be 0. The line after it passes a priority storage, which is
        // refused with a code of its own.
        EXPECT_EQ(storage->OpenStream(u"s", nullptr, kOpenElementMode, 1, stream.put()), STG_E_INVALIDPARAMETER);
        EXPECT_EQ(storage->OpenStorage(u"t", storage, kOpenElementMode, nullptr, 0, sub.put()), STG_E_INVALIDFUNCTION);
        EXPECT_FALSE(stream);
        EXPECT_FALSE(sub);
    }
}

TEST_F(StorageRules, FilesThatCannotBeOpenedOrCreated)
{
    mFolder.writeFile("plain.txt", "not a compound file");
    mFolder.makeFolder("folder");
    const TyString existing = committedFile();
    // Recorded while doc.brq exists, to prove further down that the refused creation neither
    // emptied nor rewrote it.
    const std::vector<uint8_t> before = fileBytes(mFolder.path() + "/doc.brq");
    struct Case { const char* what; TyString path; HRESULT expected; };
    // A missing file and a missing parent folder give different codes. A file that exists but is
    // not a compound file gives STG_E_FILEALREADYEXISTS, surprising for an open call, but it is
    // what StgOpenStorage is documented to return.
    const Case openCases[] = {
        {"missing file", mFolder.windowsPath("missing.brq"), STG_E_FILENOTFOUND},
        {"missing folder", mFolder.windowsPath("nowhere\\missing.brq"), STG_E_PATHNOTFOUND},
        {"folder", mFolder.windowsPath("folder"), STG_E_ACCESSDENIED},
        {"text file", mFolder.windowsPath("plain.txt"), STG_E_FILEALREADYEXISTS},
        {"empty name", TyString(), STG_E_INVALIDNAME},
    };
    for (const Case& c : openCases) {
        SCOPED_TRACE(c.what);
        ComRef<IStorage> file;
        EXPECT_EQ(StgOpenStorage(c.path, nullptr, kOpenFileMode, nullptr, 0, file.put()), c.expected);
        EXPECT_FALSE(file);
    }
    // These are tried without STGM_CREATE, so an existing file is refused instead of replaced. A
    // folder in the way gives STG_E_ACCESSDENIED, not the code for an existing file.
    const Case createCases[] = {
        {"existing file without STGM_CREATE", existing, STG_E_FILEALREADYEXISTS},
        {"missing folder", mFolder.windowsPath("nowhere\\new.brq"), STG_E_PATHNOTFOUND},
        {"folder", mFolder.windowsPath("folder"), STG_E_ACCESSDENIED},
        {"empty name", TyString(), STG_E_INVALIDNAME},
    };
    for (const Case& c : createCases) {
        SCOPED_TRACE(c.what);
        ComRef<IStorage> file;
        EXPECT_EQ(StgCreateDocfile(c.path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, file.put()), c.expected);
        EXPECT_FALSE(file);
    }
    EXPECT_EQ(fileBytes(mFolder.path() + "/doc.brq"), before);

    ComRef<IStorage> file;
    // A null path counts as a bad name, while a null result pointer is STG_E_INVALIDPOINTER. Each
    // call here has one bad argument, so its code can be tied to that argument.
    EXPECT_EQ(StgOpenStorage(nullptr, nullptr, kOpenFileMode, nullptr, 0, file.put()), STG_E_INVALIDNAME);
    EXPECT_EQ(StgOpenStorage(existing, nullptr, kOpenFileMode, nullptr, 0, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(StgOpenStorage(existing, mDocument.get(), kOpenFileMode, nullptr, 0, file.put()), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(StgOpenStorage(existing, nullptr, kOpenFileMode, nullptr, 1, file.put()), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(StgCreateDocfile(nullptr, kCreateMode, 0, file.put()), STG_E_INVALIDNAME);
    EXPECT_EQ(StgCreateDocfile(mFolder.windowsPath("new.brq"), kCreateMode, 1, file.put()), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(StgCreateDocfile(mFolder.windowsPath("new.brq"), kCreateMode, 0, nullptr), STG_E_INVALIDPOINTER);
    // The two calls above named a path that could have been created; their arguments must be
    // rejected before a file appears on disk.
    EXPECT_FALSE(PathFileExistsW(mFolder.windowsPath("new.brq")));
}

TEST_F(StorageRules, FailedCommitLeavesTheDocumentToCommitLater)
{
    mFolder.makeFolder("sub");
    const TyString path = mFolder.windowsPath("sub\\later.brq");
    ComRef<IStorage> file;
    ASSERT_EQ(StgCreateDocfile(path, kCreateMode, 0, file.put()), S_OK);
    ComRef<IStream> stream;
    ASSERT_EQ(file->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
    ASSERT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    stream.reset();
    // Takes away the target folder together with anything already written there, so the commit has
    // nowhere to go. The three bytes must survive this in the open document.
    std::filesystem::remove_all(mFolder.path() + "/sub");

    EXPECT_EQ(file->Commit(STGC_DEFAULT), STG_E_PATHNOTFOUND);
    // The folder is still missing, yet the result is STG_E_INVALIDFLAG: the flags are checked
    // before the path is touched.
    EXPECT_EQ(file->Commit(0x100), STG_E_INVALIDFLAG);
    mFolder.makeFolder("sub");
    // With the folder back, the same document commits without its stream being written again.
    ASSERT_EQ(file->Commit(STGC_OVERWRITE), S_OK);
    file.reset();
    TreeNode tree;
    ASSERT_EQ(readFile(path, tree), S_OK);
    ASSERT_EQ(tree.children.size(), 1u);
    EXPECT_EQ(tree.children[0].bytes, std::vector<uint8_t>({'a', 'b', 'c'}));
}

TEST_F(StorageRules, StreamPositionsStayWithinTheStreamRules)
{
    ComRef<IStream> stream;
    ASSERT_EQ(mDocument->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
    ASSERT_EQ(stream->Write("0123456789", 10, nullptr), S_OK);
    ULARGE_INTEGER position;
    ASSERT_EQ(stream->Seek(offsetOf(4), STREAM_SEEK_SET, &position), S_OK);

    struct Case { const char* what; LONGLONG move; DWORD origin; };
    // From position 4 in a stream of 10 bytes: -1 from the start is negative, 10 - 11 = -1 is too,
    // and 4 + LLONG_MAX exceeds a signed 64-bit number. The defined origins are 0, 1 and 2, so 3
    // is unknown even with a move of 0.
    const Case refused[] = {
        {"before the start", -1, STREAM_SEEK_SET},
        {"before the start from the end", -11, STREAM_SEEK_END},
        {"past the largest position", LLONG_MAX, STREAM_SEEK_CUR},
        {"unknown origin", 0, 3},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stream->Seek(offsetOf(c.move), c.origin, &position), STG_E_INVALIDFUNCTION);
        // A move of 0 from the current position only reports it, so this shows that the refused
        // Seek left the position at 4.
        ASSERT_EQ(stream->Seek(offsetOf(0), STREAM_SEEK_CUR, &position), S_OK);
        EXPECT_EQ(position.QuadPart, 4u);
    }

    char bytes[16] = {};
    ULONG read = 9;
    // Moving past the end is allowed: the position becomes 10 + 100 = 110. Reading there is a
    // success with 0 bytes, not an error, and the count changes from its preset 9 to 0.
    ASSERT_EQ(stream->Seek(offsetOf(100), STREAM_SEEK_END, nullptr), S_OK);
    EXPECT_EQ(stream->Read(bytes, sizeof bytes, &read), S_OK);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream->Read(nullptr, 1, &read), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream->Write(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);

    // A stream ends below 4 GiB: nothing is allocated for a position beyond.
    ASSERT_EQ(stream->Seek(offsetOf(0xFFFFFFFFll), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_MEDIUMFULL);
    ULARGE_INTEGER size;
    size.QuadPart = 0x100000000ull;
    EXPECT_EQ(stream->SetSize(size), STG_E_MEDIUMFULL);
    STATSTG info;
    ASSERT_EQ(stream->Stat(&info, STATFLAG_NONAME), S_OK);
    // Neither the moves past the end nor the refused Write and SetSize changed the size.
    EXPECT_EQ(info.cbSize.QuadPart, 10u);
}

TEST_F(StorageRules, StatTellsNameKindSizeModeAndClass)
{
    ASSERT_EQ(mDocument->SetClass(testClsid(1)), S_OK);
    STATSTG info;
    ASSERT_EQ(mDocument->Stat(&info, STATFLAG_DEFAULT), S_OK);
    // For the document itself the name is the full path it was created with; a storage inside it,
    // checked below, gives only its own name.
    EXPECT_EQ(TyString(info.pwcsName), mFolder.windowsPath("doc.brq"));
    EXPECT_EQ(info.type, STGTY_STORAGE);
    // Only access and sharing are reported. STGM_CREATE, part of the mode used to create the
    // document, is not.
    EXPECT_EQ(info.grfMode, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    EXPECT_TRUE(IsEqualCLSID(info.clsid, testClsid(1)));
    CoTaskMemFree(info.pwcsName);

    ComRef<IStream> stream;
    ASSERT_EQ(mDocument->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
    ASSERT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    ASSERT_EQ(stream->Stat(&info, STATFLAG_NONAME), S_OK);
    // STATFLAG_NONAME leaves the name null, so there is nothing to free after this call.
    EXPECT_EQ(info.pwcsName, nullptr);
    EXPECT_EQ(info.type, STGTY_STREAM);
    EXPECT_EQ(info.cbSize.QuadPart, 3u);
    EXPECT_EQ(info.grfMode, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    EXPECT_TRUE(IsEqualCLSID(info.clsid, CLSID_NULL));
    EXPECT_EQ(stream->Stat(&info, 0x10), STG_E_INVALIDFLAG);
    EXPECT_EQ(stream->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);

    ComRef<IStorage> sub;
    ASSERT_EQ(mDocument->CreateStorage(u"sub", kCreateMode, 0, 0, sub.put()), S_OK);
    // Preset so that the comparison proves ReadClassStg wrote the result. A storage without a
    // class is no error: it reads as CLSID_NULL.
    CLSID clsid = testClsid(9);
    ASSERT_EQ(ReadClassStg(sub.get(), &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_NULL));
    ASSERT_EQ(sub->Stat(&info, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(std::u16string(info.pwcsName), u"sub");
    CoTaskMemFree(info.pwcsName);
    // ReadClassStg reports null arguments as E_INVALIDARG, not as the STG_E_INVALIDPOINTER that
    // Stat gives.
    EXPECT_EQ(ReadClassStg(nullptr, &clsid), E_INVALIDARG);
    EXPECT_EQ(ReadClassStg(sub.get(), nullptr), E_INVALIDARG);
}

TEST_F(StorageRules, ElementsOutliveTheStorageTheyWereOpenedThrough)
{
    ComRef<IStorage> sub;
    ASSERT_EQ(mDocument->CreateStorage(u"sub", kCreateMode, 0, 0, sub.put()), S_OK);
    ComRef<IStream> stream;
    ASSERT_EQ(sub->CreateStream(u"s", kCreateMode, 0, 0, stream.put()), S_OK);
    // The parents go first, while the stream is still open. The stream must keep alive whatever it
    // needs to accept the Write below.
    sub.reset();
    mDocument.reset();
    ASSERT_EQ(stream->Write("late", 4, nullptr), S_OK);
    // No Commit is called in this test, so releasing the last handle has to be enough for the late
    // bytes to reach the file.
    stream.reset();

    TreeNode tree;
    ASSERT_EQ(readFile(mFolder.windowsPath("doc.brq"), tree), S_OK);
    ASSERT_EQ(tree.children.size(), 1u);
    // The first level is "sub" and the second is "s", so the bytes are read at
    // children[0].children[0].
    ASSERT_EQ(tree.children[0].children.size(), 1u);
    EXPECT_EQ(tree.children[0].children[0].bytes, std::vector<uint8_t>({'l', 'a', 't', 'e'}));
}

TEST_F(StorageRules, EnumerationArgumentsAreChecked)
{
    ComRef<IEnumSTATSTG> elements;
    EXPECT_EQ(mDocument->EnumElements(1, nullptr, 0, elements.put()), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(mDocument->EnumElements(0, nullptr, 0, nullptr), STG_E_INVALIDPOINTER);
    ASSERT_EQ(mDocument->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    STATSTG entries[2];
    // The count pointer may be null only when one entry is asked for. With a request for 1, as on
    // the next line, the missing entry buffer is what gets refused.
    EXPECT_EQ(elements->Next(2, entries, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(elements->Next(1, nullptr, nullptr), STG_E_INVALIDPOINTER);
    ULONG fetched = 5;
    // The document is empty, so fewer entries than requested come back: S_FALSE, with the count
    // changed from 5 to 0. No names were allocated, so none are freed.
    EXPECT_EQ(elements->Next(2, entries, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}
