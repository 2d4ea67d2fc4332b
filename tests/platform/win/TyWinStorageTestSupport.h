#pragma once
// Shared helpers of the structured-storage tests: interface references released on every path,
// trees of storages and streams described in memory, written through the interfaces, read
// back and printed in one line per element.
#include "TyWinTestSupport.h"
#include "win/TyWinFileSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Holds one reference to an interface and releases it when it goes.
template <class Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(ComRef&& other) noexcept : mpObject(std::exchange(other.mpObject, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept
    {
        std::swap(mpObject, other.mpObject);
        return *this;
    }
    Interface* get() const { return mpObject; }
    Interface* operator->() const { return mpObject; }
    explicit operator bool() const { return mpObject != nullptr; }
    // Releases what is held and answers the place for a new reference.
    Interface** put()
    {
        reset();
        return &mpObject;
    }
    void reset()
    {
        if (mpObject)
            mpObject->Release();
        mpObject = nullptr;
    }

private:
    Interface* mpObject = nullptr;
};

// A storage or stream as a test describes it.
struct TreeNode {
    std::u16string name;
    bool isStorage = false;
    CLSID clsid{};
    std::vector<uint8_t> bytes;
    std::vector<TreeNode> children;
};

TreeNode storageNode(std::u16string name, const CLSID& clsid, std::vector<TreeNode> children);
TreeNode streamNode(std::u16string name, std::vector<uint8_t> bytes);

// `size` bytes that differ from one seed to the next and show a shift by one.
std::vector<uint8_t> patternBytes(size_t size, uint32_t seed);

// A class id whose every field differs from the next seed's, with high bits set.
CLSID testClsid(uint8_t seed);

// The children of a storage in the compound-file order, sorted by the test itself: shorter
// names first, then by upper-cased units (ASCII and Latin-1 letters are enough for the
// names the tests use).
TreeNode inCompoundFileOrder(TreeNode node);

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenFileMode = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kOpenElementMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Writes the class and the elements of `node` into `storage` (a gtest failure on the way).
void writeTree(IStorage* storage, const TreeNode& node);
// Writes a whole file: created, filled, committed and released.
void writeFile(const TyString& path, const TreeNode& root);

// Reads the class and elements of `storage` in enumeration order; the first failure is
// answered. A stream whose bytes do not come to its stated size answers E_FAIL.
HRESULT readTree(IStorage* storage, TreeNode& node);
// Opens a file read-only and reads its tree.
HRESULT readFile(const TyString& path, TreeNode& root);

// One line per element, depth first in the order of the children: the form the independent
// reader's script prints.
std::vector<std::string> describe(const TreeNode& root);

std::string clsidText(const CLSID& clsid);
std::vector<uint8_t> fileBytes(const std::string& posixPath);
void writeFileBytes(const std::string& posixPath, const std::vector<uint8_t>& bytes);

// While it lives, compound files are read from the file system through a source that counts
// the reads of every file opened and makes each read from the `failFrom`-th on (counted from 1
// over all files; none when 0) answer `failure`: -1 for a failed read, 0 for a file that ended
// before its size, as one cut short while it is read.
class FailingReads {
public:
    explicit FailingReads(int failFrom = 0, int64_t failure = -1);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    int reads() const { return *mpReads; }

private:
    std::shared_ptr<int> mpReads = std::make_shared<int>(0);
};
