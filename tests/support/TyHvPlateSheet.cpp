/*
 * Prepares a drawing for the plate's four views and fills the view record of each one. prepare()
 * has to run first, because it stores in the Sheet the layout and style ids that the records copy
 * into their settings. A Record then builds its projection result, points its info at it, applies
 * the settings shared by all views and finally those of its own kind. The PlateView value picks
 * the entry both in the facts table and in the list of result writers, so the enumeration and
 * these two must keep the same order.
 */
#include "TyHvPlateSheet.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "viewrep/TyHvViewEnums.h"


namespace TyHvPlateSheet {

namespace {

namespace Fixtures = TyHvResultFixtures;

// The base view and the view projected above it at 1:1, the section to the base view's right,
// the detail at 2:1 below them.
const PlateViewFacts kFacts[] = {
    {TyDbViewRep::kBaseView, u"Front", 1.0, TyGePoint3d(110, 150, 0), "plate_base.hvr", "plate_base_moved.hvr",
     Fixtures::kPlateBaseViewId, 6, 0, 2, 0},
    {TyDbViewRep::kProjectedView, u"Top", 1.0, TyGePoint3d(110, 230, 0), "plate_projected.hvr",
     "plate_projected_moved.hvr", Fixtures::kPlateProjectedViewId, 4, 1, 0, 0},
    {TyDbViewRep::kSectionView, u"Section A-A", 1.0, TyGePoint3d(280, 150, 0), "plate_section.hvr",
     "plate_section_moved.hvr", Fixtures::kPlateSectionViewId, 8, 2, 0, 2},
    {TyDbViewRep::kDetailView, u"Detail B", 2.0, TyGePoint3d(290, 60, 0), "plate_detail.hvr",
     "plate_detail_moved.hvr", Fixtures::kPlateDetailViewId, 4, 2, 2, 0},
};

// Works on a layout the drawing already has and creates none: without one of that name the answer
// is eKeyNotFound and `layoutId` is left null.
Tyrn::ErrorStatus setUpLayout(TyDbDatabase& database, TyDbObjectId& layoutId)
{
    layoutId = tydbLayoutManager()->findLayoutNamed(kLayoutName, &database);
    if (layoutId.isNull())
        return Tyrn::eKeyNotFound;
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForWrite);
    if (pLayout.openStatus() != Tyrn::eOk)
        return pLayout.openStatus();
    if (Tyrn::ErrorStatus es = pLayout->setPlotPaperUnits(TyDbPlotSettings::kMillimeters); es != Tyrn::eOk)
        return es;
    // With millimetres as paper units, one drawing unit plots as one millimetre, so the sheet
    // centres in kFacts can be read as millimetres on the page.
    return pLayout->setCustomPrintScale(1.0, 1.0);
}

// Takes over `pStyle`, which callers pass straight from new: it is deleted when the dictionary
// refuses it and closed once it has been added. The caller must not use the pointer afterwards.
// The style's own name and its dictionary key are kept the same.
Tyrn::ErrorStatus addStyle(TyDbDictionary& styles, const char16_t* name, TyDbDezirOzoViewStyle* pStyle,
                           TyDbObjectId& styleId)
{
    pStyle->setName(name);
    if (Tyrn::ErrorStatus es = styles.setAt(name, pStyle, styleId); es != Tyrn::eOk) {
        delete pStyle;
        return es;
    }
    return pStyle->close();
}

// Stops at the first failure and undoes nothing itself: if "Section" is refused, the dictionary
// and its "Base" entry have already been added.
Tyrn::ErrorStatus addStyles(TyDbDatabase& database, Sheet& sheet)
{
    TyDbObjectPointer<TyDbDictionary> pNamed(database.namedObjectsDictionaryId(), TyDb::kForWrite);
    if (pNamed.openStatus() != Tyrn::eOk)
        return pNamed.openStatus();
    auto* pStyles = new TyDbDictionary;
    TyDbObjectId stylesId;
    if (Tyrn::ErrorStatus es = pNamed->setAt(kViewStylesKey, pStyles, stylesId); es != Tyrn::eOk) {
        // The refused dictionary belongs to nobody yet, so it has to be deleted here.
        delete pStyles;
        return es;
    }
    TyDbObjectPointer<TyDbDictionary> styles;
    // Handed to the smart pointer once it has been added, so none of the returns below closes the
    // dictionary by hand.
    styles.acquire(pStyles);
    if (Tyrn::ErrorStatus es = addStyle(*styles, u"Base", new TyDbDezirOzoViewStyle, sheet.baseStyleId);
        es != Tyrn::eOk)
        return es;
    if (Tyrn::ErrorStatus es = addStyle(*styles, u"Section", new TyDbSectionViewStyle, sheet.sectionStyleId);
        es != Tyrn::eOk)
        return es;
    return addStyle(*styles, u"Detail", new TyDbDetailViewStyle, sheet.detailStyleId);
}

// What every view of the sheet shares: the drawing, the layout, the plate as a mechanical-design
// source, third-angle projection, a visible label and the view's own place and scale.
void fillCommon(const Sheet& sheet, const PlateViewFacts& facts, TyDbViewRepInfo& info)
{
    info.setDatabase(sheet.pDatabase);
    info.setLayoutId(sheet.layoutId);
    info.setViewRepName(facts.name);
    info.setSourceType(TyDbViewRep::kBrontuleSource);
    info.setProjectionType(TyDbViewRepStandard::kThirdAngleProjection);
    info.setViewType(facts.viewType);
    info.setLabel(facts.name);
    info.setLabelVisibility(true);
    info.setCenter(facts.sheetCenter);
    // The projected and section views have the base view's 1.0 here and inherit the scale as well,
    // so both sources agree. The detail's 2.0 holds because fillDetail turns inheriting off.
    info.setScale(facts.scale);
}

// The base view looks at the front and shows hidden edges.
void fillBase(const Sheet& sheet, TyDbViewRepInfo& info)
{
    info.setViewOrientType(TyDbViewRep::kFront);
    info.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
    info.setViewStyleId(sheet.baseStyleId);
}

// The children follow the base view's style and are placed relative to it.
void fillChild(const TyDbObjectId& baseViewId, TyDbViewRepInfo& info)
{
    // Null when the record is made before the base view exists; the real id must then be set later
    // for the view to have a parent.
    info.setParentViewRepId(baseViewId);
    info.setInheritStyle(true);
    // The same type as fillBase sets, so the child's own value and the inherited one agree.
    info.setViewStyleType(TyDbViewRep::kHiddenEdgesStyle1);
}

// Above the base view, looking down on the plate: the zone whose camera turns the front view's a
// quarter turn up.
void fillProjected(const TyDbObjectId& baseViewId, TyDbViewRepInfo& info)
{
    fillChild(baseViewId, info);
    info.setViewOrientType(TyDbViewRep::kDependentOrient);
    info.setProjectedViewZoneType(TyHalvornObj::kZoneTop);
    info.setInheritScale(true);
    // The facts must fit this: both centres have x = 110, with y = 230 for this view against 150
    // for the base view.
    info.setAlignToBase(true);
    info.setOrientToParent(true);
}

// Cut along the section line A-A, the line y = 30 across the top of the plate, seen from the
// front, its cut faces hatched.
void fillSection(const Sheet& sheet, const TyDbObjectId& baseViewId, TyDbViewRepInfo& info)
{
    fillChild(baseViewId, info);
    info.setViewOrientType(TyDbViewRep::kDependentOrient);
    info.setViewStyleId(sheet.sectionStyleId);
    // Has to match the letter in the name "Section A-A" in kFacts, which is also the label text.
    info.setLabelIdentifier(u"A");
    info.setShowHatching(true, false);
    info.setInheritScale(true);
    // Here the views share y = 150 and differ in x, 280 against 110.
    info.setAlignToBase(true);
    info.setSectionFullDepth(true);
    const double top = TyHvResultFixtures::kPlateThickness;
    // Runs at the height of the top face and reaches 10 beyond the plate at both ends, so the cut
    // crosses its whole length.
    TyGeLineSeg3d sectionLine(TyGePoint3d(-10, 30, top), TyGePoint3d(TyHvResultFixtures::kPlateLength + 10, 30, top));
    info.setCutCurves(TyArray<TyGeCurve3d*>{&sectionLine});
}

// The circle B about the hole in the front view, drawn at 2:1 with its full boundary.
void fillDetail(const Sheet& sheet, const TyDbObjectId& baseViewId, TyDbViewRepInfo& info)
{
    fillChild(baseViewId, info);
    info.setViewOrientType(TyDbViewRep::kDependentOrient);
    info.setViewStyleId(sheet.detailStyleId);
    info.setLabelIdentifier(u"B");
    info.setInheritScale(false);
    info.setBoundaryType(tybr::ViewEnums::eCircularFence);
    info.setDetailViewModelEdgeType(TyDbViewRepInfo::kFullBoundary);
    // The circle lies in the plane y = 0, where x and z vary, with its normal towards the viewer
    // in front, so the front view shows it undistorted. It is centred on the hole's first position
    // for moved records too; only the projection result follows `moved`.
    TyGeCircArc3d boundary(TyGePoint3d(TyHvResultFixtures::kPlateHoleX, 0, TyHvResultFixtures::kPlateThickness / 2),
                           TyGeVector3d(0, -1, 0), TyHvResultFixtures::kPlateDetailRadius);
    info.setCutCurves(TyArray<TyGeCurve3d*>{&boundary});
}

}

