/*
 * Keeps one list of the messages the test modules heard and one flag that lifts their refusals;
 * readers get a copy of the list, which later records and resets leave unchanged.
 */
#include "TyRxTestProbe.h"

namespace {
std::vector<TyRxTestProbeMessage>& messages()
{
    static std::vector<TyRxTestProbeMessage> msMessages;
    return msMessages;
}

bool msRefusalsLifted = false;
}

void tyRxTestProbeRecord(const char* module, int32_t msg, void* appId)
{
    messages().push_back({module, msg, appId});
}

std::vector<TyRxTestProbeMessage> tyRxTestProbeMessages()
{
    return messages();
}

void tyRxTestProbeReset()
{
    messages().clear();
    msRefusalsLifted = false;
}

void tyRxTestProbeLiftRefusals(bool lift)
{
    msRefusalsLifted = lift;
}

bool tyRxTestProbeRefusalsLifted()
{
    return msRefusalsLifted;
}
