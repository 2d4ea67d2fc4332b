// What every view symbol shares, shown on a small symbol of the test's own (the concrete section
// and detail symbols add their geometry): the shared fields filed in both forms and refused when
// damaged or newer, the style reactor through close, restyling, erase and unerase and the
// style's own changes, audit, transforms, grip moves and grip records, the identifier forms,
// the geometry from ids, the drawing for older saves, and the exported style functions.
#include "TyHvHost.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDocumentManager.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbRecordingDraw.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbImpViewSymbol.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// A symbol of points: its grips stand for its points, moving a key moves the point of that
// index, and it counts what it is asked to do.
class TyDbImpTestSymbol : public TyDbImpViewSymbol {
public:
    using TyDbImpViewSymbol::TyDbImpViewSymbol;

    // Three points, so that indices 0 and 1 are the ends of the straight segment behind the
    // midpoint grip and index 2 is left for the label grip.
    std::vector<TyGePoint3d> mPoints{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    TyHvGripKeySet mMovedKeys;
    int mStyleUpdates = 0;
    int mDraws = 0;
    // Stays -1 until setSymbolGeometry is reached, which tells a refused call from one that passed
    // on an empty list.
    int mCurvesGiven = -1;

    Tyrn::ErrorStatus updateDefinition() override { return Tyrn::eOk; }
    Tyrn::ErrorStatus setSymbolGeometry(const TyArray<TyDbObject*>& curves) override
    {
        mCurvesGiven = curves.length();
        return Tyrn::eOk;
    }
    using TyDbImpViewSymbol::setSymbolGeometry;
    Tyrn::ErrorStatus getIdentifier(TyString& identifier) const override
    {
        // Gives the identifier test a way to make this fail: it clears mPoints.
        if (mPoints.empty())
            return Tyrn::eInvalidInput;
        identifier = u"B";
        return Tyrn::eOk;
    }
    Tyrn::ErrorStatus setIdentifier(const TyString&) override { return Tyrn::eOk; }
    bool subWorldDraw(TyGiWorldDraw*) override
    {
        ++mDraws;
        return true;
    }
    void subSetDatabaseDefaults(TyDbDatabase*) override {}
    Tyrn::ErrorStatus subGetClassID(GUID&) const override { return Tyrn::eNotApplicable; }
    Tyrn::ErrorStatus getSymbolCurves(TyArray<TyGeCurve3d*>&) const override { return Tyrn::eOk; }
    Tyrn::ErrorStatus createDefinition(TyRxSymbolSketch*) override { return Tyrn::eOk; }
    Tyrn::ErrorStatus updateFromStyle() override
    {
        ++mStyleUpdates;
        return Tyrn::eOk;
    }
    Tyrn::ErrorStatus subGetGripPoints(TyDbGripDataPtrArray& grips, double, int, const TyGeVector3d&, int) override
    {
        // Frees the data handed out by the previous query before new data is made, so data
        // pointers taken from an earlier query must not be used after this call.
        deleteGripData();
        // The arguments after the kind are the index, a flag and a direction. The flag is set for
        // this grip alone and shows up as 0x1 in its data; the grip record test relies on these
        // three calls and their order.
        appendGrip(grips, mPoints[0], kSectionPointGrip, 0, true, TyGeVector3d::kXAxis);
        appendGrip(grips, mPoints[1], kStraightSegmentMidpointGrip, 0, false, {10, 0, 0});
        appendGrip(grips, mPoints[2], kSectionLabelGrip, 2, false, TyGeVector3d::kXAxis);
        return Tyrn::eOk;
    }
    Tyrn::ErrorStatus moveGripKeys(const TyHvGripKeySet& keys, const TyGeVector3d& offset) override
    {
        // The whole set is recorded before anything moves, so a test sees the keys even where no
        // point belongs to them.
        mMovedKeys = keys;
        for (const TyHvGripKey& key : keys) {
            // Keys of another kind, such as the label key with index 2 and kind 3, are recorded
            // but move no point.
            if (key.mKind == 0)
                mPoints[size_t(key.mIndex)] += offset;
        }
        return Tyrn::eOk;
    }
};

class TyDbTestSymbol : public TyDbViewSymbol {
public:
    TYRX_DECLARE_MEMBERS(TyDbTestSymbol);
    // The implementation object is made here with a pointer back to this symbol, and this
    // constructor is what makes the cast in test() valid.
    TyDbTestSymbol() : TyDbViewSymbol(new TyDbImpTestSymbol(this)) {}
    TyDbImpTestSymbol& test() const { return *static_cast<TyDbImpTestSymbol*>(imp()); }
};

TYRX_DXF_DEFINE_MEMBERS(TyDbTestSymbol, TyDbViewSymbol, 33, 427, 0, u"TYTESTSYMBOL", u"TyDezirOzoObj")

namespace {

using namespace TyHvWholeRecord;

// Keeps the grip records a query handed out until the case ends.
struct GripRecords {
    TyDbGripDataPtrArray mGrips;
    // The caller of a grip query owns the records, and a destructor frees them even when an ASSERT
    // leaves the test early. The data attached to them belongs to the symbol and is freed through
    // deleteGripData or gripStatus.
    ~GripRecords()
    {
        for (TyDbGripData* pGrip : mGrips)
            delete pGrip;
    }
};

class ViewSymbolTest : public ::testing::Test {
protected:
    // The order matters: the host runs before the class is registered, the hierarchy is rebuilt
    // after the new class is added, and the database comes last because the styles are put into
    // it.
    void SetUp() override
    {
        TyHvHost::start();
        TyDbTestSymbol::rxInit();
        tyrxBuildClassHierarchy();
        mpDatabase = std::make_unique<TyDbDatabase>();
        mSectionStyleId = addObject(u"SECTION STYLE", new TyDbSectionViewStyle);
        mDetailStyleId = addObject(u"DETAIL STYLE", new TyDbDetailViewStyle);
    }

