#pragma once
// The host's value list: a chain of result buffers, each a group code with a value whose kind
// the code's range decides. Extended data, xrecords and group-code filing all travel as such
// chains. Nodes, their strings and their binary chunks live on the platform heap; whoever
// receives a chain frees it with tyutRelRb.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"

#include <cstdint>

// An entity name: the integer form of an object id in its first element.
using TyDbAdsName = int64_t[2];

struct TyResbufBinary {
    int16_t clen;
    char* buf;
};

union TyResval {
    double rreal;
    double rpoint[3];
    int16_t rint;
    int32_t rlong;
    int64_t mnInt64;
    char16_t* rstring;
    TyResbufBinary rbinary;
    TyDbAdsName rlname;
};

struct resbuf {
    resbuf* rbnext;
    int16_t restype;
    TyResval resval;
};

// The answer of the value-list functions that succeed (the host's "normal" result).
inline constexpr int kTyRtNorm = 5100;

// A zeroed node of that group code; null when memory is exhausted.
TYHOST_EXPORT resbuf* tyutNewRb(int restype);
// Frees a whole chain with its strings and chunks; a null chain is accepted.
TYHOST_EXPORT int tyutRelRb(resbuf* pChain);
// Builds a chain from (group code, value) pairs ended by 0. The value's C type follows the
// code's kind: double for reals; const double* (three values) for points; int for 8-, 16-bit
// integers and booleans; int32_t for 32-bit integers; int64_t for 64-bit integers;
// const char16_t* for text and handles (hexadecimal text); const TyResbufBinary* for binary
// chunks; const int64_t* (a TyDbAdsName) for object ids. Null for an unknown group code or an
// exhausted heap (callers answer eListBuildFailed).
TYHOST_EXPORT resbuf* tyutBuildList(int groupCode, ...);
// A deep copy of a chain; null for a null chain or an exhausted heap.
TYHOST_EXPORT resbuf* tyutCopyRbChain(const resbuf* pChain);
// Copies one value into a node's value, making its own copy of a string or chunk.
TYHOST_EXPORT bool tyutCopyRbValue(resbuf* pTarget, const resbuf* pSource);
// A heap copy of text for a node's rstring; null for null text.
TYHOST_EXPORT char16_t* tyutNewString(const char16_t* text);
// Frees a heap copy of text handed out by tyutNewString (or a buffer of the platform heap); null
// is accepted.
TYHOST_EXPORT void tyutDelBuffer(char16_t*& pBuffer);

// The kind of value a group code carries; kDwgNotRecognized outside the table.
TYHOST_EXPORT TyDb::DwgDataType tydbGroupCodeToType(int groupCode);
// Whether a group code is one of the extended-data codes (1000-1071) the host knows.
TYHOST_EXPORT bool tydbIsXDataGroupCode(int groupCode);

TYHOST_EXPORT void tydbGetAdsName(TyDbAdsName name, TyDbObjectId id);
TYHOST_EXPORT void tydbGetObjectId(TyDbObjectId& id, const TyDbAdsName name);
