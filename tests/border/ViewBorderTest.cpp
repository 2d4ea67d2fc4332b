// The view border: its records in both filings (file and undo filers, drawing version value 30
// or not, class version 0 or 1, refused records), following moves, turns and scalings with its
// viewport, keeping its frame when its view shows nothing, refusing scales it cannot divide by,
// its hit test and its audit.
#include "TyHvCaseFolder.h"
#include "TyHvEditingModuleStandIn.h"
#include "TyHvHost.h"
#include "TyHvRecordingEventReactor.h"
#include "TyHvWholeRecordChecks.h"

#include "action/TyDbAssocViewRepActionFactory.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbUndoController.h"
#include "db/TyDbViewport.h"
#include "ge/TyGeScale3d.h"
#include "output/TyDbViewRepBlockReference.h"
#include "output/TyDbViewRepLogical.h"
#include "pal/TyPal.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxRegistry.h"
#include "rx/TyRxModuleLoader.h"
#include "rx/TyRxService.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepInfo.h"
#include "viewutil/TyDbViewRepUtilSwitches.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

// Reaches the view's private making of its logical tree and the companions only its own
// generation sets.
class TyDbImpViewRepTestPeer {
public:
    // Making the tree is itself a step the tests use: giveBodies(0) goes through here to give the
    // view a logical tree that holds no bodies, which hit-tests differently from a view with no
    // tree at all.
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
    static void setViewBorderId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBorderId = id; }
    static void setViewBlockReferenceId(TyDbImpViewRep& imp, const TyDbObjectId& id) { imp.mViewBlockReferenceId = id; }
};

namespace {

constexpr double kPi = std::numbers::pi;

// Takes a freshly made entity, files it in the block and closes it, so the caller must not go on
// using its pointer but open the entity again through the id returned. A failed append is reported
// but does not stop the test.
TyDbObjectId appendTo(const TyDbObjectId& blockId, TyDbEntity* pEntity)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    TyDbObjectId id;
    EXPECT_EQ(pBlock->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    pEntity->close();
    return id;
}

// Index 0 picks the first corner and any other index the opposite one. If the border has no size,
// the expectation fails and a default point comes back, so the comparison that follows still runs.
TyGePoint3d corner(const TyDbViewBorder& border, int which)
{
    TyGePoint3d first;
    TyGePoint3d opposite;
    EXPECT_EQ(border.getSize(first, opposite), Tyrn::eOk);
    return which == 0 ? first : opposite;
}

// The limit is a distance, so it covers all three coordinates at once. A coordinate that is not a
// number fails too, since no comparison with it holds.
void expectNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_LT(actual.distanceTo(expected), 1e-6) << actual.x << " " << actual.y << " " << actual.z;
}

}

// A view on the paper-space layout with its viewport (centred at (100, 100), 40 x 30, at 1:1), a
// view block reference drawn in it, an action made by the factory, and its border: a 40 x 30
// frame about the viewport's centre at the 1:1 annotation scale.
class ViewBorderTest : public ::testing::Test {
protected:
    // The order matters: the host runs before the database is made, the viewport has its id before
    // the border names it, and the border and the view block reference have theirs before the view
    // names them. The factory comes last because it ties the border and the view together.
    void SetUp() override
    {
        TyHvHost::start();
        mpDatabase = std::make_unique<TyDbDatabase>();
        auto* pViewport = new TyDbViewport;
        pViewport->setCenterPoint({100, 100, 0});
        pViewport->setWidth(40);
        pViewport->setHeight(30);
        // The view height equals the paper height of 30, which makes the viewport's scale 30 / 30
        // = 1.
        pViewport->setViewHeight(30);
        mViewportId = appendTo(db()->paperSpaceId(), pViewport);
        auto* pBorder = new TyDbViewBorder;
        ASSERT_EQ(pBorder->setViewportId(mViewportId), Tyrn::eOk);
        // Half of 40 x 30 to each side of (100, 100) gives x from 80 to 120 and y from 85 to 115.
        // The hit test and the recalculation test rely on these very numbers.
        ASSERT_EQ(pBorder->setSize({80, 85, 0}, {120, 115, 0}), Tyrn::eOk);
        mBorderId = appendTo(db()->paperSpaceId(), pBorder);
        auto* pView = new TyDbViewRep;
        // Adding the view to the database leaves it open, so its companions can be set through the
        // same pointer until the close below.
        ASSERT_EQ(db()->addTyDbObject(mViewId, pView), Tyrn::eOk);
        TyDbImpViewRepTestPeer::setViewBorderId(*TyDbImpViewRep::of(pView), mBorderId);
        auto* pReference = new TyDbViewRepBlockReference;
        // The reference is placed in model space, while the viewport it names as its owner is in
        // paper space.
        pReference->setOwnerViewportId(mViewportId);
        TyDbImpViewRepTestPeer::setViewBlockReferenceId(*TyDbImpViewRep::of(pView),
                                                        appendTo(db()->modelSpaceId(), pReference));
        pView->close();
        TyDbObjectId bodyId;
        TyDbObjectId actionId;
        TyDbAssocViewRepActionFactory::instance()->createViewRepActionBodyInstance(mBorderId, TyDbObjectId(), mViewId,
                                                                                   bodyId, actionId);
        // The factory reports through its two id arguments, so a null action id is the sign that
        // nothing was made. A fatal failure here keeps the test's body from running on half a
        // setup.
        ASSERT_FALSE(actionId.isNull());
        // The border was closed when it was appended, so it is opened anew here. The scale is
        // looked up in this database's own list, and the transform test expects to find it as
        // "1:1" wherever the scale does not change.
        TyDbObjectPointer<TyDbViewBorder> pOpened(mBorderId, TyDb::kForWrite);
        ASSERT_EQ(TyDbImpViewBorder::of(pOpened)->setStandardScale(scaleNamed(u"1:1")), Tyrn::eOk);
    }

    // The database goes first, while the host that its objects were made under is still running.
    void TearDown() override
    {
        mpDatabase.reset();
        TyHvHost::stop();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }

