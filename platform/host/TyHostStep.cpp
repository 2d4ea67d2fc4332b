#include "TyHostStep.h"

TyHostStep TyHostStep::fromStatus(Tyrn::ErrorStatus es, const std::string& what)
{
    if (es == Tyrn::eOk)
        return succeeded();
    return failed(what + " " + std::to_string(int(es)));
}

bool tyHostReport(std::ostream& out, const std::string& step, const TyHostStep& outcome)
{
    if (outcome.ok && outcome.detail.empty())
        out << step << ": ok\n";
    else if (outcome.ok)
        out << step << ": ok (" << outcome.detail << ")\n";
    else
        out << step << ": failed (" << outcome.detail << ")\n";
    // A later step may stop the process; what was reported up to there must be out already.
    out.flush();
    return outcome.ok;
}
