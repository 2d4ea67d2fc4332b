// Whether the current document is a cloud-design document; the host program sets it when it
// opens such a document, tests set it directly.
#include "pal/TyPal.h"

#include <atomic>

namespace {
std::atomic<bool> sIsLumbraDoc{false};
std::atomic<bool> sApplicationStateSuspended{false};
}

bool tyIsLumbraDoc()
{
    return sIsLumbraDoc.load();
}

void tySetIsLumbraDoc(bool isLumbraDoc)
{
    sIsLumbraDoc.store(isLumbraDoc);
}

bool tyIsApplicationStateSuspended()
{
    return sApplicationStateSuspended.load();
}

void tySetApplicationStateSuspended(bool suspended)
{
    sApplicationStateSuspended.store(suspended);
}
