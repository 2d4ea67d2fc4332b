// Fuzz target of drawing files, built once for each form (TYHV_DRAWING_TEXT 0: the binary
// format, 1: the group-code text form) and for each fuzz host (FuzzHost.h: the host's classes,
// or the module's too): any bytes are opened into an empty database. A drawing that opens must
// save in both forms and open again from each with the same objects: its binary save value for
// value, up to the handles its saves give to what they make anew (see canonicalFormOf). The
// input is then opened again with one allocation of the platform heap failing, chosen by the
// input among the allocations of the clean open: that open must fail (by a status or the allocation's exception) and leave the
// database empty, or open the same drawing. Nothing may crash or leak.
#include "FuzzHost.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyResbuf.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyHeap.h"
#include "pal/TyPal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#ifndef TYHV_DRAWING_TEXT
#error "TYHV_DRAWING_TEXT chooses the form: 0 binary, 1 text"
#endif

namespace Malloc = Korvella::Quillon::PAL::Malloc;

namespace {

// Says which property failed, then stops the run as a crash the fuzzer keeps.
[[noreturn]] void fail(const char* what, int status)
{
    std::fprintf(stderr, "drawing property failed: %s (status %d)\n", what, status);
    __builtin_trap();
}

TyString pathOf(const char* fileName)
{
    return tyFromPosixPath(TyHvFuzzHost::workFolder() + "/" + fileName);
}

std::vector<uint8_t> bytesOf(const char* fileName)
{
    std::ifstream in(TyHvFuzzHost::workFolder() + "/" + fileName, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Tyrn::ErrorStatus open(TyDbDatabase& database, bool asText, const TyString& path)
{
    return asText ? database.dxfIn(path.constPtr()) : database.readDwgFile(path.constPtr());
}

Tyrn::ErrorStatus save(TyDbDatabase& database, bool asText, const TyString& path)
{
    return asText ? database.dxfOut(path.constPtr()) : database.saveAs(path.constPtr());
}

// The drawing's binary save, which holds every object, handle and value.
std::vector<uint8_t> binaryOf(TyDbDatabase& database)
{
    if (const Tyrn::ErrorStatus es = database.saveAs(pathOf("compare.tyd").constPtr()); es != Tyrn::eOk)
        fail("an open drawing saves", es);
    return bytesOf("compare.tyd");
}

// Handle values as a save compares: a handle the drawing held before the save stays itself, a
// handle the save made anew is renumbered by the order in which it first appears; the two kinds
// never meet (even and odd values), and the null handle stays 0.
class Renumbering {
public:
    explicit Renumbering(uint64_t firstNewHandle) : mFirstNewHandle(firstNewHandle) {}

    uint64_t operator()(uint64_t handle)
    {
        if (handle < mFirstNewHandle)
            return handle * 2;
        return mRanks.emplace(handle, mRanks.size()).first->second * 2 + 1;
    }

private:
    uint64_t mFirstNewHandle;
    std::map<uint64_t, uint64_t> mRanks;
};

template <class T>
void appendRaw(std::vector<uint8_t>& form, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&value);
    form.insert(form.end(), pBytes, pBytes + sizeof value);
}

// Reads a binary save value by value, whatever the kind of each (the filer refuses a value of
// another kind without moving), and writes each into a form of its own: the value's kind, then
// its bytes, with handles and ids renumbered. Ids are read as the filed handles themselves, so
// no database binds them. At the top of a drawing the handle seed (its first 64-bit value) is
// left out, and each object's block of fields is read the same way in place of its bytes.
class CanonicalReader : public TyDbMemoryDwgFiler {
public:
    CanonicalReader(const uint8_t* pBytes, size_t size, Renumbering& renumbering, bool topLevel)
        : mRenumbering(renumbering), mTopLevel(topLevel)
    {
        keepIdsAsReferences();
        setData(pBytes, size);
    }

    // Every value's kind and bytes; nothing when a value of no known kind is met.
    std::optional<std::vector<uint8_t>> readAll()
    {
        std::vector<uint8_t> form;
        while (bytesLeft() != 0) {
            if (!readValue(form))
                return std::nullopt;
        }
        return form;
    }

private:
    using ValueReader = bool (CanonicalReader::*)(std::vector<uint8_t>&);

    bool readValue(std::vector<uint8_t>& form)
    {
        static const ValueReader kReaders[] = {
            &CanonicalReader::fixed<bool, &TyDbMemoryDwgFiler::readBool>,
            &CanonicalReader::fixed<int8_t, &TyDbMemoryDwgFiler::readInt8>,
            &CanonicalReader::fixed<uint8_t, &TyDbMemoryDwgFiler::readUInt8>,
            &CanonicalReader::fixed<int16_t, &TyDbMemoryDwgFiler::readInt16>,
            &CanonicalReader::fixed<uint16_t, &TyDbMemoryDwgFiler::readUInt16>,
            &CanonicalReader::fixed<int32_t, &TyDbMemoryDwgFiler::readInt32>,
            &CanonicalReader::count,
            &CanonicalReader::fixed<int64_t, &TyDbMemoryDwgFiler::readInt64>,
            &CanonicalReader::unsigned64,
            &CanonicalReader::fixed<double, &TyDbMemoryDwgFiler::readDouble>,
            &CanonicalReader::fixed<TyGePoint2d, &TyDbMemoryDwgFiler::readPoint2d>,
            &CanonicalReader::fixed<TyGePoint3d, &TyDbMemoryDwgFiler::readPoint3d>,
            &CanonicalReader::fixed<TyGeVector2d, &TyDbMemoryDwgFiler::readVector2d>,
            &CanonicalReader::fixed<TyGeVector3d, &TyDbMemoryDwgFiler::readVector3d>,
            &CanonicalReader::fixed<TyGeScale3d, &TyDbMemoryDwgFiler::readScale3d>,
            &CanonicalReader::fixed<void*, &TyDbMemoryDwgFiler::readAddress>,
            &CanonicalReader::string,
            &CanonicalReader::chunk,
            &CanonicalReader::handle,
            &CanonicalReader::id<TyDbSoftPointerId, &TyDbMemoryDwgFiler::readSoftPointerId>,
            &CanonicalReader::id<TyDbHardPointerId, &TyDbMemoryDwgFiler::readHardPointerId>,
            &CanonicalReader::id<TyDbSoftOwnershipId, &TyDbMemoryDwgFiler::readSoftOwnershipId>,
            &CanonicalReader::id<TyDbHardOwnershipId, &TyDbMemoryDwgFiler::readHardOwnershipId>,
            &CanonicalReader::bytes,
        };
        uint8_t kind = 0;
        for (const ValueReader read : kReaders) {
            const size_t start = form.size();
            form.push_back(kind++);
            if ((this->*read)(form))
                return true;
            form.resize(start);
            resetFilerStatus();
        }
        return false;
    }

    template <class T, Tyrn::ErrorStatus (TyDbMemoryDwgFiler::*Read)(T*)>
    bool fixed(std::vector<uint8_t>& form)
    {
        T value{};
        if ((this->*Read)(&value) != Tyrn::eOk)
            return false;
        appendRaw(form, value);
        return true;
    }

    // A 32-bit value, kept as the size of a block of bytes that may follow.
    bool count(std::vector<uint8_t>& form)
    {
        if (readUInt32(&mLastCount) != Tyrn::eOk)
            return false;
        appendRaw(form, mLastCount);
        return true;
    }

    // A 64-bit value; the first of a drawing is its handle seed, left out.
    bool unsigned64(std::vector<uint8_t>& form)
    {
        uint64_t value = 0;
        if (readUInt64(&value) != Tyrn::eOk)
            return false;
        if (mTopLevel && !mSeedLeftOut) {
            mSeedLeftOut = true;
            return true;
        }
        appendRaw(form, value);
        return true;
    }

    bool string(std::vector<uint8_t>& form)
    {
        TyString value;
        if (readString(value) != Tyrn::eOk)
            return false;
        const std::string utf8 = value.utf8();
        appendRaw(form, uint64_t(utf8.size()));
        form.insert(form.end(), utf8.begin(), utf8.end());
        return true;
    }

    bool chunk(std::vector<uint8_t>& form)
    {
        TyResbufBinary value{};
        if (readBinaryChunk(&value) != Tyrn::eOk)
            return false;
        appendRaw(form, value.clen);
        form.insert(form.end(), value.buf, value.buf + value.clen);
        tyHeapFree(value.buf);
        return true;
    }

    bool handle(std::vector<uint8_t>& form)
    {
        TyDbHandle value;
        if (readHandle(&value) != Tyrn::eOk)
            return false;
        appendRaw(form, mRenumbering(value.value()));
        return true;
    }

    template <class Id, Tyrn::ErrorStatus (TyDbMemoryDwgFiler::*Read)(Id*)>
    bool id(std::vector<uint8_t>& form)
    {
        Id value;
        if ((this->*Read)(&value) != Tyrn::eOk)
            return false;
        appendRaw(form, mRenumbering(uint64_t(reinterpret_cast<uintptr_t>(value.stub()))));
        return true;
    }

    // A block of bytes, its size tried first as the 32-bit value before it. At the top of a
    // drawing it is an object's fields, read value by value.
    bool bytes(std::vector<uint8_t>& form)
    {
        std::optional<std::vector<uint8_t>> value = readBlock(mLastCount);
        if (!value)
            value = readBlockOfAnySize();
        if (!value)
            return false;
        if (!mTopLevel) {
            appendRaw(form, uint64_t(value->size()));
            form.insert(form.end(), value->begin(), value->end());
            return true;
        }
        std::optional<std::vector<uint8_t>> fields =
            CanonicalReader(value->data(), value->size(), mRenumbering, false).readAll();
        if (!fields)
            return false;
        appendRaw(form, uint64_t(fields->size()));
        form.insert(form.end(), fields->begin(), fields->end());
        return true;
    }

    std::optional<std::vector<uint8_t>> readBlock(size_t size)
    {
        if (size > bytesLeft())
            return std::nullopt;
        std::vector<uint8_t> block(size);
        if (readBytes(block.data(), size) == Tyrn::eOk)
            return block;
        resetFilerStatus();
        return std::nullopt;
    }

    // The filer reads a block only at the size it holds, so each size that fits is tried.
    std::optional<std::vector<uint8_t>> readBlockOfAnySize()
    {
        std::vector<uint8_t> block(bytesLeft());
        for (size_t size = 0; size <= block.size(); ++size) {
            if (readBytes(block.data(), size) == Tyrn::eOk) {
                block.resize(size);
                return block;
            }
            resetFilerStatus();
        }
        return std::nullopt;
    }

    Renumbering& mRenumbering;
    const bool mTopLevel;
    uint32_t mLastCount = 0;
    bool mSeedLeftOut = false;
};

// A binary save with the first handle its saves may have given to what they made anew: the
// drawing's handle seed as it opened.
struct Save {
    std::vector<uint8_t> bytes;
    uint64_t firstNewHandle = 0;
};

// The save of a drawing just opened.
Save saveOf(TyDbDatabase& database)
{
    const uint64_t firstNewHandle = database.handseed().value();
    return {binaryOf(database), firstNewHandle};
}

// A binary save as the values it files, each with its kind, the handle seed left out and the
// handles the save made anew renumbered by first appearance. Two saves have the same form
// exactly when they hold the same classes and objects in the same order with the same values,
// every object the drawing held under its own handle, whatever handles each save gave to what
// it made anew (the round-trip sections written before every save and taken out on reading).
std::optional<std::vector<uint8_t>> canonicalFormOf(const Save& save)
{
    Renumbering renumbering(save.firstNewHandle);
    return CanonicalReader(save.bytes.data(), save.bytes.size(), renumbering, true).readAll();
}

bool holdsSameObjects(const Save& save, const Save& expected)
{
    const std::optional<std::vector<uint8_t>> form = canonicalFormOf(save);
    return form && form == canonicalFormOf(expected);
}

// What opened saves in both forms and opens again from each with the same objects.
void checkRoundTrip(TyDbDatabase& opened)
{
    const Save expected = saveOf(opened);
    for (const bool asText : {false, true}) {
        const TyString path = pathOf(asText ? "saved.dxt" : "saved.tyd");
        if (const Tyrn::ErrorStatus es = save(opened, asText, path); es != Tyrn::eOk)
            fail(asText ? "it saves as text" : "it saves in binary", es);
        TyDbDatabase reopened(false);
        if (const Tyrn::ErrorStatus es = open(reopened, asText, path); es != Tyrn::eOk)
            fail(asText ? "its text copy opens" : "its binary copy opens", es);
        if (!holdsSameObjects(saveOf(reopened), expected))
            fail(asText ? "its text copy holds the same objects" : "its binary copy holds the same objects", 0);
    }
}

// An open with the n-th heap allocation failing ends as a clean open would or leaves the
// database empty.
void checkFailingOpen(const TyString& input, uint64_t n, const Save* pExpected)
{
    TyDbDatabase target(false);
    Tyrn::ErrorStatus es = Tyrn::eOutOfMemory;
    Malloc::tyFailAllocationAt(n);
    try {
        es = open(target, TYHV_DRAWING_TEXT != 0, input);
    } catch (const std::bad_alloc&) {
    }
    Malloc::tyFailAllocationAt(0);
    if (es == Tyrn::eOk) {
        if (!pExpected || !holdsSameObjects(saveOf(target), *pExpected))
            fail("an open that answers success with a failing allocation read the whole drawing", 0);
        return;
    }
    if (target.handseed() != TyDbHandle(1) || !target.blockTableId().isNull())
        fail("an open that fails leaves the database empty", es);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    TyHvFuzzHost::startOnce();
    const TyString input = pathOf(TYHV_DRAWING_TEXT ? "input.dxt" : "input.tyd");
    {
        std::ofstream out(TyHvFuzzHost::workFolder() + (TYHV_DRAWING_TEXT ? "/input.dxt" : "/input.tyd"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), std::streamsize(size));
    }
    std::unique_ptr<Save> pExpected;
    uint64_t allocations = 0;
    {
        TyDbDatabase opened(false);
        const uint64_t before = Malloc::tyAllocationCount();
        const Tyrn::ErrorStatus es = open(opened, TYHV_DRAWING_TEXT != 0, input);
        allocations = Malloc::tyAllocationCount() - before;
        if (es == Tyrn::eOk) {
            const uint64_t firstNewHandle = opened.handseed().value();
            checkRoundTrip(opened);
            pExpected = std::make_unique<Save>(Save{binaryOf(opened), firstNewHandle});
        }
    }
    if (allocations == 0)
        return 0;
    uint64_t choice = 0;
    for (size_t i = 0; i < size; ++i)
        choice = choice * 131 + pData[i];
    checkFailingOpen(input, choice % allocations + 1, pExpected.get());
    return 0;
}
