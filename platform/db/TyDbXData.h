#pragma once
// An object's extended data: for each registered application, in the order the parts were
// last set, the items after its 1001 name. Each part holds its application's name as a
// reference to the name's one shared record, not as a copy of its text.
#include "TyDbXDataName.h"
#include "db/TyResbuf.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyHeap.h"
#include "pal/TyString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TyDbDwgFiler;
class TyDbDxfFiler;

class TyDbXData {
public:
    TyDbXData() = default;
    TyDbXData(const TyDbXData&) = delete;
    TyDbXData& operator=(const TyDbXData&) = delete;
    // Moving hands the storage over without allocating: a whole read is swapped in this way.
    TyDbXData(TyDbXData&&) noexcept = default;
    TyDbXData& operator=(TyDbXData&&) noexcept = default;

    // A new chain with the 1001 head of each application asked for (all for a null or empty
    // name); null when there is none.
    resbuf* chain(const char16_t* appName) const;
    // The leading 32-bit integers of the application's part, read in place: up to `capacity`
    // of them into pValues, up to its first item of another kind; how many were read, -1 when
    // no application of that name (ignoring case) has a part or the name is null.
    int leadingIntegers(const char16_t* appName, int32_t* pValues, int capacity) const;
    // Whether a chain can be stored: eInvalidInput when it does not start with 1001, names an
    // application by empty text or holds a code outside the extended-data codes.
    static Tyrn::ErrorStatus check(const resbuf* pChain);
    // Replaces the parts of the applications the chain names; an application whose part is
    // only its name is removed. eInvalidInput, with nothing changed, for a chain check refuses.
    Tyrn::ErrorStatus replace(const resbuf* pChain);
    // replace for a chain that check has accepted; eOutOfMemory, with nothing changed, when
    // there is no room for it. pFirstName, when given, is the record of the chain's first name,
    // which need then not be looked up.
    Tyrn::ErrorStatus replaceChecked(const resbuf* pChain, TyDbXDataName* pFirstName = nullptr);
    // Whether replacing with the chain would leave this set as it is: each application it
    // names is, in the chain's order, among the last parts, spelt as in the chain, with items
    // of the same kinds and plain values (numbers, points: texts, handles and chunks are never
    // held) equal bit for bit. A chain that removes a part is never held, nor one that does not
    // start with an application name. Every stored name and code passed check, so a chain held
    // is one check accepts.
    bool holds(const resbuf* pChain, const TyDbXDataName* pFirstName = nullptr) const;
    bool isEmpty() const { return mStore.entryCount() == 0; }

    // Whether a chain that check accepts is one application's part with items, as a tag keeps
    // as entries too.
    static bool isOnePart(const resbuf* pChain);
    // Stores into this empty set a copy of the entries and units of a set made from such a chain
    // (an image), in one allocation sized for it; eOutOfMemory, with nothing changed, when there
    // is no room. The same as replacing with the image's chain.
    Tyrn::ErrorStatus storeImage(const TyDbXData& image);
    // holds for an image's chain, given its name's record: whether the last part has that very
    // record and items of the image's codes, each a plain value equal to the image's bit for bit.
    // An image of numbers only is compared as the bytes of its entries.
    bool holdsImage(const TyDbXData& image, bool numbersOnly) const;
    // Whether every item of an image is a number, kept in its entry.
    bool holdsNumbersOnly() const;
    // Gives an image's leading items (1071 integers) the values.
    void setImageIntegers32(const int32_t* pValues, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            mStore.entry(1 + i).mNumber.rlong = pValues[i];
    }

