#pragma once
// The outcome of one step of a scenario and the line the host program prints for it:
// "<step>: ok", "<step>: ok (<what it found>)" or "<step>: failed (<why>)".
#include "db/TyrnErrorStatus.h"

#include <ostream>
#include <string>

struct TyHostStep {
    bool ok = true;
    // Why it failed, or what it found when it succeeded.
    std::string detail;

    static TyHostStep succeeded(std::string found = std::string()) { return {true, std::move(found)}; }
    static TyHostStep failed(std::string why) { return {false, std::move(why)}; }
    // A host status: 0 succeeds, anything else fails with its number.
    static TyHostStep fromStatus(Tyrn::ErrorStatus es, const std::string& what = "status");
};

// Prints the step's line and answers whether it succeeded.
bool tyHostReport(std::ostream& out, const std::string& step, const TyHostStep& outcome);
