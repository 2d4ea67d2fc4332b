/*
 * Holds the extended data of an object, grouped by application name, in one compact store, and
 * converts it to and from resbuf chains, DWG and DXF. The store is a flat run of entries, where a
 * head with a counted name is followed by its items, and a run of 16-bit units for texts, binary
 * chunks and points. Changes arrive as a chain: it is checked, its names are looked up, room is
 * made, and only then are parts overwritten, removed or appended. Room must come first because the
 * appending steps write without testing the capacity. Readers fill a separate object and swap it
 * in on success.
 */
#include "TyDbXData.h"

#include "TyDbResbufFiling.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

uint32_t textLength(const char16_t* text)
{
    return uint32_t(std::char_traits<char16_t>::length(text));
}

// Rounds up, as a unit holds two bytes: 5 bytes take 3 units, 4 bytes take 2.
uint32_t chunkUnits(uint32_t bytes)
{
    return (bytes + 1) / 2;
}

// The units a point's three reals take in the store.
constexpr uint32_t kPointUnits = uint32_t(3 * sizeof(double) / sizeof(char16_t));

// Handles are kept as text too, so they get the same terminator and the same length rules.
bool ownsText(TyDb::DwgDataType type)
{
    return type == TyDb::kDwgText || type == TyDb::kDwgHandle;
}

// A capacity that holds `needed`, grown geometrically so that parts added one at a time do not
// move the store each time.
size_t grownCapacity(size_t capacity, size_t needed)
{
    // With capacity 8, a need of 9 gives 16, and a need of 20 gives 20. From capacity 0 the result
    // is just what is needed.
    return needed > capacity ? std::max(needed, 2 * capacity) : capacity;
}

}

// Heads own one reference each to their name, taken in pushHead(); the other entries own nothing
// outside the block. The units share the entries' block, so one free ends both.
TyDbXData::Store::~Store()
{
    for (size_t i = 0; i < mEntryCount; ++i) {
        if (mpEntries[i].mKind == kName)
            mpEntries[i].mpName->release();
    }
    tyHeapFree(mpEntries);
}

// Takes a reference of its own, so the caller still has to release the one it holds. The item
// count is not set here: append(), storeFirst() and storeImage() fill in mItems.
void TyDbXData::Store::pushHead(TyDbXDataName* pName)
{
    Entry head;
    head.mCode = TyDb::kDxfRegAppName;
    head.mKind = kName;
    head.mpName = pName;
    pName->addRef();
    pushEntry(head);
}

void TyDbXData::Store::swap(Store& other) noexcept
{
    std::swap(mpEntries, other.mpEntries);
    std::swap(mEntryCount, other.mEntryCount);
    std::swap(mEntryCapacity, other.mEntryCapacity);
    std::swap(mUnitCount, other.mUnitCount);
    std::swap(mUnitCapacity, other.mUnitCapacity);
}

// Makes room for this many more entries and units than are now in use, and no more. With 3 of 4
// entries used, asking for 1 leaves the block alone and asking for 2 moves it to a capacity of 5.
void TyDbXData::Store::reserve(size_t entries, size_t units)
{
    const size_t entryCapacity = std::max<size_t>(mEntryCapacity, mEntryCount + entries);
    const size_t unitCapacity = std::max<size_t>(mUnitCapacity, mUnitCount + units);
    if (entryCapacity == mEntryCapacity && unitCapacity == mUnitCapacity)
        return;
    reallocate(entryCapacity, unitCapacity);
}

// Entries and units grow separately, but they share a block, so growth of either moves both.
void TyDbXData::Store::reserveGrowing(size_t entries, size_t units)
{
    const size_t entryCapacity = grownCapacity(mEntryCapacity, mEntryCount + entries);
    const size_t unitCapacity = grownCapacity(mUnitCapacity, mUnitCount + units);
    if (entryCapacity == mEntryCapacity && unitCapacity == mUnitCapacity)
        return;
    reallocate(entryCapacity, unitCapacity);
}

void TyDbXData::Store::shrinkToFit() noexcept
{
    if (mEntryCount == mEntryCapacity && mUnitCount == mUnitCapacity)
        return;
    try {
        reallocate(mEntryCount, mUnitCount);
    } catch (const std::bad_alloc&) {
        return;
    }
}

