// Viewports: what the setters accept, the custom scale as height over view height, and every
// field coming back from both filing forms and from saved drawings.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Every field of a viewport as plain values, compared exactly: filing must not round anything.
struct ViewportFields {
    // Values are stored by position, so two lists compare equal only when they were filled in the
    // same order, as fieldsOf() does.
    std::vector<double> numbers;
    std::vector<bool> switches;
    // Raw handle values are kept and not object ids, because ids differ between the saved database
    // and the reopened one.
    std::vector<uint64_t> handles;
    bool operator==(const ViewportFields&) const = default;
};

// The comparisons in these tests see just what is collected here, so a field added to the viewport
// has to be added here as well, or its loss in filing goes unnoticed.
ViewportFields fieldsOf(const TyDbViewport& viewport)
{
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    viewport.getUcs(origin, xAxis, yAxis);
    const TyGePoint3d center = viewport.centerPoint();
    const TyGePoint3d target = viewport.viewTarget();
    const TyGeVector3d direction = viewport.viewDirection();
    const TyGePoint2d viewCenter = viewport.viewCenter();
    ViewportFields fields;
    fields.numbers = {center.x, center.y, center.z, viewport.width(), viewport.height(), viewport.viewHeight(),
                      viewport.customScale(), target.x, target.y, target.z, direction.x, direction.y, direction.z,
                      viewport.twistAngle(), viewCenter.x, viewCenter.y, origin.x, origin.y, origin.z, xAxis.x,
                      xAxis.y, xAxis.z, yAxis.x, yAxis.y, yAxis.z};
    fields.switches = {viewport.isOn(), viewport.isLocked(), viewport.isUcsIconVisible(), viewport.isGridOn()};
    // The visual style comes first, as 0 when there is none, and the frozen layers follow in list
    // order, so a changed order counts as a difference.
    fields.handles = {viewport.visualStyle().handle().value()};
    TyDbObjectIdArray frozen;
    viewport.getFrozenLayerList(frozen);
    for (const TyDbObjectId& layerId : frozen)
        fields.handles.push_back(layerId.handle().value());
    return fields;
}

}

class ViewportTest : public DbTest {
protected:
    TyDbObjectId addLayer(const char16_t* name)
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
        TyDbLayerTableRecord* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(name);
        TyDbObjectId id;
        EXPECT_EQ(pLayers->add(id, pLayer), Tyrn::eOk);
        // After add() the database owns the layer; closing it lets others open it.
        pLayer->close();
        return id;
    }

    // A viewport on the paper-space layout with every field away from its default.
    TyDbObjectId addFullViewport()
    {
        const TyDbObjectId walls = addLayer(u"Walls");
        const TyDbObjectId doors = addLayer(u"Doors");
        TyDbViewport* pViewport = new TyDbViewport;
        // Numbers such as 120.5 sit next to 0.1, 60.7 and 1.0 / 3.0, which have no exact binary
        // form, so a text writer that drops digits fails the exact comparison.
        pViewport->setCenterPoint(TyGePoint3d(120.5, 80.25, 0.1));
        pViewport->setWidth(90.3);
        pViewport->setHeight(60.7);
        // AFiledViewportWithAZeroViewHeightIsRefused searches the text form for this value as
        // "128", so the two must be changed together.
        pViewport->setViewHeight(128.0);
        pViewport->setViewTarget(TyGePoint3d(1.0 / 3.0, -2, 7));
        pViewport->setViewDirection(TyGeVector3d(1, -1, 0.5));
        pViewport->setTwistAngle(0.7);
        pViewport->setViewCenter(TyGePoint2d(-4.5, 2.0 / 3.0));
        // The axes are perpendicular but not of unit length; the viewport keeps them as (0, 1, 0)
        // and (0, 0, -1).
        pViewport->setUcs(TyGePoint3d(1, 2, 3), TyGeVector3d(0, 2, 0), TyGeVector3d(0, 0, -3));
        pViewport->setOff();
        pViewport->setLocked();
        pViewport->setUcsIconInvisible();
        pViewport->setGridOn();
        // A layer's id is enough here, since the tests compare just the handle that comes back.
        pViewport->setVisualStyle(walls);
        // The later layer is given first, so a list that came back sorted by handle would not
        // match.
        pViewport->freezeLayersInViewport(TyDbObjectIdArray{doors, walls});
        // Viewports belong to a layout, so this one is appended to paper space, which then owns
        // it; EveryFieldComesBackFromSavedDrawings checks that owner.
        TyDbObjectPointer<TyDbBlockTableRecord> pPaper(db()->paperSpaceId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pPaper->appendTyDbEntity(id, pViewport), Tyrn::eOk);
        pViewport->close();
        return id;
    }
};

