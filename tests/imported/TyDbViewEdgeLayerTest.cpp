// The layers of the view-edge layer kinds: found or made with the properties of their kind,
// recorded in the mappings object, and the linetypes they use.
#include "TyHvMappingsTestSupport.h"

#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbHalvornMappings.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "imported/TyHvViewEdgeLayerTable.h"
#include "pal/TyPal.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <string>
#include <vector>

using namespace TyHalvornObj;

namespace {

// The members have defaults so that the empty look returned for a layer that cannot be opened has
// defined values.
struct LayerLook {
    TyString name;
    TyString linetype;
    int lineWeight = 0;
    int colorIndex = 0;
};

TyString nameOf(TyDbObjectId recordId)
{
    TyDbObjectPointer<TyDbSymbolTableRecord> pRecord(recordId, TyDb::kForRead);
    return pRecord.openStatus() == Tyrn::eOk ? pRecord->name() : TyString(u"<none>");
}

LayerLook lookOf(TyDbObjectId layerId)
{
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
    EXPECT_EQ(pLayer.openStatus(), Tyrn::eOk);
    if (pLayer.openStatus() != Tyrn::eOk)
        return {};
    // The layer stores only the id of its linetype, so the name is looked up in the linetype's own
    // record while the layer stays open for reading.
    return {pLayer->name(), nameOf(pLayer->linetypeObjectId()), int(pLayer->lineWeight()), pLayer->colorIndex()};
}

// The layer gets nothing but a name and keeps the defaults of a new record, which is how a test
// can tell it from a layer made for a kind. The table is closed again on return, so the code under
// test can open it.
TyDbObjectId addLayer(TyDbDatabase* pDb, const char16_t* name)
{
    TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForWrite);
    TyDbLayerTableRecord* pLayer = new TyDbLayerTableRecord;
    pLayer->setName(name);
    TyDbObjectId id;
    EXPECT_EQ(pTable->add(id, pLayer), Tyrn::eOk);
    // After add the table owns the record; it is closed, not deleted.
    pLayer->close();
    return id;
}

// Taken before and after a call, the count reveals a layer made on the side even when the returned
// id looks right.
int layerCount(TyDbDatabase* pDb)
{
    TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForRead);
    TyDbSymbolTableIterator* pRaw = nullptr;
    pTable->newIterator(pRaw);
    int count = 0;
    for (; !pRaw->done(); pRaw->step())
        ++count;
    // newIterator hands over an iterator that the caller has to delete.
    delete pRaw;
    return count;
}

// The mappings object must exist, as its open status is not checked. The status of the lookup is
// ignored as well: a kind with no entry is recognised by the null id.
TyDbObjectId recordedLayer(TyDbObjectId mappingsId, ViewEdgeLayerStyleType styleType)
{
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId, TyDb::kForRead);
    TyDbObjectId layerId;
    // The cast to const selects the const layerMapping, which suits an object opened only for
    // reading.
    static_cast<const TyDbHalvornMappings*>(pMappings.object())->layerMapping().layerId(styleType, layerId);
    return layerId;
}

struct Pattern {
    TyString name;
    // In a linetype a positive length is a dash, a negative one a gap and zero a dot.
    std::vector<double> dashes;
    double patternLength = 0.0;
    // The default is the opposite of what the tests expect, so a pattern that was never read
    // cannot pass.
    bool scaledToFit = true;
    TyString comments;
};

Pattern patternOf(TyDbObjectId linetypeId)
{
    TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord(linetypeId, TyDb::kForRead);
    EXPECT_EQ(pRecord.openStatus(), Tyrn::eOk);
    Pattern pattern;
    if (pRecord.openStatus() != Tyrn::eOk)
        return pattern;
    pattern.name = pRecord->name();
    for (int i = 0; i < pRecord->numDashes(); ++i)
        pattern.dashes.push_back(pRecord->dashLengthAt(i));
    pattern.patternLength = pRecord->patternLength();
    pattern.scaledToFit = pRecord->isScaledToFit();
    pRecord->comments(pattern.comments);
    return pattern;
}

// The create flag is always set here, so the same helper serves a first request, which makes the
// layer, and a repeated one, which should find it.
TyDbObjectId makeLayer(TyDbDatabase* pDb, ViewEdgeLayerStyleType styleType)
{
    TyDbObjectId layerId;
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerId(pDb, styleType, layerId, true), Tyrn::eOk);
    EXPECT_FALSE(layerId.isNull());
    return layerId;
}

}

