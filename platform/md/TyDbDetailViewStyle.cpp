/*
 * Holds the detail-specific settings of a view style, the model edge and the identifier placement,
 * on top of the label settings of its base class. The constructor passes the default detail label
 * pattern to the base.
 */
#include "md/TyDbDetailViewStyle.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbDetailViewStyle, TyDbDezirOzoViewStyle, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"DETAILVIEWSTYLE", u"TyMd");

namespace {

// Views of a new style are labelled with their identifiers and scale.
constexpr const char16_t* kDefaultLabelPattern = u"DETAIL %<\\TyVar ViewDetailId>%\\PSCALE %<\\TyVar ViewScale \\f \"%sn\">%";

}

TyDbDetailViewStyle::TyDbDetailViewStyle() : TyDbDezirOzoViewStyle(kDefaultLabelPattern) {}

TyDbDetailViewStyle::~TyDbDetailViewStyle() = default;

TyDbDetailViewStyle::ModelEdge TyDbDetailViewStyle::modelEdge() const
{
    assertReadEnabled();
    return mModelEdge;
}

Tyrn::ErrorStatus TyDbDetailViewStyle::setModelEdge(ModelEdge modelEdge)
{
    // The range test relies on kSmooth and kJagged being the lowest and highest enumerators. It
    // precedes the write assertion, so a refused value leaves the style untouched.
    if (modelEdge < kSmooth || modelEdge > kJagged)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mModelEdge = modelEdge;
    return Tyrn::eOk;
}

TyDbDetailViewStyle::IdentifierPlacement TyDbDetailViewStyle::identifierPlacement() const
{
    assertReadEnabled();
    return mIdentifierPlacement;
}

Tyrn::ErrorStatus TyDbDetailViewStyle::setIdentifierPlacement(IdentifierPlacement placement)
{
    // Accepted values run from kOutsideBoundary to kOnBoundaryWithBreak, both included.
    if (placement < kOutsideBoundary || placement > kOnBoundaryWithBreak)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mIdentifierPlacement = placement;
    return Tyrn::eOk;
}
