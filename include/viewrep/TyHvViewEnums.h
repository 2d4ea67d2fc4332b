#pragma once
// The projection engine's enumerations that views and their companion objects store. They are
// 32-bit codes of the engine: this system stores, defaults and passes them on, and names only
// the values whose meaning it relies on.
#include <cstdint>

namespace tybr {
namespace ViewEnums {

// The kind of view the engine projects; numbered as TyDbViewRep::ViewType.
enum EViewType : uint32_t {};

// The engine's orientation of a view; numbered as TyDbViewRep::ViewOrientType.
enum EViewOrientType : uint32_t {};

// The engine's display style; numbered as TyDbViewRep::ViewStyleType: 2 draws visible edges
// only, 0, 1 and 3 draw hidden edges too.
enum EViewStyle : uint32_t {};

// Where a view stays when its content changes size.
enum EViewJustification : uint32_t {
    eCentered = 0,
    eFixed = 1,
};

// Whether the hidden lines of reference and other components are computed apart or together.
enum ERefAndNonRefTreatment : uint32_t {
    eRefAndNonRefSeparate = 0,
    eRefAndNonRefCombine = 1,
};

// How standard parts take part in a section.
enum ESectionStandardPartsSetting : uint32_t {};

// The stage of a weldment a view shows.
enum EGroupType : uint32_t {
    eWeldmentAssemblyGroup = 0x400000,
    eWeldmentPreparationGroup = 0x800000,
    eWeldmentWeldsGroup = 0x1000000,
    eWeldmentMachiningGroup = 0x2000000,
};

// How a view shows reference components: 0 as parts, 1 not at all, any other value as
// reference.
enum EViewReferenceDataState : uint32_t {
    eReferenceDataAsParts = 0,
    eReferenceDataOff = 1,
    eReferenceDataAsReference = 2,
};

// The plane of the model a base view looks at from the front.
enum EFrontViewPlane : uint32_t {};

// Which bodies a section cuts.
enum ESectionParticipation : uint32_t {};

// How one body takes part in a section: cut, sliced, or not at all.
enum EAllowSectionParticipation : uint32_t {
    eAllowCut = 0,
    eAllowSlice = 1,
    eNoSectionParticipation = 2,
};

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