    // A name the drawing does not list fails the expectation and gives a null id. Callers that
    // mean "no standard scale" therefore compare with an empty id and do not ask here.
    TyDbObjectId scaleNamed(const char16_t* name)
    {
        TyDbObjectId id;
        db()->objectContextManager()->contextCollection(kTyDbAnnotationScalesCollection)->getContext(name, id);
        EXPECT_FALSE(id.isNull());
        return id;
    }

    // The offset is asked for the paper space's layout instead of being written out as a number,
    // so the expected sizes follow whatever the layout gives.
    double borderOffset()
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pPaperSpace(db()->paperSpaceId(), TyDb::kForRead);
        return TyDbViewRepUtil::getViewBorderOffset(pPaperSpace->getLayoutId());
    }

    // The logical tree is fetched before the loop, so a count of 0 still makes the tree and merely
    // adds no body. Bodies are numbered from 1, and calls add up: giveBodies(0) followed by
    // giveBodies(1) leaves one body.
    void giveBodies(int count)
    {
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
        TyDbViewRepLogical* pLogical = TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView));
        for (int body = 1; body <= count; ++body)
            pLogical->addBodyInstanceRep(uint64_t(body));
    }

    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mViewportId;
    TyDbObjectId mBorderId;
    TyDbObjectId mViewId;
};

namespace {

// A record of the border written by hand: the entity's part of `pBase`, then the border's
// fields as a reader of class version `version` finds them, for a filer of `filerType` and
// drawing version value `drawingVersion`.
struct HandRecord {
    // These three values decide the layout between them: the filer type picks the form of the
    // outline, class version 0 ends the record early, and drawing version value 30 drops the scale
    // id.
    uint16_t version;
    TyDb::FilerType filerType;
    int drawingVersion;
};

// The fields carry no tags in a binary record, so the order of the writes is the format. A field
// moved here would be read as its neighbour.
void writeHandRecord(TyDbDwgFiler& filer, const TyDbViewBorder* pBase, const HandRecord& record,
                     const TyDbObjectId& viewportId, const TyDbObjectId& scaleId)
{
    // The qualified call writes the entity's part alone. A plain call would reach the border's own
    // override and write a whole record before the hand-made one.
    pBase->TyDbEntity::dwgOutFields(&filer);
    filer.writeUInt16(record.version);
    // A file record holds only two opposite corners, but an undo record holds the whole outline as
    // a closed polyline. Both branches describe the same frame, (1, 2) to (41, 32), so one set of
    // expectations serves both.
    if (record.filerType == TyDb::kFileFiler) {
        filer.writePoint2d({1, 2});
        filer.writePoint2d({41, 32});
    } else {
        TyDbPolyline outline;
        // The corners go round the frame in order, so the first and the third are the two points
        // of the file record.
        const TyGePoint2d corners[4] = {{1, 2}, {41, 2}, {41, 32}, {1, 32}};
        for (unsigned int i = 0; i < 4; ++i)
            outline.addVertexAt(i, corners[i], 0.0, -1.0, -1.0);
        outline.setClosed(true);
        outline.dwgOutFields(&filer);
    }
    filer.writeSoftPointerId(viewportId);
    // One vector carries both scale and rotation: its length 0.5 is the scale, and its direction
    // along +y is a turn of a quarter, kPi / 2.
    filer.writeVector2d({0, 0.5});
    if (record.version == 0)
        return;
    // The position is set well away from the frame's centre (21, 17), so a reader that fell back
    // on the centre by mistake would be noticed.
    filer.writePoint2d({7, 8});
    if (record.drawingVersion != 30)
        filer.writeHardPointerId(scaleId);
}

}

// Two filer types, two drawing versions and two class versions give eight records, all read into
// the same border one after the other. Each read must therefore also replace what the one before
// it left.
TEST_F(ViewBorderTest, BinaryRecordsOfEitherFilerDrawingVersionAndClassVersionReadWhole)
{
    const TyDbObjectId scaleId = scaleNamed(u"1:2");
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
    const TyDb::FilerType filerTypes[] = {TyDb::kFileFiler, TyDb::kUndoFiler};
    const int drawingVersions[] = {30, TyDb::kDHL_CURRENT};
    for (const TyDb::FilerType filerType : filerTypes) {
        for (const int drawingVersion : drawingVersions) {
            for (const uint16_t version : {uint16_t(0), uint16_t(1)}) {
                SCOPED_TRACE(testing::Message() << "filer " << filerType << ", drawing version " << drawingVersion
                                                << ", class version " << version);
                const HandRecord hand{version, filerType, drawingVersion};
                TyDbMemoryDwgFiler record(db(), filerType);
                // The version has to be set before anything is written, because the reader
                // consults the filer for it when deciding whether a scale id follows.
                record.setDwgVersion(TyDb::TyDbDwgVersion(drawingVersion));
                writeHandRecord(record, pBorder.object(), hand, mViewportId, scaleId);
                record.rewind();
                ASSERT_EQ(pBorder->dwgInFields(&record), Tyrn::eOk);

                expectNear(corner(*pBorder, 0), {1, 2, 0});
                expectNear(corner(*pBorder, 1), {41, 32, 0});
                EXPECT_EQ(pBorder->viewportId(), mViewportId);
                EXPECT_DOUBLE_EQ(pBorder->scale(), 0.5);
                EXPECT_DOUBLE_EQ(pBorder->rotationAngle(), kPi / 2);
                // Version 0 has no position: the frame's centre stands in; nor a scale id.
                expectNear(pBorder->insertionPoint(), version == 0 ? TyGePoint3d(21, 17, 0) : TyGePoint3d(7, 8, 0));
                // The file filer's last record sets the scale id, and the next one, an undo record
                // of drawing version 30, has none. Expecting a null id there shows that a read
                // without a scale clears the old one.
                const bool filesScale = version == 1 && drawingVersion != 30;
                EXPECT_EQ(TyDbImpViewBorder::of(pBorder)->standardScaleId(), filesScale ? scaleId : TyDbObjectId());

                // What the border writes for the same filer is what it read.
                if (version == 1) {
                    // Only class version 1 is compared, since a version 0 record lacks fields that
                    // the border writes. The comparison is byte for byte, so a direction that came
                    // back as merely nearly (0, 0.5) would fail.
                    TyDbMemoryDwgFiler written(db(), filerType);
                    written.setDwgVersion(TyDb::TyDbDwgVersion(drawingVersion));
                    ASSERT_EQ(pBorder->dwgOutFields(&written), Tyrn::eOk);
                    EXPECT_EQ(std::vector<uint8_t>(written.data(), written.data() + written.size()),
                              std::vector<uint8_t>(record.data(), record.data() + record.size()));
                }
            }
        }
    }
}