using ViewEdgeLayers = MappingsTest;

TEST_F(ViewEdgeLayers, AreMadeWithTheLinetypeLineweightAndColourOfTheirKind)
{
    struct Case {
        // A plain number rather than the enumeration, because the cases include 12 and 70000,
        // which have no row in the table.
        int32_t styleType;
        const char16_t* name;
        const char16_t* linetype;
        int lineWeight;
    };
    // A kind without a row of its own is served the first row, and its name is asked for
    // the first row's kind.
    const Case cases[] = {
        {0, u"VE1", u"CENTER2", 25},         {1, u"VE1", u"CENTER2", 25},
        {2, u"VE2", u"Continuous", 50},      {3, u"VE3", u"HIDDEN2", 35},
        {4, u"VE4", u"HIDDEN2", 25},         {5, u"VE5", u"PHANTOM2", 25},
        {6, u"VE6", u"Continuous", 25},      {7, u"VE7", u"Continuous", 50},
        {8, u"VE8", u"Continuous", 35},      {9, u"VE9", u"TYRN_ISO04W100", 50},
        {10, u"VE10", u"Continuous", 25},    {11, u"VE11", u"Continuous", 25},
        {12, u"VE1", u"CENTER2", 25},        {70000, u"VE1", u"CENTER2", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style type " << c.styleType);
        // A new drawing for each case keeps the names free. Kinds 0 and 1 both ask for VE1, and in
        // a shared drawing the second would get a numbered name.
        TyDbDatabase* pDb = newDb();
        const ViewEdgeLayerStyleType styleType = ViewEdgeLayerStyleType(c.styleType);
        const TyDbObjectId layerId = makeLayer(pDb, styleType);
        const LayerLook look = lookOf(layerId);
        EXPECT_EQ(look.name, TyString(c.name));
        EXPECT_EQ(look.linetype, TyString(c.linetype));
        EXPECT_EQ(look.lineWeight, c.lineWeight);
        EXPECT_EQ(look.colorIndex, 7);
        // The layer is recorded under the kind that was asked for, also when another row served
        // it: 70000 looks like VE1 but is found again under 70000.
        EXPECT_EQ(recordedLayer(mappingsId(), styleType), layerId);
    }
}

TEST_F(ViewEdgeLayers, AReferenceLayerIsWiderOnlyInAMetricOrdinaryDrawing)
{
    struct Case {
        const char* what;
        TyDb::MeasurementValue measurement;
        bool cloudDocument;
        int lineWeight;
    };
    const Case cases[] = {
        {"metric", TyDb::kMetric, false, 35},
        {"imperial", TyDb::kEnglish, false, 25},
        {"metric cloud-design document", TyDb::kMetric, true, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartIn(c.cloudDocument);
        TyDbDatabase* pDb = newDb();
        // The measurement has to be set before the layer is requested, since the lineweight is
        // settled when the layer is made.
        ASSERT_EQ(pDb->setMeasurement(c.measurement), Tyrn::eOk);
        EXPECT_EQ(lookOf(makeLayer(pDb, kReferenceLayer)).lineWeight, c.lineWeight);
        // The narrow hidden layer is the control: it stays at 25 in all three cases, so the
        // widening to 35 belongs to the reference kind and not to metric drawings in general.
        EXPECT_EQ(lookOf(makeLayer(pDb, kHiddenNarrowLayer)).lineWeight, 25);
    }
}

TEST_F(ViewEdgeLayers, TheTangentKindTakesThePhantomLinetypeWhenStartUpWasInACloudDesignDocument)
{
    restartIn(true);
    // With the flag turned off again the request itself runs as in an ordinary document, so
    // PHANTOM2 can only come from the table row filled at start-up. After an ordinary start the
    // kind has Continuous.
    tySetIsLumbraDoc(false);
    EXPECT_EQ(lookOf(makeLayer(db(), kTangentLayer)).linetype, TyString(u"PHANTOM2"));
}

// The module may be loaded into the process again, and its start-up fills the table again: in
// a document of the other kind, so that a second filling would also show in the tangent row.
TEST_F(ViewEdgeLayers, LoadingAgainNeitherGrowsNorRefillsTheLayerTable)
{
    // Each row is flattened to one string, so two states of the table can be compared as vectors
    // and a difference is readable in the failure message.
    const auto rowTexts = [] {
        std::vector<std::string> texts;
        for (const TyDbViewEdgeLayerInfo& row : TyHvViewEdgeLayerTable::rows())
            texts.push_back(std::to_string(row.mStyleType) + " " + row.mLinetypeName.utf8() + " " +
                            std::to_string(row.mLineWeight) + " " + std::to_string(row.mColorIndex));
        return texts;
    };
    const std::vector<std::string> firstLoad = rowTexts();
    // An ASSERT, because with an empty table the later comparison would hold without proving
    // anything. There is one row for each of the kinds 1 to 11.
    ASSERT_EQ(firstLoad.size(), 11u);
    tySetIsLumbraDoc(true);
    TyDbHalvornMappingsUtil::initializeViewRepEdgeLayerInfo();
    TyDbHalvornMappingsUtil::initializeViewRepEdgeLayerInfo();
    EXPECT_EQ(rowTexts(), firstLoad);
    // The flag is on at this point, yet the tangent layer is still Continuous: the first filling
    // decides, not the kind of document at the time of the request.
    EXPECT_EQ(lookOf(makeLayer(db(), kTangentLayer)).linetype, TyString(u"Continuous"));
}

TEST_F(ViewEdgeLayers, ASecondRequestAnswersTheRecordedLayer)
{
    const TyDbObjectId first = makeLayer(db(), kHiddenLayer);
    // The count is taken after the first request, so any growth must come from the second.
    const int layers = layerCount(db());
    EXPECT_EQ(makeLayer(db(), kHiddenLayer), first);
    EXPECT_EQ(layerCount(db()), layers);
}

TEST_F(ViewEdgeLayers, WithoutTheCreateFlagNothingIsMade)
{
    // The id starts as that of a real object, so the null expected below has to be written by the
    // call.
    TyDbObjectId layerId = addPlaceholder();
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerId(db(), kHiddenLayer, layerId, false), Tyrn::eMissingCompanion);
    EXPECT_TRUE(layerId.isNull());
    // Asking without the create flag must not make the mappings object either.
    EXPECT_TRUE(TyDbHalvornMappingsUtil::halvornMappingsId(db(), false).isNull());

    // Called for its effect: from here on the mappings object exists. The same request now answers
    // eOk with a null id, because a missing layer is no error while a missing mappings object is.
    mappingsId();
    const int layers = layerCount(db());
    layerId = addPlaceholder();
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerId(db(), kHiddenLayer, layerId, false), Tyrn::eOk);
    EXPECT_TRUE(layerId.isNull());
    EXPECT_EQ(layerCount(db()), layers);
}

