#pragma once
// Internal to the module: shared between its folders, not exported.
// The state of the API-version handshake with the host: the host hands a value with its first
// version query, and the module keeps its own answer to it for the rest of the library's life.
#include <cstdint>

class TyHvApiHandshake {
public:
    // Takes the host's value on the first call only.
    static void step(uint32_t hostValue);
    static bool isDone();
    // The module's answer to the host's value; 0 before the first step.
    static uint32_t state();
    static void resetForTests();

    TyHvApiHandshake() = delete;
};
