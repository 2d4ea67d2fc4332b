#pragma once
// How much of what lies behind shows through a drawing: an alpha value from 0 (nothing of the
// drawing is seen) to 255 (the drawing covers what lies behind it).
#include <cmath>
#include <cstdint>

class TyCmTransparency {
public:
    // Opaque.
    TyCmTransparency() = default;
    explicit TyCmTransparency(uint8_t alpha) : mAlpha(alpha) {}
    // From the share of full opacity, 0.0 to 1.0 (values outside are taken as the nearer end).
    explicit TyCmTransparency(double alphaPercent) { setAlphaPercent(alphaPercent); }

    uint8_t alpha() const { return mAlpha; }
    void setAlpha(uint8_t alpha) { mAlpha = alpha; }
    double alphaPercent() const { return mAlpha / 255.0; }
    void setAlphaPercent(double alphaPercent)
    {
        const double share = alphaPercent < 0.0 ? 0.0 : (alphaPercent > 1.0 ? 1.0 : alphaPercent);
        mAlpha = uint8_t(std::lround(share * 255.0));
    }
    bool isClear() const { return mAlpha == 0; }
    bool isSolid() const { return mAlpha == 255; }

    bool operator==(const TyCmTransparency&) const = default;

private:
    uint8_t mAlpha = 255;
};
