#pragma once
// How a viewport shades what it shows: the kind of a visual style, as drawing contexts and the
// drawing's visual-style objects name it, and the traits a user of the style sets by number.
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

    // The traits set by number. The line extension is how far, in pixels, every stroke runs past
    // its ends; the edge jitter is how many pixels a stroke is drawn a second time beside itself
    // (0 draws it once); the halo gap is the share, in percent, of a farther edge left out where
    // a nearer one crosses it (kept for the style's users; offscreen views do not leave gaps).
    enum Property : int {
        kLineExtension = 5,
        kEdgeJitter = 7,
        kHaloGap = 8,
    };
    // How a trait is given: taken from the style the view inherits (its default), or set here.
    enum Operation : int { kInherit = 0, kSet = 1 };

    TyGiVisualStyle() = default;
    explicit TyGiVisualStyle(Type type) : mType(type) {}

    Type type() const { return mType; }
    void setType(Type type) { mType = type; }

    // False for a property that is not of the value's kind (the style stays as it was).
    bool setTrait(Property property, double value, Operation operation = kSet)
    {
        if (property != kLineExtension)
            return false;
        mLineExtension = {value, operation};
        return true;
    }
    bool setTrait(Property property, int value, Operation operation = kSet)
    {
        if (property == kEdgeJitter)
            mEdgeJitter = {value, operation};
        else if (property == kHaloGap)
            mHaloGap = {value, operation};
        else
            return false;
        return true;
    }

    double lineExtension() const { return mLineExtension.value; }
    int edgeJitter() const { return mEdgeJitter.value; }
    int haloGap() const { return mHaloGap.value; }
    Operation operation(Property property) const
    {
        if (property == kLineExtension)
            return mLineExtension.operation;
        if (property == kEdgeJitter)
            return mEdgeJitter.operation;
        return property == kHaloGap ? mHaloGap.operation : kInherit;
    }

private:
    template <typename T>
    struct Trait {
        T value{};
        Operation operation = kInherit;
    };
    Type mType = kEmptyStyle;
    Trait<double> mLineExtension;
    Trait<int> mEdgeJitter;
    Trait<int> mHaloGap;
};