// Moves the store to a block laid out as entryCapacity entries followed by unitCapacity units.
// Both capacities must be at least the counts in use. Entries are copied as they are, so name
// references move along without being counted again.
void TyDbXData::Store::reallocate(size_t entryCapacity, size_t unitCapacity)
{
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    // Counts and spans are 32-bit, hence the limit. The last test divides instead of multiplying,
    // so that the size computed below cannot wrap round to a small number.
    if (entryCapacity > kLimit || unitCapacity > kLimit
        || entryCapacity > (std::numeric_limits<size_t>::max() - unitCapacity * sizeof(char16_t)) / sizeof(Entry))
        throw std::bad_alloc();
    const size_t bytes = entryCapacity * sizeof(Entry) + unitCapacity * sizeof(char16_t);
    // Capacities of zero give no block at all, which is how an emptied store ends after shrinking.
    void* pBlock = bytes ? tyHeapAlloc(bytes) : nullptr;
    if (bytes && !pBlock)
        throw std::bad_alloc();
    Entry* pEntries = static_cast<Entry*>(pBlock);
    std::copy_n(mpEntries, mEntryCount, pEntries);
    std::copy_n(units(), mUnitCount, reinterpret_cast<char16_t*>(pEntries + entryCapacity));
    // The old block and the members that describe it have to last until both copies are done,
    // since units() finds the old units through them.
    tyHeapFree(mpEntries);
    mpEntries = pEntries;
    mEntryCapacity = uint32_t(entryCapacity);
    mUnitCapacity = uint32_t(unitCapacity);
}

// Adds units at the end, zeros when pUnits is null, and returns their place as an index. An index
// stays right when the block moves, where a pointer would not. The room must already be there.
uint32_t TyDbXData::Store::appendUnits(const char16_t* pUnits, size_t count)
{
    const uint32_t start = mUnitCount;
    if (pUnits)
        std::copy_n(pUnits, count, units() + start);
    else
        std::fill_n(units() + start, count, char16_t(0));
    mUnitCount += uint32_t(count);
    return start;
}

// Closes the gap over [first, last) and lowers the count. Names are not released here, so remove()
// does that before the head is overwritten.
void TyDbXData::Store::eraseEntries(size_t first, size_t last)
{
    std::copy(mpEntries + last, mpEntries + mEntryCount, mpEntries + first);
    mEntryCount -= uint32_t(last - first);
}

void TyDbXData::Store::eraseUnits(size_t first, size_t last)
{
    char16_t* pUnits = units();
    std::copy(pUnits + last, pUnits + mUnitCount, pUnits + first);
    mUnitCount -= uint32_t(last - first);
}

const std::array<TyDbXData::Kind, TyDbXData::kCodeCount> TyDbXData::msKinds = TyDbXData::kindsByCode();

// Sorts the extended data group codes into kinds once, so that later lookups need no type
// conversion. Codes in the range that are not extended data are marked first; what is neither
// text, chunk nor point counts as a number.
std::array<TyDbXData::Kind, TyDbXData::kCodeCount> TyDbXData::kindsByCode()
{
    std::array<Kind, kCodeCount> kinds{};
    for (unsigned i = 0; i < kCodeCount; ++i) {
        const int code = int(TyDb::kDxfXdAsciiString + i);
        const TyDb::DwgDataType type = tydbGroupCodeToType(code);
        if (!tydbIsXDataGroupCode(code))
            kinds[i] = kNotXData;
        else if (ownsText(type))
            kinds[i] = kText;
        else if (type == TyDb::kDwgBChunk)
            kinds[i] = kChunk;
        else
            kinds[i] = type == TyDb::kDwg3Real ? kPoint : kNumber;
    }
    return kinds;
}

// The room a node will need, which must agree with what storeUnitsOf() then writes and what
// unitsOf() later reports. The text "abc" takes 4 units with its terminator, a null text 1, a
// chunk of 5 bytes 3, and a chunk of zero or negative length none.
size_t TyDbXData::nodeUnits(const resbuf* pNode)
{
    switch (kindOf(pNode->restype)) {
    case kText:
        return pNode->resval.rstring ? size_t(textLength(pNode->resval.rstring)) + 1 : 1;
    case kChunk:
        return pNode->resval.rbinary.clen > 0 ? chunkUnits(uint32_t(pNode->resval.rbinary.clen)) : 0;
    case kPoint:
        return kPointUnits;
    default:
        return 0;
    }
}

uint32_t TyDbXData::unitsOf(const Entry& entry)
{
    switch (entry.mKind) {
    case kText:
        return entry.mSpan.mLength + 1;
    case kChunk:
        return chunkUnits(entry.mSpan.mLength);
    case kPoint:
        return kPointUnits;
    default:
        return 0;
    }
}

// The head is included in the loop but adds 0, as its name lives outside the units.
uint32_t TyDbXData::partUnits(size_t head) const
{
    uint32_t units = 0;
    for (size_t i = head; i < next(head); ++i)
        units += unitsOf(mStore.entry(i));
    return units;
}

// Returns the index of the part's head, ignoring case, or kNone. The walk hops from head to head
// through next() and so relies on mItems being right in each of them.
size_t TyDbXData::find(const char16_t* name) const
{
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        if (nameAt(head).isSpeltNoCase(name))
            return head;
    }
    return kNone;
}

size_t TyDbXData::find(const TyDbXDataName& name) const
{
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        if (nameAt(head).sameNoCase(name))
            return head;
    }
    return kNone;
}

