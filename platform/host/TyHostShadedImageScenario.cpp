/*
 * Plays the engine's part by writing two files to the temporary folder: a picture, and a result
 * whose header has been rewritten to name that picture. It then calls the module's shading
 * function with the result and checks the pixel size reported. The result file is deleted here,
 * but the picture is expected to be gone already, so a leftover picture fails the scenario.
 */
#include "TyHostShadedImageScenario.h"

#include "TyHostUi.h"
#include "pal/TyPal.h"
#include "rx/TyRxModuleLoader.h"
#include "win/TyWindows.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kImageFixture = "plate_base_shaded.png";
constexpr const char* kResultFixture = "plate_base_moved.hvr";
constexpr const char16_t* kEngineImageName = u"Halvorn_View_201.png";
constexpr const char16_t* kResultName = u"tyhost-plate-base-shaded.hvr";
// The front face as the engine's image covers it: 10 x 1 engine centimetres about the view's middle.
constexpr double kImageCorners[2][3] = {{-5.0, -0.5, 0.0}, {5.0, 0.5, 0.0}};

// A file that cannot be opened gives an empty vector, the same as an empty file; withEngineImage
// turns that into its own empty answer.
std::vector<uint8_t> readFile(const std::string& posixPath)
{
    std::ifstream file(posixPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A failed open leaves the stream in a failed state, so the one test at the end covers both
// opening and writing. The file is closed on return, before the module reads it.
bool writeFile(const TyString& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(tyToPosixPath(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

TyString tempFolder()
{
    WCHAR folder[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return TyString();
    return TyString(folder);
}

// Copies the value's bytes as they lie in memory, so the type decides the size: 4 bytes for a
// uint32_t, 8 for a double.
template <class T>
void append(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), pBytes, pBytes + sizeof(T));
}

// The result with its header's image flag set and the image named: the header is the reserved
// and source-view fields (16 bytes), the label (a 32-bit count of UTF-16 units), eye, target and
// up vector (three doubles each), then the image flag, which the engine follows with the image's
// path and two corner points when it wrote one.
std::vector<uint8_t> withEngineImage(const std::vector<uint8_t>& result, const TyString& imagePath)
{
    constexpr size_t kFixedBeforeLabel = 16;
    constexpr size_t kCameraBytes = 9 * sizeof(double);
    // Guards the read of the label's length; a result too short for it gives an empty vector,
    // which the caller reports.
    if (result.size() < kFixedBeforeLabel + sizeof(uint32_t))
        return {};
    uint32_t labelUnits = 0;
    std::memcpy(&labelUnits, result.data() + kFixedBeforeLabel, sizeof(labelUnits));
    // A label of 10 units puts the flag at 16 + 4 + 20 + 72 = 112. A flag beyond the end, or one
    // already set, is refused, since a second image block would shift what follows.
    const size_t flagAt = kFixedBeforeLabel + sizeof(uint32_t) + size_t(labelUnits) * 2 + kCameraBytes;
    if (flagAt >= result.size() || result[flagAt] != 0)
        return {};
    std::vector<uint8_t> shaded(result.begin(), result.begin() + long(flagAt));
    shaded.push_back(1);
    append(shaded, uint32_t(imagePath.length()));
    const auto* pPath = reinterpret_cast<const uint8_t*>(imagePath.kwszPtr());
    shaded.insert(shaded.end(), pPath, pPath + size_t(imagePath.length()) * 2);
    for (const auto& corner : kImageCorners)
        for (double coordinate : corner)
            append(shaded, coordinate);
    // Skips the old flag byte, which the 1 pushed above replaces, and keeps the rest unchanged. A
    // path of 40 units makes the result 4 + 80 + 48 = 132 bytes longer.
    shaded.insert(shaded.end(), result.begin() + long(flagAt) + 1, result.end());
    return shaded;
}

}

TyHostStep tyHostShadeBaseViewFromEngineImage(TyDbDatabase& database)
{
    auto shade = reinterpret_cast<TyHostUi::ShadeBaseView>(
        tyrxGetModuleFunction(TyHostUi::kFileName, TyHostUi::kShadeBaseView));
    if (!shade)
        return TyHostStep::failed("TyHostUi.pmod has no " + std::string(TyHostUi::kShadeBaseView));
    const TyString folder = tempFolder();
    if (folder.isEmpty())
        return TyHostStep::failed("no temporary folder");
    const std::string fixtures = TYHOST_FIXTURES_DIR;
    const TyString imagePath = folder + TyString(kEngineImageName);
    const TyString resultPath = folder + TyString(kResultName);
    const std::vector<uint8_t> result = withEngineImage(readFile(fixtures + "/" + kResultFixture), imagePath);
    if (result.empty())
        return TyHostStep::failed(std::string(kResultFixture) + " has no header to name an image in");
    if (!writeFile(imagePath, readFile(fixtures + "/" + kImageFixture)) || !writeFile(resultPath, result))
        return TyHostStep::failed("the engine's files could not be written");
    uint32_t width = 0;
    uint32_t height = 0;
    const Tyrn::ErrorStatus es = shade(&database, resultPath.kwszPtr(), &width, &height);
    // Deleted before the status is looked at, so the result file goes whether shading succeeded or
    // not.
    DeleteFileW(resultPath.kwszPtr());
    if (es != Tyrn::eOk)
        return TyHostStep::fromStatus(es);
    // 200 x 20 pixels over the 10 x 1 centimetres of kImageCorners is 20 pixels per centimetre
    // both ways.
    if (width != 200 || height != 20)
        return TyHostStep::failed("the image holds " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels, not the engine's 200 x 20");
    if (PathFileExistsW(imagePath.kwszPtr()))
        return TyHostStep::failed("the engine's image file was left in the temporary folder");
    return TyHostStep::succeeded("image of 200 x 20 pixels, the engine's file taken");
}
