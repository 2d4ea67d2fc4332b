/*
 * Maps group codes to kinds of value and builds, copies and frees the linked nodes that carry such
 * values. The kind found for a node's restype decides which member of its value is in use and
 * whether that member owns heap memory, so building, copying and releasing all go through the same
 * lookup. Text, handles and binary chunks are owned by their node; the other kinds lie inside it.
 * Nodes and what they own come from the tyHeap functions and have to go back there.
 */
#include "db/TyResbuf.h"

#include "TyDbStub.h"
#include "pal/TyHeap.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

// One run of group codes with both ends included. A code in no run, such as 80 or 150, is not
// recognized.
struct CodeRange {
    int first;
    int last;
    TyDb::DwgDataType type;
};

// The standard group-code table. Coordinates that travel as their own groups in text (20-39,
// 120-139, 220-239, 1020-1039) are reals; the first group of each point range is the point.
constexpr CodeRange kCodeTable[] = {
    {0, 4, TyDb::kDwgText},
    {5, 5, TyDb::kDwgHandle},
    {6, 9, TyDb::kDwgText},
    {10, 19, TyDb::kDwg3Real},
    {20, 59, TyDb::kDwgReal},
    {60, 79, TyDb::kDwgInt16},
    {90, 99, TyDb::kDwgInt32},
    {100, 102, TyDb::kDwgText},
    {105, 105, TyDb::kDwgHandle},
    {110, 119, TyDb::kDwg3Real},
    {120, 149, TyDb::kDwgReal},
    {160, 169, TyDb::kDwgInt64},
    {170, 179, TyDb::kDwgInt16},
    {210, 219, TyDb::kDwg3Real},
    {220, 239, TyDb::kDwgReal},
    {270, 279, TyDb::kDwgInt16},
    {280, 289, TyDb::kDwgInt8},
    {290, 299, TyDb::kDwgBool},
    {300, 309, TyDb::kDwgText},
    {310, 319, TyDb::kDwgBChunk},
    {320, 329, TyDb::kDwgHandle},
    {330, 339, TyDb::kDwgSoftPointerId},
    {340, 349, TyDb::kDwgHardPointerId},
    {350, 359, TyDb::kDwgSoftOwnershipId},
    {360, 369, TyDb::kDwgHardOwnershipId},
    {370, 389, TyDb::kDwgInt16},
    {390, 399, TyDb::kDwgHandle},
    {400, 409, TyDb::kDwgInt16},
    {410, 419, TyDb::kDwgText},
    {420, 429, TyDb::kDwgInt32},
    {430, 439, TyDb::kDwgText},
    {440, 459, TyDb::kDwgInt32},
    {460, 469, TyDb::kDwgReal},
    {470, 479, TyDb::kDwgText},
    {999, 999, TyDb::kDwgText},
    {1000, 1003, TyDb::kDwgText},
    {1004, 1004, TyDb::kDwgBChunk},
    {1005, 1005, TyDb::kDwgHandle},
    {1010, 1019, TyDb::kDwg3Real},
    {1020, 1059, TyDb::kDwgReal},
    {1060, 1070, TyDb::kDwgInt16},
    {1071, 1071, TyDb::kDwgInt32},
};

// Taken from the last row, so the row with the highest codes has to stay at the end; here it gives
// 1071 and an array of 1072 entries.
constexpr int kLastCode = kCodeTable[std::size(kCodeTable) - 1].last;

// The table spread out by code, so that a lookup costs one index whatever the code: every
// value list node asks for its kind on each copy, free and check.
constexpr std::array<uint8_t, kLastCode + 1> kTypeByCode = [] {
    // The fill comes first so that codes in the gaps between rows read as not recognized instead
    // of as whatever kind has the value zero.
    std::array<uint8_t, kLastCode + 1> types{};
    types.fill(uint8_t(TyDb::kDwgNotRecognized));
    for (const CodeRange& range : kCodeTable) {
        // Should rows overlap, the later one wins. A row reaching past kLastCode would index
        // outside the array, which a constant expression refuses to compile.
        for (int code = range.first; code <= range.last; ++code)
            types[size_t(code)] = uint8_t(range.type);
    }
    return types;
}();

// Handles are kept as strings, so codes such as 5, 105 and 1005 are copied and freed just like
// text.
bool ownsText(TyDb::DwgDataType type)
{
    return type == TyDb::kDwgText || type == TyDb::kDwgHandle;
}

// Null means either no bytes wanted or no memory; callers tell the two apart by the length they
// passed.
char* newChunkBytes(const char* pBytes, int length)
{
    if (length <= 0)
        return nullptr;
    char* pCopy = static_cast<char*>(tyHeapAlloc(size_t(length)));
    if (pCopy && pBytes)
        std::memcpy(pCopy, pBytes, size_t(length));
    return pCopy;
}