// Copies the 32-bit integers at the start of an application's part, stopping at another code or at
// capacity. Integers 7 and 9, a text, then 4 give 7 and 9 with a count of 2. The result is -1 for
// a null or unknown name and 0 for a part that begins otherwise.
int TyDbXData::leadingIntegers(const char16_t* appName, int32_t* pValues, int capacity) const
{
    const size_t head = appName ? find(appName) : kNone;
    if (head == kNone)
        return -1;
    int count = 0;
    for (size_t i = head + 1; i < next(head) && count < capacity; ++i) {
        const Entry& entry = mStore.entry(i);
        if (entry.mCode != TyDb::kDxfXdInteger32)
            break;
        pValues[count++] = entry.mNumber.rlong;
    }
    return count;
}

// Builds a node that borrows its text or bytes from the store instead of copying them. It is valid
// only until the store changes, and it must not be freed as a chain would be.
resbuf TyDbXData::lend(const Entry& entry) const
{
    resbuf node{};
    node.restype = entry.mCode;
    // The lent pointers are only read: the node's type asks for writable ones.
    char16_t* pUnits = const_cast<char16_t*>(mStore.units()) + entry.mSpan.mStart;
    switch (entry.mKind) {
    case kName:
        node.resval.rstring = const_cast<char16_t*>(entry.mpName->units());
        break;
    case kText:
        node.resval.rstring = pUnits;
        break;
    case kChunk:
        node.resval.rbinary.clen = int16_t(entry.mSpan.mLength);
        node.resval.rbinary.buf = entry.mSpan.mLength ? reinterpret_cast<char*>(pUnits) : nullptr;
        break;
    case kPoint:
        // Points are copied out as bytes because units are aligned for 16 bits only, and a text
        // before the point can leave it at a place where a double may not be read directly.
        std::memcpy(node.resval.rpoint, pUnits, sizeof(node.resval.rpoint));
        break;
    default:
        std::memcpy(&node.resval, &entry.mNumber, sizeof(Number));
        break;
    }
    return node;
}

// Gives a part's items as a linked chain inside `nodes`, or null when there are none. The chain
// lasts as long as both the vector and the store stay unchanged.
const resbuf* TyDbXData::lendItems(size_t head, std::vector<resbuf>& nodes) const
{
    nodes.clear();
    for (size_t i = head + 1; i < next(head); ++i)
        nodes.push_back(lend(mStore.entry(i)));
    // Linked only after the vector is full: growing it moves the nodes and would leave earlier
    // links pointing at the old ones.
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i - 1].rbnext = &nodes[i];
    return nodes.empty() ? nullptr : nodes.data();
}

// Makes a chain the caller owns, for one application or, with a null or empty name, for the whole
// store. Null means either that nothing matched or that memory ran out.
resbuf* TyDbXData::chain(const char16_t* appName) const
{
    // Each node joins the chain before its value is copied, and the chain made so far is freed
    // on every way out but the last, also when the heap's new-handler throws part way.
    struct Made {
        resbuf* pHead = nullptr;
        ~Made() { tyutRelRb(pHead); }
    } made;
    const bool all = !appName || !appName[0];
    resbuf** ppLink = &made.pHead;
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        if (!all && !nameAt(head).isSpeltNoCase(appName))
            continue;
        for (size_t i = head; i < next(head); ++i) {
            const resbuf lent = lend(mStore.entry(i));
            resbuf* pNode = tyutNewRb(lent.restype);
            if (!pNode)
                return nullptr;
            *ppLink = pNode;
            ppLink = &pNode->rbnext;
            if (!tyutCopyRbValue(pNode, &lent))
                return nullptr;
        }
    }
    // Taking the head out of `made` leaves its destructor nothing to free.
    return std::exchange(made.pHead, nullptr);
}

