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

char16_t asciiLower(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

// TyString::compareNoCase's equality between stored units and a chain's name, without making
// a string of either.
bool sameNameNoCase(const char16_t* pStored, uint32_t length, const char16_t* name)
{
    for (uint32_t i = 0; i < length; ++i) {
        if (!name[i] || asciiLower(pStored[i]) != asciiLower(name[i]))
            return false;
    }
    return name[length] == 0;
}

// Whether a chain's name is spelt unit for unit as the stored one.
bool sameName(const char16_t* pStored, uint32_t length, const char16_t* name)
{
    for (uint32_t i = 0; i < length; ++i) {
        if (name[i] != pStored[i])
            return false;
    }
    return name[length] == 0;
}

uint32_t textLength(const char16_t* text)
{
    return uint32_t(std::char_traits<char16_t>::length(text));
}

uint32_t chunkUnits(uint32_t bytes)
{
    return (bytes + 1) / 2;
}

// The units a point's three reals take in the store.
constexpr uint32_t kPointUnits = uint32_t(3 * sizeof(double) / sizeof(char16_t));

bool ownsText(TyDb::DwgDataType type)
{
    return type == TyDb::kDwgText || type == TyDb::kDwgHandle;
}

// What a node's text or chunk takes in the store of units.
size_t nodeUnits(const resbuf* pNode)
{
    const TyDb::DwgDataType type = tydbGroupCodeToType(pNode->restype);
    if (ownsText(type))
        return pNode->resval.rstring ? size_t(textLength(pNode->resval.rstring)) + 1 : 1;
    if (type == TyDb::kDwgBChunk)
        return pNode->resval.rbinary.clen > 0 ? chunkUnits(uint32_t(pNode->resval.rbinary.clen)) : 0;
    return type == TyDb::kDwg3Real ? kPointUnits : 0;
}

// A capacity that holds `needed`, grown geometrically so that parts added one at a time do not
// move the store each time.
size_t grownCapacity(size_t capacity, size_t needed)
{
    return needed > capacity ? std::max(needed, 2 * capacity) : capacity;
}

}

void TyDbXData::Store::swap(Store& other) noexcept
{
    std::swap(mpEntries, other.mpEntries);
    std::swap(mEntryCount, other.mEntryCount);
    std::swap(mEntryCapacity, other.mEntryCapacity);
    std::swap(mUnitCount, other.mUnitCount);
    std::swap(mUnitCapacity, other.mUnitCapacity);
}

void TyDbXData::Store::reserve(size_t entries, size_t units)
{
    const size_t entryCapacity = std::max<size_t>(mEntryCapacity, mEntryCount + entries);
    const size_t unitCapacity = std::max<size_t>(mUnitCapacity, mUnitCount + units);
    if (entryCapacity == mEntryCapacity && unitCapacity == mUnitCapacity)
        return;
    reallocate(entryCapacity, unitCapacity);
}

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

void TyDbXData::Store::reallocate(size_t entryCapacity, size_t unitCapacity)
{
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    if (entryCapacity > kLimit || unitCapacity > kLimit
        || entryCapacity > (std::numeric_limits<size_t>::max() - unitCapacity * sizeof(char16_t)) / sizeof(Entry))
        throw std::bad_alloc();
    const size_t bytes = entryCapacity * sizeof(Entry) + unitCapacity * sizeof(char16_t);
    void* pBlock = bytes ? tyHeapAlloc(bytes) : nullptr;
    if (bytes && !pBlock)
        throw std::bad_alloc();
    Entry* pEntries = static_cast<Entry*>(pBlock);
    std::copy_n(mpEntries, mEntryCount, pEntries);
    std::copy_n(units(), mUnitCount, reinterpret_cast<char16_t*>(pEntries + entryCapacity));
    tyHeapFree(mpEntries);
    mpEntries = pEntries;
    mEntryCapacity = uint32_t(entryCapacity);
    mUnitCapacity = uint32_t(unitCapacity);
}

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

