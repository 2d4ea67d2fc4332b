#pragma once
// The 64-bit persistent name of a database object: given in order from the database's seed,
// kept across save and open, written as hexadecimal text.
#include "TyHostExport.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class TYHOST_EXPORT TyDbHandle {
public:
    TyDbHandle() = default;
    TyDbHandle(uint64_t value) : mValue(value) {}
    TyDbHandle(uint32_t low, uint32_t high) : mValue((uint64_t(high) << 32) | low) {}

    explicit operator uint64_t() const { return mValue; }
    uint64_t value() const { return mValue; }
    uint32_t low() const { return uint32_t(mValue); }
    uint32_t high() const { return uint32_t(mValue >> 32); }

    bool isNull() const { return mValue == 0; }
    void setNull() { mValue = 0; }
    TyDbHandle& operator++() { ++mValue; return *this; }
    TyDbHandle operator++(int) { TyDbHandle before = *this; ++mValue; return before; }
    void increment() { ++mValue; }

    // Writes the handle as upper-case hexadecimal without leading zeros ("0" for the null
    // handle) into a buffer of `bufferLength` code units, always terminated; answers false
    // when the buffer is too small (it then holds the empty string).
    bool getIntoAsciiBuffer(char16_t* buffer, size_t bufferLength) const;
    // Parses hexadecimal text into `handle`; answers false (handle untouched) for empty text,
    // a character that is not a hex digit, or more than 16 digits.
    static bool parse(const char16_t* hexText, TyDbHandle& handle);

    bool operator==(const TyDbHandle& other) const = default;
    auto operator<=>(const TyDbHandle& other) const = default;

private:
    uint64_t mValue = 0;
};

template <> struct std::hash<TyDbHandle> {
    size_t operator()(const TyDbHandle& h) const noexcept { return std::hash<uint64_t>()(h.value()); }
};
