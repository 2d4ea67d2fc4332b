/*
 * Runs the built host program as a separate process through a shell and judges it by its exit
 * code, its printed text and the pictures it leaves. Each test has its own case folder, which also
 * serves the program as its temporary folder, so the default output paths are known in advance.
 * The printed steps are compared as a whole with a stored text, and the pictures are read as SVG
 * and their curves counted by group. Bad command lines and a run that fails partway are covered
 * too.
 */
#include "TyHvCaseFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

// What one run leaves behind for the tests to judge.
struct ProgramRun {
    // Stays -1 when the shell cannot be started or does not end normally, a value that no exit
    // code can have.
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// Runs a host program from `workingFolder` with the case's temporary folder, as a new user would
// run it from a shell.
ProgramRun runProgram(const std::filesystem::path& program, const std::string& arguments, const TyHvCaseFolder& folder,
               const std::string& environment = std::string())
{
    // The program starts only if the change of folder succeeds, and the variables before its name
    // hold for it alone. Quotes keep paths with spaces whole. The arguments go in unquoted, so
    // "default default" arrives as two, and a caller with a path among them must quote it. The
    // pipe carries standard output only, hence the 2>&1 that joins the error output to it.
    std::string command = "cd '" + folder.path().string() + "' && TMP='" + folder.tempFolder().string() + "' TEMP='"
        + folder.tempFolder().string() + "' " + environment + " '" + program.string() + "' " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    // Reads until the program closes its end. Closing the pipe earlier could cut the program off
    // in the middle of its output. The byte count is passed on because the buffer has no
    // terminating zero.
    while ((n = fread(buffer, 1, sizeof buffer, pPipe)) > 0)
        run.output.append(buffer, n);
    int status = pclose(pPipe);
    // The exit code may be taken from the status only after a normal end, so another end is
    // reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// What the default scenario prints, up to the line that says where the picture of the sheet went.
const char* const kDefaultRun = "scenario default\n"
                                "start host: ok\n"
                                "load TyDezirOzoObj.omod: ok\n"
                                "load TyHostUi.pmod: ok\n"
                                "make drawing: ok\n"
                                "prepare sheet Layout1: ok\n"
                                "make base view from plate_base.hvr: ok (6 lines, 0 arcs, 0 not drawn)\n"
                                "make projected view from plate_projected.hvr: ok (4 lines, 1 arc, 0 not drawn)\n"
                                "drag base view by (20, 10): ok (base view at (130, 160), projected view at (130, "
                                "230), aligned)\n"
                                "drag projected view off its line by (15, 0): ok (base view at (130, 160), projected "
                                "view at (145, 230), alignment broken)\n"
                                "drag projected view back to its line by (-13, 0): ok (base view at (130, 160), "
                                "projected view at (130, 230), aligned)\n"
                                "drag base view back by (-20, -10): ok (base view at (110, 150), projected view at "
                                "(110, 230), aligned)\n"
                                "drag views as a user: ok (the views are back where they began)\n"
                                "copy base and projected view, the copy moved by (0, -125): ok (copied base view at "
                                "(110, 25), unaligned, copied projected view at (110, 105), aligned)\n"
                                "erase the copied base view: ok (copied base view erased, copied projected view at "
                                "(110, 105), unaligned)\n"
                                "copy views as a user: ok (the copy of the projected view stands alone)\n"
                                "draw section line and detail boundary on the base view: ok (section line A-A "
                                "through (110, 110) (110, 190), detail boundary B of radius 25 about (110, 150))\n"
                                "next free labels: ok (C for a section line, C for a detail boundary)\n"
                                "move the section line's end by its grip: ok (end at (110, 200), its definition's at "
                                "(110, 200))\n"
                                "save and reopen the symbols: ok (section line A-A through (110, 110) (110, 200), "
                                "detail boundary B of radius 25 about (110, 150))\n"
                                "section line and detail boundary: ok (drawn, moved by a grip, saved and reopened)\n"
                                "make section view from plate_section.hvr: ok (8 lines, 2 arcs, 0 not drawn)\n"
                                "make detail view from plate_detail.hvr: ok (4 lines, 2 arcs, 2 not drawn)\n"
                                "save drawing: ok\n"
                                "open drawing: ok\n"
                                "check drawing: ok\n"
                                "check views: ok (4 views of 6, 5, 10, 6 curves)\n"
                                "pick a curve of the projected view: ok (its view: \"Top\")\n"
                                "update views from the moved-hole results: ok (every curve entity reused)\n"
                                "shade base view from the engine's image: ok (image of 200 x 20 pixels, the "
                                "engine's file taken)\n"
                                "edit base view style: ok (6 lines, 0 arcs, 2 not drawn)\n"
                                "pick the projected view's circle: ok (edge path: body 5, feature 2, edge 12)\n"
                                "show section view label: ok (\"SECTION A-A / SCALE 1.0000\")\n"
                                "show detail view label: ok (\"DETAIL B / SCALE 2.0000\")\n"
                                "show section and detail view labels: ok (2 labels)\n"
                                "evaluate after the labels: ok (section and detail views kept by their symbols "
                                "after evaluation)\n"
                                "move the section line's end back by its grip: ok (end at (110, 190), its "
                                "definition's at (110, 190); section and detail views kept by their symbols after "
                                "evaluation)\n"
                                "  picked a circle of the projected view, projected curve: circle centre (60.000, "
                                "30.000, 5.000) radius 10.000\n"
                                "  snap point: centre (60.000, 30.000, 5.000), nearest to (71.000, 31.000, 5.000) "
                                "(69.959, 30.905, 5.000)\n"
                                "project and snap to a circle of the projected view: ok (centre (60.000, 30.000, "
                                "5.000))\n"
                                "save edited drawing: ok\n"
                                "plot sheet: ok (38 strokes)\n"
                                "reopen a copy saved in format 29: ok (migrated once: 10 of 10 viewports fitted back "
                                "to their borders on opening, 0 on the second open event)\n"
                                "export layout Layout1: ok (8 entities exported, their picture of 13 strokes written; "
                                "visible borders 5, 0 while flattened, 5 after; the exported dimension's linear "
                                "factor 1, overall scale 1, measurement 20; the source drawing keeps its views)\n"
                                "model-space view of two references: ok (reopened, also from format 29, with its 2 "
                                "references; moved [34]: out of date, the dump lists occurrence [34] as changed; "
                                "regenerated: up to date)\n"
                                "close drawings: ok\n"
                                "unload TyHostUi.pmod: ok\n"
                                "unload TyDezirOzoObj.omod: ok\n";

// Adds the last two lines, the first of which holds a path that differs from run to run. The
// result is compared for equality, so a step added to the scenario, or a number changed in it,
// needs the same change in kDefaultRun.
std::string defaultRunWritingTo(const std::filesystem::path& sheet)
{
    return std::string(kDefaultRun) + "sheet: " + sheet.string() + "\n" + "scenario default: ok\n";
}

std::string contentsOf(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, which then fails the checks on its content.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The curves of each group of the picture (the sheet's own, then each viewport's).
std::map<std::string, int> curvesPerGroup(const std::string& svg)
{
    std::map<std::string, int> curves;
    // Matches either the start of a named group, with its id captured, or the mark of a curve,
    // with nothing captured. Whether the capture took part therefore tells the two apart.
    const std::regex groupOrCurve("<g id=\"([^\"]+)\"|class=\"curve\"");
    // The id seen last counts for the curves that follow it, and closing tags are not looked at. A
    // group "paper" followed by two curves and a group "viewport-2" followed by one gives paper 2
    // and viewport-2 1. Curves before the first group would be counted under the empty name.
    std::string group;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), groupOrCurve); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].matched)
            group = (*it)[1].str();
        else
            ++curves[group];
    }
    return curves;
}

