// The plotted sheet as SVG: millimetres, y up as on the sheet (SVG's y runs down, so the whole
// picture is drawn through a transform that turns it over), a white page with a margin around
// what was drawn.
#include "TyPlotPng.h"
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
constexpr double kFrameWidth = 0.18;

// The colours of the first nine colour indexes, darkened where the pure colour would not show
// on white; any other index draws black.
const char* colorOf(int16_t colorIndex)
{
    static const char* const kColors[] = {"#000000", "#d00000", "#a08000", "#008000", "#008080",
                                          "#0000d0", "#a000a0", "#000000", "#808080", "#b0b0b0"};
    return colorIndex >= 1 && colorIndex <= 9 ? kColors[colorIndex] : kColors[0];
}

struct Bounds {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();

    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

Bounds boundsOf(const TyPlotSheet& sheet)
{
    Bounds bounds;
    for (const TyPlotPath& path : sheet.paths) {
        for (const TyGePoint2d& point : path.points)
            bounds.add(point.x, point.y);
    }
    for (const TyPlotRaster& raster : sheet.rasters) {
        const TyGePoint2d& o = raster.origin;
        bounds.add(o.x, o.y);
        bounds.add(o.x + raster.u.x, o.y + raster.u.y);
        bounds.add(o.x + raster.v.x, o.y + raster.v.y);
        bounds.add(o.x + raster.u.x + raster.v.x, o.y + raster.u.y + raster.v.y);
    }
    for (const TyPlotText& text : sheet.texts)
        bounds.add(text.position.x, text.position.y);
    if (bounds.minX > bounds.maxX)
        bounds = {0.0, 0.0, 0.0, 0.0};
    return bounds;
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value == 0.0 ? 0.0 : value);
    return text;
}

void writeFrame(std::ostringstream& svg, const TyPlotPath& path)
{
    svg << "    <polyline class=\"frame\" stroke=\"#909090\" stroke-width=\"" << number(kFrameWidth)
        << "\" stroke-dasharray=\"2 1\" points=\"";
    for (size_t i = 0; i < path.points.size(); ++i)
        svg << (i ? " " : "") << number(path.points[i].x) << "," << number(path.points[i].y);
    svg << "\"/>\n";
}

void writeCurve(std::ostringstream& svg, const TyPlotPath& path)
{
    svg << "    <polyline class=\"curve\" stroke=\"" << colorOf(path.colorIndex) << "\" stroke-width=\""
        << number(path.lineWeight) << "\"";
    if (!path.dashes.empty()) {
        svg << " stroke-dasharray=\"";
        for (size_t i = 0; i < path.dashes.size(); ++i)
            svg << (i ? " " : "") << number(path.dashes[i]);
        svg << "\"";
    }
    if (path.alpha < 255)
        svg << " stroke-opacity=\"" << number(path.alpha / 255.0) << "\"";
    svg << " points=\"";
    for (size_t i = 0; i < path.points.size(); ++i)
        svg << (i ? " " : "") << number(path.points[i].x) << "," << number(path.points[i].y);
    svg << "\"/>\n";
}

// The image's unit square (x along its rows, y down from its top row, as SVG draws an image)
// onto the raster's parallelogram: the top row at origin + v.
void writeRaster(std::ostringstream& svg, const TyPlotRaster& raster, int index)
{
    const std::vector<uint8_t> png = typlotEncodePng(raster.rgba, raster.width, raster.height);
    if (png.empty())
        return;
    const std::string clipId = "raster-clip-" + std::to_string(index);
    if (raster.clipped) {
        svg << "    <clipPath id=\"" << clipId << "\"><rect x=\"" << number(raster.clipMin.x) << "\" y=\""
            << number(raster.clipMin.y) << "\" width=\"" << number(raster.clipMax.x - raster.clipMin.x)
            << "\" height=\"" << number(raster.clipMax.y - raster.clipMin.y) << "\"/></clipPath>\n";
        svg << "    <g clip-path=\"url(#" << clipId << ")\">\n";
    }
    svg << "    <image class=\"raster\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" preserveAspectRatio=\"none\""
        << " transform=\"matrix(" << number(raster.u.x) << " " << number(raster.u.y) << " " << number(-raster.v.x)
        << " " << number(-raster.v.y) << " " << number(raster.origin.x + raster.v.x) << " "
        << number(raster.origin.y + raster.v.y) << ")\" xlink:href=\"" << typlotPngDataUri(png) << "\"/>\n";
    if (raster.clipped)
        svg << "    </g>\n";
}

