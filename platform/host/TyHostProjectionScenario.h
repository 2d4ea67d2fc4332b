#pragma once
// The default scenario's look at a generated view curve as the host's own tools see it: a
// circle curve of the projected view, picked by its handle, projected onto its view's plane
// through the model-documentation services the module installs, and snapped to (centre and
// nearest point) through the host's snap entry point, which the module's overrule takes over.
#include "TyHostStep.h"

#include <cstdint>
#include <ostream>
#include <vector>

class TyDbDatabase;

// `curveHandles`: the handles of the projected view's curves; the lines it prints go to `out`.
TyHostStep tyHostProjectAndSnapViewCurve(TyDbDatabase& database, const std::vector<uint64_t>& curveHandles,
                                         std::ostream& out);