TEST_F(ViewEdgeLayers, AnOrdinaryDrawingNeverReusesALayerOfTheName)
{
    // Both the plain name and the first numbered one are taken, so the search goes from VE3 over
    // VE3_0 to VE3_1. An ordinary drawing leaves such layers alone, even when their name fits
    // exactly.
    addLayer(db(), u"VE3");
    addLayer(db(), u"VE3_0");
    EXPECT_EQ(lookOf(makeLayer(db(), kHiddenLayer)).name, TyString(u"VE3_1"));
}

TEST_F(ViewEdgeLayers, ACloudDesignDocumentRecordsTheLayerOfTheNameAsItIs)
{
    restartIn(true);
    const TyDbObjectId existing = addLayer(db(), u"VE3");
    const int layers = layerCount(db());
    EXPECT_EQ(makeLayer(db(), kHiddenLayer), existing);
    EXPECT_EQ(layerCount(db()), layers);
    EXPECT_EQ(recordedLayer(mappingsId(), kHiddenLayer), existing);
    // The layer keeps the default lineweight it was made with instead of the 35 of its kind:
    // recording an existing layer does not restyle it.
    EXPECT_EQ(lookOf(existing).lineWeight, int(TyDb::kLnWtByLwDefault));
}

TEST_F(ViewEdgeLayers, AnErasedLayerIsReplacedAndTheNewOneRecorded)
{
    const TyDbObjectId first = makeLayer(db(), kOutlineLayer);
    // The mappings entry still names the erased layer, so the next request must check that the
    // recorded layer is alive before answering it.
    erase(first);
    const TyDbObjectId second = makeLayer(db(), kOutlineLayer);
    EXPECT_NE(second, first);
    EXPECT_EQ(recordedLayer(mappingsId(), kOutlineLayer), second);
}