    void TearDown() override
    {
        // The database goes first because it holds symbols of the test class; their class
        // descriptor must outlive them, and the host must outlive both.
        mpDatabase.reset();
        deleteTyRxClass(TyDbTestSymbol::desc());
        TyHvHost::stop();
    }

    TyDbDatabase* db() { return mpDatabase.get(); }

    // Puts an object in the named objects dictionary, which owns it from then on. The keys used
    // within a test have to differ, since a dictionary holds one entry per key.
    TyDbObjectId addObject(const char16_t* key, TyDbObject* pObject)
    {
        TyDbObjectPointer<TyDbDictionary> pNamedObjects(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pNamedObjects->setAt(key, pObject, id), Tyrn::eOk);
        pObject->close();
        return id;
    }

    TyDbObjectId addEntity(TyDbEntity* pEntity)
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForRead);
        TyDbObjectId modelSpaceId;
        pBlocks->getAt(kTyDbModelSpace, modelSpaceId);
        TyDbObjectPointer<TyDbBlockTableRecord> pModelSpace(modelSpaceId, TyDb::kForWrite);
        TyDbObjectId id;
        EXPECT_EQ(pModelSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
        // The entity is still open after the append. Closing it lets tests open it again by id,
        // and for a symbol it is the close at which the style reactor is attached.
        pEntity->close();
        return id;
    }

    // A symbol in model space styled by `styleId`, closed once as a new symbol.
    TyDbObjectId addSymbol(const TyDbObjectId& styleId)
    {
        auto* pSymbol = new TyDbTestSymbol;
        // The style is set while the symbol is still outside the database, where no reactor can be
        // attached; that waits for the close in addEntity.
        pSymbol->setSymbolStyleId(styleId);
        return addEntity(pSymbol);
    }

    // Asks the style and not the symbol, so it shows what the style will really notify. Tests
    // close the symbol first, because the reactor is settled by then.
    bool styleHasReactor(const TyDbObjectId& styleId, const TyDbObjectId& symbolId)
    {
        TyDbObjectPointer<TyDbObject> pStyle(styleId, TyDb::kForRead);
        return pStyle->hasPersistentReactor(symbolId);
    }

    // Does not open erased symbols, so a test that needs the count of an erased one opens it
    // itself.
    int styleUpdates(const TyDbObjectId& symbolId)
    {
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForRead);
        return pSymbol->test().mStyleUpdates;
    }

