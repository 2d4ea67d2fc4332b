#pragma once
// Rasters of the plotted sheet as PNG images, written in memory through libpng, and as the data
// URIs the SVG embeds them by.
#include <cstdint>
#include <string>
#include <vector>

// The PNG file of width x height pixels of red, green, blue and alpha, row after row from the top;
// empty when libpng refuses (the caller then leaves the raster out).
std::vector<uint8_t> typlotEncodePng(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height);

// "data:image/png;base64,..." of the bytes.
std::string typlotPngDataUri(const std::vector<uint8_t>& png);
