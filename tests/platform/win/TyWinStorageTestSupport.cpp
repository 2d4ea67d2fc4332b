// Shared helpers of the structured-storage tests.
#include "TyWinStorageTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <glib.h>
#include <iterator>

namespace {
// A file of the file system whose reads from the `failFrom`-th on answer `failure`.
class FailingSource : public TyWinFileSource {
public:
    FailingSource(std::unique_ptr<TyWinFileSource> file, std::shared_ptr<int> reads, int failFrom, int64_t failure)
        : mpFile(std::move(file)), mpReads(std::move(reads)), mFailFrom(failFrom), mFailure(failure)
    {
    }
    // Answers the real size even once reads fail, so a failure of 0 looks like a file that ended
    // before its stated size.
    uint64_t size() const override { return mpFile->size(); }
    int64_t read(uint64_t offset, size_t count, uint8_t* buffer) override
    {
        // The read that fails is counted too: with mFailFrom at 3, reads 1 and 2 go through and
        // the third and later ones fail. With 0 the source just counts.
        ++*mpReads;
        if (mFailFrom > 0 && *mpReads >= mFailFrom)
            return mFailure;
        return mpFile->read(offset, count, buffer);
    }

private:
    std::unique_ptr<TyWinFileSource> mpFile;
    // Shared with the FailingReads that installed the opener and with its other sources, so the
    // count runs over all files and outlasts whichever goes first.
    std::shared_ptr<int> mpReads;
    int mFailFrom;
    int64_t mFailure;
};

char16_t upperCased(char16_t ch)
{
    if (ch >= u'a' && ch <= u'z')
        return char16_t(ch - 0x20);
    // 0xE4 becomes 0xC4. The division sign 0xF7 is no letter, and 0xFF is left out because its
    // capital lies outside Latin-1.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
        return char16_t(ch - 0x20);
    return ch;
}

bool comesFirst(const TreeNode& a, const TreeNode& b)
{
    // Length decides before any letter: Twin comes before Small although S sorts before T.
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    for (size_t i = 0; i < a.name.size(); ++i) {
        if (upperCased(a.name[i]) != upperCased(b.name[i]))
            return upperCased(a.name[i]) < upperCased(b.name[i]);
    }
    // Names that differ in case alone count as equal, which keeps this a strict ordering as
    // std::stable_sort requires.
    return false;
}

void writeStream(IStorage* storage, const TreeNode& node)
{
    ComRef<IStream> stream;
    ASSERT_EQ(storage->CreateStream(node.name.c_str(), kCreateMode, 0, 0, stream.put()), S_OK);
    // Written in uneven pieces, so that a piece crossing a sector boundary shows.
    size_t offset = 0;
    while (offset < node.bytes.size()) {
        // 10000 bytes go out as three pieces of 3001 and one of 997. An empty node skips the loop
        // and leaves a stream of no bytes.
        ULONG piece = ULONG(std::min<size_t>(node.bytes.size() - offset, 3001));
        ULONG written = 0;
        ASSERT_EQ(stream->Write(node.bytes.data() + offset, piece, &written), S_OK);
        ASSERT_EQ(written, piece);
        offset += piece;
    }
}

HRESULT readStream(IStream* stream, uint64_t size, TreeNode& node)
{
    // 4093 differs from the piece size used in writing and is no multiple of a sector, so reads
    // after the first start inside a sector.
    std::vector<uint8_t> piece(4093);
    for (;;) {
        ULONG read = 0;
        if (HRESULT hr = stream->Read(piece.data(), ULONG(piece.size()), &read); FAILED(hr))
            return hr;
        if (read == 0)
            break;
        // Bytes are appended, so the node must arrive with none or the size check below fails.
        node.bytes.insert(node.bytes.end(), piece.begin(), piece.begin() + read);
    }
    return node.bytes.size() == size ? S_OK : E_FAIL;
}

HRESULT readElement(IStorage* storage, const STATSTG& info, TreeNode& node)
{
    // Copies the name; info.pwcsName still belongs to readTree, which frees it after this call.
    node.name = info.pwcsName;
    node.isStorage = info.type == STGTY_STORAGE;
    if (node.isStorage) {
        ComRef<IStorage> child;
        if (HRESULT hr = storage->OpenStorage(info.pwcsName, nullptr, kOpenElementMode, nullptr, 0, child.put()); FAILED(hr))
            return hr;
        return readTree(child.get(), node);
    }
    ComRef<IStream> stream;
    if (HRESULT hr = storage->OpenStream(info.pwcsName, nullptr, kOpenElementMode, 0, stream.put()); FAILED(hr))
        return hr;
    return readStream(stream.get(), info.cbSize.QuadPart, node);
}

// A printable-ASCII name stays as it is; anything else (and '%' and '/') stands as its code
// point, so that unusual names compare exactly and read plainly.
std::string escaped(const std::u16string& name)
{
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
        uint32_t code = name[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < name.size()) {
            // Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // printed as %1F600; in the text.
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(name[i + 1]) - 0xDC00);
            ++i;
        }
        // The range starts above the space, which is printed as %20; so that the spaces between a
        // line's fields stay unambiguous.
        if (code >= 0x21 && code <= 0x7E && code != '%' && code != '/') {
            text += char(code);
            continue;
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%%%X;", code);
        text += buffer;
    }
    return text;
}