// Names the program under test and the places where it puts its pictures when told nothing else.
// Both places lie in the folder that runProgram passes as TMP and TEMP.
class HostProgram : public ::testing::Test {
protected:
    static std::filesystem::path tyhost() { return TYHV_TYHOST_PATH; }
    std::filesystem::path defaultSheet() const { return mFolder.tempFolder() / "tyhost-default-sheet.svg"; }
    std::filesystem::path exportedSheet() const { return mFolder.tempFolder() / "tyhost-exported-layout.svg"; }
    TyHvCaseFolder mFolder;
};

TEST_F(HostProgram, DefaultScenarioPrintsEveryStepAndSucceeds)
{
    // No argument and the scenario's name must give the same run. Both go through one folder, so
    // the second run also has to cope with the pictures left by the first.
    const char* argumentsOfDefault[] = {"", "default"};
    for (const char* arguments : argumentsOfDefault) {
        SCOPED_TRACE(arguments);
        ProgramRun run = runProgram(tyhost(), arguments, mFolder);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, defaultRunWritingTo(defaultSheet()));
    }
}

TEST_F(HostProgram, DefaultScenarioLeavesOnlyThePicturesOfTheSheetAndOfTheExportedLayoutBehind)
{
    ASSERT_EQ(runProgram(tyhost(), "", mFolder).exitCode, 0);
    // The whole temporary folder is listed, so a drawing saved along the way and not removed would
    // show up as an extra entry.
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.tempFolder()))
        left.push_back(entry.path());
    // A directory is listed in no fixed order. Sorted, the default sheet comes before the exported
    // layout, as in the expected list.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::filesystem::path>{defaultSheet(), exportedSheet()}));
}