// Accepts a chain that starts with an application head, holds only extended data codes and has a
// non-empty name in each head. Later steps rely on this: they read names and look up kinds without
// testing again.
Tyrn::ErrorStatus TyDbXData::check(const resbuf* pChain)
{
    if (!pChain || pChain->restype != TyDb::kDxfRegAppName)
        return Tyrn::eInvalidInput;
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (kindOf(pNode->restype) == kNotXData)
            return Tyrn::eInvalidInput;
        if (pNode->restype == TyDb::kDxfRegAppName && (!pNode->resval.rstring || !pNode->resval.rstring[0]))
            return Tyrn::eInvalidInput;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXData::replace(const resbuf* pChain)
{
    if (const Tyrn::ErrorStatus es = check(pChain); es != Tyrn::eOk)
        return es;
    return replaceChecked(pChain);
}

Tyrn::ErrorStatus TyDbXData::makeRoom(size_t entries, size_t units, Room room)
{
    // Places in the store of units are 32-bit.
    if (units > std::numeric_limits<uint32_t>::max() - mStore.unitCount())
        return Tyrn::eOutOfMemory;
    try {
        if (room == Room::kGrowing)
            mStore.reserveGrowing(entries, units);
        else
            mStore.reserve(entries, units);
    } catch (const std::bad_alloc&) {
        return Tyrn::eOutOfMemory;
    }
    return Tyrn::eOk;
}

// The extra unit after the text is not part of the stored length but is counted by unitsOf(). It
// lets lend() hand out a pointer straight into the store.
uint32_t TyDbXData::storeText(const char16_t* text, uint32_t length)
{
    const uint32_t start = mStore.appendUnits(text, length);
    mStore.appendUnits(u"", 1);
    return start;
}

uint32_t TyDbXData::storeBytes(const char* pBytes, uint32_t length)
{
    // The units are zeroed first, so with 5 bytes the sixth byte of the 3 units is defined, and
    // null bytes read back as zeros.
    const uint32_t start = mStore.appendUnits(nullptr, chunkUnits(length));
    if (pBytes)
        std::memcpy(mStore.units() + start, pBytes, length);
    return start;
}

// Numbers, the usual items, are kept without a call.
inline TyDbXData::Entry TyDbXData::storeItem(const resbuf* pNode)
{
    Entry entry;
    entry.mCode = pNode->restype;
    entry.mKind = kindOf(pNode->restype);
    if (entry.mKind == kNumber)
        std::memcpy(&entry.mNumber, &pNode->resval, sizeof(Number));
    else
        storeUnitsOf(entry, pNode);
    return entry;
}

// Copies a node's text, bytes or point into the units and records where they lie. The room must
// have been made from nodeUnits(). A null text is stored as an empty one, and a chunk without a
// positive length stores no units.
void TyDbXData::storeUnitsOf(Entry& entry, const resbuf* pNode)
{
    switch (entry.mKind) {
    case kText: {
        const char16_t* text = pNode->resval.rstring ? pNode->resval.rstring : u"";
        entry.mSpan.mLength = textLength(text);
        entry.mSpan.mStart = storeText(text, entry.mSpan.mLength);
        break;
    }
    case kChunk: {
        const int16_t length = pNode->resval.rbinary.clen;
        if (length > 0) {
            entry.mSpan.mLength = uint32_t(length);
            entry.mSpan.mStart = storeBytes(pNode->resval.rbinary.buf, entry.mSpan.mLength);
        }
        break;
    }
    case kPoint:
        entry.mSpan.mLength = uint32_t(sizeof(pNode->resval.rpoint));
        entry.mSpan.mStart = storeBytes(reinterpret_cast<const char*>(pNode->resval.rpoint), entry.mSpan.mLength);
        break;
    default:
        break;
    }
}

// Adds a new last part from the nodes from pFirst up to, but not including, pEnd; a null pEnd
// takes the rest of the chain. It has no way to report a failure, so callers make room beforehand.
void TyDbXData::append(TyDbXDataName* pName, const resbuf* pFirst, const resbuf* pEnd)
{
    const size_t head = mStore.entryCount();
    mStore.pushHead(pName);
    for (const resbuf* pNode = pFirst; pNode != pEnd; pNode = pNode->rbnext)
        mStore.pushEntry(storeItem(pNode));
    // Set at the end, when the items are counted: with the head at 4 and 7 entries now stored, the
    // part has 2.
    mStore.entry(head).mItems = uint32_t(mStore.entryCount() - head - 1);
}

// Takes out a part, its units and its name reference, then moves back the spans that lay behind
// those units.
void TyDbXData::remove(size_t head)
{
    // A part's units lie together, from its first item that keeps units on.
    const size_t end = next(head);
    const uint32_t units = partUnits(head);
    size_t first = head + 1;
    while (first < end && unitsOf(mStore.entry(first)) == 0)
        ++first;
    const uint32_t start = first < end ? mStore.entry(first).mSpan.mStart : 0;
    // The name and the unit count must be taken before the entries are erased, since the following
    // parts are then copied over them.
    mStore.entry(head).mpName->release();
    mStore.eraseUnits(start, start + units);
    mStore.eraseEntries(head, end);
    // The whole store is checked by place, because overwriteInPlace() reorders entries but not
    // units, and an earlier entry may keep its units further back. If 4 units at 0 go, a text at 4
    // moves to 0.
    for (size_t i = 0; i < mStore.entryCount(); ++i) {
        Entry& entry = mStore.entry(i);
        if (unitsOf(entry) > 0 && entry.mSpan.mStart > start)
            entry.mSpan.mStart -= units;
    }
}

// Compares bytes, not numeric values, so a point with 0.0 differs from one with -0.0. Meant for
// points and numbers only; callers rule out the rest with isPlain().
bool TyDbXData::sameValue(const Entry& held, const resbuf* pNode) const
{
    if (held.mKind == kPoint)
        return std::memcmp(mStore.units() + held.mSpan.mStart, pNode->resval.rpoint, sizeof(pNode->resval.rpoint)) == 0;
    return std::memcmp(&held.mNumber, &pNode->resval, sizeof(Number)) == 0;
}

void TyDbXData::overwriteValue(Entry& entry, const resbuf* pNode)
{
    if (entry.mKind == kPoint)
        std::memcpy(mStore.units() + entry.mSpan.mStart, pNode->resval.rpoint, sizeof(pNode->resval.rpoint));
    else
        std::memcpy(&entry.mNumber, &pNode->resval, sizeof(Number));
}

// True when the part has the same codes in the same order and number as the nodes, each of them a
// plain item. These are the parts whose values can be replaced without moving any units.
bool TyDbXData::hasShapeOf(size_t head, const resbuf* pFirst, const resbuf* pEnd) const
{
    const size_t end = next(head);
    const resbuf* pSource = pFirst;
    size_t target = head + 1;
    for (; pSource != pEnd && target < end; pSource = pSource->rbnext, ++target) {
        if (pSource->restype != mStore.entry(target).mCode || !mStore.entry(target).isPlain())
            return false;
    }
    return pSource == pEnd && target == end;
}

// Replaces the values of a part without needing memory. The shape is tested in full before the
// first write, so a false result means nothing was changed.
bool TyDbXData::overwriteInPlace(size_t head, TyDbXDataName* pName, const resbuf* pFirst, const resbuf* pEnd)
{
    if (!hasShapeOf(head, pFirst, pEnd))
        return false;
    const size_t end = next(head);
    size_t target = head + 1;
    for (const resbuf* pSource = pFirst; pSource != pEnd; pSource = pSource->rbnext, ++target)
        overwriteValue(mStore.entry(target), pSource);
    // The stored name takes the chain's spelling, as a new part would.
    Entry& nameEntry = mStore.entry(head);
    // Added before the release: when both are the same record, releasing first could drop its last
    // reference.
    pName->addRef();
    nameEntry.mpName->release();
    nameEntry.mpName = pName;
    // Moves the part to the end, where remove() and append() would have put it. Entries A a1 a2 B
    // b1 with A's end at 3 become B b1 A a1 a2. Spans are indexes into the units, so they stay
    // right.
    std::rotate(&mStore.entry(head), &mStore.entry(0) + end, mStore.entriesEnd());
    return true;
}

namespace {

// The node after an application's items: its next 1001 head, or the end of the chain.
const resbuf* endOfPart(const resbuf* pName)
{
    const resbuf* pEnd = pName->rbnext;
    while (pEnd && pEnd->restype != TyDb::kDxfRegAppName)
        pEnd = pEnd->rbnext;
    return pEnd;
}

}

// Keeps one reference to the name record of each head in a chain, in chain order, until the
// replacement is over. Up to 4 names need no heap memory. Copying is barred because two objects
// would release the same references.
class TyDbXData::ChainNames {
public:
    ChainNames() = default;
    ChainNames(const ChainNames&) = delete;
    ChainNames& operator=(const ChainNames&) = delete;
    ~ChainNames()
    {
        for (size_t i = 0; i < mCount; ++i)
            mpNames[i]->release();
        if (mpNames != mInline)
            tyHeapFree(mpNames);
    }

    // Looks up each name of a checked chain, pFirst standing for the first when given; false
    // when memory runs out.
    bool intern(const resbuf* pChain, TyDbXDataName* pFirst)
    {
        size_t parts = 0;
        for (const resbuf* pName = pChain; pName; pName = endOfPart(pName))
            ++parts;
        if (parts > kInline) {
            mpNames = static_cast<TyDbXDataName**>(tyHeapAlloc(parts * sizeof(TyDbXDataName*)));
            if (!mpNames) {
                // Back to the inline array with a count of 0, so the destructor has nothing to
                // release or free.
                mpNames = mInline;
                return false;
            }
        }
        for (const resbuf* pName = pChain; pName; pName = endOfPart(pName)) {
            TyDbXDataName* pRecord = pName == pChain && pFirst ? pFirst : nullptr;
            if (pRecord)
                pRecord->addRef();
            else
                pRecord = TyDbXDataName::intern(pName->resval.rstring);
            if (!pRecord)
                return false;
            // Counted only once it is held: if a later name fails, the destructor releases just
            // the ones obtained so far.
            mpNames[mCount++] = pRecord;
        }
        return true;
    }

    TyDbXDataName* at(size_t part) const { return mpNames[part]; }

    // Whether a name of the chain is the same application as one before it, ignoring case.
    bool repeats() const
    {
        for (size_t i = 1; i < mCount; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (mpNames[i]->sameNoCase(*mpNames[j]))
                    return true;
            }
        }
        return false;
    }

private:
    static constexpr size_t kInline = 4;
    TyDbXDataName* mInline[kInline] = {};
    TyDbXDataName** mpNames = mInline;
    size_t mCount = 0;
};