std::string sha256(const std::vector<uint8_t>& bytes)
{
    gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_SHA256, bytes.data(), bytes.size());
    // GLib allocates the digest, so it is copied before g_free.
    std::string text(digest);
    g_free(digest);
    return text;
}

void describeInto(const TreeNode& node, const std::string& path, std::vector<std::string>& lines)
{
    if (!node.isStorage) {
        lines.push_back("stream " + path + " " + std::to_string(node.bytes.size()) + " " + sha256(node.bytes));
        return;
    }
    // An empty path marks the root, which is printed as / whatever its name. Inner inside Sub
    // becomes /Sub/Inner; escaped has replaced any slash within a name, so a slash here is a
    // level.
    lines.push_back("storage " + (path.empty() ? std::string("/") : path) + " " + clsidText(node.clsid));
    for (const TreeNode& child : node.children)
        describeInto(child, path + "/" + escaped(child.name), lines);
}
}

TreeNode storageNode(std::u16string name, const CLSID& clsid, std::vector<TreeNode> children)
{
    TreeNode node;
    node.name = std::move(name);
    node.isStorage = true;
    node.clsid = clsid;
    node.children = std::move(children);
    return node;
}

TreeNode streamNode(std::u16string name, std::vector<uint8_t> bytes)
{
    TreeNode node;
    node.name = std::move(name);
    node.bytes = std::move(bytes);
    return node;
}

std::vector<uint8_t> patternBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    // The unsigned arithmetic wraps by design. Bytes come from bits 16 to 23 because the low bits
    // of such a generator repeat after short periods. A shorter pattern of the same seed is a
    // prefix of a longer one.
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = uint8_t(state >> 16);
    }
    return bytes;
}

CLSID testClsid(uint8_t seed)
{
    // The first field wraps at 32 bits: seed 3 gives 0x1A000003 and seed 4 gives 0x9A000004.
    return CLSID{0x80000001u * seed + 0x9A000000u, uint16_t(0x8100 + seed), uint16_t(0xF000 | seed),
                 {uint8_t(0x80 | seed), 0xFF, seed, 0x7F, 0x00, 0xC3, uint8_t(0xFE - seed), 0x81}};
}

TreeNode inCompoundFileOrder(TreeNode node)
{
    // Sorts the inside of each child first, then this level; a child is moved out and assigned
    // back, so its bytes are not copied.
    for (TreeNode& child : node.children)
        child = inCompoundFileOrder(std::move(child));
    std::stable_sort(node.children.begin(), node.children.end(), comesFirst);
    return node;
}