// A refused read must leave the border exactly as it was, so each refusal is followed by a
// comparison of the whole record and not of single fields.
TEST_F(ViewBorderTest, BinaryRecordsCutDamagedOrNewerAreRefusedAndChangeNothing)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
    for (const TyDb::FilerType filerType : {TyDb::kFileFiler, TyDb::kUndoFiler}) {
        SCOPED_TRACE(filerType);
        TyDbMemoryDwgFiler whole(db(), filerType);
        ASSERT_EQ(pBorder->dwgOutFields(&whole), Tyrn::eOk);
        const std::vector<uint8_t> record(whole.data(), whole.data() + whole.size());
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pBorder.object());
        // The cuts run from an empty record to one that is a single byte short; the full length is
        // left out because that one must read. This places the end of data inside and between all
        // the fields.
        for (size_t cut = 0; cut < record.size(); ++cut) {
            TyDbMemoryDwgFiler filer(db(), filerType);
            filer.setData(record.data(), cut);
            EXPECT_NE(pBorder->dwgInFields(&filer), Tyrn::eOk) << cut;
            // This one is fatal where the check above is not: once a cut has changed the border,
            // every later comparison in the loop would fail for the same reason.
            ASSERT_EQ(TyHvWholeRecord::binaryRecordOf(pBorder.object()), before) << cut;
        }
    }
    // Each case has one fault in an otherwise complete record, so the status names that fault and
    // not a shortage of data.
    struct Case {
        const char* what;
        uint16_t version;
        TyGeVector2d direction;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"a newer class version", 2, {1, 0}, Tyrn::eMakeMeProxy},
        {"a direction of no length", 1, {0, 0}, Tyrn::eInvalidInput},
        {"a direction not finite", 1, {std::numeric_limits<double>::quiet_NaN(), 0}, Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pBorder.object());
        // The outline is written below as two points, the form of a file record, so this filer
        // must stay one of the file kind.
        TyDbMemoryDwgFiler filer(db());
        pBorder->TyDbEntity::dwgOutFields(&filer);
        filer.writeUInt16(c.version);
        filer.writePoint2d({0, 0});
        filer.writePoint2d({1, 1});
        filer.writeSoftPointerId(mViewportId);
        // The direction's length is the scale and its angle the rotation. With (0, 0) the scale
        // would be 0 and there would be no angle to take.
        filer.writeVector2d(c.direction);
        filer.writePoint2d({0, 0});
        filer.writeHardPointerId(TyDbHardPointerId());
        filer.rewind();
        EXPECT_EQ(pBorder->dwgInFields(&filer), c.expected);
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pBorder.object()), before);
    }
}

namespace {

// The groups of a text record after the entity's part, each left out or changed as a case asks.
struct TextRecord {
    // The defaults make a whole record, so an empty initializer in the case table means that
    // nothing is left out.
    bool subclass = true;
    int16_t version = 1;
    bool viewport = true;
    bool scale = true;
};

// Groups are written in the order the reader wants them. Leaving one out makes the reader meet the
// next group's code in its place, which is how the cases provoke their refusals.
void writeTextRecord(TyDbDxfFiler& filer, const TyDbViewBorder* pBase, const TextRecord& record,
                     const TyDbObjectId& viewportId, const TyDbObjectId& scaleId)
{
    pBase->TyDbEntity::dxfOutFields(&filer);
    if (record.subclass)
        filer.writeSubclassData(u"TyDbViewBorder");
    filer.writeInt16(70, record.version);
    filer.writePoint2d(10, {1, 2});
    filer.writePoint2d(11, {41, 32});
    if (record.viewport)
        filer.writeObjectId(330, viewportId);
    // All four numbers share group code 40, so only their order tells them apart: the direction
    // (2, 0), which gives scale 2 and no turn, then the position (7, 8). They are written for
    // class version 0 too, whose reader stops after the direction.
    for (const double value : {2.0, 0.0, 7.0, 8.0})
        filer.writeDouble(40, value);
    if (record.scale)
        filer.writeObjectId(340, scaleId);
    // What follows the border's fields in a drawing.
    filer.writeString(1, u"next");
}

}