TEST_F(ViewEdgeLayers, ACloudDesignDocumentDoesNotReuseAHiddenLayerButKeepsItRecorded)
{
    restartIn(true);
    const TyDbObjectId hidden = makeLayer(db(), kHiddenLayer);
    {
        TyDbObjectPointer<TyDbLayerTableRecord> pLayer(hidden, TyDb::kForWrite);
        pLayer->setIsHidden(true);
    }
    // Another name is answered for the second request, so it does not run into the hidden layer by
    // name.
    reactor().answers.viewEdgeLayerName = u"Shown";
    const TyDbObjectId shown = makeLayer(db(), kHiddenLayer);
    EXPECT_NE(shown, hidden);
    EXPECT_EQ(lookOf(shown).name, TyString(u"Shown"));
    // The new layer is returned but not recorded. This differs from an erased layer, whose entry
    // is replaced.
    EXPECT_EQ(recordedLayer(mappingsId(), kHiddenLayer), hidden);
}

TEST_F(ViewEdgeLayers, AreNotMadeWithoutANameFromTheEventsInterface)
{
    struct Case {
        const char* what;
        bool installed;
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"no events interface", false, Tyrn::eInvalidInput},
        {"empty name", true, Tyrn::eNotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbDatabase* pDb = newDb();
        // With this off the reactor no longer supplies a name for each kind, which gives the empty
        // name of the second case.
        reactor().mNamesEachKind = false;
        // Set in every pass, because the first case takes the interface away and the second needs
        // it back. The two are told apart by status: eInvalidInput without an interface,
        // eNotApplicable for an empty name.
        TyHalvornEventReactorMgr::setHalvornEventReactor(c.installed ? &reactor() : nullptr);
        const int layers = layerCount(pDb);
        TyDbObjectId layerId;
        EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerId(pDb, kHiddenLayer, layerId, true), c.expected);
        EXPECT_TRUE(layerId.isNull());
        EXPECT_EQ(layerCount(pDb), layers);
        EXPECT_TRUE(recordedLayer(TyDbHalvornMappingsUtil::halvornMappingsId(pDb, false), kHiddenLayer).isNull());
    }
}

TEST_F(ViewEdgeLayers, AnswerInvalidInputWithoutADatabase)
{
    TyDbObjectId id;
    TyArray<TyDbObjectId> ids;
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerId(nullptr, kHiddenLayer, id, true), Tyrn::eInvalidInput);
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerIds(nullptr, ids), Tyrn::eInvalidInput);
    EXPECT_EQ(TyDbHalvornMappingsUtil::getConstructionGeometryLineTypeId(nullptr, id), Tyrn::eInvalidInput);
}

TEST_F(ViewEdgeLayers, AreListedLiveAndInAscendingKind)
{
    // The list starts with one foreign id. A failed call leaves it alone, so its length is still
    // 1; the successful call further down replaces it instead of appending.
    TyArray<TyDbObjectId> layerIds{addPlaceholder()};
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerIds(db(), layerIds), Tyrn::eMissingCompanion);
    EXPECT_EQ(layerIds.length(), 1);

    // The layers are made out of order, hatch first, so a list in order of creation would not
    // pass.
    const TyDbObjectId hatch = makeLayer(db(), kHatchLayer);
    const TyDbObjectId center = makeLayer(db(), kCenterLineLayer);
    const TyDbObjectId erased = makeLayer(db(), kHiddenLayer);
    const TyDbObjectId outline = makeLayer(db(), kOutlineLayer);
    // The erased layer still has its entry in the mappings and must be left out when the ids are
    // listed.
    erase(erased);
    EXPECT_EQ(TyDbHalvornMappingsUtil::getViewEdgeLayerIds(db(), layerIds), Tyrn::eOk);
    EXPECT_EQ(layerIds, (TyArray<TyDbObjectId>{center, outline, hatch}));
}

using ViewEdgeLinetypes = MappingsTest;

TEST_F(ViewEdgeLinetypes, ContinuousInAnyCaseIsTheDrawingsContinuousLinetype)
{
    const TyDbObjectId continuous = db()->continuousLinetype();
    // The name is compared without regard to case and answered with the drawing's own record, so
    // no second continuous linetype arises from another spelling.
    for (const char16_t* name : {u"CONTINUOUS", u"continuous", u"Continuous", u"cOnTiNuOuS"}) {
        TyDbObjectId id;
        EXPECT_EQ(TyDbHalvornMappingsUtil::getLinetypeTableRecordId(db(), name, id), Tyrn::eOk);
        EXPECT_EQ(id, continuous);
    }
}