    TyDbObjectId mSectionStyleId;
    TyDbObjectId mDetailStyleId;

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
};

// A symbol with every shared field set.
void fill(TyDbTestSymbol& symbol, const TyDbObjectId& styleId, const TyDbObjectId& viewId)
{
    symbol.setSymbolStyleId(styleId);
    symbol.setScale(2.5);
    symbol.setOwningViewRep(viewId);
    TyRxSectionSketch sketch;
    symbol.createDefinition(&sketch);
}

TEST_F(ViewSymbolTest, TheSharedFieldsAreFiledAndReadBackInBothForms)
{
    const TyDbObjectId viewId = addObject(u"VIEW", new TyDbXrecord);
    TyDbObjectPointer<TyDbTestSymbol> pWritten(addSymbol(TyDbObjectId()), TyDb::kForWrite);
    fill(*pWritten, mSectionStyleId, viewId);
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        // A fresh symbol for each form, so values read from the binary record cannot make up for
        // something lacking in the text record.
        TyDbTestSymbol read;
        if (asText) {
            TyDbMemoryDxfFiler filer(db());
            ASSERT_EQ(filer.fromText(textRecordOf(pWritten.object())), Tyrn::eOk);
            ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        } else {
            const std::vector<uint8_t> record = binaryRecordOf(pWritten.object());
            TyDbMemoryDwgFiler filer(db());
            filer.setData(record.data(), record.size());
            // The record is read back with the same database behind the filer, which is needed for
            // the filed ids to name the same style and view again.
            ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        }
        EXPECT_EQ(read.symbolStyleId(), mSectionStyleId);
        EXPECT_DOUBLE_EQ(read.scale(), 2.5);
        EXPECT_EQ(read.owningViewRep(), viewId);
        EXPECT_EQ(read.imp()->sketchTag(), 0);
    }
}

TEST_F(ViewSymbolTest, ADamagedSharedRecordIsRefusedAndLeavesTheSymbolAsItWas)
{
    TyDbObjectPointer<TyDbTestSymbol> pWritten(addSymbol(TyDbObjectId()), TyDb::kForWrite);
    // The detail style stands in for the view here, since the owning view is filed as an id and
    // any object of the database will do.
    fill(*pWritten, mSectionStyleId, mDetailStyleId);
    TyDbObjectPointer<TyDbTestSymbol> pTarget(addSymbol(TyDbObjectId()), TyDb::kForWrite);
    expectEveryCutRefused(pTarget.object(), binaryRecordOf(pWritten.object()));
    // A second untouched target for the text form, so that the checks on the binary record cannot
    // affect its starting state.
    TyDbObjectPointer<TyDbTestSymbol> pTextTarget(addSymbol(TyDbObjectId()), TyDb::kForWrite);
    expectEveryFailingReadAnswered(pTextTarget.object(), textRecordOf(pWritten.object()));
}

