#include "md/TyDbSectionViewStyle.h"

#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbSectionViewStyle, TyDbDezirOzoViewStyle, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"SECTIONVIEWSTYLE", u"TyMd");

TyDbSectionViewStyle::TyDbSectionViewStyle() = default;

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
