#pragma once
// The named scenarios of the host program. Each starts the host, drives the module through it,
// prints one line per step and answers whether every step succeeded; the table grows with the
// module's capabilities.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// What the command line asks of a scenario.
struct TyHostOptions {
    // Where the picture of the sheet goes (a path of the file system); empty for the default, in
    // the temporary folder.
    std::string sheetPath;
};

struct TyHostScenario {
    const char* name;
    const char* description;
    bool (*run)(std::ostream& out, const TyHostOptions& options);
};

std::span<const TyHostScenario> tyHostScenarios();
// Null for a name the table does not hold.
const TyHostScenario* tyHostFindScenario(std::string_view name);