TEST_F(ViewportTest, ANewViewportIsAUnitSquareAtFullScaleLookingDown)
{
    const TyDbViewport viewport;
    EXPECT_EQ(viewport.width(), 1.0);
    EXPECT_EQ(viewport.height(), 1.0);
    EXPECT_EQ(viewport.customScale(), 1.0);
    EXPECT_EQ(viewport.viewDirection(), TyGeVector3d::kZAxis);
    // The origin starts away from zero, so the check below fails if getUcs() does not write to it.
    TyGePoint3d origin(9, 9, 9);
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    ASSERT_EQ(viewport.getUcs(origin, xAxis, yAxis), Tyrn::eOk);
    EXPECT_EQ(origin, TyGePoint3d::kOrigin);
    EXPECT_EQ(xAxis, TyGeVector3d::kXAxis);
    EXPECT_EQ(yAxis, TyGeVector3d::kYAxis);
    EXPECT_TRUE(viewport.isOn());
    EXPECT_FALSE(viewport.isLocked());
    EXPECT_TRUE(viewport.isUcsIconVisible());
    EXPECT_FALSE(viewport.isGridOn());
    EXPECT_TRUE(viewport.visualStyle().isNull());
}

TEST_F(ViewportTest, TheCustomScaleIsTheHeightOverTheViewHeight)
{
    TyDbViewport viewport;
    ASSERT_EQ(viewport.setHeight(50.0), Tyrn::eOk);
    ASSERT_EQ(viewport.setViewHeight(200.0), Tyrn::eOk);
    // 50 / 200 gives 0.25.
    EXPECT_EQ(viewport.customScale(), 0.25);
    ASSERT_EQ(viewport.setCustomScale(2.0), Tyrn::eOk);
    // Setting the scale moves the view height and leaves the height alone: 50 / 2 gives 25. With
    // the height then raised to 100, the scale becomes 100 / 25, which is 4.
    EXPECT_EQ(viewport.viewHeight(), 25.0);
    ASSERT_EQ(viewport.setHeight(100.0), Tyrn::eOk);
    EXPECT_EQ(viewport.customScale(), 4.0) << "the view height stays when the height changes";

    ASSERT_EQ(viewport.setHeight(0.0), Tyrn::eOk);
    EXPECT_EQ(viewport.customScale(), 0.0);
    // With a height of 0 a scale of 2 would need a view height of 0 / 2, which setViewHeight()
    // refuses as well. The answer is eNotApplicable and not eInvalidInput because the scale itself
    // is acceptable, and the view height stays 25.
    EXPECT_EQ(viewport.setCustomScale(2.0), Tyrn::eNotApplicable);
    EXPECT_EQ(viewport.viewHeight(), 25.0);
}

TEST_F(ViewportTest, SettersRefuseWhatNoViewportCanHold)
{
    const TyDbObjectId layer = addLayer(u"Walls");
    TyDbViewport viewport;
    // The snapshot is compared after all the refused calls, so a setter that stores a value and
    // then reports an error is caught.
    const ViewportFields before = fieldsOf(viewport);
    EXPECT_EQ(viewport.setWidth(-1.0), Tyrn::eInvalidInput);
    EXPECT_EQ(viewport.setHeight(-0.5), Tyrn::eInvalidInput);
    // NaN compares false with everything, so a plain test for a value below zero would let it
    // through.
    EXPECT_EQ(viewport.setHeight(std::nan("")), Tyrn::eInvalidInput);
    // Zero is refused here though setHeight() takes it, because the view height is the divisor of
    // the custom scale.
    EXPECT_EQ(viewport.setViewHeight(0.0), Tyrn::eInvalidInput);
    EXPECT_EQ(viewport.setCustomScale(-2.0), Tyrn::eInvalidInput);
    EXPECT_EQ(viewport.setViewDirection(TyGeVector3d()), Tyrn::eInvalidInput);
    EXPECT_EQ(viewport.setUcs(TyGePoint3d(1, 1, 1), TyGeVector3d(), TyGeVector3d::kYAxis), Tyrn::eInvalidInput);
    // The axes (1, 0, 0) and (1, 1, 0) have a dot product of 1, so they are not perpendicular.
    EXPECT_EQ(viewport.setUcs(TyGePoint3d(1, 1, 1), TyGeVector3d::kXAxis, TyGeVector3d(1, 1, 0)), Tyrn::eInvalidInput);
    // The first id is a real layer and the second is the layer table. The whole list must be
    // refused, without leaving the first layer frozen.
    EXPECT_EQ(viewport.freezeLayersInViewport(TyDbObjectIdArray{layer, db()->layerTableId()}), Tyrn::eInvalidInput);
    EXPECT_EQ(fieldsOf(viewport), before);
}