// Works out the room the replacement needs at its fullest moment, which can exceed what is left at
// the end. If A grows from 3 entries to 5 and B's 4 are then removed, the sum goes to 2 and then
// to -2, and room for 2 is made. In the other order it never rises above 0.
Tyrn::ErrorStatus TyDbXData::makeRoomFor(const resbuf* pChain, const ChainNames& names)
{
    // What the parts so far add less what they take out, entries and units, and the most of it.
    ptrdiff_t entries = 0;
    ptrdiff_t units = 0;
    ptrdiff_t mostEntries = 0;
    ptrdiff_t mostUnits = 0;
    size_t part = 0;
    for (const resbuf* pName = pChain; pName; pName = endOfPart(pName), ++part) {
        const resbuf* pEnd = endOfPart(pName);
        const bool hasItems = pName->rbnext != pEnd;
        // A name the chain gave before finds the part that name made, not the stored one: what
        // it takes out is not counted.
        bool namedBefore = false;
        for (size_t before = 0; before < part && !namedBefore; ++before)
            namedBefore = names.at(before)->sameNoCase(*names.at(part));
        const size_t head = namedBefore ? kNone : find(*names.at(part));
        // Will be overwritten in place and so changes neither count. The test must match the one
        // replaceChecked() makes, or the room would not fit what it does.
        if (head != kNone && hasItems && hasShapeOf(head, pName->rbnext, pEnd))
            continue;
        if (head != kNone) {
            entries -= ptrdiff_t(next(head) - head);
            units -= ptrdiff_t(partUnits(head));
        }
        // The head keeps its name as a reference, its items their units.
        for (const resbuf* pNode = pName; hasItems && pNode != pEnd; pNode = pNode->rbnext) {
            ++entries;
            units += pNode == pName ? 0 : ptrdiff_t(nodeUnits(pNode));
        }
        mostEntries = std::max(mostEntries, entries);
        mostUnits = std::max(mostUnits, units);
    }
    if (mostEntries == 0 && mostUnits == 0)
        return Tyrn::eOk;
    return makeRoom(size_t(mostEntries), size_t(mostUnits), Room::kExact);
}

