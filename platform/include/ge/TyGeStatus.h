#pragma once
// The host's status type as the geometry library answers it. The library sits below the
// database library that defines the status codes, so it declares the type alone and names here
// the few codes it answers; callers compare them with the database library's names.
#include <cstdint>

namespace Tyrn {
enum ErrorStatus : int32_t;
}

namespace TyGeStatus {
inline constexpr Tyrn::ErrorStatus kOk = Tyrn::ErrorStatus(0);
// A value or count that the object cannot hold: a damaged object.
inline constexpr Tyrn::ErrorStatus kInvalidInput = Tyrn::ErrorStatus(3);
// The stream names another kind of object than the one asked for, or no kind the library knows.
inline constexpr Tyrn::ErrorStatus kWrongObjectType = Tyrn::ErrorStatus(46);
// The filer ran out of data inside the object.
inline constexpr Tyrn::ErrorStatus kEndOfFile = Tyrn::ErrorStatus(61);
}