// Reads one value of the code's kind from the argument list into the node.
bool takeVarArg(resbuf* pNode, va_list& args)
{
    // The kind also fixes which C++ type is pulled from the list, so an argument of another type
    // upsets this value and those after it. For an unknown code nothing can be pulled, and the
    // build fails.
    switch (tydbGroupCodeToType(pNode->restype)) {
    case TyDb::kDwgReal:
        pNode->resval.rreal = va_arg(args, double);
        return true;
    case TyDb::kDwg3Real: {
        // A point is passed by address and its coordinates are copied into the node.
        const double* pPoint = va_arg(args, const double*);
        if (!pPoint)
            return false;
        std::memcpy(pNode->resval.rpoint, pPoint, sizeof pNode->resval.rpoint);
        return true;
    }
    case TyDb::kDwgInt16:
    case TyDb::kDwgInt8:
    case TyDb::kDwgBool:
        // Small integers arrive widened to int, as the language does for variable arguments, and
        // are cut to 16 bits here: 70000 is stored as 4464.
        pNode->resval.rint = int16_t(va_arg(args, int));
        return true;
    case TyDb::kDwgInt32:
        pNode->resval.rlong = va_arg(args, int32_t);
        return true;
    case TyDb::kDwgInt64:
        pNode->resval.mnInt64 = va_arg(args, int64_t);
        return true;
    case TyDb::kDwgText:
    case TyDb::kDwgHandle:
        // Null text fails the build, whereas tyutCopyRbValue turns a null string into an empty
        // one.
        pNode->resval.rstring = tyutNewString(va_arg(args, const char16_t*));
        return pNode->resval.rstring != nullptr;
    case TyDb::kDwgBChunk: {
        const TyResbufBinary* pChunk = va_arg(args, const TyResbufBinary*);
        if (!pChunk || pChunk->clen < 0)
            return false;
        pNode->resval.rbinary.clen = pChunk->clen;
        pNode->resval.rbinary.buf = newChunkBytes(pChunk->buf, pChunk->clen);
        // A chunk of length zero succeeds with a null buffer; for a longer one null means that
        // memory ran out.
        return pChunk->clen == 0 || pNode->resval.rbinary.buf != nullptr;
    }
    case TyDb::kDwgSoftPointerId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardOwnershipId: {
        const int64_t* pName = va_arg(args, const int64_t*);
        if (!pName)
            return false;
        pNode->resval.rlname[0] = pName[0];
        pNode->resval.rlname[1] = pName[1];
        return true;
    }
    default:
        return false;
    }
}

}

// Negative codes and codes above 1071 are turned away before the cast to an index, so any int may
// be asked about.
TyDb::DwgDataType tydbGroupCodeToType(int groupCode)
{
    if (groupCode < 0 || groupCode > kLastCode)
        return TyDb::kDwgNotRecognized;
    return TyDb::DwgDataType(kTypeByCode[size_t(groupCode)]);
}

bool tydbIsXDataGroupCode(int groupCode)
{
    // Lying within the span is not enough: codes that the table leaves out are refused too.
    return groupCode >= TyDb::kDxfXdAsciiString && groupCode <= TyDb::kDxfXdMax
        && tydbGroupCodeToType(groupCode) != TyDb::kDwgNotRecognized;
}

char16_t* tyutNewString(const char16_t* text)
{
    if (!text)
        return nullptr;
    size_t length = 0;
    while (text[length])
        ++length;
    // One unit more than the length leaves room for the closing zero, which the copy below takes
    // along: u"ab" needs 6 bytes.
    char16_t* pCopy = static_cast<char16_t*>(tyHeapAlloc((length + 1) * sizeof(char16_t)));
    if (!pCopy)
        return nullptr;
    std::memcpy(pCopy, text, (length + 1) * sizeof(char16_t));
    return pCopy;
}

// Takes the pointer by reference and nulls it, so the caller is not left with a freed address.
void tyutDelBuffer(char16_t*& pBuffer)
{
    tyHeapFree(pBuffer);
    pBuffer = nullptr;
}

resbuf* tyutNewRb(int restype)
{
    resbuf* pNode = static_cast<resbuf*>(tyHeapAlloc(sizeof(resbuf)));
    if (!pNode)
        return nullptr;
    // Zeroing gives a null link and null value pointers, which lets tyutRelRb take a node whose
    // value was never filled in.
    std::memset(pNode, 0, sizeof(resbuf));
    pNode->restype = int16_t(restype);
    return pNode;
}

