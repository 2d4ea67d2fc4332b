#pragma once
// The mark that makes an entity a member of a sketch: extended data of the registered
// application "TyHalvornSketch" whose first item after the application name is a 16-bit
// integer holding the sketch's tag.
#include <cstdint>

class TyDbEntity;

inline constexpr char16_t kTyHvSketchApplication[] = u"TyHalvornSketch";

struct TyHvSketchMark {
    bool present = false;     // the entity has extended data of the application
    bool isInt16 = false;     // its first item is a 16-bit integer
    int16_t value = 0;
    bool isTag(uint16_t tag) const { return isInt16 && value == int16_t(tag); }
};

// Reads the entity's mark (open for read); the extended data is released on every path.
TyHvSketchMark tyhvReadSketchMark(const TyDbEntity& entity);