// The refusals have different statuses: a missing subclass marker, a newer class version, a group
// out of sequence and an unsupported filer type can each be told from the others.
TEST_F(ViewBorderTest, TextRecordsReadWholeAndMissingGroupsAreRefused)
{
    const TyDbObjectId scaleId = scaleNamed(u"2:1");
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
    struct Case {
        const char* what;
        TyDb::FilerType filerType;
        int drawingVersion;
        TextRecord record;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"whole", TyDb::kFileFiler, TyDb::kDHL_CURRENT, {}, Tyrn::eOk},
        {"drawing version 30 files no scale", TyDb::kFileFiler, 30, {true, 1, true, false}, Tyrn::eOk},
        {"class version 0 ends after the direction", TyDb::kFileFiler, TyDb::kDHL_CURRENT, {true, 0, true, false},
         Tyrn::eOk},
        {"a filer of entity data lists", TyDb::kBagFiler, TyDb::kDHL_CURRENT, {}, Tyrn::eNotImplementedYet},
        {"no subclass marker", TyDb::kFileFiler, TyDb::kDHL_CURRENT, {false, 1, true, true}, Tyrn::eMissingDxfField},
        {"a newer class version", TyDb::kFileFiler, TyDb::kDHL_CURRENT, {true, 2, true, true}, Tyrn::eMakeMeProxy},
        {"no viewport group", TyDb::kFileFiler, TyDb::kDHL_CURRENT, {true, 1, false, true}, Tyrn::eBadDxfSequence},
        {"no scale group", TyDb::kFileFiler, TyDb::kDHL_CURRENT, {true, 1, true, false}, Tyrn::eBadDxfSequence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before each read because the accepted cases change the border; a refused one must
        // leave what the last accepted one put there.
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pBorder.object());
        TyDbMemoryDxfFiler filer(db(), c.filerType);
        filer.setDwgVersion(TyDb::TyDbDwgVersion(c.drawingVersion));
        writeTextRecord(filer, pBorder.object(), c.record, mViewportId, scaleId);
        filer.rewind();
        ASSERT_EQ(pBorder->dxfInFields(&filer), c.expected);
        if (c.expected != Tyrn::eOk) {
            EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pBorder.object()), before);
            continue;
        }
        expectNear(corner(*pBorder, 1), {41, 32, 0});
        EXPECT_EQ(pBorder->viewportId(), mViewportId);
        EXPECT_DOUBLE_EQ(pBorder->scale(), 2.0);
        // Version 0 has no position, so the frame's centre is used: ((1 + 41) / 2, (2 + 32) / 2) =
        // (21, 17).
        expectNear(pBorder->insertionPoint(), c.record.version == 0 ? TyGePoint3d(21, 17, 0) : TyGePoint3d(7, 8, 0));
        EXPECT_EQ(TyDbImpViewBorder::of(pBorder)->standardScaleId(), c.record.scale ? scaleId : TyDbObjectId());
        // The record the border writes for the same filer reads back into it alike.
        TyDbMemoryDxfFiler written(db(), c.filerType);
        // The written record must be for the same drawing version as the filer that reads it back.
        // With version 30 the border writes no scale id, and the reader must not look for one.
        written.setDwgVersion(TyDb::TyDbDwgVersion(c.drawingVersion));
        ASSERT_EQ(pBorder->dxfOutFields(&written), Tyrn::eOk);
        // The binary record serves as the measure on both sides, so that a value lost on the way
        // through text shows up even if no getter above asks for it.
        const std::vector<uint8_t> read = TyHvWholeRecord::binaryRecordOf(pBorder.object());
        written.rewind();
        ASSERT_EQ(pBorder->dxfInFields(&written), Tyrn::eOk);
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pBorder.object()), read);
    }
    // The text is taken while the border still holds the last accepted case, the frame from (1, 2)
    // to (41, 32). The frame is then changed to 5 x 5, so that a read which takes effect can be
    // told from one that was refused.
    const TyString whole = TyHvWholeRecord::textRecordOf(pBorder.object());
    ASSERT_EQ(pBorder->setSize({0, 0, 0}, {5, 5, 0}), Tyrn::eOk);
    TyHvWholeRecord::expectEveryFailingReadAnswered(pBorder.object(), whole);
}

TEST_F(ViewBorderTest, ATransformMovesTurnsOrScalesTheBorderWithItsViewport)
{
    // The expected sizes in the scaling cases are built from this value, so it is read before the
    // table is made.
    const double offset = borderOffset();
    {
        // The viewport first fitted to the frame.
        TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
        ASSERT_EQ(pBorder->transformBy(TyGeMatrix3d::kIdentity), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        TyGeMatrix3d transform;
        Tyrn::ErrorStatus expected;
        TyGePoint3d center;
        double width;
        double height;
        double scale;
        double rotation;
        // A null name means that no standard scale is left on the border, as when its scale
        // matches none in the drawing.
        const char16_t* scaleName;
        bool viewportOn;
    };
    const TyGePoint3d center(100, 100, 0);
    // Scaling acts on the view and not on the margin around it: the offset is taken off, the rest
    // is scaled, and the offset is put back. With an offset of 10, say, a width of 40 scaled by 2
    // would become (40 - 10) * 2 + 10 = 70, not 80. The turn that is 1e-7 short of full must count
    // as no turn, leaving the viewport on.
    const Case cases[] = {
        {"translation", TyGeMatrix3d::translation({10, -5, 0}), Tyrn::eOk, {110, 95, 0}, 40, 30, 1, 0, u"1:1", true},
        {"uniform scaling by 2", TyGeMatrix3d::scaling(2.0, center), Tyrn::eOk, center, (40 - offset) * 2 + offset,
         (30 - offset) * 2 + offset, 2, 0, u"2:1", true},
        // The drawing has no 3:1 scale: the view becomes custom-scaled.
        {"uniform scaling by 3", TyGeMatrix3d::scaling(3.0, center), Tyrn::eOk, center, (40 - offset) * 3 + offset,
         (30 - offset) * 3 + offset, 3, 0, nullptr, true},
        {"a quarter turn", TyGeMatrix3d::rotation(kPi / 2, TyGeVector3d::kZAxis, center), Tyrn::eOk, center, 30, 40, 1,
         kPi / 2, u"1:1", false},
        {"nearly a full turn", TyGeMatrix3d::rotation(2 * kPi - 1e-7, TyGeVector3d::kZAxis, center), Tyrn::eOk,
         center, 40, 30, 1, 0, u"1:1", true},
        {"non-uniform scaling", TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1), center), Tyrn::eCannotScaleNonUniformly,
         center, 40, 30, 1, 0, u"1:1", true},
        {"a mirror", TyGeMatrix3d::scaling(TyGeScale3d(-1, 1, 1), center), Tyrn::eNotApplicable, center, 40, 30, 1, 0,
         u"1:1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an undo group of its own, so a single undo afterwards takes back the
        // border and its viewport together.
        db()->undoController()->startUndoGroup();
        std::vector<uint8_t> before;
        {
            // This scope closes the border before the viewport is examined and before the undo
            // runs, which has to be able to change both.
            TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
            before = TyHvWholeRecord::binaryRecordOf(pBorder.object());
            ASSERT_EQ(pBorder->transformBy(c.transform), c.expected);
            if (c.expected != Tyrn::eOk) {
                EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pBorder.object()), before);
            }
            expectNear(pBorder->centerPoint3d(false), c.center);
            expectNear(pBorder->insertionPoint(), c.center);
            // The sign is dropped because a turn can swap the corners' order: a quarter turn about
            // (100, 100) takes (80, 85) to (115, 80) and (120, 115) to (85, 120), so the
            // difference along x is -30.
            EXPECT_NEAR(std::fabs(pBorder->width()), c.width, 1e-5);
            EXPECT_NEAR(std::fabs(pBorder->height()), c.height, 1e-5);
            EXPECT_NEAR(pBorder->scale(), c.scale, 1e-12);
            EXPECT_NEAR(pBorder->rotationAngle(), c.rotation, 1e-9);
            EXPECT_EQ(TyDbImpViewBorder::of(pBorder)->standardScaleId(),
                      c.scaleName ? scaleNamed(c.scaleName) : TyDbObjectId());
        }
        TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForRead);
        expectNear(pViewport->centerPoint(), c.center);
        EXPECT_EQ(pViewport->isOn(), c.viewportOn);
        EXPECT_NEAR(pViewport->width(), c.width, 1e-5);
        EXPECT_NEAR(pViewport->height(), c.height, 1e-5);
        // The view height is measured in the model, so the viewport's paper height is divided by
        // the scale. After the quarter turn that is 40 / 1 = 40.
        EXPECT_NEAR(pViewport->viewHeight(), c.height / c.scale, 1e-5);
        if (!c.viewportOn) {
            // The viewport's coordinate system turns back against the border, its twist with it.
            TyGePoint3d origin;
            TyGeVector3d xAxis;
            TyGeVector3d yAxis;
            ASSERT_EQ(pViewport->getUcs(origin, xAxis, yAxis), Tyrn::eOk);
            EXPECT_LT((xAxis - TyGeVector3d(0, -1, 0)).length(), 1e-9);
            EXPECT_NEAR(pViewport->twistAngle(), kPi / 2, 1e-9);
        }
        // Closed by hand, since the pointer would otherwise keep the viewport open until the end
        // of the round, past the undo.
        pViewport.close();
        db()->undoController()->endUndoGroup();
        // The next case starts from the border and viewport as they were.
        if (c.expected == Tyrn::eOk) {
            // Only an accepted transform is undone. A refused one has been shown to change
            // nothing, so the border already stands as the next case needs it.
            ASSERT_EQ(db()->undoController()->undo(), Tyrn::eOk);
        }
    }
}