TEST_F(ViewportTest, LayersAreFrozenOnceAndThawedInTheViewport)
{
    const TyDbObjectId walls = addLayer(u"Walls");
    const TyDbObjectId doors = addLayer(u"Doors");
    const TyDbObjectId glass = addLayer(u"Glass");
    TyDbViewport viewport;
    ASSERT_EQ(viewport.freezeLayersInViewport(TyDbObjectIdArray{walls, doors}), Tyrn::eOk);
    // Walls is already frozen and must not be listed twice; glass goes to the end, so the order
    // stays walls, doors, glass.
    ASSERT_EQ(viewport.freezeLayersInViewport(TyDbObjectIdArray{glass, walls}), Tyrn::eOk);
    TyDbObjectIdArray frozen;
    viewport.getFrozenLayerList(frozen);
    EXPECT_EQ(frozen, (TyDbObjectIdArray{walls, doors, glass}));
    EXPECT_TRUE(viewport.isLayerFrozenInViewport(doors));

    // The current layer was not frozen in this viewport; thawing it is no error and changes
    // nothing.
    ASSERT_EQ(viewport.thawLayersInViewport(TyDbObjectIdArray{doors, db()->clayer()}), Tyrn::eOk);
    viewport.getFrozenLayerList(frozen);
    EXPECT_EQ(frozen, (TyDbObjectIdArray{walls, glass}));
    EXPECT_FALSE(viewport.isLayerFrozenInViewport(doors));
    ASSERT_EQ(viewport.thawAllLayersInViewport(), Tyrn::eOk);
    viewport.getFrozenLayerList(frozen);
    EXPECT_TRUE(frozen.isEmpty());
}

TEST_F(ViewportTest, TheUcsAxesAreKeptAsUnitVectors)
{
    TyDbViewport viewport;
    // The lengths 2 and 3 are divided out: (0, 2, 0) becomes (0, 1, 0), and (0, 0, -3) becomes (0,
    // 0, -1). The origin is a point and keeps its values.
    ASSERT_EQ(viewport.setUcs(TyGePoint3d(1, 2, 3), TyGeVector3d(0, 2, 0), TyGeVector3d(0, 0, -3)), Tyrn::eOk);
    TyGePoint3d origin;
    TyGeVector3d xAxis;
    TyGeVector3d yAxis;
    viewport.getUcs(origin, xAxis, yAxis);
    EXPECT_EQ(origin, TyGePoint3d(1, 2, 3));
    EXPECT_EQ(xAxis, TyGeVector3d::kYAxis);
    EXPECT_EQ(yAxis, -TyGeVector3d::kZAxis);
}