    Tyrn::ErrorStatus dwgOut(TyDbDwgFiler* pFiler) const;
    // Reads into a new set that replaces this one only when the whole of it was read.
    Tyrn::ErrorStatus dwgIn(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOut(TyDbDxfFiler* pFiler) const;
    // Reads 1001 groups and their items up to the first group that is not extended data,
    // which is left for the next read; what was read replaces this set.
    Tyrn::ErrorStatus dxfIn(TyDbDxfFiler* pFiler);

private:
    static bool isStorablePart(const TyString& name, const resbuf* pItems);
    // Where a name, text, handle or chunk keeps its units in the store.
    struct Span {
        uint32_t mStart = 0;
        // Units of a name or text (without the closing zero), bytes of a chunk.
        uint32_t mLength = 0;
    };
    // How an entry keeps its item: a number in itself; a point's three reals, a text (with a
    // closing zero, so that a node can lend it), a handle or a chunk as units in the store; an
    // application's name as a reference to its record. A code outside extended data has none.
    enum Kind : uint8_t { kNumber, kPoint, kText, kChunk, kName, kNotXData };
    // The numbers an entry keeps in itself: what a real, 16- or 32-bit integer item holds.
    union Number {
        double rreal;
        int16_t rint;
        int32_t rlong;
        int64_t mnInt64;
    };
    // An application's head or one of its items: an entry holds a number, a span of units or a
    // name, never two of them. A head counts the items after it, which is what ends its part.
    struct Entry {
        int16_t mCode = 0;
        // What its code says, kept so that comparing a chain with the stored items need not look
        // the code up.
        Kind mKind = kNumber;
        // Always zero: every byte of an entry is set, so that two numbers of the same code and
        // value are the same bytes.
        uint8_t mSpare = 0;
        uint32_t mItems = 0;
        union {
            Span mSpan{};
            Number mNumber;
            // A head's name, whose reference the store holds.
            TyDbXDataName* mpName;
        };
        // Whether the item keeps its value (a number or a point, not a text, handle or chunk).
        bool isPlain() const { return mKind <= kPoint; }
    };
    // The entries and then the units of a set in one block of the host heap, so that an
    // object's extended data costs one allocation, sized for what it holds. Appending needs room
    // made with reserve.
    class Store {
    public:
        Store() = default;
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        Store(Store&& other) noexcept { swap(other); }
        Store& operator=(Store&& other) noexcept
        {
            swap(other);
            return *this;
        }
        ~Store();
        void swap(Store& other) noexcept;

        size_t entryCount() const { return mEntryCount; }
        Entry& entry(size_t index) { return mpEntries[index]; }
        const Entry& entry(size_t index) const { return mpEntries[index]; }
        Entry* entriesEnd() { return mpEntries + mEntryCount; }
        size_t unitCount() const { return mUnitCount; }
        // The units follow the entries' room, whose size keeps them aligned.
        char16_t* units() { return reinterpret_cast<char16_t*>(mpEntries + mEntryCapacity); }
        const char16_t* units() const { return reinterpret_cast<const char16_t*>(mpEntries + mEntryCapacity); }

        // Makes the block hold exactly that many more entries and units than are stored, when it
        // has not that room yet; std::bad_alloc, with nothing changed, when memory runs out.
        void reserve(size_t entries, size_t units);
        // Grows the block geometrically, for parts added one at a time, so that they do not move
        // the store each time; std::bad_alloc, with nothing changed, when memory runs out.
        void reserveGrowing(size_t entries, size_t units);
        // Gives back the room beyond what is stored; the block stays as it is when there is no
        // memory for a smaller one.
        void shrinkToFit() noexcept;
        void pushEntry(const Entry& entry) { mpEntries[mEntryCount++] = entry; }
        // Appends a head of that name, taking a reference to it, with its item count to come.
        void pushHead(TyDbXDataName* pName);
        // Appends that many units, zeros when pUnits is null; where they start.
        uint32_t appendUnits(const char16_t* pUnits, size_t count);
        void eraseEntries(size_t first, size_t last);
        void eraseUnits(size_t first, size_t last);

    private:
        // Moves the stored entries and units into a block of exactly these capacities.
        void reallocate(size_t entryCapacity, size_t unitCapacity);

        Entry* mpEntries = nullptr;
        uint32_t mEntryCount = 0;
        uint32_t mEntryCapacity = 0;
        uint32_t mUnitCount = 0;
        uint32_t mUnitCapacity = 0;
    };
    static constexpr size_t kNone = size_t(-1);
    // The records of a chain's names, in order, each referenced while the chain is stored.
    class ChainNames;

    static constexpr unsigned kCodeCount = TyDb::kDxfXdMax - TyDb::kDxfXdAsciiString + 1;
    // What each extended-data code keeps, taken from the host's table of group codes when the
    // library loads, so that checking and storing an item look at one entry.
    static const std::array<Kind, kCodeCount> msKinds;
    static std::array<Kind, kCodeCount> kindsByCode();
    // How an entry keeps an item of the group code.
    static Kind kindOf(int16_t code)
    {
        const unsigned index = unsigned(code - TyDb::kDxfXdAsciiString);
        return index < kCodeCount ? msKinds[index] : kNotXData;
    }
    // What a checked node's text or chunk takes in the store of units.
    static size_t nodeUnits(const resbuf* pNode);
    static uint32_t unitsOf(const Entry& entry);
    size_t next(size_t head) const { return head + 1 + mStore.entry(head).mItems; }
    const TyDbXDataName& nameAt(size_t head) const { return *mStore.entry(head).mpName; }
    // The head of the first application of that name, ignoring case; kNone when there is none.
    size_t find(const char16_t* name) const;
    size_t find(const TyDbXDataName& name) const;
    // A node whose text or chunk points into the store: for reading while this set is unchanged.
    resbuf lend(const Entry& entry) const;
    // Links lent copies of a part's items into `nodes`; the first of them, null for none.
    const resbuf* lendItems(size_t head, std::vector<resbuf>& nodes) const;
    // Whether the store is made to hold exactly what is asked for, or grown geometrically for
    // parts added one at a time.
    enum class Room { kExact, kGrowing };
    // Makes room in the store for that many more entries and units, so that appending them
    // cannot fail half way; eOutOfMemory, with nothing changed, when memory runs out.
    Tyrn::ErrorStatus makeRoom(size_t entries, size_t units, Room room);
    // Makes the room replacing with the chain needs at its fullest, parts taken out before the
    // ones that follow are added, so that the block holds the result in about its own size.
    Tyrn::ErrorStatus makeRoomFor(const resbuf* pChain, const ChainNames& names);
    // Stores a chain into an empty set: the store sized exactly for it, in one allocation.
    // Only for a chain whose names differ from one another ignoring case.
    Tyrn::ErrorStatus storeFirst(const resbuf* pChain, const ChainNames& names);
    // The units of the part at `head`.
    uint32_t partUnits(size_t head) const;
    // Adds a part at the end from the items pFirst up to pEnd, into room already made.
    void append(TyDbXDataName* pName, const resbuf* pFirst, const resbuf* pEnd);
    Entry storeItem(const resbuf* pNode);
    // Appends the units of a text, chunk or point item and gives its entry their span.
    void storeUnitsOf(Entry& entry, const resbuf* pNode);
    uint32_t storeText(const char16_t* text, uint32_t length);
    uint32_t storeBytes(const char* pBytes, uint32_t length);
    // Takes out the part at `head` with its units.
    void remove(size_t head);
    size_t partCount() const;
    // Whether the chain's parts are, in its order, the stored parts from `head` to the last.
    bool holdsFrom(size_t head, const resbuf* pChain, const TyDbXDataName* pFirstName) const;
    // Whether a plain stored item has the node's value, bit for bit where its kind keeps it.
    bool sameValue(const Entry& held, const resbuf* pNode) const;
    // Gives a plain stored item the value of a node of its code.
    void overwriteValue(Entry& entry, const resbuf* pNode);
    // Whether the application at `head` has items of the kinds from pFirst up to pEnd, each a
    // plain value, so that they can be overwritten in place.
    bool hasShapeOf(size_t head, const resbuf* pFirst, const resbuf* pEnd) const;
    // Gives the application at `head` the items from pFirst up to pEnd, overwriting its
    // values where they are the same kinds of plain value, and moves it last, as a removal and
    // a new part would; false (nothing changed) when the items differ in shape.
    bool overwriteInPlace(size_t head, TyDbXDataName* pName, const resbuf* pFirst, const resbuf* pEnd);
    void take(TyDbXData& other);

    // Every part in order, each its head and then its items, and their units.
    Store mStore;
};