// The call is repeated because a frame that creeps a little each time would show more clearly
// after three calls than after one.
TEST_F(ViewBorderTest, RecalculatingAViewThatShowsNothingKeepsTheFrameAsItIs)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time);
        // The view has no sketch block reference: nothing to fit the frame around.
        EXPECT_NE(pBorder->recalculateBorder(), Tyrn::eOk);
        expectNear(corner(*pBorder, 0), {80, 85, 0});
        // It grew by half the border offset at every call.
        expectNear(corner(*pBorder, 1), {120, 115, 0});
    }
    // A border that was never given a viewport or a size is refused as well, and stays without a
    // size: its corners cannot be asked for and its width is 0.
    TyDbViewBorder fresh;
    EXPECT_NE(fresh.recalculateBorder(), Tyrn::eOk);
    TyGePoint3d first;
    TyGePoint3d opposite;
    EXPECT_EQ(fresh.getSize(first, opposite), Tyrn::eNotApplicable);
    EXPECT_DOUBLE_EQ(fresh.width(), 0.0);
}

// Zero, a negative number, a value that is not a number and infinity are all refused on both ways
// in, through the border itself and through its view.
TEST_F(ViewBorderTest, AScaleItCannotDivideByIsRefusedAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
    for (const double scale : {0.0, -1.0, nan, infinity}) {
        SCOPED_TRACE(scale);
        const std::vector<uint8_t> before = TyHvWholeRecord::binaryRecordOf(pBorder.object());
        EXPECT_EQ(pBorder->setScale(scale), Tyrn::eInvalidInput);
        {
            // The view's implementation takes the bad value itself; the refusal is the border's,
            // when it is asked to copy the scale. The view keeps the value afterwards, but the
            // border still answers 1.
            TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
            TyDbImpViewRep::of(pView)->setScale(scale);
            EXPECT_EQ(TyDbImpViewBorder::of(pBorder)->setScaleFromViewRep(TyDbImpViewRep::of(pView)),
                      Tyrn::eInvalidInput);
        }
        EXPECT_EQ(TyHvWholeRecord::binaryRecordOf(pBorder.object()), before);
        EXPECT_DOUBLE_EQ(pBorder->scale(), 1.0);
    }
    // A scaling by 0 gives the same status as an uneven one, so callers see one answer for
    // transforms that have no usable single factor.
    EXPECT_EQ(pBorder->transformBy(TyGeMatrix3d::scaling(0.0, {100, 100, 0})), Tyrn::eCannotScaleNonUniformly);
    // The same scale set again makes the view custom-scaled.
    EXPECT_EQ(pBorder->setScale(1.0), Tyrn::eOk);
    // setStandardScale(1:1) in SetUp gave the border an id, so a null one here shows that setScale
    // drops the link even when the number stays 1.
    EXPECT_TRUE(TyDbImpViewBorder::of(pBorder)->standardScaleId().isNull());
}

