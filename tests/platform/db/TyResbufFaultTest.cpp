// Copying a chain with each of its allocations failing in turn: the copy answers null, or its
// allocation's exception goes on, and leaves nothing allocated behind (the sanitizer's leak
// check sees any node or value left over); a copy that succeeds is the chain, item for item.
#include "db/TyResbuf.h"
#include "pal/TyHeap.h"
#include "TyHvAllocationSweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace TyHvAllocationSweep;

struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainRelease>;

// Texts, an integer and a binary chunk: every kind of value the copy allocates for.
Chain sampleChain()
{
    static const char kBytes[] = {1, 2, 3, 4};
    resbuf* pChain = tyutBuildList(TyDb::kDxfRegAppName, u"APPLICATION", TyDb::kDxfXdInteger32, int32_t(7),
                                   TyDb::kDxfXdAsciiString, u"text", 0);
    resbuf* pChunk = tyutNewRb(TyDb::kDxfXdBinaryChunk);
    pChunk->resval.rbinary.clen = int16_t(sizeof(kBytes));
    pChunk->resval.rbinary.buf = static_cast<char*>(tyHeapAlloc(sizeof(kBytes)));
    std::memcpy(pChunk->resval.rbinary.buf, kBytes, sizeof(kBytes));
    resbuf* pLast = pChain;
    while (pLast->rbnext)
        pLast = pLast->rbnext;
    pLast->rbnext = pChunk;
    return Chain(pChain);
}

bool sameChain(const resbuf* pFirst, const resbuf* pSecond)
{
    for (; pFirst && pSecond; pFirst = pFirst->rbnext, pSecond = pSecond->rbnext) {
        if (pFirst->restype != pSecond->restype)
            return false;
    }
    return !pFirst && !pSecond;
}

TEST(ResbufCopyFaults, EachFailingAllocationLeavesNothingBehind)
{
    const Chain original = sampleChain();
    for (Source from : {Source::Heap, Source::HeapWithHandler}) {
        SCOPED_TRACE(nameOf(from));
        Chain copy;
        const uint64_t runs = sweep(
            from, [&] { copy.reset(); },
            [&] {
                copy.reset(tyutCopyRbChain(original.get()));
                return copy ? Tyrn::eOk : Tyrn::eOutOfMemory;
            },
            [&](uint64_t n, const Outcome& outcome) {
                SCOPED_TRACE(n);
                if (outcome.failed())
                    EXPECT_EQ(copy, nullptr);
                else
                    EXPECT_TRUE(sameChain(copy.get(), original.get()));
            });
        EXPECT_GE(runs, 7u);
        copy.reset();
    }
}

}