const PlateViewFacts& facts(PlateView view)
{
    // The enumerator is the index and is not checked. The reference is to a constant table and
    // stays valid throughout the run.
    return kFacts[view];
}

Tyrn::ErrorStatus prepare(TyDbDatabase& database, Sheet& sheet)
{
    // Only the address is kept, so the drawing must outlive the sheet and the use of records made
    // from it.
    sheet.pDatabase = &database;
    if (Tyrn::ErrorStatus es = setUpLayout(database, sheet.layoutId); es != Tyrn::eOk)
        return es;
    return addStyles(database, sheet);
}

std::vector<uint8_t> result(PlateView view, bool moved)
{
    using Writer = std::vector<uint8_t> (*)(double holeX);
    // In PlateView order. One writer serves both states of a view; only the hole's x position
    // differs.
    const Writer writers[] = {Fixtures::plateBase, Fixtures::plateProjected, Fixtures::plateSection,
                              Fixtures::plateDetail};
    return writers[view](moved ? Fixtures::kPlateMovedHoleX : Fixtures::kPlateHoleX);
}

Record::Record(const Sheet& sheet, PlateView view, const TyDbObjectId& baseViewId, bool moved)
{
    // Qualified because inside the class a plain `result` would find the member function of that
    // name.
    const std::vector<uint8_t> bytes = TyHvPlateSheet::result(view, moved);
    mpResult = std::make_unique<TyDbViewRepHiddenLineData>(bytes.data(), bytes.size());
    // The info gets a bare pointer to the result this record owns. That is why the record cannot
    // be copied, and why mpResult is declared before mInfo: it is then destroyed after it.
    mInfo.setViewRepHiddenLineData(mpResult.get());
    fillCommon(sheet, facts(view), mInfo);
    switch (view) {
    case kBase: fillBase(sheet, mInfo); break;
    case kProjected: fillProjected(baseViewId, mInfo); break;
    case kSection: fillSection(sheet, baseViewId, mInfo); break;
    case kDetail: fillDetail(sheet, baseViewId, mInfo); break;
    }
}

}