namespace {

// Whether a chain's 1001 head has items after it.
bool hasItems(const resbuf* pHead)
{
    return pHead->rbnext && pHead->rbnext->restype != TyDb::kDxfRegAppName;
}

}

// Fills an empty store in one pass, without looking for existing parts. The chain must not repeat
// a name, as a second part would be added instead of replacing the first.
Tyrn::ErrorStatus TyDbXData::storeFirst(const resbuf* pChain, const ChainNames& names)
{
    // A head only for a part with items; what the units are, from the items.
    size_t entries = 0;
    size_t units = 0;
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (pNode->restype == TyDb::kDxfRegAppName) {
            entries += hasItems(pNode) ? 1 : 0;
            continue;
        }
        ++entries;
        units += nodeUnits(pNode);
    }
    if (entries == 0)
        return Tyrn::eOk;
    // The only step that can fail: the empty store stays as it was when it does.
    if (const Tyrn::ErrorStatus es = makeRoom(entries, units, Room::kExact); es != Tyrn::eOk)
        return es;
    size_t part = 0;
    size_t head = 0;
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (pNode->restype != TyDb::kDxfRegAppName) {
            mStore.pushEntry(storeItem(pNode));
            ++mStore.entry(head).mItems;
            continue;
        }
        // The index moves on also for a head without items, which is not stored; otherwise later
        // parts would get the wrong names.
        TyDbXDataName* pName = names.at(part++);
        if (!hasItems(pNode))
            continue;
        head = mStore.entryCount();
        mStore.pushHead(pName);
    }
    return Tyrn::eOk;
}

// Replaces the parts a checked chain names, leaving them last and in the chain's order: with A, B,
// C stored, a chain for B gives A, C, B. A head without items removes its application. pFirstName,
// when given, stands for the first head's name and spares a lookup.
Tyrn::ErrorStatus TyDbXData::replaceChecked(const resbuf* pChain, TyDbXDataName* pFirstName)
{
    ChainNames names;
    if (!names.intern(pChain, pFirstName))
        return Tyrn::eOutOfMemory;
    if (isEmpty() && !names.repeats())
        return storeFirst(pChain, names);
    // Room first for what cannot be overwritten in place: what follows cannot fail with some
    // parts replaced and others not. Tagging the same application again with values of the same
    // shape, the common case, needs none.
    if (const Tyrn::ErrorStatus es = makeRoomFor(pChain, names); es != Tyrn::eOk)
        return es;
    size_t part = 0;
    for (const resbuf* pHead = pChain; pHead; ++part) {
        const resbuf* pEnd = endOfPart(pHead);
        TyDbXDataName* pName = names.at(part);
        const size_t head = find(*pName);
        const bool hasItems = pHead->rbnext != pEnd;
        if (head != kNone && hasItems && overwriteInPlace(head, pName, pHead->rbnext, pEnd)) {
            pHead = pEnd;
            continue;
        }
        // Removing first keeps to the room worked out by makeRoomFor(), which subtracts the old
        // part before it adds the new one.
        if (head != kNone)
            remove(head);
        if (hasItems)
            append(pName, pHead->rbnext, pEnd);
        pHead = pEnd;
    }
    return Tyrn::eOk;
}