TEST_F(ViewSymbolTest, ANewerVersionOrAnItemOutOfOrderIsRefused)
{
    TyDbObjectPointer<TyDbTestSymbol> pWritten(addSymbol(mSectionStyleId), TyDb::kForWrite);
    const TyString record = textRecordOf(pWritten.object());
    // The subclass marker and the version item directly after it. The cases replace this stretch
    // of the text and leave the rest of the record as written.
    const TyString marker = u"100\nTyDbViewSymbol\n 70\n0\n";
    const int at = record.find(marker);
    ASSERT_GE(at, 0);
    struct Case {
        const char* name;
        const char16_t* replacement;
        Tyrn::ErrorStatus expected;
    };
    // The first case raises the version from 0 to 1, the second puts a group 40 item where group
    // 70 is due, and the third drops the marker but keeps the version. The three get different
    // error codes, so a reader can tell a newer record from a broken one.
    const Case cases[] = {
        {"version 1", u"100\nTyDbViewSymbol\n 70\n1\n", Tyrn::eMakeMeProxy},
        {"scale where the version stands", u"100\nTyDbViewSymbol\n 40\n0.0\n", Tyrn::eBadDxfSequence},
        {"no subclass marker", u" 70\n0\n", Tyrn::eMissingDxfField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyString damaged = record.left(at) + TyString(c.replacement) + record.mid(at + marker.length());
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(filer.fromText(damaged), Tyrn::eOk);
        TyDbTestSymbol read;
        EXPECT_EQ(read.dxfInFields(&filer), c.expected);
        // The record names a style, so a null id shows that the refused read took nothing over
        // from what follows the damage.
        EXPECT_TRUE(read.symbolStyleId().isNull());
    }
    TyDbMemoryDwgFiler binary(db());
    // The qualified call writes the entity's part alone. The 1 written after it lands where the
    // symbol's own version is expected, and nothing more is needed because reading stops at a
    // version it does not know.
    pWritten->TyDbEntity::dwgOutFields(&binary);
    binary.writeUInt16(1);
    binary.rewind();
    TyDbTestSymbol read;
    EXPECT_EQ(read.dwgInFields(&binary), Tyrn::eMakeMeProxy);
}

TEST_F(ViewSymbolTest, TheStyleReactorFollowsCloseRestylingEraseAndUnerase)
{
    // The inner blocks below exist to close the symbol before the style is asked: a style's
    // reactor is checked after the pointer has gone out of scope.
    const TyDbObjectId symbolId = addSymbol(mSectionStyleId);
    EXPECT_TRUE(styleHasReactor(mSectionStyleId, symbolId));
    const TyDbObjectId otherStyleId = addObject(u"OTHER", new TyDbSectionViewStyle);
    {
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite);
        pSymbol->setSymbolStyleId(otherStyleId);
    }
    EXPECT_FALSE(styleHasReactor(mSectionStyleId, symbolId));
    EXPECT_TRUE(styleHasReactor(otherStyleId, symbolId));
    {
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite);
        ASSERT_EQ(pSymbol->erase(), Tyrn::eOk);
    }
    EXPECT_FALSE(styleHasReactor(otherStyleId, symbolId));
    {
        // An erased symbol opens only with the last argument true; erase(false) then brings it
        // back, and with it the reactor on the style it had, not on the first one.
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite, true);
        ASSERT_EQ(pSymbol->erase(false), Tyrn::eOk);
    }
    EXPECT_TRUE(styleHasReactor(otherStyleId, symbolId));
}

TEST_F(ViewSymbolTest, RestylingToTheSameStyleOrToOneThatDoesNotOpen)
{
    const TyDbObjectId symbolId = addSymbol(mSectionStyleId);
    // The count is taken as a starting point and compared by difference, because adding the symbol
    // may already have updated it.
    const int before = styleUpdates(symbolId);
    {
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite);
        // Giving the same style again is not skipped: it updates the symbol once more and must not
        // lose the reactor that is already there.
        pSymbol->setSymbolStyleId(mSectionStyleId);
    }
    EXPECT_EQ(styleUpdates(symbolId), before + 1);
    EXPECT_TRUE(styleHasReactor(mSectionStyleId, symbolId));
    {
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite);
        // A null id cannot be opened as a style, so the symbol keeps its old style and no update
        // is run.
        pSymbol->setSymbolStyleId(TyDbObjectId());
        EXPECT_EQ(pSymbol->symbolStyleId(), mSectionStyleId);
    }
    EXPECT_EQ(styleUpdates(symbolId), before + 1);
    // Outside a database no reactor is attached and the style is simply taken.
    TyDbTestSymbol loose;
    loose.setSymbolStyleId(mDetailStyleId);
    EXPECT_EQ(loose.symbolStyleId(), mDetailStyleId);
    EXPECT_FALSE(loose.imp()->hasStyleReactor());
}

