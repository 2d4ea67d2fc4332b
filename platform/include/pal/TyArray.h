/*
 * Wraps a std::vector, whose memory comes from the platform heap through TyPalAllocator, in an
 * interface of int lengths and indexes. Elements lie contiguously, so asArrayPtr serves code that
 * wants a plain pointer. A call that reallocates, inserts or removes can invalidate pointers,
 * references and iterators taken earlier.
 */
#pragma once
// The host's growable array on the platform heap. The reallocation policy (memory copy or
// object copy) is part of the host's type; element moves here are always done by the
// element type's own operations, which is correct for both policies.
#include "pal/TyHeap.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

template <class T> struct TyArrayMemCopyReallocator {};
template <class T> struct TyArrayObjectCopyReallocator {};

// R is not used in the body, but it makes arrays with different policies distinct types that
// cannot be assigned to or compared with each other.
template <class T, class R = TyArrayMemCopyReallocator<T>>
class TyArray {
public:
    TyArray() = default;
    // Reserves room only, so the length stays 0: TyArray<int>(5) is empty, while TyArray<int>{5}
    // takes the list constructor and holds one element, 5.
    explicit TyArray(int physicalLength, int growLength = 8) : mGrowLength(growLength)
    {
        mData.reserve(physicalLength > 0 ? size_t(physicalLength) : 0);
    }
    TyArray(std::initializer_list<T> items) : mData(items) {}

    int length() const { return int(mData.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return mData.empty(); }
    int growLength() const { return mGrowLength; }
    void setGrowLength(int n) { mGrowLength = n > 0 ? n : 1; }

    // Unchecked, whereas at() throws std::out_of_range; a negative index becomes a huge size_t
    // there and throws too.
    T& operator[](int i) { return mData[size_t(i)]; }
    const T& operator[](int i) const { return mData[size_t(i)]; }
    T& at(int i) { return mData.at(size_t(i)); }
    const T& at(int i) const { return mData.at(size_t(i)); }
    T& first() { return mData.front(); }
    const T& first() const { return mData.front(); }
    T& last() { return mData.back(); }
    const T& last() const { return mData.back(); }
    T* asArrayPtr() { return mData.data(); }
    const T* asArrayPtr() const { return mData.data(); }

    int append(const T& value) { mData.push_back(value); return length() - 1; }
    int append(T&& value) { mData.push_back(std::move(value)); return length() - 1; }
    TyArray& append(const TyArray& other)
    {
        mData.insert(mData.end(), other.mData.begin(), other.mData.end());
        return *this;
    }
    TyArray& insertAt(int i, const T& value) { mData.insert(mData.begin() + i, value); return *this; }
    TyArray& removeAt(int i) { mData.erase(mData.begin() + i); return *this; }
    TyArray& removeLast() { mData.pop_back(); return *this; }
    // Erases the first match only; later duplicates stay.
    bool remove(const T& value)
    {
        auto it = std::find(mData.begin(), mData.end(), value);
        if (it == mData.end())
            return false;
        mData.erase(it);
        return true;
    }
    TyArray& removeAll() { mData.clear(); return *this; }
    // Growing appends value-initialised elements (zeros for numbers), shrinking destroys the tail,
    // and a negative n empties the array.
    TyArray& setLogicalLength(int n) { mData.resize(n > 0 ? size_t(n) : 0); return *this; }
    // Never shrinks: reserve ignores an n below the present capacity, and the length stays as it
    // was.
    TyArray& setPhysicalLength(int n) { mData.reserve(n > 0 ? size_t(n) : 0); return *this; }

    bool contains(const T& value) const { return find(value) >= 0; }
    int find(const T& value) const
    {
        auto it = std::find(mData.begin(), mData.end(), value);
        return it == mData.end() ? -1 : int(it - mData.begin());
    }

    bool operator==(const TyArray& other) const { return mData == other.mData; }

    auto begin() { return mData.begin(); }
    auto end() { return mData.end(); }
    auto begin() const { return mData.begin(); }
    auto end() const { return mData.end(); }

private:
    std::vector<T, TyPalAllocator<T>> mData;
    int mGrowLength = 8;
};
