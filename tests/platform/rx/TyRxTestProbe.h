#pragma once
// Test-only: the record of what the test modules heard from the host, and the switch that lets
// the refusing ones give in. The test program and the modules it loads share one copy of it.
#include <cstdint>
#include <string>
#include <vector>

#define TYRX_TEST_PROBE_EXPORT __attribute__((visibility("default")))

struct TyRxTestProbeMessage {
    std::string module;
    int32_t msg;
    void* appId;
};

TYRX_TEST_PROBE_EXPORT void tyRxTestProbeRecord(const char* module, int32_t msg, void* appId);
TYRX_TEST_PROBE_EXPORT std::vector<TyRxTestProbeMessage> tyRxTestProbeMessages();
// Clears the record and puts the refusals back in force.
TYRX_TEST_PROBE_EXPORT void tyRxTestProbeReset();
// While lifted, the refusing modules accept every message.
TYRX_TEST_PROBE_EXPORT void tyRxTestProbeLiftRefusals(bool lift);
TYRX_TEST_PROBE_EXPORT bool tyRxTestProbeRefusalsLifted();