// Frees a whole chain with the text and chunks its nodes own; a null chain is a no-op. Since
// restype tells what to free, it must not be changed to another kind while the node owns a value.
int tyutRelRb(resbuf* pChain)
{
    while (pChain) {
        // The link is read first, as the node is gone by the end of the pass.
        resbuf* pNext = pChain->rbnext;
        const TyDb::DwgDataType type = tydbGroupCodeToType(pChain->restype);
        if (ownsText(type))
            tyHeapFree(pChain->resval.rstring);
        if (type == TyDb::kDwgBChunk)
            tyHeapFree(pChain->resval.rbinary.buf);
        tyHeapFree(pChain);
        pChain = pNext;
    }
    return kTyRtNorm;
}

// Writes code and value but leaves the target's link alone. What the target held before is
// overwritten without being freed, so it should own nothing on entry.
bool tyutCopyRbValue(resbuf* pTarget, const resbuf* pSource)
{
    const TyDb::DwgDataType type = tydbGroupCodeToType(pSource->restype);
    pTarget->restype = pSource->restype;
    if (ownsText(type)) {
        pTarget->resval.rstring = tyutNewString(pSource->resval.rstring ? pSource->resval.rstring : u"");
        return pTarget->resval.rstring != nullptr;
    }
    if (type == TyDb::kDwgBChunk) {
        const int length = pSource->resval.rbinary.clen;
        // A negative length is copied as an empty chunk with a null buffer, and that counts as
        // success.
        pTarget->resval.rbinary.clen = int16_t(length > 0 ? length : 0);
        pTarget->resval.rbinary.buf = newChunkBytes(pSource->resval.rbinary.buf, length);
        return length <= 0 || pTarget->resval.rbinary.buf != nullptr;
    }
    pTarget->resval = pSource->resval;
    return true;
}

// Null is returned both for a null source and for a failed copy, so a caller has to look at the
// source to tell them apart, as TyDbXrecord::rbChain does.
resbuf* tyutCopyRbChain(const resbuf* pChain)
{
    resbuf* pHead = nullptr;
    // Points at the link the next node goes into, first the head and then each last node's rbnext,
    // so order is kept without a special case for the first.
    resbuf** ppLink = &pHead;
    resbuf* pNode = nullptr;
    // An allocation that throws (the heap's new-handler may) releases what was copied so far;
    // a node whose value was not copied holds nothing of its own yet.
    try {
        for (const resbuf* pSource = pChain; pSource; pSource = pSource->rbnext) {
            pNode = tyutNewRb(pSource->restype);
            if (!pNode || !tyutCopyRbValue(pNode, pSource)) {
                tyHeapFree(pNode);
                tyutRelRb(pHead);
                return nullptr;
            }
            *ppLink = pNode;
            ppLink = &pNode->rbnext;
            // The chain owns the node from here on; without this, a throw in the next pass would
            // free it twice.
            pNode = nullptr;
        }
    } catch (...) {
        tyHeapFree(pNode);
        tyutRelRb(pHead);
        throw;
    }
    return pHead;
}

// Takes pairs of code and value up to a code of 0: (70, 5, 1, u"a", 0) gives two nodes. A node of
// code 0 therefore cannot be built here, though the table knows that code as text.
resbuf* tyutBuildList(int groupCode, ...)
{
    va_list args;
    va_start(args, groupCode);
    resbuf* pHead = nullptr;
    resbuf** ppLink = &pHead;
    resbuf* pNode = nullptr;
    // An allocation that throws (the heap's new-handler may) releases what was built so far.
    try {
        for (int code = groupCode; code != 0; code = va_arg(args, int)) {
            pNode = tyutNewRb(code);
            if (!pNode || !takeVarArg(pNode, args)) {
                // The node was zeroed when made, so releasing it by its kind finds either null or
                // memory it owns.
                tyutRelRb(pNode);
                tyutRelRb(pHead);
                va_end(args);
                return nullptr;
            }
            *ppLink = pNode;
            ppLink = &pNode->rbnext;
            pNode = nullptr;
        }
    } catch (...) {
        tyutRelRb(pNode);
        tyutRelRb(pHead);
        // Each way out ends the argument list first, the rethrow included.
        va_end(args);
        throw;
    }
    va_end(args);
    return pHead;
}

void tydbGetAdsName(TyDbAdsName name, TyDbObjectId id)
{
    name[0] = id.asOldId();
    // Only the first half carries the id, and tydbGetObjectId reads only that half back.
    name[1] = 0;
}

void tydbGetObjectId(TyDbObjectId& id, const TyDbAdsName name)
{
    id.setFromOldId(name[0]);
}
