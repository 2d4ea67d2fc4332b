#pragma once
// The projection engine's parameter block for one view. The user-interface module hands it to the
// engine as it is, so its field order, widths and defaults are an interface with the engine: a
// plain structure without virtual operations, whose every field belongs to it even where this
// system never reads it. Copying is member by member.
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "viewrep/TyHvViewEnums.h"

#include <cstdint>
#include <string>

namespace tybr {

struct ViewData {
    // Bits 8, 9, 21, 25, 26, 28, 30, 31, 32 and 33 set. The record's accessors name the bits;
    // 21 and 26 are the engine's own and never read or written here.
    static constexpr uint64_t kDefaultFlags = 0x3d6200300;

    uint64_t flags = kDefaultFlags;
    ViewEnums::EViewStyle viewStyle = ViewEnums::EViewStyle(1);
    ViewEnums::ERefAndNonRefTreatment refAndNonRefTreatment = ViewEnums::eRefAndNonRefSeparate;
    uint32_t engineReserved = 0;
    ViewEnums::ESectionStandardPartsSetting sectionStandardPartsSetting = ViewEnums::ESectionStandardPartsSetting(2);
    ViewEnums::EViewJustification viewJustification = ViewEnums::eCentered;
    ViewEnums::EViewType viewType = ViewEnums::EViewType(0);
    ViewEnums::EViewOrientType viewOrientType = ViewEnums::EViewOrientType(0);
    ViewEnums::EGroupType weldmentGroup = ViewEnums::eWeldmentAssemblyGroup;
    ViewEnums::EViewReferenceDataState refDataState = ViewEnums::eReferenceDataAsReference;
    double scale = 1.0;
    double referenceMargin = 0.0;
    uint32_t weldInstanceId = 0;
    TyGePoint3d eye = {0.0, 0.0, 1.0};
    TyGePoint3d target = {0.0, 0.0, 0.0};
    TyGeVector3d upVector = {0.0, 1.0, 0.0};
    TyGePoint3d center = {0.0, 0.0, 0.0};
    // The engine's wide strings are the host's 16-bit wide text.
    std::u16string label;
    std::u16string fullFileName;
    std::u16string designView;
    std::u16string levelOfDetail;
    std::u16string memberName;
    std::u16string positionalName;
    std::u16string presentationView;
    std::u16string weldInstanceName;
    double sectionDepth = 0.0;
    ViewEnums::ESectionParticipation sectionParticipation = ViewEnums::ESectionParticipation(2);
    ViewEnums::ESectionConstrainTo sectionConstrainTo = ViewEnums::eConstrainToFirstSegment;
    ViewEnums::EDetailViewFenceType boundaryType = ViewEnums::eCircularFence;
    ViewEnums::EFrontViewPlane frontViewPlane = ViewEnums::EFrontViewPlane(2);
};

}