// There are three states to tell apart: no logical tree is never hit, a tree without bodies is hit
// within a square about the centre, and a tree with bodies is hit within the frame.
TEST_F(ViewBorderTest, AHitIsStrictlyInsideTheFrameOrTheSquareOfAViewWithoutBodies)
{
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
        EXPECT_FALSE(pBorder->hitTest({100, 100, 0})) << "a view without logical tree is never hit";
    }
    // The square's expected size holds for a metric drawing, so the measurement is set before any
    // point is tried.
    ASSERT_EQ(db()->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    // Makes the tree but puts no body in it, which moves the view from the first state to the
    // second.
    giveBodies(0);
    struct Case {
        TyGePoint3d point;
        bool withBodies;
        bool hit;
    };
    // Without bodies the square reaches 25 to each side of (100, 100): 124.9 is inside, 125 is on
    // the edge and misses. With a body the frame counts, x from 80 to 120 and y from 85 to 115, so
    // (81, 86) hits while (80, 100) and (100, 115) lie on edges and miss.
    const Case cases[] = {
        {{100, 100, 0}, false, true},  {{124.9, 124.9, 0}, false, true}, {{125, 100, 0}, false, false},
        {{81, 86, 0}, true, true},     {{80, 100, 0}, true, false},      {{119.9, 114.9, 0}, true, true},
        {{100, 115, 0}, true, false},  {{130, 100, 0}, true, false},
    };
    // The round without bodies has to come first, since bodies are only ever added here.
    for (const bool withBodies : {false, true}) {
        if (withBodies)
            giveBodies(1);
        TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
        for (const Case& c : cases) {
            if (c.withBodies == withBodies) {
                EXPECT_EQ(pBorder->hitTest(c.point), c.hit) << c.point.x << " " << c.point.y;
            }
        }
    }
}

TEST_F(ViewBorderTest, TheAuditErasesABorderWithoutAViewportOnlyWhenFixing)
{
    // This border is filed like any other but never given a viewport, which is the one thing the
    // audit should find wrong with it.
    const TyDbObjectId viewportlessId = appendTo(db()->paperSpaceId(), new TyDbViewBorder);
    struct Case {
        TyDbObjectId borderId;
        int pass;
        bool fix;
        Tyrn::ErrorStatus expected;
        int errors;
        bool erased;
    };
    // The first pass leaves the border alone, and a second pass without fixing counts the error
    // but erases nothing. The case that erases comes last, because the ones before it need the
    // border still there.
    const Case cases[] = {
        {mBorderId, 2, true, Tyrn::eOk, 0, false},
        {viewportlessId, 1, true, Tyrn::eOk, 0, false},
        {viewportlessId, 2, false, Tyrn::eAuditErrorsFound, 1, false},
        {viewportlessId, 2, true, Tyrn::eAuditFixedAll, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass << (c.fix ? " fixing" : " reporting"));
        TyDbAuditInfo info(c.fix);
        info.setAuditPass(c.pass);
        TyDbObjectPointer<TyDbViewBorder> pBorder(c.borderId, TyDb::kForWrite);
        EXPECT_EQ(pBorder->audit(&info), c.expected);
        EXPECT_EQ(info.numErrors(), c.errors);
        // The number of fixes equals the number of errors when fixing and is 0 when only
        // reporting.
        EXPECT_EQ(info.numFixes(), c.fix ? c.errors : 0);
        EXPECT_EQ(pBorder->isErased(), c.erased);
    }
}

TEST_F(ViewBorderTest, MarkersNameTheFramesEdgesAndTheCurvesOfTheView)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
    // The path leads from the border to its view, and the same stack must come back in each path
    // that is found.
    const TyDbObjectIdArray stack{mBorderId, mViewId};
    struct Case {
        TyDb::SubentType type;
        TyGsMarker marker;
        Tyrn::ErrorStatus expected;
        TyDbSubentId subent;
    };
    // Markers 2 and 4 belong to the frame and can be asked for as an edge or a vertex. 77 is
    // beyond them and stands for a curve of the view, which is an edge only; asking for it by
    // class also gives the edge. Marker 0 names nothing and is refused.
    const Case cases[] = {
        {TyDb::kEdgeSubentType, 2, Tyrn::eOk, {TyDb::kEdgeSubentType, 2}},
        {TyDb::kVertexSubentType, 4, Tyrn::eOk, {TyDb::kVertexSubentType, 4}},
        {TyDb::kEdgeSubentType, 77, Tyrn::eOk, {TyDb::kEdgeSubentType, 77}},
        {TyDb::kClassSubentType, 77, Tyrn::eOk, {TyDb::kEdgeSubentType, 77}},
        {TyDb::kFaceSubentType, 2, Tyrn::eInvalidInput, {}},
        {TyDb::kVertexSubentType, 77, Tyrn::eInvalidInput, {}},
        {TyDb::kEdgeSubentType, 0, Tyrn::eInvalidInput, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.marker);
        TyArray<TyDbFullSubentPath> paths;
        ASSERT_EQ(pBorder->getSubentPathsAtGsMarker(c.type, c.marker, TyGePoint3d(), TyGeMatrix3d(), paths, stack),
                  c.expected);
        if (c.expected != Tyrn::eOk) {
            EXPECT_TRUE(paths.isEmpty());
            continue;
        }
        ASSERT_EQ(paths.length(), 1);
        EXPECT_EQ(paths[0], TyDbFullSubentPath(stack, c.subent));
        TyArray<TyGsMarker> markers;
        // The way back must give the marker that was started from, even where the type changed on
        // the way: 77 asked for as a class becomes edge 77, and that path gives 77 again.
        ASSERT_EQ(pBorder->getGsMarkersAtSubentPath(paths[0], markers), Tyrn::eOk);
        EXPECT_EQ(markers, TyArray<TyGsMarker>{c.marker});
    }
}