// The sheet's frame with the section line (its line, the two arrows and their heads) and the
// detail boundary's circle drawn on it, and in each view's main viewport the curves it draws: the
// base view's outline (its hidden lines edited away), the top view's outline and hole and those of
// its copy, the section's two cut rectangles and the far halves of the hole's circles, the
// detail's edges and hidden lines (its full boundary stands for its boundary arcs).
TEST_F(HostProgram, ThePictureOfTheSheetHoldsTheCurvesOfEveryView)
{
    ASSERT_EQ(runProgram(tyhost(), "", mFolder).exitCode, 0);
    const std::string svg = contentsOf(defaultSheet());
    // Searching backwards from position 0 can match at the very start only, so this asks whether
    // the text begins with the XML declaration.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The counts add up to 10 + 4 + 5 + 5 + 10 + 4 = 38, the number of strokes the scenario prints
    // for the plotted sheet. The maps are compared whole, so an unexpected group with curves fails
    // the test, as does a viewport that lost all of its curves and so has no entry.
    const std::map<std::string, int> expected = {{"paper", 10},       {"viewport-2", 4},  {"viewport-4", 5},
                                                 {"viewport-6", 5},  {"viewport-8", 10}, {"viewport-10", 4}};
    EXPECT_EQ(curvesPerGroup(svg), expected);
}

TEST_F(HostProgram, ThePictureGoesWhereTheCommandLineSays)
{
    // Lies beside the temporary folder's default name, not on it, so the last check can show that
    // nothing was written to the default place.
    const std::filesystem::path sheet = mFolder.path() / "sheet.svg";
    // The quotes belong to the shell command, since runProgram passes arguments on as they are.
    ProgramRun run = runProgram(tyhost(), "--sheet '" + sheet.string() + "'", mFolder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, defaultRunWritingTo(sheet));
    // The sheet's own group and five viewports, as in the picture at the default place.
    EXPECT_EQ(curvesPerGroup(contentsOf(sheet)).size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(defaultSheet()));
}

TEST_F(HostProgram, ListsItsScenarios)
{
    ProgramRun run = runProgram(tyhost(), "--list", mFolder);
    EXPECT_EQ(run.exitCode, 0);
    // The list must open with the default scenario. The space after the name keeps a longer name
    // that merely begins the same way from passing.
    EXPECT_EQ(run.output.rfind("default ", 0), 0u) << run.output;
}

TEST_F(HostProgram, RefusesWhatItDoesNotUnderstand)
{
    // In order: an unknown scenario, an unknown option, two scenarios at once, an option without
    // its value and an option given twice.
    const char* commandLines[] = {"nosuchscenario", "--nosuchoption", "default default", "--sheet",
                                  "--sheet a.svg --sheet b.svg"};
    for (const char* arguments : commandLines) {
        SCOPED_TRACE(arguments);
        ProgramRun run = runProgram(tyhost(), arguments, mFolder);
        // A command line that is refused ends with 2, while a scenario that starts and then fails
        // ends with 1.
        EXPECT_EQ(run.exitCode, 2);
        // The line break is part of the search: it picks out the heading a scenario prints as it
        // starts.
        EXPECT_EQ(run.output.find("scenario default\n"), std::string::npos) << "no scenario may run";
    }
}

// A host program whose folder holds the module but no resource library: the module refuses the
// load, and the host reports the step and stops.
TEST_F(HostProgram, AFailedStepIsReportedAndEndsTheRunWithAFailure)
{
    // The copies make the case folder the program's own folder, so the run has to use the copy
    // there and not the built program that tyhost() names.
    mFolder.copyBuilt("tyhost");
    mFolder.copyBuilt("TyDezirOzoObj.omod");
    mFolder.copyBuilt("TyGeomentObj.omod");
    // The copied program has left its shared libraries behind, so the loader is pointed to the
    // folder they were built in.
    ProgramRun run = runProgram(mFolder.path() / "tyhost", "", mFolder,
                         "LD_LIBRARY_PATH='" + TyHvCaseFolder::programFolder().string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    // The step before the failure must still be reported as done, which shows that the run got as
    // far as the module.
    EXPECT_NE(run.output.find("start host: ok\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("load TyDezirOzoObj.omod: failed"), std::string::npos) << run.output;
    // The scenario would go on to make a drawing, so the absence of that line shows that the
    // failed load ended it. The closing line with the result is printed all the same.
    EXPECT_EQ(run.output.find("make drawing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scenario default: failed\n"), std::string::npos) << run.output;
}

}
