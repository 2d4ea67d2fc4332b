#pragma once
// The projection engine's enumerations that views and their companion objects store. They are
// 32-bit codes of the engine: this system stores, defaults and passes them on, and names only
// the values whose meaning it relies on.
#include <cstdint>

namespace tybr {
namespace ViewEnums {

// Which bodies a section cuts.
enum ESectionParticipation : uint32_t {};

// The segment of a section line a section view keeps itself aligned to; any other value than
// the first segment means the last one.
enum ESectionConstrainTo : uint32_t {
    eConstrainToFirstSegment = 1,
};

// The shape of a detail view's boundary.
enum EDetailViewFenceType : uint32_t {
    eRectangularFence = 1,
    eCircularFence = 2,
};

}
}