TEST_F(ViewBorderTest, TheInsertionPointIsNoGripWhileTheEditingModuleHasAPartOfTheBorderSelected)
{
    // The module is copied into a folder made for this test and that folder is added to the search
    // path, so loading it by its bare file name finds this copy.
    TyHvCaseFolder folder;
    folder.copySibling("TyDezirOzoOE.emod");
    TyModuleSearchPath::addFolder(folder.path().string());
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
    const TyGePoint3dArray insertionPoint{{100, 100, 0}};
    TyGePoint3dArray grips;
    ASSERT_EQ(pBorder->getGripPoints(grips), Tyrn::eOk);
    EXPECT_EQ(grips, insertionPoint) << "without the user-interface service nothing is selected";
    // Asking for grips must not bring the module in by itself, so this is checked after the first
    // question and before the test loads it.
    EXPECT_FALSE(tyrxAppIsLoaded(TyHvEditingModuleStandIn::kFileName));

    // The border takes the selection into account only once this service is registered, so from
    // here on the module is asked.
    ASSERT_NE(tyrxRegisterService(u"TYHALVORNUI"), nullptr);
    ASSERT_TRUE(tyrxLoadModule(TyHvEditingModuleStandIn::kFileName, false));
    // Selected comes before not selected, so an answer kept from the first round would hide the
    // grip in the second and fail.
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        ASSERT_TRUE(TyHvEditingModuleStandIn::setBorderSubSelected(selected));
        // Emptied so that the comparison sees only what this call gives. The stretch points are
        // asked for here and the grip points above, which holds both to the same rule.
        grips.removeAll();
        ASSERT_EQ(pBorder->getStretchPoints(grips), Tyrn::eOk);
        EXPECT_EQ(grips, selected ? TyGePoint3dArray() : insertionPoint);
        EXPECT_EQ(TyHvEditingModuleStandIn::borderAsked(), pBorder.object());
        EXPECT_EQ(TyHvEditingModuleStandIn::timesBorderAsked(), 1) << "the answer is asked anew every time";
    }
    // The border is closed before the module is unloaded, and the service is then taken out and
    // deleted, so that later tests in the same process start without either.
    pBorder.close();
    EXPECT_TRUE(tyrxUnloadModule(TyHvEditingModuleStandIn::kFileName));
    delete tyrxServiceDictionary()->remove(u"TYHALVORNUI");
}

