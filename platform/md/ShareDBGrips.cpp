// The rectangle grip glyph, recorded in place of a screen.
#include "md/ShareDB.h"

namespace {

// A function-local static is built on first use, so recording also works from another file's
// static initialisers.
std::vector<ShareDB::RectangleGripDrawing>& drawings()
{
    static std::vector<ShareDB::RectangleGripDrawing> recorded;
    return recorded;
}

}

namespace ShareDB {

void drawRectangleGrip(const TyGePoint3d& point, int drawType, int size, double xScale, double yScale, int color,
                       bool flag)
{
    drawings().push_back({point, drawType, size, xScale, yScale, color, flag});
}

std::vector<RectangleGripDrawing> drawnRectangleGrips()
{
    // The return type makes this a copy, so a later clear leaves the caller's list unchanged.
    return drawings();
}

void clearDrawnRectangleGrips()
{
    drawings().clear();
}

}