void writeTree(IStorage* storage, const TreeNode& node)
{
    // A null class id is not written; readTree gets the null id back for a storage without a
    // class, so the trees still compare equal.
    if (!IsEqualCLSID(node.clsid, CLSID_NULL)) {
        ASSERT_EQ(storage->SetClass(node.clsid), S_OK);
    }
    for (const TreeNode& child : node.children) {
        if (!child.isStorage) {
            ASSERT_NO_FATAL_FAILURE(writeStream(storage, child));
            continue;
        }
        ComRef<IStorage> sub;
        ASSERT_EQ(storage->CreateStorage(child.name.c_str(), kCreateMode, 0, 0, sub.put()), S_OK);
        // The macro passes a failure inside the nested call up, since ASSERT there ends that call
        // alone. sub is released before the next sibling is created.
        ASSERT_NO_FATAL_FAILURE(writeTree(sub.get(), child));
    }
}

void writeFile(const TyString& path, const TreeNode& root)
{
    ComRef<IStorage> file;
    ASSERT_EQ(StgCreateDocfile(path, kCreateMode, 0, file.put()), S_OK);
    ASSERT_NO_FATAL_FAILURE(writeTree(file.get(), root));
    // Commit comes once the tree is filled and its substorages are released; the file itself is
    // released on return, so callers can open it at once.
    ASSERT_EQ(file->Commit(STGC_DEFAULT), S_OK);
}

HRESULT readTree(IStorage* storage, TreeNode& node)
{
    node.isStorage = true;
    if (HRESULT hr = ReadClassStg(storage, &node.clsid); FAILED(hr))
        return hr;
    ComRef<IEnumSTATSTG> elements;
    if (HRESULT hr = storage->EnumElements(0, nullptr, 0, elements.put()); FAILED(hr))
        return hr;
    STATSTG info;
    // Asks for one element at a time, for which the count pointer may be null. Anything but S_OK
    // ends the loop.
    while (elements->Next(1, &info, nullptr) == S_OK) {
        TreeNode child;
        HRESULT hr = readElement(storage, info, child);
        // The caller owns the name that Next allocated. It is freed before the result is checked,
        // so a failing element does not leak it.
        CoTaskMemFree(info.pwcsName);
        if (FAILED(hr))
            return hr;
        node.children.push_back(std::move(child));
    }
    return S_OK;
}

HRESULT readFile(const TyString& path, TreeNode& root)
{
    ComRef<IStorage> file;
    if (HRESULT hr = StgOpenStorage(path, nullptr, kOpenFileMode, nullptr, 0, file.put()); FAILED(hr))
        return hr;
    return readTree(file.get(), root);
}

std::vector<std::string> describe(const TreeNode& root)
{
    std::vector<std::string> lines;
    describeInto(root, std::string(), lines);
    return lines;
}

std::string clsidText(const CLSID& clsid)
{
    LPOLESTR text = nullptr;
    if (FAILED(StringFromCLSID(clsid, &text)))
        return "(no text)";
    std::string result = TyString(text).utf8();
    CoTaskMemFree(text);
    return result;
}

std::vector<uint8_t> fileBytes(const std::string& posixPath)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(posixPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& posixPath, const std::vector<uint8_t>& bytes)
{
    // Truncates, so a shorter file leaves no tail of the one before it; the stream is flushed and
    // closed on return.
    std::ofstream out(posixPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

FailingReads::FailingReads(int failFrom, int64_t failure)
{
    // Installs an opener for the whole process. It wraps the real file and passes a failed open on
    // as null, so a missing file still looks missing.
    tyWinSetFileSourceOpenerForTests(
        [reads = mpReads, failFrom, failure](const std::string& posixPath) -> std::unique_ptr<TyWinFileSource> {
            std::unique_ptr<TyWinFileSource> file = TyWinFileSource::openFile(posixPath);
            if (!file)
                return nullptr;
            return std::make_unique<FailingSource>(std::move(file), reads, failFrom, failure);
        });
}

FailingReads::~FailingReads()
{
    // Puts a default-constructed opener in place, not the one found at construction, so two
    // FailingReads must not overlap.
    tyWinSetFileSourceOpenerForTests(TyWinFileSourceOpener());
}
