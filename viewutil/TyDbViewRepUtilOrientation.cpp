/*
 * Converts view orientations between two enumerations that use the same numbers for the shared
 * values: 9 stays 9 and 14 stays 14. Values outside the shared ranges get a fixed fallback.
 */
#include "viewutil/TyDbViewRepUtilOrientation.h"

namespace {

// Orientations 10 to 13 belong to neither side's stored set; they only ever map away.
bool isSharedOrientation(int64_t orientation)
{
    return (orientation >= 0 && orientation <= 9) || (orientation >= 14 && orientation <= 21);
}

}

TyDbViewRepEnums::ViewOrientType TyDbViewRepUtil::getViewOrientTypeFromBrnToTyrn(
    tybr::ViewEnums::EViewOrientType orientation)
{
    if (!isSharedOrientation(orientation))
        return TyDbViewRepEnums::kDependentOrient;
    return TyDbViewRepEnums::ViewOrientType(orientation);
}

tybr::ViewEnums::EViewOrientType TyDbViewRepUtil::getViewOrientTypeFromTyrnToBrn(
    TyDbViewRepEnums::ViewOrientType orientation)
{
    // For example, 12 becomes 0 here, while the opposite direction turns it into kDependentOrient.
    if (!isSharedOrientation(orientation))
        return tybr::ViewEnums::EViewOrientType(0);
    return tybr::ViewEnums::EViewOrientType(orientation);
}
