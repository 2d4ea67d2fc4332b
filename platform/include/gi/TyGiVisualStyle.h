#pragma once
// How a viewport shades what it shows: the kind of a visual style, as drawing contexts and the
// drawing's visual-style objects name it.
#include <cstdint>

class TyGiVisualStyle {
public:
    // The kinds the host knows by number; a drawing may file any 16-bit value.
    enum Type : int16_t {
        k2DWireframe = 4,
        k3DWireframe = 5,
        kHidden = 6,
        kShaded = 7,
        kRealistic = 8,
        // A style that sets nothing of its own: its users fill in what they need.
        kEmptyStyle = 31,
    };

    TyGiVisualStyle() = default;
    explicit TyGiVisualStyle(Type type) : mType(type) {}

    Type type() const { return mType; }
    void setType(Type type) { mType = type; }

private:
    Type mType = kEmptyStyle;
};
