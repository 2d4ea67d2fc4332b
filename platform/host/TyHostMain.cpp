// tyhost, the stand-in host program: `tyhost [scenario] [--sheet <file.svg>] [--list] [--help]`.
// Without a scenario it runs "default"; --sheet says where the picture of the sheet goes. It
// answers 0 when every step of the scenario succeeded, 1 when one failed and 2 for a command line
// it does not understand.
#include "TyHostScenario.h"

#include <iostream>
#include <string_view>

namespace {

void printUsage(std::ostream& out)
{
    out << "usage: tyhost [scenario] [--sheet <file.svg>] [--list] [--help]\n";
}

void printScenarios(std::ostream& out)
{
    for (const TyHostScenario& scenario : tyHostScenarios())
        out << scenario.name << "  " << scenario.description << "\n";
}

}

int main(int argc, char** argv)
{
    std::string_view scenarioName = "default";
    bool scenarioNamed = false;
    TyHostOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help") {
            printUsage(std::cout);
            return 0;
        }
        if (argument == "--list") {
            printScenarios(std::cout);
            return 0;
        }
        if (argument == "--sheet" && i + 1 < argc && options.sheetPath.empty()) {
            options.sheetPath = argv[++i];
            continue;
        }
        if (argument.starts_with("-") || scenarioNamed) {
            printUsage(std::cerr);
            return 2;
        }
        scenarioName = argument;
        scenarioNamed = true;
    }
    const TyHostScenario* pScenario = tyHostFindScenario(scenarioName);
    if (!pScenario) {
        std::cerr << "tyhost: no scenario named " << scenarioName << "\n";
        printScenarios(std::cerr);
        return 2;
    }
    std::cout << "scenario " << pScenario->name << "\n";
    const bool succeeded = pScenario->run(std::cout, options);
    std::cout << "scenario " << pScenario->name << (succeeded ? ": ok" : ": failed") << "\n";
    return succeeded ? 0 : 1;
}
