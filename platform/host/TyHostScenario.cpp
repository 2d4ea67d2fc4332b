// The scenario table.
#include "TyHostScenario.h"

#include "TyHostDefaultScenario.h"

namespace {
const TyHostScenario kScenarios[] = {
    {"default", "load the module, make a drawing, save it, open it again, unload the module",
     tyHostRunDefaultScenario},
};
}

std::span<const TyHostScenario> tyHostScenarios()
{
    return kScenarios;
}

const TyHostScenario* tyHostFindScenario(std::string_view name)
{
    for (const TyHostScenario& scenario : kScenarios) {
        if (name == scenario.name)
            return &scenario;
    }
    return nullptr;
}