// Tells whether replacing by this chain would leave the store as it is. False may also mean that
// it could not be told cheaply: texts and chunks are not compared. With A then B stored, a chain
// equal to A alone gives false, since replacing would move A behind B.
bool TyDbXData::holds(const resbuf* pChain, const TyDbXDataName* pFirstName) const
{
    if (!pChain || pChain->restype != TyDb::kDxfRegAppName)
        return false;
    // Replacing moves each named part last, in the chain's order: the parts must stand there.
    // Only one place can hold them so; trying each part whose name comes first finds it without
    // counting the parts of either.
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        if (holdsFrom(head, pChain, pFirstName))
            return true;
    }
    return false;
}

bool TyDbXData::holdsFrom(size_t head, const resbuf* pChain, const TyDbXDataName* pFirstName) const
{
    const size_t stored = mStore.entryCount();
    const resbuf* pName = pChain;
    for (; pName && head < stored; head = next(head)) {
        const TyDbXDataName& held = nameAt(head);
        // The given record decides by reference; a name given as text is compared unit for unit.
        const bool named = pName == pChain && pFirstName
                               ? &held == pFirstName
                               : pName->resval.rstring && held.isSpelt(pName->resval.rstring);
        if (!named)
            return false;
        // Items of the same kinds, each a plain value equal to the stored one, and no more.
        const size_t end = next(head);
        size_t item = head + 1;
        const resbuf* pNode = pName->rbnext;
        for (; pNode && pNode->restype != TyDb::kDxfRegAppName; pNode = pNode->rbnext, ++item) {
            if (item == end)
                return false;
            const Entry& entry = mStore.entry(item);
            if (pNode->restype != entry.mCode || !entry.isPlain() || !sameValue(entry, pNode))
                return false;
        }
        // A head without items asks for a removal, so a part that exists cannot match it.
        if (item == head + 1 || item != end)
            return false;
        pName = pNode;
    }
    // Both must end together: parts left over in the store would stand behind the chain's parts.
    return !pName && head == stored;
}

// Needs a non-null chain that starts with a head; true when that head has items and no second head
// follows.
bool TyDbXData::isOnePart(const resbuf* pChain)
{
    return hasItems(pChain) && !endOfPart(pChain);
}

// Copies a ready-made part into this object, which must be empty. The image must consist of
// exactly one part: only its first entry goes through pushHead(), so another name would be stored
// without a reference.
Tyrn::ErrorStatus TyDbXData::storeImage(const TyDbXData& image)
{
    const Store& source = image.mStore;
    if (const Tyrn::ErrorStatus es = makeRoom(source.entryCount(), source.unitCount(), Room::kExact);
        es != Tyrn::eOk)
        return es;
    // An empty store's units start where the image's do: the spans stand as they are.
    mStore.pushHead(source.entry(0).mpName);
    mStore.entry(0).mItems = source.entry(0).mItems;
    for (size_t i = 1; i < source.entryCount(); ++i)
        mStore.pushEntry(source.entry(i));
    mStore.appendUnits(source.units(), source.unitCount());
    return Tyrn::eOk;
}

// The counterpart of holds() for a one-part image. The name must be the same record, not merely
// the same letters. numbersOnly may be given only when holdsNumbersOnly() is true for the image.
bool TyDbXData::holdsImage(const TyDbXData& image, bool numbersOnly) const
{
    // Replacing moves the part last: only the last part can hold it.
    const size_t stored = mStore.entryCount();
    if (stored == 0)
        return false;
    size_t head = 0;
    while (next(head) < stored)
        head = next(head);
    const Store& source = image.mStore;
    const size_t count = source.entryCount();
    if (mStore.entry(head).mpName != source.entry(0).mpName || stored - head != count)
        return false;
    // Entries of the same code and number are the same bytes, entries of other kinds never.
    if (numbersOnly)
        return std::memcmp(&mStore.entry(head + 1), &source.entry(1), (count - 1) * sizeof(Entry)) == 0;
    // Points need this slower way: their entries hold places in two different stores, which can
    // differ while the coordinates are equal.
    for (size_t i = 1; i < count; ++i) {
        const Entry& item = mStore.entry(head + i);
        const Entry& wanted = source.entry(i);
        if (item.mCode != wanted.mCode || !item.isPlain())
            return false;
        const bool same = item.mKind == kPoint
                              ? std::memcmp(mStore.units() + item.mSpan.mStart, source.units() + wanted.mSpan.mStart,
                                            kPointUnits * sizeof(char16_t)) == 0
                              : std::memcmp(&item.mNumber, &wanted.mNumber, sizeof(Number)) == 0;
        if (!same)
            return false;
    }
    return true;
}

bool TyDbXData::holdsNumbersOnly() const
{
    for (size_t i = 0; i < mStore.entryCount(); ++i) {
        if (mStore.entry(i).mKind != kNumber && mStore.entry(i).mKind != kName)
            return false;
    }
    return true;
}

size_t TyDbXData::partCount() const
{
    size_t count = 0;
    for (size_t head = 0; head < mStore.entryCount(); head = next(head))
        ++count;
    return count;
}

// A swap, so it cannot fail; the data held before goes to `other` and is released with it.
void TyDbXData::take(TyDbXData& other)
{
    mStore.swap(other.mStore);
}

