#pragma once
// The state every run-time test starts from and leaves behind: the registries as the run-time
// start made them plus the test classes, and a module search path without added folders.
#include "TyRxTestClasses.h"
#include "pal/TyPal.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxTestSupport.h"
#include "rx/TyRxTrace.h"

#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for the host's strings and the trace's entries.
inline void PrintTo(const TyString& text, std::ostream* pOut)
{
    *pOut << '"' << text.utf8() << '"';
}

inline void PrintTo(const TyRxTrace::Entry& entry, std::ostream* pOut)
{
    *pOut << "{kind " << int(entry.kind) << ", \"" << entry.subject.utf8() << "\", \"" << entry.target.utf8() << "\"}";
}

class RxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tyrxInitRuntime();
        tyrxResetRuntimeForTests();
        TyModuleSearchPath::reset();
        registerTestClasses();
    }
    void TearDown() override
    {
        tyrxResetRuntimeForTests();
        TyModuleSearchPath::reset();
    }
};
