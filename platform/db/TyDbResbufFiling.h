#pragma once
// The filing of value chains (extended data, xrecords) through both filers: in binary, a 32-bit
// count and then each item as its 16-bit group code and its value in the code's kind; in
// group-code text, the items themselves.
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"

#include <memory>

class TyDbDwgFiler;
class TyDbDxfFiler;

// A chain being read or built, released on every path (an exception's too) unless taken.
struct TyDbChainRelease {
    void operator()(resbuf* pChain) const noexcept { tyutRelRb(pChain); }
};
using TyDbOwnedChain = std::unique_ptr<resbuf, TyDbChainRelease>;

Tyrn::ErrorStatus tydbDwgOutChain(TyDbDwgFiler* pFiler, const resbuf* pChain);
// On failure the chain is null and nothing is left allocated.
Tyrn::ErrorStatus tydbDwgInChain(TyDbDwgFiler* pFiler, resbuf*& pChain);
Tyrn::ErrorStatus tydbDxfOutChain(TyDbDxfFiler* pFiler, const resbuf* pChain);
// Reads the next item into a node of its own (strings and chunks copied off the filer).
Tyrn::ErrorStatus tydbDxfInNode(TyDbDxfFiler* pFiler, resbuf*& pNode);
// Reads every item left in the filer into a chain of its own nodes (null for none); on failure
// nothing is left allocated.
Tyrn::ErrorStatus tydbDxfInRemainingItems(TyDbDxfFiler* pFiler, TyDbOwnedChain& chain);
int tydbChainLength(const resbuf* pChain);