TEST_F(ViewEdgeLinetypes, AreFoundLoadedOrBuiltForTheDrawingsMeasurement)
{
    struct Case {
        const char* what;
        const char16_t* name;
        TyDb::MeasurementValue measurement;
        std::vector<double> dashes;
        double patternLength;
        // Told by the comments text: a linetype loaded from a file brings a description, one built
        // in code has none.
        bool fromFile;
    };
    // The pattern length is the sum of the lengths without their signs: 0.75 + 0.125 + 0.125 +
    // 0.125 = 1.125. Metric values of CENTER2 and HIDDEN2 are the imperial ones times 25.4, so
    // 0.125 becomes 3.175 and 0.1875 becomes 4.7625. An unknown name is no error; it gets a
    // linetype without dashes.
    const Case cases[] = {
        {"in the imperial file", u"CENTER2", TyDb::kEnglish, {0.75, -0.125, 0.125, -0.125}, 1.125, true},
        {"in the metric file", u"CENTER2", TyDb::kMetric, {19.05, -3.175, 3.175, -3.175}, 28.575, true},
        {"built imperial", u"HIDDEN2", TyDb::kEnglish, {0.125, -0.0625}, 0.1875, false},
        {"built metric", u"hidden2", TyDb::kMetric, {3.175, -1.5875}, 4.7625, false},
        {"built phantom", u"PHANTOM2", TyDb::kEnglish, {0.625, -0.125, 0.125, -0.125, 0.125, -0.125}, 1.25, false},
        {"built with a dot", u"TYRN_ISO04W100", TyDb::kMetric, {24.0, -3.0, 0.0, -3.0}, 30.0, false},
        {"unknown name", u"MY_OWN", TyDb::kEnglish, {}, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbDatabase* pDb = newDb();
        ASSERT_EQ(pDb->setMeasurement(c.measurement), Tyrn::eOk);
        TyDbObjectId id;
        ASSERT_EQ(TyDbHalvornMappingsUtil::getLinetypeTableRecordId(pDb, c.name, id), Tyrn::eOk);
        const Pattern pattern = patternOf(id);
        // Case is ignored because a request for hidden2 may be served by a record spelled
        // differently.
        EXPECT_EQ(pattern.name.compareNoCase(c.name), 0);
        EXPECT_EQ(pattern.dashes, c.dashes);
        EXPECT_DOUBLE_EQ(pattern.patternLength, c.patternLength);
        EXPECT_FALSE(pattern.scaledToFit);
        EXPECT_EQ(!pattern.comments.isEmpty(), c.fromFile);

        // The second request must find the record the first one left in the drawing, whether it
        // was loaded or built, and not add another.
        TyDbObjectId again;
        EXPECT_EQ(TyDbHalvornMappingsUtil::getLinetypeTableRecordId(pDb, c.name, again), Tyrn::eOk);
        EXPECT_EQ(again, id);
    }
}

TEST_F(ViewEdgeLinetypes, NeedANameAndADatabase)
{
    TyDbObjectId id;
    // A missing name and a missing database both answer eNoGeometry here, unlike the layer
    // functions, which answer eInvalidInput without a database.
    EXPECT_EQ(TyDbHalvornMappingsUtil::getLinetypeTableRecordId(db(), u"", id), Tyrn::eNoGeometry);
    EXPECT_EQ(TyDbHalvornMappingsUtil::getLinetypeTableRecordId(nullptr, u"HIDDEN2", id), Tyrn::eNoGeometry);
}

TEST_F(ViewEdgeLinetypes, ConstructionGeometryIsDrawnHidden2InColourEight)
{
    // The colour is a constant of the module and needs no drawing; only the linetype has to be
    // found or made in one.
    EXPECT_EQ(TyDbHalvornMappingsUtil::getConstructionGeometryColor(), 8);
    TyDbObjectId id;
    EXPECT_EQ(TyDbHalvornMappingsUtil::getConstructionGeometryLineTypeId(db(), id), Tyrn::eOk);
    EXPECT_EQ(patternOf(id).name, TyString(u"HIDDEN2"));
}
