#pragma once
// Expected bytes of the exchange files, built value by value, and the bytes a writer gives.
#include "viewutil/TyHvBuffer.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian pieces of an expected file.
struct Expected {
    Bytes bytes;
    template <class T> Expected& value(T v)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    Expected& u8(uint8_t v) { return value(v); }
    Expected& u16(uint16_t v) { return value(v); }
    Expected& u32(uint32_t v) { return value(v); }
    Expected& u64(uint64_t v) { return value(v); }
    Expected& f64(double v) { return value(v); }
    Expected& point(double x, double y, double z) { return f64(x).f64(y).f64(z); }
    Expected& guid(const GUID& g)
    {
        u8(0).u32(g.Data1).u16(g.Data2).u16(g.Data3);
        bytes.insert(bytes.end(), g.Data4, g.Data4 + 8);
        return *this;
    }
    // The identity: A has the diagonal, B every other entry.
    Expected& identity() { return u16(0x8421).u16(0x7BDE); }
};

inline bool sameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

template <class Write> Bytes written(Write write)
{
    tybr::Buffer buffer;
    write(buffer);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

}
