#pragma once
// The PNG codec of the imaging library, over libpng's simplified reading interface (which handles
// palette, grey, 16-bit and interlaced files and reports its errors without jumping through our
// frames).
#include "imaging/Ravo.h"

namespace Ravo {
const Codec& pngCodec();
}