// The text with the characters that mark up XML written as references.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The glyphs' x along the text's direction and their y (down in SVG's text) across it, downwards
// on the sheet, so that the text stands upright inside the turned picture; the baseline starts
// one height below the top-left corner.
void writeText(std::ostringstream& svg, const TyPlotText& text)
{
    const TyGeVector2d& d = text.direction;
    const TyGePoint2d baseline(text.position.x + d.y * text.height, text.position.y - d.x * text.height);
    svg << "    <text class=\"text\" fill=\"" << colorOf(text.colorIndex) << "\" stroke=\"none\" font-size=\""
        << number(text.height) << "\" font-family=\"sans-serif\" transform=\"matrix(" << number(d.x) << " "
        << number(d.y) << " " << number(d.y) << " " << number(-d.x) << " " << number(baseline.x) << " "
        << number(baseline.y) << ")\">" << escaped(text.text) << "</text>\n";
}

// What one group of the picture holds: the frame first, then the rasters under the curves, the
// texts on top.
struct Group {
    std::vector<const TyPlotPath*> frames;
    std::vector<const TyPlotRaster*> rasters;
    std::vector<const TyPlotPath*> curves;
    std::vector<const TyPlotText*> texts;
};

std::map<int, Group> groupsOf(const TyPlotSheet& sheet)
{
    std::map<int, Group> groups;
    for (const TyPlotPath& path : sheet.paths) {
        Group& group = groups[path.viewport];
        (path.kind == TyPlotPath::kViewportFrame ? group.frames : group.curves).push_back(&path);
    }
    for (const TyPlotRaster& raster : sheet.rasters)
        groups[raster.viewport].rasters.push_back(&raster);
    for (const TyPlotText& text : sheet.texts)
        groups[text.viewport].texts.push_back(&text);
    return groups;
}

}

std::string typlotSvg(const TyPlotSheet& sheet)
{
    const Bounds bounds = boundsOf(sheet);
    const double width = bounds.maxX - bounds.minX + 2 * kMargin;
    const double height = bounds.maxY - bounds.minY + 2 * kMargin;
    const double left = bounds.minX - kMargin;
    // The top of the page in SVG's coordinates, where y runs down.
    const double top = -bounds.maxY - kMargin;

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << number(width) << "mm\" height=\"" << number(height) << "mm\" viewBox=\"" << number(left) << " "
        << number(top) << " " << number(width) << " " << number(height) << "\">\n"
        << "  <rect x=\"" << number(left) << "\" y=\"" << number(top) << "\" width=\"" << number(width)
        << "\" height=\"" << number(height) << "\" fill=\"white\"/>\n"
        << "  <g transform=\"scale(1,-1)\">\n";
    int rasterIndex = 0;
    for (const auto& [viewport, group] : groupsOf(sheet)) {
        svg << "  <g id=\"" << (viewport ? "viewport-" + std::to_string(viewport) : std::string("paper"))
            << "\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        for (const TyPlotPath* pFrame : group.frames)
            writeFrame(svg, *pFrame);
        for (const TyPlotRaster* pRaster : group.rasters)
            writeRaster(svg, *pRaster, ++rasterIndex);
        for (const TyPlotPath* pCurve : group.curves)
            writeCurve(svg, *pCurve);
        for (const TyPlotText* pText : group.texts)
            writeText(svg, *pText);
        svg << "  </g>\n";
    }
    svg << "  </g>\n</svg>\n";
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
