/*
 * Adds two switches to the common view style, one for continuous labelling and one for showing all
 * bend identifiers. Their accessors assert read or write access before touching the member.
 */
#include "md/TyDbSectionViewStyle.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbSectionViewStyle, TyDbDezirOzoViewStyle, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"SECTIONVIEWSTYLE", u"TyMd");

namespace {

// Views of a new style are labelled with their identifiers and scale.
constexpr const char16_t* kDefaultLabelPattern = u"SECTION %<\\TyVar ViewSectionStartId>%-%<\\TyVar ViewSectionEndId>%\\PSCALE %<\\TyVar ViewScale \\f \"%sn\">%";

}

// The default pattern names both the start and the end identifier, joined by a hyphen, with the
// scale in a second paragraph.
TyDbSectionViewStyle::TyDbSectionViewStyle() : TyDbDezirOzoViewStyle(kDefaultLabelPattern) {}

TyDbSectionViewStyle::~TyDbSectionViewStyle() = default;

bool TyDbSectionViewStyle::isContinuousLabeling() const
{
    assertReadEnabled();
    return mContinuousLabeling;
}

void TyDbSectionViewStyle::setContinuousLabeling(bool continuous)
{
    assertWriteEnabled();
    mContinuousLabeling = continuous;
}

bool TyDbSectionViewStyle::showAllBendIndentifiers() const
{
    assertReadEnabled();
    return mShowAllBendIdentifiers;
}

void TyDbSectionViewStyle::setShowAllBendIndentifiers(bool show)
{
    assertWriteEnabled();
    mShowAllBendIdentifiers = show;
}
