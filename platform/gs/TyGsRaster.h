#pragma once
// The rendering of one view into an image: a drawing context that the drawables draw into
// (block references add their transforms), collecting their strokes in world coordinates, and
// the rasterizer that puts them through the view's camera and clipping onto the image's pixels.
#include "gs/TyGs.h"

namespace Ravo {
class Image;
}

// Renders the view's drawables into the image (pixels of red, green, blue, alpha) over the given
// background; every pixel not drawn keeps the background.
void tygsRender(const TyGsView& view, uint32_t background, Ravo::Image& image);
