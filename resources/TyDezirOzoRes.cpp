// The module's string table: every user-visible text of TyDezirOzoObj, looked up by numeric id
// through the host's resource-library loading.
#include "TyHvExport.h"
#include "pal/TyPal.h"

namespace {
const TyResourceStringRow kStrings[] = {
    {218, u"From parent"},
    // Model-documentation layer names of the view-edge layer kinds 1 to 11: in ordinary
    // documents, then in cloud-design documents.
    {259, u"MD_Center"},
    {260, u"MD_Outline"},
    {261, u"MD_Hidden"},
    {262, u"MD_Hidden_Narrow"},
    {263, u"MD_Reference"},
    {264, u"MD_Tangent"},
    {265, u"MD_Visible"},
    {266, u"MD_Visible_Narrow"},
    {267, u"MD_Cutting_Plane"},
    {658, u"MD_Annotation"},
    {659, u"MD_Hatch"},
    {812, u"CD_Center"},
    {813, u"CD_Outline"},
    {814, u"CD_Hidden"},
    {815, u"CD_Hidden_Narrow"},
    {816, u"CD_Reference"},
    {817, u"CD_Tangent"},
    {818, u"CD_Visible"},
    {819, u"CD_Visible_Narrow"},
    {820, u"CD_Cutting_Plane"},
    {821, u"CD_Annotation"},
    {822, u"CD_Hatch"},
    // Printed when turning a view's border broke its alignment to its parent view.
    {510, u"The view is no longer aligned to its parent view because it was rotated."},
    {530, u"View Edge"},
    {531, u"View Component"},
    {0, nullptr},
};
}

extern "C" TYHV_EXPORT const TyResourceStringRow* tyResourceStringTable()
{
    return kStrings;
}