// Every way the host moves grips or stretch points moves the whole border by the offset.
TEST_F(ViewBorderTest, MovingItsGripsInAnyFormMovesTheBorderByTheOffset)
{
    using Move = Tyrn::ErrorStatus (*)(TyDbViewBorder&, const TyGeVector3d&);
    // Each entry wraps one overload in a lambda without captures, which converts to a plain
    // function pointer, so the loop can run the different signatures alike.
    const struct {
        const char* form;
        Move move;
    } cases[] = {
        {"grip indices", [](TyDbViewBorder& b, const TyGeVector3d& d) { return b.moveGripPointsAt(TyArray<int>{0}, d); }},
        {"stretch indices", [](TyDbViewBorder& b, const TyGeVector3d& d) { return b.moveStretchPointsAt(TyArray<int>{0}, d); }},
        {"grip records", [](TyDbViewBorder& b, const TyGeVector3d& d) { return b.moveGripPointsAt(TyDbVoidPtrArray{nullptr}, d, 0); }},
    };
    // The moves add up, since nothing is undone between cases: the grip is expected at (105, 97),
    // then (110, 94), then (115, 91). A form that moved nothing, or moved twice, would be noticed
    // at its own step.
    TyGePoint3d expected(100, 100, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const TyGeVector3d offset(5, -3, 0);
        TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
        ASSERT_EQ(c.move(*pBorder, offset), Tyrn::eOk);
        expected += offset;
        TyGePoint3dArray grips;
        ASSERT_EQ(pBorder->getGripPoints(grips), Tyrn::eOk);
        ASSERT_EQ(grips.length(), 1);
        EXPECT_TRUE(grips[0].isEqualTo(expected));
    }
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
    // The overload that fills grip records succeeds but gives none, while the plain overload above
    // gives one point.
    TyDbGripDataPtrArray records;
    EXPECT_EQ(pBorder->getGripPoints(records, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    EXPECT_EQ(records.length(), 0) << "grip records come with the view's symbols";
}

TEST_F(ViewBorderTest, InADrawingTheFrameIsDrawnToBePickedNotSeenAndACopyDrawsItsPreview)
{
    TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
    {
        TyDbRecordingDraw draw;
        draw.drawEntity(pBorder.object());
        // The frame comes out as four primitives, one for each edge, and each of them must carry
        // the traits that make it pickable but clear.
        ASSERT_EQ(draw.primitives().size(), 4u);
        for (const TyDbRecordingDraw::Primitive& primitive : draw.primitives()) {
            EXPECT_TRUE(primitive.traits.selectionGeom);
            EXPECT_TRUE(primitive.traits.transparency.isClear());
        }
        // The border changes the traits it was handed in order to draw itself. Were they not put
        // back, whatever is drawn next would be invisible as well.
        EXPECT_FALSE(draw.traits().selectionGeom) << "the traits are given back";
        EXPECT_FALSE(draw.traits().transparency.isClear());
    }

    // A copy outside the drawing, dragged: its preview first, with the preview's linetype.
    TyDbViewBorder copy;
    ASSERT_EQ(copy.copyFrom(pBorder.object()), Tyrn::eOk);
    TyDbPolyline preview;
    preview.addVertexAt(0, {0, 0});
    preview.addVertexAt(1, {1, 1});
    preview.setLinetypeScale(3.0);
    // The preview is a local of the test and is handed over by address, so the copy only borrows
    // it and it must still exist when the copy is drawn.
    copy.setTransientEnts(TyArray<TyDbEntity*>{&preview});
    {
        TyDbRecordingDraw draw;
        draw.drawEntity(&copy);
        // One preview and four edges of the frame make five, with the preview first.
        ASSERT_EQ(draw.primitives().size(), 5u);
        EXPECT_EQ(draw.primitives()[0].points, (std::vector<TyGePoint3d>{{0, 0, 0}, {1, 1, 0}}));
        EXPECT_DOUBLE_EQ(draw.primitives()[0].traits.linetypeScale, 3.0);
        // The preview's linetype scale of 3 must not carry over to the frame, which is drawn after
        // it at 1.
        EXPECT_DOUBLE_EQ(draw.primitives()[1].traits.linetypeScale, 1.0);
        // Outside a drawing the frame is there to be seen during the drag, so it is not marked as
        // geometry for picking only.
        EXPECT_FALSE(draw.primitives()[1].traits.selectionGeom);
    }

    // Nothing for PostScript output, nor while borders are switched off.
    TyDbRecordingDraw postScript(TyDbObjectId(), kTyGiStandardDisplay, true);
    postScript.drawEntity(pBorder.object());
    EXPECT_TRUE(postScript.primitives().empty());
    // The switch holds for the whole program and not for one border, so it is turned off again
    // straight after the drawing and before the result is checked.
    TyDbViewRepUtil::setDoNotDrawViewBorder(true);
    TyDbRecordingDraw switchedOff;
    switchedOff.drawEntity(pBorder.object());
    TyDbViewRepUtil::setDoNotDrawViewBorder(false);
    EXPECT_TRUE(switchedOff.primitives().empty());
}

TEST_F(ViewBorderTest, QueriesAnswerThroughTheViewAndItsRecord)
{
    TyHvRecordingEventReactor reactor;
    // The reactor is a local object registered for the whole program, so it has to be taken out
    // again before this test returns.
    TyHalvornEventReactorMgr::setHalvornEventReactor(&reactor);
    {
        // Projection and resolution are kept on the view itself, so they are set once here and
        // must answer the same in every case below, even when the reactor fails.
        TyDbObjectPointer<TyDbViewRep> pView(mViewId, TyDb::kForWrite);
        TyDbImpViewRep::of(pView)->setProjectionType(TyDbViewRepStandard::kFirstAngleProjection);
        TyDbImpViewRep::of(pView)->setDpiResolutionType(TyDbViewRepStandard::kDPI_150);
    }
    struct Case {
        const char* what;
        Tyrn::ErrorStatus fill;
        bool shaded;
        TyDbViewRep::SourceType source;
        TyDbViewBorder::ViewStyleType style;
        const char16_t* fileReference;
    };
    // The file name put into the record is the same in every case. It comes back only for the
    // first source type, and the failed fill must give the defaults although the record has values
    // set.
    const Case cases[] = {
        {"a shaded mechanical-design view", Tyrn::eOk, true, TyDbViewRep::kBrontuleSource,
         TyDbViewBorder::kShadedHiddenEdges, u"C:\\parts\\plate.brp"},
        {"a wireframe cloud-design view", Tyrn::eOk, false, TyDbViewRep::kLumbraSource,
         TyDbViewBorder::kWireframeHiddenEdges, u""},
        {"a record the interface cannot fill", Tyrn::eNotApplicable, true, TyDbViewRep::kBrontuleSource,
         TyDbViewBorder::kFromBase, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reactor.answers.viewRepInfo = c.fill;
        // The function holds the case by reference and is replaced in each round, so it has to be
        // set before the border is asked.
        reactor.answers.fillViewRepInfo = [&c](const TyDbObjectId&, TyDbViewRepInfo& info) {
            info.setIsShaded(c.shaded);
            info.setSourceType(c.source);
            info.setFullFileName(u"C:\\parts\\plate.brp");
        };
        TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForRead);
        EXPECT_EQ(pBorder->viewStyleType(), c.style);
        EXPECT_EQ(pBorder->brontuleFileReference(), TyString(c.fileReference));
        EXPECT_TRUE(pBorder->isFirstAngleProjection());
        EXPECT_EQ(pBorder->shadedDPI(), 150u);
    }
    TyHalvornEventReactorMgr::setHalvornEventReactor(nullptr);

    // A border without a viewport answers the defaults.
    TyDbViewBorder lonely;
    EXPECT_EQ(lonely.viewStyleType(), TyDbViewBorder::kFromBase);
    EXPECT_EQ(lonely.sourceType(), TyDbViewBorder::kSourceNotDefined);
    EXPECT_TRUE(lonely.brontuleFileReference().isEmpty());
    EXPECT_FALSE(lonely.isFirstAngleProjection());
    EXPECT_EQ(lonely.shadedDPI(), 300u);
    EXPECT_EQ(lonely.setViewportId(TyDbObjectId()), Tyrn::eInvalidInput);
    // The id is valid but of the wrong class, so the border must check what the id refers to and
    // not just that it is not null.
    EXPECT_EQ(lonely.setViewportId(mViewId), Tyrn::eInvalidInput) << "a view is no viewport";
}

// The layer is set on the border first and handed on afterwards, so a status other than eOk does
// not mean that the border kept its old layer.
TEST_F(ViewBorderTest, TheBordersLayerIsTheViewportsToo)
{
    TyDbObjectId layerId;
    {
        TyDbObjectPointer<TyDbLayerTable> pLayers(db()->layerTableId(), TyDb::kForWrite);
        auto* pLayer = new TyDbLayerTableRecord;
        pLayer->setName(u"Views");
        ASSERT_EQ(pLayers->add(layerId, pLayer), Tyrn::eOk);
        pLayer->close();
    }
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(mBorderId, TyDb::kForWrite);
        // The view has no image viewport to move: its answer is the border's.
        EXPECT_EQ(pBorder->setLayer(u"Views"), Tyrn::eNotApplicable);
        // The border has taken the layer in spite of the status just returned.
        EXPECT_EQ(pBorder->layerId(), layerId);
    }
    // Opened only after the border's scope has ended, and it shows that the viewport was moved
    // although the call did not report success.
    TyDbObjectPointer<TyDbViewport> pViewport(mViewportId, TyDb::kForRead);
    EXPECT_EQ(pViewport->layerId(), layerId);
    pViewport.close();

    TyDbViewBorder lonely;
    // The layer is given by id here, since this border is in no database where a name could be
    // looked up.
    EXPECT_EQ(lonely.setLayer(layerId), Tyrn::eNotApplicable) << "no viewport to move";
    EXPECT_EQ(lonely.layerId(), layerId);
}