TEST_F(ViewSymbolTest, ASymbolFollowsItsStyleWhenTheStyleClosesAfterAChange)
{
    const TyDbObjectId symbolId = addSymbol(mSectionStyleId);
    const int before = styleUpdates(symbolId);
    {
        // A write opening that changes nothing is nothing to follow.
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSectionStyleId, TyDb::kForWrite);
    }
    EXPECT_EQ(styleUpdates(symbolId), before);
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSectionStyleId, TyDb::kForWrite);
        // A real change of the style, which notifies its reactors when the pointer closes at the
        // end of the block; one change gives one update.
        pStyle->setContinuousLabeling(false);
    }
    EXPECT_EQ(styleUpdates(symbolId), before + 1);
    {
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite);
        ASSERT_EQ(pSymbol->erase(), Tyrn::eOk);
    }
    {
        TyDbObjectPointer<TyDbSectionViewStyle> pStyle(mSectionStyleId, TyDb::kForWrite);
        // Set back to true so that this is a change again; the same value as before might prove
        // nothing about the erased symbol.
        pStyle->setContinuousLabeling(true);
    }
    // Opened here with erased objects allowed, as styleUpdates would not reach the symbol. The
    // count stays at before + 1 because erasing took the reactor off the style.
    TyDbObjectPointer<TyDbTestSymbol> pErased(symbolId, TyDb::kForRead, true);
    EXPECT_EQ(pErased->test().mStyleUpdates, before + 1);
}

TEST_F(ViewSymbolTest, AuditFindsASymbolWithoutAValidStyleAndErasesItWhenFixing)
{
    struct Case {
        const char* name;
        int pass;
        bool styled;
        bool fix;
        Tyrn::ErrorStatus expected;
        bool erased;
    };
    // A symbol without a style passes the first pass even when fixing is on. In the second pass it
    // is reported when checking and erased when fixing, with a different status for each.
    const Case cases[] = {
        {"first pass", 1, false, true, Tyrn::eOk, false},
        {"valid style", 2, true, true, Tyrn::eOk, false},
        {"no style, checking", 2, false, false, Tyrn::eAuditErrorsFound, false},
        {"no style, fixing", 2, false, true, Tyrn::eAuditFixedAll, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TyDbObjectId symbolId = addSymbol(c.styled ? mSectionStyleId : TyDbObjectId());
        TyDbAuditInfo info(c.fix);
        info.setAuditPass(c.pass);
        // Open for write because a fixing audit erases the symbol, and still open afterwards so
        // that isErased can be asked.
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForWrite);
        EXPECT_EQ(pSymbol->audit(&info), c.expected);
        EXPECT_EQ(pSymbol->isErased(), c.erased);
    }
}

