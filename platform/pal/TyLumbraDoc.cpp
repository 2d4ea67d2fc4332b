// Whether the current document is a cloud-design document; the host program sets it when it
// opens such a document, tests set it directly.
#include "pal/TyPal.h"

#include <atomic>

namespace {
std::atomic<bool> sIsLumbraDoc{false};
}

bool tyIsLumbraDoc()
{
    return sIsLumbraDoc.load();
}

void tySetIsLumbraDoc(bool isLumbraDoc)
{
    sIsLumbraDoc.store(isLumbraDoc);
}
