#pragma once
// The host's status type as the run-time class library answers it. The library sits below the
// database library that defines the status codes, so it declares the type alone and names here
// the few codes it answers; callers compare them with the database library's names.
#include <cstdint>

namespace Tyrn {
enum ErrorStatus : int32_t;
}

namespace TyRxStatus {
inline constexpr Tyrn::ErrorStatus kOk = Tyrn::ErrorStatus(0);
inline constexpr Tyrn::ErrorStatus kInvalidInput = Tyrn::ErrorStatus(3);
inline constexpr Tyrn::ErrorStatus kKeyNotFound = Tyrn::ErrorStatus(22);
inline constexpr Tyrn::ErrorStatus kDuplicateKey = Tyrn::ErrorStatus(23);
}