TEST_F(ViewSymbolTest, OnlyAUniformlyScaledOrthogonalTransformScalesTheSymbolAndMovesItsExtendedData)
{
    {
        TyDbObjectPointer<TyDbRegAppTable> pApps(db()->regAppTableId(), TyDb::kForWrite);
        // Extended data is stored under a registered application name, so the name must be in the
        // table before setXData is called. The table owns the record once it is added.
        auto* pApp = new TyDbRegAppTableRecord;
        pApp->setName(u"TYTEST");
        ASSERT_EQ(pApps->add(pApp), Tyrn::eOk);
        pApp->close();
    }
    TyDbObjectPointer<TyDbTestSymbol> pSymbol(addSymbol(mSectionStyleId), TyDb::kForWrite);
    const double point[3] = {1, 0, 0};
    // Group 1001 names the application and group 1011 is a point in world space, the kind that
    // moves, turns and scales with its entity. The 0 ends the list.
    resbuf* pXData = tyutBuildList(1001, u"TYTEST", 1011, point, 0);
    ASSERT_EQ(pSymbol->setXData(pXData), Tyrn::eOk);
    tyutRelRb(pXData);
    auto storedPoint = [&] {
        const std::unique_ptr<resbuf, int (*)(resbuf*)> pChain(pSymbol->xData(u"TYTEST"), tyutRelRb);
        // The chain starts with the application name, so the point is the next item. It is copied
        // into the result before the chain is released.
        const double* p = pChain->rbnext->resval.rpoint;
        return TyGePoint3d(p[0], p[1], p[2]);
    };
    // The refusal must come before any change, so both the scale and the stored point are checked
    // to be as they were.
    EXPECT_EQ(pSymbol->transformBy(TyGeMatrix3d::scaling(TyGeScale3d(2, 1, 1))), Tyrn::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(pSymbol->scale(), 1.0);
    EXPECT_EQ(storedPoint(), TyGePoint3d(1, 0, 0));
    // The right-hand factor acts first: (1, 0, 0) is doubled to (2, 0, 0) and then turned by 90
    // degrees to (0, 2, 0). The scale goes from 1.0 to 2.0.
    const TyGeMatrix3d turnAndDouble = TyGeMatrix3d::rotation(M_PI / 2, TyGeVector3d::kZAxis) * TyGeMatrix3d::scaling(2);
    ASSERT_EQ(pSymbol->transformBy(turnAndDouble), Tyrn::eOk);
    EXPECT_DOUBLE_EQ(pSymbol->scale(), 2.0);
    // Compared within a tolerance, since the cosine of M_PI / 2 is not exactly zero in floating
    // point.
    EXPECT_TRUE(storedPoint().isEqualTo({0, 2, 0}));
}

TEST_F(ViewSymbolTest, GripRecordsCarryTheSymbolsDataFlagsAndCallbacks)
{
    TyDbTestSymbol symbol;
    GripRecords records;
    ASSERT_EQ(symbol.getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    ASSERT_EQ(records.mGrips.length(), 3);
    struct Expected {
        uint32_t kind;
        uint32_t index;
        uint16_t flags;
        bool drawnBySymbol;
    };
    // The rows follow the order of the appendGrip calls in subGetGripPoints: the section point
    // with the flag set, the segment midpoint, and the label of point 2. The midpoint grip alone
    // has a drawing callback of its own.
    const Expected expected[] = {{0, 0, 0x1, false}, {1, 0, 0x0, true}, {3, 2, 0x0, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TyDbGripData& grip = *records.mGrips[i];
        EXPECT_EQ(grip.flags(), 0x1084u);
        EXPECT_EQ(grip.appDataTyRxClass(), TyGripViewSymbolAppData::desc());
        const auto* pData = static_cast<const TyGripViewSymbolAppData*>(grip.appData());
        EXPECT_EQ(pData->mKind, expected[i].kind);
        EXPECT_EQ(pData->mIndex, expected[i].index);
        EXPECT_EQ(pData->mFlags, expected[i].flags);
        EXPECT_EQ(pData->mNormal, TyGeVector3d::kZAxis);
        EXPECT_EQ(grip.viewportDraw() != nullptr, expected[i].drawnBySymbol);
        EXPECT_NE(grip.getCLIPromptFunc(), nullptr);
        EXPECT_NE(grip.getCLIDisplayStringFunc(), nullptr);
    }
    EXPECT_EQ(static_cast<const TyGripViewSymbolAppData*>(records.mGrips[1]->appData())->mDirection,
              TyGeVector3d(10, 0, 0));
    // A second query frees the data of the first; grip status 1 frees what is left.
    GripRecords again;
    ASSERT_EQ(symbol.getGripPoints(again.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    symbol.gripStatus(TyDb::kGripsToBeDeleted);
}

TEST_F(ViewSymbolTest, MovingGripsCollectsTheKeysEachGripStandsFor)
{
    TyDbTestSymbol symbol;
    GripRecords records;
    ASSERT_EQ(symbol.getGripPoints(records.mGrips, 1.0, 4, TyGeVector3d::kZAxis, 0), Tyrn::eOk);
    // moveGripPointsAt takes the data pointers of the grips, not their positions in the array, so
    // the cases are built from what the query attached.
    auto dataOf = [&](int i) { return records.mGrips[i]->appData(); };
    struct Case {
        const char* name;
        TyDbVoidPtrArray grips;
        Tyrn::ErrorStatus expected;
        TyHvGripKeySet keys;
    };
    // Keys are written as index, then kind. The midpoint grip of segment 0 stands for points 0 and
    // 1, thus {0, 0} and {1, 0}; together with the grip of point 0 the set still holds {0, 0}
    // once, and the label adds {2, 3}.
    const Case cases[] = {
        {"no grip", {}, Tyrn::eInvalidInput, {}},
        {"a point", {dataOf(0)}, Tyrn::eOk, {{0, 0}}},
        {"a straight midpoint moves both ends", {dataOf(1)}, Tyrn::eOk, {{0, 0}, {1, 0}}},
        {"a point, a midpoint and a label, each key once", {dataOf(0), dataOf(1), dataOf(2)}, Tyrn::eOk,
         {{0, 0}, {1, 0}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a refused move, as with no grips, is seen to leave the set empty and
        // does not show the keys of an earlier case.
        symbol.test().mMovedKeys.clear();
        EXPECT_EQ(symbol.moveGripPointsAt(c.grips, {1, 1, 0}, 0), c.expected);
        EXPECT_EQ(symbol.test().mMovedKeys, c.keys);
    }
    // Comes after the loop because the cases hold pointers to the data this frees.
    symbol.gripStatus(TyDb::kGripsToBeDeleted);
}

TEST_F(ViewSymbolTest, TheIdentifierAsAHeapCopyOrNullOnFailure)
{
    TyDbTestSymbol symbol;
    char16_t* pIdentifier = nullptr;
    ASSERT_EQ(symbol.getIdentifier(pIdentifier), Tyrn::eOk);
    ASSERT_NE(pIdentifier, nullptr);
    EXPECT_EQ(TyString(pIdentifier), TyString(u"B"));
    // The caller owns the copy; this frees it and also sets the pointer to null, as the next check
    // shows.
    tyutDelBuffer(pIdentifier);
    EXPECT_EQ(pIdentifier, nullptr);
    symbol.test().mPoints.clear();
    // A non-null value that is no string, so the check after the failing call proves that the
    // pointer is really set to null. It must not be read or freed.
    pIdentifier = reinterpret_cast<char16_t*>(&symbol);
    EXPECT_EQ(symbol.getIdentifier(pIdentifier), Tyrn::eInvalidInput);
    EXPECT_EQ(pIdentifier, nullptr);
}

TEST_F(ViewSymbolTest, TheGeometryFromIdsTakesOnlyCurvesThatOpen)
{
    const TyDbObjectId lineId = addEntity(new TyDbLine({0, 0, 0}, {1, 0, 0}));
    const TyDbObjectId otherLineId = addEntity(new TyDbLine({1, 0, 0}, {1, 1, 0}));
    const TyDbObjectId notACurveId = addObject(u"NOT A CURVE", new TyDbXrecord);
    struct Case {
        const char* name;
        TyDbObjectIdArray ids;
        Tyrn::ErrorStatus expected;
        int curvesGiven;
    };
    // In the second case the first line opens well and the null id then fails the whole call, so
    // the count stays at -1: the implementation gets the complete list or is not called.
    const Case cases[] = {
        {"two lines", {lineId, otherLineId}, Tyrn::eOk, 2},
        {"a null id", {lineId, TyDbObjectId()}, Tyrn::eInvalidInput, -1},
        {"not a curve", {notACurveId}, Tyrn::eInvalidInput, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyDbTestSymbol symbol;
        EXPECT_EQ(symbol.setSymbolGeometry(c.ids), c.expected);
        EXPECT_EQ(symbol.test().mCurvesGiven, c.curvesGiven);
    }
    // Every curve was closed again.
    TyDbObjectPointer<TyDbLine> pLine(lineId, TyDb::kForWrite);
    EXPECT_EQ(pLine.openStatus(), Tyrn::eOk);
}

TEST_F(ViewSymbolTest, OnlySavesToOlderFormatsDrawTheSymbol)
{
    TyDbTestSymbol symbol;
    TyDbRecordingDraw draw;
    // Of these three calls one may draw: 7 still counts as an older format, 8 does not, and
    // without a drawing target nothing is drawn, however old the format.
    symbol.saveAs(&draw, 7);
    symbol.saveAs(&draw, 8);
    symbol.saveAs(nullptr, 0);
    EXPECT_EQ(symbol.test().mDraws, 1);
    // The test implementation accepts any sketch, so this refusal of null comes from the shared
    // symbol class in front of it.
    EXPECT_EQ(symbol.createDefinition(nullptr), Tyrn::eInvalidInput);
}

TEST_F(ViewSymbolTest, TheStyleOfAnEntityIsReadOnlyFromASymbol)
{
    struct Case {
        const char* name;
        TyDbObjectId style;
        int kind;
    };
    const TyDbObjectId plainId = addObject(u"PLAIN", new TyDbXrecord);
    // The kind follows from the class of the style object: 1 for a section style, 2 for a detail
    // style, and 0 for anything else, for which the id is still returned.
    const Case cases[] = {
        {"section style", mSectionStyleId, 1},
        {"detail style", mDetailStyleId, 2},
        {"no view style", plainId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TyDbTestSymbol symbol;
        // The symbol is in no database, so it takes even the plain record as its style, which the
        // third case depends on.
        symbol.setSymbolStyleId(c.style);
        TyDbObjectId styleId;
        int kind = -1;
        ASSERT_TRUE(TyDezirOzoGetViewStyleForEntity(&symbol, styleId, kind));
        EXPECT_EQ(styleId, c.style);
        EXPECT_EQ(kind, c.kind);
    }
    TyDbLine line;
    // Starting values that a wrong write would change: -1 is none of the kinds, and the two checks
    // at the end show that both outputs are left alone on failure.
    TyDbObjectId untouched = plainId;
    int kind = -1;
    EXPECT_FALSE(TyDezirOzoGetViewStyleForEntity(&line, untouched, kind));
    EXPECT_FALSE(TyDezirOzoGetViewStyleForEntity(nullptr, untouched, kind));
    EXPECT_EQ(untouched, plainId);
    EXPECT_EQ(kind, -1);
}

// The host program's side: counts the display updates it is asked for.
class CountingApplication : public TyDbInternalApplicationInterface {
public:
    // Both kinds of update go into one counter, so a single zero at the end of the test rules out
    // either.
    void updateChangedGraphics() override { ++mUpdates; }
    void updateDisplay() override { ++mUpdates; }
    int mUpdates = 0;
};

TEST_F(ViewSymbolTest, AStyleOfTheWrongKindIsGivenToNoSymbolAndNothingIsShown)
{
    const TyDbObjectId symbolId = addSymbol(mSectionStyleId);
    EXPECT_FALSE(TyDezirOzoSetViewStyleForEntities({}, mDetailStyleId, 2));
    // Without the host program's interface there is no document manager.
    EXPECT_FALSE(TyDezirOzoSetViewStyleForEntities({symbolId}, mDetailStyleId, 2));
    CountingApplication application;
    tydbHostApplicationServices()->setInternalApplicationInterface(&application);
    // The interface is there now, but the symbol's database belongs to no document yet, so the
    // call is still refused.
    EXPECT_FALSE(TyDezirOzoSetViewStyleForEntities({symbolId}, mDetailStyleId, 2));
    TyApDocument* pDocument = tyapDocManager()->addDocument(db());
    struct Case {
        const char* name;
        TyDbObjectId style;
        int kind;
    };
    // In the first case the style does not match the kind, in the second they match but the symbol
    // is of neither concrete class, and in the third the kind itself is unknown.
    const Case cases[] = {
        {"a detail style as a section style", mDetailStyleId, 1},
        {"a symbol that is no detail symbol", mDetailStyleId, 2},
        {"an unknown kind", mSectionStyleId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null id after the real one checks that an entry that cannot be opened does not turn
        // the result into success.
        EXPECT_FALSE(TyDezirOzoSetViewStyleForEntities({symbolId, TyDbObjectId()}, c.style, c.kind));
        TyDbObjectPointer<TyDbTestSymbol> pSymbol(symbolId, TyDb::kForRead);
        EXPECT_EQ(pSymbol->symbolStyleId(), mSectionStyleId);
    }
    // The document may be locked during a call, but the lock must be given back on the failing
    // paths too.
    EXPECT_EQ(pDocument->lockCount(), 0);
    EXPECT_EQ(application.mUpdates, 0);
    // The document is removed while the interface is still set, since the document manager is
    // reached through it. The interface is then cleared because `application` is a local that ends
    // with this test.
    tyapDocManager()->removeDocument(db());
    tydbHostApplicationServices()->setInternalApplicationInterface(nullptr);
}

}
