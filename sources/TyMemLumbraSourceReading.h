#pragma once
// The reader of design-information files behind the in-memory cloud-design source.
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"

#include <cstdio>

namespace TyMemLumbraSourceReading {

// Reads the lines of `pFile` to its end into `snapshot` (emptied first), lengths multiplied by
// `unitFactor`: one occurrence per good line, one body record per distinct occurrence path. Lines
// that are empty, longer than 4095 characters, not a JSON object, without a required member, with
// a member of the wrong type or with a revision GUID that does not parse are passed over. False
// when the file could not be read to its end (a folder, a failing device). Throws only what
// allocation throws.
bool readDesignInformation(std::FILE* pFile, double unitFactor, TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);

}