TyDbXData::Kind TyDbXData::kindOf(int16_t code)
{
    const TyDb::DwgDataType type = tydbGroupCodeToType(code);
    if (ownsText(type))
        return kText;
    if (type == TyDb::kDwgBChunk)
        return kChunk;
    return type == TyDb::kDwg3Real ? kPoint : kNumber;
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

uint32_t TyDbXData::partUnits(size_t head) const
{
    uint32_t units = 0;
    for (size_t i = head; i < next(head); ++i)
        units += unitsOf(mStore.entry(i));
    return units;
}

bool TyDbXData::hasName(size_t head, const char16_t* name) const
{
    const Entry& entry = mStore.entry(head);
    return sameNameNoCase(mStore.units() + entry.mSpan.mStart, entry.mSpan.mLength, name);
}

size_t TyDbXData::find(const char16_t* name) const
{
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        if (hasName(head, name))
            return head;
    }
    return kNone;
}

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

resbuf TyDbXData::lend(const Entry& entry) const
{
    resbuf node{};
    node.restype = entry.mCode;
    // The lent pointers are only read: the node's type asks for writable ones.
    char16_t* pUnits = const_cast<char16_t*>(mStore.units()) + entry.mSpan.mStart;
    switch (entry.mKind) {
    case kText:
        node.resval.rstring = pUnits;
        break;
    case kChunk:
        node.resval.rbinary.clen = int16_t(entry.mSpan.mLength);
        node.resval.rbinary.buf = entry.mSpan.mLength ? reinterpret_cast<char*>(pUnits) : nullptr;
        break;
    case kPoint:
        std::memcpy(node.resval.rpoint, pUnits, sizeof(node.resval.rpoint));
        break;
    default:
        std::memcpy(&node.resval, &entry.mNumber, sizeof(Number));
        break;
    }
    return node;
}

const resbuf* TyDbXData::lendItems(size_t head, std::vector<resbuf>& nodes) const
{
    nodes.clear();
    for (size_t i = head + 1; i < next(head); ++i)
        nodes.push_back(lend(mStore.entry(i)));
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i - 1].rbnext = &nodes[i];
    return nodes.empty() ? nullptr : nodes.data();
}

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
        if (!all && !hasName(head, appName))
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
    return std::exchange(made.pHead, nullptr);
}

