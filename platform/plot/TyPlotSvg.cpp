// The plotted sheet as SVG: millimetres, y up as on the sheet (SVG's y runs down, so every y is
// written negated), a white page with a margin around what was drawn.
#include "plot/TyPlotSheet.h"

#include "pal/TyPal.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace {

constexpr double kMargin = 10.0;
constexpr double kCurveWidth = 0.35;
constexpr double kFrameWidth = 0.18;

// The colours of the first seven colour indexes, darkened where the pure colour would not show
// on white; any other index draws black.
const char* colorOf(int16_t colorIndex)
{
    static const char* const kColors[] = {"#000000", "#d00000", "#a08000", "#008000",
                                          "#008080", "#0000d0", "#a000a0", "#000000"};
    return colorIndex >= 1 && colorIndex <= 7 ? kColors[colorIndex] : kColors[0];
}

struct Bounds {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();
};

Bounds boundsOf(const TyPlotSheet& sheet)
{
    Bounds bounds;
    for (const TyPlotPath& path : sheet.paths) {
        for (const TyGePoint2d& point : path.points) {
            bounds.minX = std::min(bounds.minX, point.x);
            bounds.minY = std::min(bounds.minY, point.y);
            bounds.maxX = std::max(bounds.maxX, point.x);
            bounds.maxY = std::max(bounds.maxY, point.y);
        }
    }
    if (sheet.paths.empty())
        bounds = {0.0, 0.0, 0.0, 0.0};
    return bounds;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value == 0.0 ? 0.0 : value);
    return text;
}

void writePath(std::ostringstream& svg, const TyPlotPath& path)
{
    const bool frame = path.kind == TyPlotPath::kViewportFrame;
    svg << "    <polyline class=\"" << (frame ? "frame" : "curve") << "\" stroke=\""
        << (frame ? "#909090" : colorOf(path.colorIndex)) << "\" stroke-width=\""
        << number(frame ? kFrameWidth : kCurveWidth) << "\"" << (frame ? " stroke-dasharray=\"2 1\"" : "")
        << " points=\"";
    for (size_t i = 0; i < path.points.size(); ++i)
        svg << (i ? " " : "") << number(path.points[i].x) << "," << number(-path.points[i].y);
    svg << "\"/>\n";
}

}

std::string typlotSvg(const TyPlotSheet& sheet)
{
    const Bounds bounds = boundsOf(sheet);
    const double width = bounds.maxX - bounds.minX + 2 * kMargin;
    const double height = bounds.maxY - bounds.minY + 2 * kMargin;
    const double left = bounds.minX - kMargin;
    const double top = -bounds.maxY - kMargin;
    std::map<int, std::vector<const TyPlotPath*>> groups;
    for (const TyPlotPath& path : sheet.paths)
        groups[path.viewport].push_back(&path);

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "mm\" height=\"" << number(height)
        << "mm\" viewBox=\"" << number(left) << " " << number(top) << " " << number(width) << " " << number(height)
        << "\">\n"
        << "  <rect x=\"" << number(left) << "\" y=\"" << number(top) << "\" width=\"" << number(width)
        << "\" height=\"" << number(height) << "\" fill=\"white\"/>\n";
    for (const auto& [viewport, paths] : groups) {
        svg << "  <g id=\"" << (viewport ? "viewport-" + std::to_string(viewport) : std::string("paper"))
            << "\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        for (const TyPlotPath* pPath : paths)
            writePath(svg, *pPath);
        svg << "  </g>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

Tyrn::ErrorStatus typlotWriteSvg(const TyPlotSheet& sheet, const TyString& path)
{
    std::ofstream file(tyToPosixPath(path), std::ios::binary | std::ios::trunc);
    if (!file)
        return Tyrn::eFileAccessErr;
    file << typlotSvg(sheet);
    file.close();
    return file ? Tyrn::eOk : Tyrn::eFileAccessErr;
}
