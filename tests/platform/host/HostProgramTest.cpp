#include "TyHvCaseFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// Runs a host program from `workingFolder` with the case's temporary folder, as a new user would
// run it from a shell.
ProgramRun runProgram(const std::filesystem::path& program, const std::string& arguments, const TyHvCaseFolder& folder,
               const std::string& environment = std::string())
{
    std::string command = "cd '" + folder.path().string() + "' && TMP='" + folder.tempFolder().string() + "' TEMP='"
        + folder.tempFolder().string() + "' " + environment + " '" + program.string() + "' " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pPipe)) > 0)
        run.output.append(buffer, n);
    int status = pclose(pPipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const char* const kDefaultRun = "scenario default\n"
                                "start host: ok\n"
                                "load TyDezirOzoObj.omod: ok\n"
                                "make drawing: ok\n"
                                "save drawing: ok\n"
                                "open drawing: ok\n"
                                "check drawing: ok\n"
                                "unload TyDezirOzoObj.omod: ok\n"
                                "scenario default: ok\n";

class HostProgram : public ::testing::Test {
protected:
    static std::filesystem::path tyhost() { return TYHV_TYHOST_PATH; }
    TyHvCaseFolder mFolder;
};

TEST_F(HostProgram, DefaultScenarioPrintsEveryStepAndSucceeds)
{
    const char* argumentsOfDefault[] = {"", "default"};
    for (const char* arguments : argumentsOfDefault) {
        SCOPED_TRACE(arguments);
        ProgramRun run = runProgram(tyhost(), arguments, mFolder);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, kDefaultRun);
    }
}

TEST_F(HostProgram, DefaultScenarioLeavesNoDrawingFileBehind)
{
    ASSERT_EQ(runProgram(tyhost(), "", mFolder).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(mFolder.tempFolder()));
}

TEST_F(HostProgram, ListsItsScenarios)
{
    ProgramRun run = runProgram(tyhost(), "--list", mFolder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.rfind("default ", 0), 0u) << run.output;
}

TEST_F(HostProgram, RefusesWhatItDoesNotUnderstand)
{
    const char* commandLines[] = {"nosuchscenario", "--nosuchoption", "default default"};
    for (const char* arguments : commandLines) {
        SCOPED_TRACE(arguments);
        ProgramRun run = runProgram(tyhost(), arguments, mFolder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output.find("scenario default\n"), std::string::npos) << "no scenario may run";
    }
}

// A host program whose folder holds the module but no resource library: the module refuses the
// load, and the host reports the step and stops.
TEST_F(HostProgram, AFailedStepIsReportedAndEndsTheRunWithAFailure)
{
    mFolder.copyBuilt("tyhost");
    mFolder.copyBuilt("TyDezirOzoObj.omod");
    mFolder.copyBuilt("TyGeomentObj.omod");
    ProgramRun run = runProgram(mFolder.path() / "tyhost", "", mFolder,
                         "LD_LIBRARY_PATH='" + TyHvCaseFolder::programFolder().string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("start host: ok\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("load TyDezirOzoObj.omod: failed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("make drawing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scenario default: failed\n"), std::string::npos) << run.output;
}

}