Tyrn::ErrorStatus TyDbXData::check(const resbuf* pChain)
{
    if (!pChain || pChain->restype != TyDb::kDxfRegAppName)
        return Tyrn::eInvalidInput;
    for (const resbuf* pNode = pChain; pNode; pNode = pNode->rbnext) {
        if (!tydbIsXDataGroupCode(pNode->restype))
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

uint32_t TyDbXData::storeText(const char16_t* text, uint32_t length)
{
    const uint32_t start = mStore.appendUnits(text, length);
    mStore.appendUnits(u"", 1);
    return start;
}

uint32_t TyDbXData::storeBytes(const char* pBytes, uint32_t length)
{
    const uint32_t start = mStore.appendUnits(nullptr, chunkUnits(length));
    if (pBytes)
        std::memcpy(mStore.units() + start, pBytes, length);
    return start;
}

TyDbXData::Entry TyDbXData::storeItem(const resbuf* pNode)
{
    Entry entry;
    entry.mCode = pNode->restype;
    entry.mKind = kindOf(pNode->restype);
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
        std::memcpy(&entry.mNumber, &pNode->resval, sizeof(Number));
        break;
    }
    return entry;
}

void TyDbXData::append(const char16_t* name, uint32_t nameLength, const resbuf* pFirst, const resbuf* pEnd)
{
    const size_t head = mStore.entryCount();
    Entry nameEntry;
    nameEntry.mCode = TyDb::kDxfRegAppName;
    nameEntry.mKind = kText;
    nameEntry.mSpan.mLength = nameLength;
    nameEntry.mSpan.mStart = storeText(name, nameLength);
    mStore.pushEntry(nameEntry);
    for (const resbuf* pNode = pFirst; pNode != pEnd; pNode = pNode->rbnext)
        mStore.pushEntry(storeItem(pNode));
    mStore.entry(head).mItems = uint32_t(mStore.entryCount() - head - 1);
}

void TyDbXData::remove(size_t head)
{
    // A part's units lie together, from its name on.
    const size_t end = next(head);
    const uint32_t start = mStore.entry(head).mSpan.mStart;
    const uint32_t units = partUnits(head);
    mStore.eraseUnits(start, start + units);
    mStore.eraseEntries(head, end);
    for (size_t i = 0; i < mStore.entryCount(); ++i) {
        Entry& entry = mStore.entry(i);
        if (unitsOf(entry) > 0 && entry.mSpan.mStart > start)
            entry.mSpan.mStart -= units;
    }
}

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

bool TyDbXData::overwriteInPlace(size_t head, const char16_t* name, const resbuf* pFirst, const resbuf* pEnd)
{
    if (!hasShapeOf(head, pFirst, pEnd))
        return false;
    const size_t end = next(head);
    size_t target = head + 1;
    for (const resbuf* pSource = pFirst; pSource != pEnd; pSource = pSource->rbnext, ++target)
        overwriteValue(mStore.entry(target), pSource);
    // The stored name takes the chain's spelling, as a new part would; it matched ignoring
    // case, so it has the same length.
    const Entry& nameEntry = mStore.entry(head);
    std::copy_n(name, nameEntry.mSpan.mLength, mStore.units() + nameEntry.mSpan.mStart);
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

// Whether an application the chain names before pName has its name, ignoring case.
bool namedBefore(const resbuf* pChain, const resbuf* pName)
{
    const char16_t* name = pName->resval.rstring;
    for (const resbuf* pOther = pChain; pOther != pName; pOther = endOfPart(pOther)) {
        if (sameNameNoCase(pOther->resval.rstring, textLength(pOther->resval.rstring), name))
            return true;
    }
    return false;
}

}

Tyrn::ErrorStatus TyDbXData::makeRoomFor(const resbuf* pChain)
{
    // What the parts so far add less what they take out, entries and units, and the most of it.
    ptrdiff_t entries = 0;
    ptrdiff_t units = 0;
    ptrdiff_t mostEntries = 0;
    ptrdiff_t mostUnits = 0;
    for (const resbuf* pName = pChain; pName; pName = endOfPart(pName)) {
        const resbuf* pEnd = endOfPart(pName);
        const bool hasItems = pName->rbnext != pEnd;
        // A name the chain gave before finds the part that name made, not the stored one: what
        // it takes out is not counted.
        const size_t head = namedBefore(pChain, pName) ? kNone : find(pName->resval.rstring);
        if (head != kNone && hasItems && hasShapeOf(head, pName->rbnext, pEnd))
            continue;
        if (head != kNone) {
            entries -= ptrdiff_t(next(head) - head);
            units -= ptrdiff_t(partUnits(head));
        }
        for (const resbuf* pNode = pName; hasItems && pNode != pEnd; pNode = pNode->rbnext) {
            ++entries;
            units += ptrdiff_t(nodeUnits(pNode));
        }
        mostEntries = std::max(mostEntries, entries);
        mostUnits = std::max(mostUnits, units);
    }
    if (mostEntries == 0 && mostUnits == 0)
        return Tyrn::eOk;
    return makeRoom(size_t(mostEntries), size_t(mostUnits), Room::kExact);
}

Tyrn::ErrorStatus TyDbXData::replaceChecked(const resbuf* pChain)
{
    // Room first for what cannot be overwritten in place: what follows cannot fail with some
    // parts replaced and others not. Tagging the same application again with values of the same
    // shape, the common case, needs none.
    if (const Tyrn::ErrorStatus es = makeRoomFor(pChain); es != Tyrn::eOk)
        return es;
    for (const resbuf* pName = pChain; pName;) {
        const resbuf* pEnd = endOfPart(pName);
        const char16_t* name = pName->resval.rstring;
        const size_t head = find(name);
        if (head != kNone && pName->rbnext != pEnd && overwriteInPlace(head, name, pName->rbnext, pEnd)) {
            pName = pEnd;
            continue;
        }
        if (head != kNone)
            remove(head);
        if (pName->rbnext != pEnd)
            append(name, textLength(name), pName->rbnext, pEnd);
        pName = pEnd;
    }
    return Tyrn::eOk;
}

bool TyDbXData::holds(const resbuf* pChain) const
{
    if (!pChain || pChain->restype != TyDb::kDxfRegAppName)
        return false;
    size_t parts = 0;
    for (const resbuf* pName = pChain; pName; pName = endOfPart(pName))
        ++parts;
    const size_t stored = partCount();
    if (parts > stored)
        return false;
    // Replacing moves each named part last, in the chain's order: the parts must stand there.
    size_t head = 0;
    for (size_t before = stored - parts; before > 0; --before)
        head = next(head);
    for (const resbuf* pName = pChain; pName; head = next(head)) {
        const Entry& nameEntry = mStore.entry(head);
        if (!pName->resval.rstring
            || !sameName(mStore.units() + nameEntry.mSpan.mStart, nameEntry.mSpan.mLength, pName->resval.rstring))
            return false;
        // Items of the same kinds, each a plain value equal to the stored one, and no more.
        const size_t end = next(head);
        size_t item = head + 1;
        const resbuf* pNode = pName->rbnext;
        for (; pNode && pNode->restype != TyDb::kDxfRegAppName; pNode = pNode->rbnext, ++item) {
            if (item == end)
                return false;
            const Entry& held = mStore.entry(item);
            if (pNode->restype != held.mCode || !held.isPlain() || !sameValue(held, pNode))
                return false;
        }
        if (item == head + 1 || item != end)
            return false;
        pName = pNode;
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

void TyDbXData::take(TyDbXData& other)
{
    mStore.swap(other.mStore);
}

Tyrn::ErrorStatus TyDbXData::dwgOut(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt32(uint32_t(partCount()));
    std::vector<resbuf> nodes;
    try {
        for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
            const Entry& nameEntry = mStore.entry(head);
            pFiler->writeString(TyString(mStore.units() + nameEntry.mSpan.mStart, int(nameEntry.mSpan.mLength)));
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
        size_t units = size_t(name.length()) + 1;
        for (const resbuf* pNode = items.get(); pNode; pNode = pNode->rbnext)
            units += nodeUnits(pNode);
        const Tyrn::ErrorStatus es =
            read.makeRoom(size_t(tydbChainLength(items.get())) + 1, units, Room::kGrowing);
        if (es == Tyrn::eOk)
            read.append(name.constPtr(), uint32_t(name.length()), items.get(), nullptr);
        else
            pFiler->setFilerStatus(es);
    }
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    read.mStore.shrinkToFit();
    take(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbXData::dxfOut(TyDbDxfFiler* pFiler) const
{
    for (size_t head = 0; head < mStore.entryCount(); head = next(head)) {
        const Entry& nameEntry = mStore.entry(head);
        const TyString name(mStore.units() + nameEntry.mSpan.mStart, int(nameEntry.mSpan.mLength));
        pFiler->writeString(TyDb::kDxfRegAppName, name);
        for (size_t i = head + 1; i < next(head); ++i)
            pFiler->writeItem(lend(mStore.entry(i)));
    }
    return pFiler->filerStatus();
}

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
            pFiler->pushBackItem();
            break;
        }
        resbuf* pNode = node.release();
        if (!chain)
            chain.reset(pNode);
        else
            *ppLink = pNode;
        ppLink = &pNode->rbnext;
    }
    TyDbXData read;
    const Tyrn::ErrorStatus es = chain ? read.replace(chain.get()) : Tyrn::eOk;
    if (es == Tyrn::eOk)
        take(read);
    return es;
}