// Writes the number of parts, then a name and an item chain for each. An empty store still writes
// its 0, which dwgIn() reads first.
Tyrn::ErrorStatus TyDbXData::dwgOut(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt32(uint32_t(partCount()));
    std::vector<resbuf> nodes;
    try {
        for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
            const TyDbXDataName& name = nameAt(head);
            pFiler->writeString(TyString(name.units(), int(name.length())));
            tydbDwgOutChain(pFiler, lendItems(head, nodes));
        }
    } catch (const std::bad_alloc&) {
        pFiler->setFilerStatus(Tyrn::eOutOfMemory);
    }
    return pFiler->filerStatus();
}

// A part read from a drawing is stored only when its text form could be read back: the text
// reader refuses an empty application name and ends the extended data at an item of another
// group code.
bool TyDbXData::isStorablePart(const TyString& name, const resbuf* pItems)
{
    if (name.isEmpty())
        return false;
    for (const resbuf* pNode = pItems; pNode; pNode = pNode->rbnext) {
        if (!tydbIsXDataGroupCode(pNode->restype))
            return false;
    }
    return true;
}

Tyrn::ErrorStatus TyDbXData::dwgIn(TyDbDwgFiler* pFiler)
{
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt32(&count); es != Tyrn::eOk)
        return es;
    // A part takes at least one byte, so a larger count cannot be true. Refusing it here avoids a
    // long loop over damaged data.
    if (count > pFiler->bytesLeft()) {
        pFiler->setFilerStatus(Tyrn::eEndOfFile);
        return pFiler->filerStatus();
    }
    TyDbXData read;
    for (uint32_t i = 0; i < count && pFiler->filerStatus() == Tyrn::eOk; ++i) {
        TyString name;
        resbuf* pRead = nullptr;
        if (pFiler->readString(name) != Tyrn::eOk || tydbDwgInChain(pFiler, pRead) != Tyrn::eOk)
            break;
        const TyDbOwnedChain items(pRead);
        if (!isStorablePart(name, items.get())) {
            pFiler->setFilerStatus(Tyrn::eInvalidInput);
            break;
        }
        size_t units = 0;
        for (const resbuf* pNode = items.get(); pNode; pNode = pNode->rbnext)
            units += nodeUnits(pNode);
        // The name is looked up last: nothing that follows can fail or throw with its reference held.
        const Tyrn::ErrorStatus es = read.makeRoom(size_t(tydbChainLength(items.get())) + 1, units, Room::kGrowing);
        TyDbXDataName* pName = es == Tyrn::eOk ? TyDbXDataName::intern(name.constPtr(), uint32_t(name.length())) : nullptr;
        if (!pName) {
            pFiler->setFilerStatus(es != Tyrn::eOk ? es : Tyrn::eOutOfMemory);
            break;
        }
        read.append(pName, items.get(), nullptr);
        // append() took its own reference, so the one from the lookup is given back.
        pName->release();
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.mStore.shrinkToFit();
    take(read);
    return Tyrn::eOk;
}

// No count is written: a reader knows the end by the first group code that is not extended data.
Tyrn::ErrorStatus TyDbXData::dxfOut(TyDbDxfFiler* pFiler) const
{
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        const TyDbXDataName& name = nameAt(head);
        pFiler->writeString(TyDb::kDxfRegAppName, TyString(name.units(), int(name.length())));
        for (size_t i = head + 1; i < next(head); ++i)
            pFiler->writeItem(lend(mStore.entry(i)));
    }
    return pFiler->filerStatus();
}

// Collects nodes into a chain and hands it to replace(), which checks the names and lets a later
// part win over an earlier one of the same name. When no extended data follows, the object ends up
// empty; on an error it keeps what it had.
Tyrn::ErrorStatus TyDbXData::dxfIn(TyDbDxfFiler* pFiler)
{
    TyDbOwnedChain chain;
    resbuf** ppLink = nullptr;
    while (!pFiler->atEOF()) {
        resbuf* pRead = nullptr;
        if (const Tyrn::ErrorStatus es = tydbDxfInNode(pFiler, pRead); es != Tyrn::eOk)
            return es;
        TyDbOwnedChain node(pRead);
        const bool starts = node->restype == TyDb::kDxfRegAppName;
        if (!tydbIsXDataGroupCode(node->restype) || (!chain && !starts)) {
            // The item belongs to whatever comes after the extended data, so it is given back for
            // the next read.
            pFiler->pushBackItem();
            break;
        }
        resbuf* pNode = node.release();
        if (!chain)
            chain.reset(pNode);
        else
            *ppLink = pNode;
        // Points at the last node's link, so adding a node needs no walk. It is null only while
        // the chain is empty, and then it is not used.
        ppLink = &pNode->rbnext;
    }
    TyDbXData read;
    const Tyrn::ErrorStatus es = chain ? read.replace(chain.get()) : Tyrn::eOk;
    if (es == Tyrn::eOk)
        take(read);
    return es;
}
