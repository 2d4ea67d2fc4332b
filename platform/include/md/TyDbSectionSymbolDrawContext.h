#pragma once
// The host's drawing of a section line from its point records, scale, normal and flags (bit 0
// half section, bit 1 the view direction is to the left), styled by a section view style.
//
// The geometric model, in paper units, for a symbol of scale s:
// - labels are s * kLabelHeight tall and s * kLabelHeight * kLabelWidthRatio wide per
//   character, centred on point + label offset;
// - the viewing direction of a segment is its chord direction turned a quarter clockwise (to
//   the right), or counterclockwise (to the left) with flag bit 1;
// - an arrow stands at the first and at the last point, s * kArrowLength long, along the
//   viewing direction of the first and of the last segment, with a head s * kArrowHeadLength
//   long and s * kArrowHeadWidth wide at its tip;
// - a reset label offset: at the first and the last point the label stands beyond the arrow
//   tip, s * (kArrowLength + kLabelHeight) along the viewing direction; at an inner point it
//   stands s * kLabelHeight along the mean of the viewing directions of its two segments (along
//   the later segment's when they cancel out).
#include "TyHostExport.h"
#include "md/TyDbDezirOzoSymbolDrawContext.h"
#include "md/TyDbSectionLineVertexData.h"
#include "pal/TyArray.h"

#include <cstdint>

class TyDbEntity;
class TyDbExtents;
class TyDbSectionViewStyle;
class TyGiWorldDraw;

class TYHOST_EXPORT TyDbSectionSymbolDrawContext : public TyDbDezirOzoSymbolDrawContext {
public:
    static constexpr double kLabelHeight = 5.0;
    static constexpr double kLabelWidthRatio = 0.7;
    static constexpr double kArrowLength = 8.0;
    static constexpr double kArrowHeadLength = 3.0;
    static constexpr double kArrowHeadWidth = 2.0;
    static constexpr uint32_t kHalfSection = 0x1;
    static constexpr uint32_t kViewDirectionLeft = 0x2;

    // For the symbol with its style (read-enabled; the context keeps neither); extents (may be
    // null) receive what computeGeomExtents adds.
    TyDbSectionSymbolDrawContext(const TyDbEntity* pSymbol, const TyDbSectionViewStyle* pStyle,
                                 TyDbExtents* pExtents);

    void setVertices(const TyArray<TyDbSectionLineVertexData>& vertices) { mVertices = vertices; }
    const TyArray<TyDbSectionLineVertexData>& vertices() const { return mVertices; }
    void setScale(double scale) { mScale = scale; }
    void setNormal(const TyGeVector3d& normal) { mNormal = normal; }
    void setFlags(uint32_t flags) { mFlags = flags; }

    // Draws the segments, the two arrows and every label; true (the drawing holds for every
    // viewport).
    bool draw(TyGiWorldDraw* pWorldDraw) const;
    // Recomputes the label offsets of all points (index -1) or of one. With `all` every label
    // given is placed and its moved-by-user bit cleared; without it a label the user moved keeps
    // its offset and its bit.
    void resetAnnotOffsets(bool all, int index);
    // Adds the arrows and the label boxes to the extents; without extents found before, the first
    // of them sets the extents.
    void computeGeomExtents(bool hasExtents);

    // The viewing direction of segment i (0 .. n - 2); zero for a segment of coincident points.
    TyGeVector3d viewDirection(int segment) const;
    // The tip of the arrow at the first (false) or the last point (true); the point itself for a
    // symbol of fewer than two points.
    TyGePoint3d arrowTip(bool atLastPoint) const;

private:
    TyGeVector3d resetOffsetAt(int index) const;

    TyArray<TyDbSectionLineVertexData> mVertices;
    double mScale = 1.0;
    TyGeVector3d mNormal = TyGeVector3d::kZAxis;
    uint32_t mFlags = 0;
    TyDbExtents* mpExtents;
};
