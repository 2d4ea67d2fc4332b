// The scenario table.
#include "TyHostScenario.h"

#include "TyHostDefaultScenario.h"

namespace {
// The command line lists and finds scenarios through this table, so a new one needs only a row
// here.
const TyHostScenario kScenarios[] = {
    {"default",
     "load the module, make a drawing with views of the shipped projection results on its sheet, save it, open it "
     "again, check it, plot the sheet as SVG, unload the module",
     tyHostRunDefaultScenario},
};
}

std::span<const TyHostScenario> tyHostScenarios()
{
    return kScenarios;
}

// The match is exact and case-sensitive. The pointer refers to the static table, so callers must
// not delete it.
const TyHostScenario* tyHostFindScenario(std::string_view name)
{
    for (const TyHostScenario& scenario : kScenarios) {
        if (name == scenario.name)
            return &scenario;
    }
    return nullptr;
}
