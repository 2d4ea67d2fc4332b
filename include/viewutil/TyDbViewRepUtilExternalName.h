#pragma once
// TyDbViewRepUtil's external object name: the one text by which a body of a drawing view is
// named towards the host's external persistent-id protocol.
#include "pal/TyString.h"

#include <cstdint>

namespace TyDbViewRepUtil {

// The decimal view id, "*", the decimal body id, each without sign or leading zeros and 0
// written as nothing: view 0 and body 17 give "*17", view 5 and body 0 give "5*". Replaces the
// content of `name`.
void makeExternalObjectName(uint64_t viewId, uint64_t bodyId, TyString& name);
// Reads back what makeExternalObjectName wrote. The view id is the number before the first "*"
// (0 without a star), the body id the number after it (the whole name without a star). Each is
// read as the C library's unsigned wide-text conversion reads base 10: leading white space and
// a sign, then the digits up to the first other character; no digits give 0 and too many give
// the largest 64-bit value. An empty name leaves both ids as they were.
void parseExternalObjectName(const TyString& name, uint64_t& viewId, uint64_t& bodyId);

}
