// The annotation scales: the standard scales of a new drawing, the collection that the object
// context manager answers by name, adding scales, the scale objects themselves, and the drawing
// settings that go with them (linear units, the mark of a drawing holding drawing views).
#include "TyDbTestFixture.h"

#include "db/TyDbAnnotationScale.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectContextManager.h"
#include "db/TyDbObjectPointer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The defaulted comparison goes member by member and compares factors exactly, without a
// tolerance. Expected values must therefore be written so that they give the same double, as in
// 1.0 / 30.
struct Listed {
    std::string name;
    double factor;
    bool operator==(const Listed&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the struct.
// Failures then read like 1:2=0.5 instead of a dump of bytes.
void PrintTo(const Listed& listed, std::ostream* pOut)
{
    *pOut << listed.name << "=" << listed.factor;
}

// Goes through the manager on each call. The tests treat the collection as the drawing's and do
// not delete it.
TyDbObjectContextCollection* scalesOf(TyDbDatabase* pDatabase)
{
    return pDatabase->objectContextManager()->contextCollection(kTyDbAnnotationScalesCollection);
}

// The scales the collection walks, in its order.
std::vector<Listed> listedScales(TyDbDatabase* pDatabase)
{
    // The iterator belongs to the caller and is null for a drawing without a scale list; the loop
    // condition turns that into an empty result.
    std::unique_ptr<TyDbObjectContextCollectionIterator> pIterator(scalesOf(pDatabase)->newIterator());
    std::vector<Listed> listed;
    for (; pIterator && !pIterator->done(); pIterator->next()) {
        TyDbAnnotationScale* pScale = nullptr;
        EXPECT_EQ(pIterator->getContext(pScale, TyDb::kForRead), Tyrn::eOk);
        TyString name;
        double factor = 0.0;
        pScale->getName(name);
        pScale->getScale(factor);
        // The object opened must be the one whose id the iterator gives at this step.
        EXPECT_EQ(pScale->uniqueIdentifier(), pIterator->contextId());
        listed.push_back({name.utf8(), factor});
        // Each scale is closed within its step; one left open for read would stand in the way of a
        // later write opening.
        pScale->close();
    }
    return listed;
}

// The scale belongs to the caller until a collection accepts it, so one that is refused or never
// added has to be freed by the test.
TyDbAnnotationScale* newScale(const char16_t* name, double paperUnits, double drawingUnits)
{
    TyDbAnnotationScale* pScale = new TyDbAnnotationScale;
    pScale->setScaleName(name);
    pScale->setPaperUnits(paperUnits);
    pScale->setDrawingUnits(drawingUnits);
    return pScale;
}

}

class AnnotationScaleTest : public DbTest {
protected:
    // Once accepted the scale is the drawing's and only needs closing; the tests keep its id.
    TyDbObjectId addScale(const char16_t* name, double paperUnits, double drawingUnits)
    {
        TyDbAnnotationScale* pScale = newScale(name, paperUnits, drawingUnits);
        TyDbObjectId id;
        EXPECT_EQ(scalesOf(db())->addContext(pScale, id), Tyrn::eOk);
        pScale->close();
        return id;
    }
};

TEST_F(AnnotationScaleTest, ANewDrawingHoldsTheStandardScalesInOrder)
{
    // A factor is paper units over drawing units: 1:2 gives 0.5, and a quarter inch to the foot
    // gives 0.25 / 12, a foot being 12 inches. Three inches to the foot come to 3 / 12 = 0.25.
    const std::vector<Listed> expected = {
        {"1:1", 1.0},         {"1:2", 0.5},          {"1:4", 0.25},         {"1:5", 0.2},
        {"1:8", 0.125},       {"1:10", 0.1},         {"1:16", 0.0625},      {"1:20", 0.05},
        {"1:30", 1.0 / 30},   {"1:40", 0.025},       {"1:50", 0.02},        {"1:100", 0.01},
        {"2:1", 2.0},         {"4:1", 4.0},          {"8:1", 8.0},          {"10:1", 10.0},
        {"100:1", 100.0},     {"1/4\" = 1'-0\"", 0.25 / 12}, {"1/2\" = 1'-0\"", 0.5 / 12},
        {"1\" = 1'-0\"", 1.0 / 12}, {"3\" = 1'-0\"", 0.25}, {"1'-0\" = 1'-0\"", 1.0},
    };
    EXPECT_EQ(listedScales(db()), expected);
    // Neither the standard scales put in at creation nor walking them may mark the drawing as
    // changed.
    EXPECT_FALSE(db()->isModified());
    TyDbObjectId first;
    ASSERT_EQ(scalesOf(db())->getContext(u"1:1", first), Tyrn::eOk);
    TyDbObjectPointer<TyDbAnnotationScale> pFirst(first, TyDb::kForRead);
    // Starts as true, so the false expected below can only have been written by the call.
    bool temporary = true;
    EXPECT_EQ(pFirst->isTemporaryScale(temporary), Tyrn::eOk);
    EXPECT_FALSE(temporary);
    EXPECT_EQ(TyString(pFirst->collectionName()), kTyDbAnnotationScalesCollection);
}

TEST_F(AnnotationScaleTest, TheManagerAnswersTheCollectionOnlyByItsName)
{
    TyDbObjectContextManager* pManager = db()->objectContextManager();
    ASSERT_NE(pManager, nullptr);
    TyDbObjectContextCollection* pScales = pManager->contextCollection(kTyDbAnnotationScalesCollection);
    ASSERT_NE(pScales, nullptr);
    EXPECT_EQ(TyString(pScales->name()), kTyDbAnnotationScalesCollection);
    // The collection's name is matched with its case, unlike the names of scales, where DETAIL
    // collides with Detail.
    EXPECT_EQ(pManager->contextCollection(u"tydb_annotationscales"), nullptr);
    EXPECT_EQ(pManager->contextCollection(u"TYDB_VISUALSTYLES"), nullptr);
    EXPECT_EQ(pManager->contextCollection(nullptr), nullptr);
}

TEST_F(AnnotationScaleTest, AddedScalesComeLastAndAreFoundByName)
{
    const TyDbObjectId added = addScale(u"1:3", 1, 3);
    EXPECT_EQ(listedScales(db()).back(), (Listed{"1:3", 1.0 / 3}));
    EXPECT_TRUE(db()->isModified());
    TyDbObjectId found;
    ASSERT_EQ(scalesOf(db())->getContext(u"1:3", found), Tyrn::eOk);
    EXPECT_EQ(found, added);
    EXPECT_EQ(scalesOf(db())->getContext(u"1:7", found), Tyrn::eKeyNotFound);
    EXPECT_TRUE(scalesOf(db())->hasContext(u"1:3"));

    // Opened through the base class: the units are kept apart as 1 and 3, and the factor comes
    // from dividing them.
    TyDbObjectPointer<TyDbScale> pScale(added, TyDb::kForRead);
    ASSERT_EQ(pScale.openStatus(), Tyrn::eOk);
    EXPECT_DOUBLE_EQ(pScale->scale(), 1.0 / 3);
    EXPECT_EQ(pScale->paperUnits(), 1.0);
    EXPECT_EQ(pScale->drawingUnits(), 3.0);
}

TEST_F(AnnotationScaleTest, AddRefusesWhatTheCollectionCannotHold)
{
    // The names made of digits alone have no case to vary, so a scale named with letters is added
    // for the last entry of the table.
    addScale(u"Detail", 2, 1);
    TyDbObjectId inDrawing;
    ASSERT_EQ(scalesOf(db())->getContext(u"1:2", inDrawing), Tyrn::eOk);
    // Stays open for read while the table uses its pointer. Listing the scales meanwhile works, as
    // that only reads too.
    TyDbObjectPointer<TyDbAnnotationScale> pInDrawing(inDrawing, TyDb::kForRead);
    const size_t before = listedScales(db()).size();
    struct Case {
        const char* what;
        TyDbAnnotationScale* pScale;
        Tyrn::ErrorStatus expected;
    };
    // A refused scale stays with its caller, so these pointers free them at the end. The drawing's
    // own scale is not among them, because the drawing owns it.
    std::unique_ptr<TyDbAnnotationScale> pUnnamed(new TyDbAnnotationScale);
    std::unique_ptr<TyDbAnnotationScale> pTaken(newScale(u"1:10", 1, 10));
    std::unique_ptr<TyDbAnnotationScale> pTakenOtherCase(newScale(u"DETAIL", 3, 1));
    const Case cases[] = {
        {"no scale", nullptr, Tyrn::eNullObjectPointer},
        {"a scale of the drawing", pInDrawing.object(), Tyrn::eAlreadyInDb},
        {"a scale without a name", pUnnamed.get(), Tyrn::eInvalidInput},
        {"a name in use", pTaken.get(), Tyrn::eDuplicateRecordName},
        {"a name in use in another case", pTakenOtherCase.get(), Tyrn::eDuplicateRecordName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id for each case, so that a null id afterwards shows the refused call stored
        // nothing.
        TyDbObjectId id;
        EXPECT_EQ(scalesOf(db())->addContext(c.pScale, id), c.expected);
        EXPECT_TRUE(id.isNull());
    }
    pInDrawing.close();
    EXPECT_TRUE(pTaken->objectId().isNull());
    EXPECT_EQ(listedScales(db()).size(), before);
}

TEST_F(AnnotationScaleTest, ErasedScalesAreLeftOut)
{
    TyDbObjectId half;
    ASSERT_EQ(scalesOf(db())->getContext(u"1:2", half), Tyrn::eOk);
    {
        TyDbObjectPointer<TyDbAnnotationScale> pHalf(half, TyDb::kForWrite);
        ASSERT_EQ(pHalf->erase(), Tyrn::eOk);
    }
    const std::vector<Listed> listed = listedScales(db());
    // Position 1 held 1:2; with that erased, 1:4 moves up into its place.
    EXPECT_EQ(listed[1], (Listed{"1:4", 0.25}));
    EXPECT_FALSE(scalesOf(db())->hasContext(u"1:2"));
    // The erased scale no longer holds its name, so the name can be used again. The new scale goes
    // to the end and not back to its old position.
    addScale(u"1:2", 1, 2);
    EXPECT_EQ(listedScales(db()).back(), (Listed{"1:2", 0.5}));
}

TEST_F(AnnotationScaleTest, ADrawingWithoutAScaleListHasNoIteratorUntilAScaleIsAdded)
{
    {
        // The block closes the dictionary before a scale is added, since the missing list has to
        // be made again in it.
        TyDbObjectPointer<TyDbDictionary> pNod(db()->namedObjectsDictionaryId(), TyDb::kForWrite);
        ASSERT_EQ(pNod->remove(kTyDbScaleListDictionary), Tyrn::eOk);
    }
    EXPECT_EQ(std::unique_ptr<TyDbObjectContextCollectionIterator>(scalesOf(db())->newIterator()), nullptr);
    // The list made on demand starts empty: the standard scales do not come back, and 5:1 stands
    // alone.
    addScale(u"5:1", 5, 1);
    EXPECT_EQ(listedScales(db()), (std::vector<Listed>{{"5:1", 5.0}}));

    // Passing false gives a database without its initial contents, so there is no list to walk and
    // nowhere to put one. The add is refused, and the scale stays with its pointer.
    TyDbDatabase empty(false);
    EXPECT_EQ(std::unique_ptr<TyDbObjectContextCollectionIterator>(scalesOf(&empty)->newIterator()), nullptr);
    std::unique_ptr<TyDbAnnotationScale> pScale(newScale(u"1:1", 1, 1));
    EXPECT_EQ(scalesOf(&empty)->addContext(pScale.get()), Tyrn::eNoDatabase);
}

TEST_F(AnnotationScaleTest, TheIteratorWalksASnapshotAndOpensEachScale)
{
    std::unique_ptr<TyDbObjectContextCollectionIterator> pIterator(scalesOf(db())->newIterator());
    ASSERT_NE(pIterator, nullptr);
    const TyDbObjectId first = pIterator->contextId();
    addScale(u"1:3", 1, 3);
    int count = 0;
    for (pIterator->start(); !pIterator->done(); pIterator->next())
        ++count;
    // The walk keeps to the 22 standard scales present when the iterator was made, although the
    // drawing holds 23 by now.
    EXPECT_EQ(count, 22);
    EXPECT_TRUE(pIterator->contextId().isNull());
    TyDbAnnotationScale* pScale = nullptr;
    // Past the end there is no entry: the id is null, opening fails and the pointer is left null.
    EXPECT_EQ(pIterator->getContext(pScale, TyDb::kForRead), Tyrn::eInvalidIndex);
    EXPECT_EQ(pScale, nullptr);

    pIterator->start();
    EXPECT_EQ(pIterator->contextId(), first);
    // The iterator opens a scale only when asked, so a scale already open for write makes the call
    // fail with the status of that opening.
    TyDbObjectPointer<TyDbAnnotationScale> pWriting(first, TyDb::kForWrite);
    EXPECT_EQ(pIterator->getContext(pScale, TyDb::kForRead), Tyrn::eWasOpenForWrite);
}

TEST_F(AnnotationScaleTest, ScaleUnitsMustGiveAFactor)
{
    TyDbScale scale;
    // Zero would give a factor of 0 or a division by zero. NaN is listed because it fails every
    // ordered comparison, so a check written as "refuse if not above zero" catches it, while
    // "refuse if zero or less" lets it through.
    for (const double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(scale.setPaperUnits(bad), Tyrn::eInvalidInput) << bad;
        EXPECT_EQ(scale.setDrawingUnits(bad), Tyrn::eInvalidInput) << bad;
    }
    EXPECT_EQ(scale.setScaleName(u""), Tyrn::eInvalidInput);
    EXPECT_EQ(scale.setScaleName(nullptr), Tyrn::eInvalidInput);
    // After all the refusals the scale still has its starting state, 1 over 1 with no name.
    EXPECT_EQ(scale.scale(), 1.0);
    EXPECT_EQ(scale.scaleName(), u"");
}

TEST_F(AnnotationScaleTest, AFiledScaleWhoseUnitsGiveNoFactorIsRefused)
{
    std::unique_ptr<TyDbScale> pWritten(new TyDbScale);
    pWritten->setScaleName(u"1:2");
    for (const double drawingUnits : {0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(drawingUnits);
        TyDbMemoryDwgFiler filer(db());
        // The qualified call writes only the base object's part. The scale's own fields follow by
        // hand in the order they are read: name, paper units, drawing units, temporary mark. This
        // puts units into the record that the setters would refuse.
        pWritten->TyDbObject::dwgOutFields(&filer);
        filer.writeString(TyString(u"1:2"));
        filer.writeDouble(1.0);
        filer.writeDouble(drawingUnits);
        filer.writeBool(false);
        // Back to the start, as the read goes through the same filer that was just written.
        filer.seek(0, SEEK_SET);
        TyDbScale read;
        // A value other than the initial one shows that a refused read neither stores the filed
        // units nor resets the object.
        read.setDrawingUnits(4.0);
        EXPECT_EQ(read.dwgInFields(&filer), Tyrn::eInvalidInput);
        EXPECT_EQ(read.drawingUnits(), 4.0);
        EXPECT_EQ(read.scaleName(), u"");
    }
}

TEST_F(AnnotationScaleTest, ScalesAndTheirSettingsComeBackFromBothFileForms)
{
    addScale(u"1:3", 1, 3);
    TyDbAnnotationScale* pScale = newScale(u"1:1_XREF", 1, 1);
    // Set before the scale is added, so that the mark is in the drawing when it is saved and can
    // be looked for in both forms.
    pScale->setIsTemporaryScale(true);
    ASSERT_EQ(scalesOf(db())->addContext(pScale), Tyrn::eOk);
    pScale->close();
    // 4 differs from the 2 a new drawing starts with, so finding it again proves that it was
    // filed.
    ASSERT_EQ(db()->setLunits(4), Tyrn::eOk);
    tydbiSetHasDezirOzoViews(db());
    const std::vector<Listed> before = listedScales(db());
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf(asText ? "scales.tdx" : "scales.tyd");
        ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
        // Made without initial contents, so the scales listed below come from the file and not
        // from a new drawing's standard set.
        TyDbDatabase reopened(false);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        EXPECT_EQ(listedScales(&reopened), before);
        EXPECT_EQ(reopened.lunits(), 4);
        EXPECT_TRUE(tydbiHasDezirOzoViews(&reopened));
        TyDbObjectId temporaryId;
        ASSERT_EQ(scalesOf(&reopened)->getContext(u"1:1_XREF", temporaryId), Tyrn::eOk);
        TyDbObjectPointer<TyDbAnnotationScale> pTemporary(temporaryId, TyDb::kForRead);
        EXPECT_TRUE(pTemporary->isTemporaryScale());
    }
}

TEST_F(AnnotationScaleTest, LinearUnitsStartDecimalAndStayInTheirRange)
{
    EXPECT_EQ(db()->lunits(), 2);
    // 0 and 6 lie close to the accepted values on either side, and -1 covers negative numbers.
    // Each refusal must keep the 2 and leave the drawing unmodified.
    for (const int16_t bad : {0, 6, -1}) {
        EXPECT_EQ(db()->setLunits(bad), Tyrn::eInvalidInput) << bad;
        EXPECT_EQ(db()->lunits(), 2);
    }
    EXPECT_FALSE(db()->isModified());
    EXPECT_EQ(db()->setLunits(3), Tyrn::eOk);
    EXPECT_EQ(db()->lunits(), 3);
    EXPECT_TRUE(db()->isModified());
}

TEST_F(AnnotationScaleTest, TheDrawingViewsMarkIsSetOnceAndNeverCleared)
{
    // Null is accepted by both functions: the question is answered with false, and setting does
    // nothing.
    EXPECT_FALSE(tydbiHasDezirOzoViews(nullptr));
    tydbiSetHasDezirOzoViews(nullptr);
    EXPECT_FALSE(tydbiHasDezirOzoViews(db()));
    tydbiSetHasDezirOzoViews(db());
    EXPECT_TRUE(tydbiHasDezirOzoViews(db()));
    EXPECT_TRUE(db()->isModified());
    // The modified mark is cleared by hand, so that the second call shows whether it writes. With
    // the mark already set it must not touch the drawing.
    db()->setModified(false);
    tydbiSetHasDezirOzoViews(db());
    EXPECT_FALSE(db()->isModified());
    EXPECT_TRUE(tydbiHasDezirOzoViews(db()));
}