TEST_F(ViewportTest, BothFilingFormsCarryEveryField)
{
    TyDbObjectPointer<TyDbViewport> pViewport(addFullViewport(), TyDb::kForRead);
    const ViewportFields expected = fieldsOf(*pViewport);
    {
        SCOPED_TRACE("binary");
        TyDbMemoryDwgFiler filer(db());
        ASSERT_EQ(pViewport->dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbViewport read;
        ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        // No bytes may remain: a field that is written but not read would leave some, even if the
        // compared values happened to match.
        EXPECT_EQ(filer.bytesLeft(), 0u);
        EXPECT_EQ(fieldsOf(read), expected);
    }
    {
        SCOPED_TRACE("groups");
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(pViewport->dxfOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbViewport read;
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        EXPECT_TRUE(filer.atEOF());
        EXPECT_EQ(fieldsOf(read), expected);
    }
}

TEST_F(ViewportTest, EveryFieldComesBackFromSavedDrawings)
{
    const TyDbObjectId id = addFullViewport();
    ViewportFields expected;
    {
        // The viewport is closed at the end of this block, before the drawing is saved.
        TyDbObjectPointer<TyDbViewport> pViewport(id, TyDb::kForRead);
        expected = fieldsOf(*pViewport);
        EXPECT_EQ(pViewport->number(), 1);
    }
    ASSERT_EQ(db()->saveAs(pathOf("viewport.tydwg")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("viewport.tydxf")), Tyrn::eOk);
    struct Case {
        const char* what;
        Tyrn::ErrorStatus (TyDbDatabase::*read)(const char16_t*);
        const char* file;
    };
    const Case cases[] = {{"binary", &TyDbDatabase::readDwgFile, "viewport.tydwg"},
                          {"text", &TyDbDatabase::dxfIn, "viewport.tydxf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbDatabase reopened(false);
        ASSERT_EQ((reopened.*c.read)(pathOf(c.file)), Tyrn::eOk);
        TyDbObjectId reopenedId;
        // Ids do not carry over to another database, so the object is looked up by its handle;
        // false asks not to create an id for an unknown handle.
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedId, false, id.handle()), Tyrn::eOk);
        TyDbObjectPointer<TyDbViewport> pViewport(reopenedId, TyDb::kForRead);
        ASSERT_EQ(pViewport.openStatus(), Tyrn::eOk);
        EXPECT_EQ(fieldsOf(*pViewport), expected);
        EXPECT_EQ(pViewport->ownerId(), reopened.paperSpaceId());
        EXPECT_EQ(pViewport->number(), 1);
    }
}

TEST_F(ViewportTest, ADamagedFrozenLayerCountIsRefusedAndTheWidthKept)
{
    TyDbObjectPointer<TyDbViewport> pSource(addFullViewport(), TyDb::kForRead);
    // The same fields up to the count, then a count far beyond what the filer holds.
    TyDbMemoryDwgFiler damaged(db());
    // The base entity's fields come from a real viewport, and the rest are written by hand in the
    // order dwgInFields reads them. They are all acceptable values, so that the read gets as far
    // as the count.
    pSource->TyDbEntity::dwgOutFields(&damaged);
    damaged.writePoint3d(TyGePoint3d());
    // Three sizes in a row, the view height among them, so none may be zero or the read would be
    // refused too early.
    for (double value : {1.0, 1.0, 1.0})
        damaged.writeDouble(value);
    damaged.writePoint3d(TyGePoint3d());
    damaged.writeVector3d(TyGeVector3d::kZAxis);
    damaged.writeDouble(0.0);
    damaged.writePoint2d(TyGePoint2d());
    damaged.writePoint3d(TyGePoint3d());
    damaged.writeVector3d(TyGeVector3d::kXAxis);
    damaged.writeVector3d(TyGeVector3d::kYAxis);
    for (bool value : {true, false, true, false})
        damaged.writeBool(value);
    damaged.writeHardPointerId(TyDbObjectId());
    // The count claims 4294967280 layers while no id follows, so the read must end with
    // eEndOfFile.
    damaged.writeUInt32(0xFFFFFFF0u);
    damaged.rewind();

    TyDbViewport read;
    // 42 differs from the filed width and from the default, both 1.0, so it survives only if a
    // failed read leaves the viewport untouched.
    read.setWidth(42.0);
    EXPECT_EQ(read.dwgInFields(&damaged), Tyrn::eEndOfFile);
    EXPECT_EQ(read.width(), 42.0);
}

TEST_F(ViewportTest, AFiledViewportWithAZeroViewHeightIsRefused)
{
    TyDbObjectPointer<TyDbViewport> pSource(addFullViewport(), TyDb::kForRead);
    TyDbMemoryDxfFiler filer(db());
    ASSERT_EQ(pSource->dxfOutFields(&filer), Tyrn::eOk);
    TyString text = filer.toText();
    // Group 45 holds the view height, 128 from addFullViewport(). Matching the code line together
    // with the value keeps other numbers out, and the count of 1 proves that the text was really
    // changed.
    ASSERT_EQ(text.replace(TyString(u"\n 45\n128\n"), TyString(u"\n 45\n0\n")), 1) << text.utf8();
    TyDbMemoryDxfFiler damaged(db());
    ASSERT_EQ(damaged.fromText(text), Tyrn::eOk);
    TyDbViewport read;
    read.setWidth(42.0);
    // The text is well formed and parses, so the refusal has to come from the viewport's own check
    // of the value, with the width of 42 kept.
    EXPECT_EQ(read.dxfInFields(&damaged), Tyrn::eInvalidInput);
    EXPECT_EQ(read.width(), 42.0);
}
