// What the host keeps whole when a read fails part way or a file cannot be written back: an
// object that fails to read a record keeps its host part and its own fields, a failing filer's
// own status comes out, a save over a file keeps its mode and refuses a read-only one, handles
// never wrap, and what a drawing cannot write back is refused when read.
#include "TyDbTestFixture.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDb3dPolylineVertex.h"
#include "db/TyDbAnnotationScale.h"
#include "db/TyDbArc.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDimAssoc.h"
#include "db/TyDbEllipse.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLine.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPointRef.h"
#include "db/TyDbPoint.h"
#include "db/TyDbRegAppTable.h"
#include "db/TyDbViewport.h"
#include "db/TyDbVisualStyle.h"
#include "db/TyDbXrecord.h"
#include "db/TyResbuf.h"
#include "pal/TyPal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Releases a result buffer chain through tyutRelRb, the counterpart of tyutBuildList, so the chain
// is given back on every way out of the scope. The default deleter would call delete on the head
// node alone.
struct ChainDeleter {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

using TyHvWholeRecord::binaryRecordOf;
using TyHvWholeRecord::textRecordOf;

// Common ground of the tests below. makePairs fills the fixture's database and hands out ids only,
// so a test opens the objects itself, in the mode and order it needs. Helpers that return a value
// check with EXPECT, since the ASSERT macros work only in functions returning void.
class RobustnessTest : public DbTest {
protected:
    // Names a new record, adds it to the table and closes it, so that the caller can open it again
    // by the id returned. The table itself is closed when pTable goes out of scope, which lets
    // calls on the same table follow one another.
    TyDbObjectId addToTable(TyDbObjectId tableId, const char16_t* name, TyDbSymbolTableRecord* pRecord)
    {
        TyDbObjectPointer<TyDbSymbolTable> pTable(tableId, TyDb::kForWrite);
        EXPECT_EQ(pRecord->setName(name), Tyrn::eOk);
        TyDbObjectId recordId;
        EXPECT_EQ(pTable->add(recordId, pRecord), Tyrn::eOk);
        pRecord->close();
        return recordId;
    }

    // Two objects of each host class: the target, with an extension dictionary and a
    // persistent reactor, and the source whose record is read into it.
    struct Pair {
        // Goes into SCOPED_TRACE, so that a failure inside the loop over the pairs tells which
        // class it came from.
        const char* what;
        TyDbObjectId target;
        TyDbObjectId source;
    };

    // Builds the objects for both filing tests. Sources get values unlike those of their targets
    // wherever the class has a field set here, because a target that took over part of a source
    // record shows it only where the two differ. The names are fixed, so a second call on one
    // database would add every name again.
    std::vector<Pair> makePairs()
    {
        TyDbObjectId blockId;
        {
            // This scope ends the write open of the block table. addToTable opens the same table
            // for write further down, for the block table record pair.
            TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
            TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
            pBlock->setName(u"Part");
            EXPECT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
            pBlock->close();
        }
        // In this and the arrays that follow, index 0 becomes the target and stays as constructed,
        // while index 1 becomes the source and gets the distinct values.
        TyDbPoint* pPoints[2] = {new TyDbPoint, new TyDbPoint};
        pPoints[1]->setPosition(TyGePoint3d(4, 5, 6));
        TyDbXrecord* pRecords[2] = {new TyDbXrecord, new TyDbXrecord};
        // The list is group code and value by turns, ended by 0: a text under 1, an integer under
        // 90 and a real under 40. pChain keeps ownership and releases the chain when the function
        // returns, after the xrecord has been filled from it.
        Chain pChain(tyutBuildList(1, u"source", 90, 3, 40, 0.5, 0));
        EXPECT_EQ(pRecords[1]->setFromRbChain(*pChain), Tyrn::eOk);
        TyDbBlockReference* pSourceReference = new TyDbBlockReference(TyGePoint3d(7, 8, 9), blockId);
        pSourceReference->setRotation(0.5);
        TyDbViewport* pViewports[2] = {new TyDbViewport, new TyDbViewport};
        pViewports[1]->setCenterPoint(TyGePoint3d(3, 3, 0));
        pViewports[1]->setWidth(4);
        TyDb3dPolylineVertex* pVertices[2] = {new TyDb3dPolylineVertex, new TyDb3dPolylineVertex};
        pVertices[1]->setPosition(TyGePoint3d(9, 9, 9));
        // Made ahead of the list of pairs because it has to be opened by id to receive an entry.
        // Without the entry its record would be that of an empty dictionary, like the target's.
        const TyDbObjectId sourceDictionary = addToDictionary(db(), u"SOURCE_DICTIONARY", new TyDbDictionary);
        {
            TyDbObjectPointer<TyDbDictionary> pDictionary(sourceDictionary, TyDb::kForWrite);
            TyDbXrecord* pEntry = new TyDbXrecord;
            TyDbObjectId entryId;
            EXPECT_EQ(pDictionary->setAt(u"Entry", pEntry, entryId), Tyrn::eOk);
            pEntry->close();
        }
        TyDbEllipse* pSourceEllipse = new TyDbEllipse;
        // A major axis of length 4 with a ratio of 0.5 gives a minor radius of 2, and the
        // parameters 0.25 to 2.0 leave the ellipse open, so every argument but the normal is a
        // distinctive value.
        EXPECT_EQ(pSourceEllipse->set(TyGePoint3d(1, 2, 3), TyGeVector3d::kZAxis, TyGeVector3d(4, 0, 0), 0.5, 0.25, 2.0),
                  Tyrn::eOk);
        TyDbBlockTableRecord* pSourceBlock = new TyDbBlockTableRecord;
        pSourceBlock->setOrigin(TyGePoint3d(1, 1, 0));
        tydbSetExemptCheckFlag(pSourceBlock, 1);
        TyDbLayerTableRecord* pSourceLayer = new TyDbLayerTableRecord;
        pSourceLayer->setColorIndex(3);
        pSourceLayer->setIsLocked(true);
        TyDbLinetypeTableRecord* pSourceLinetype = new TyDbLinetypeTableRecord;
        pSourceLinetype->setComments(u"dashed");
        // The count comes first, as it makes room for the indexes 0 and 1 set next. A positive
        // length is a dash and a negative one a gap, so the pattern length is 0.5 + 0.25 = 0.75.
        pSourceLinetype->setNumDashes(2);
        pSourceLinetype->setDashLengthAt(0, 0.5);
        pSourceLinetype->setDashLengthAt(1, -0.25);
        pSourceLinetype->setPatternLength(0.75);
        TyDbLayout* pSourceLayout = new TyDbLayout;
        pSourceLayout->setLayoutName(u"Sheet");
        pSourceLayout->setTabOrder(2);
        pSourceLayout->setCustomPrintScale(1, 50);
        TyDbPlotSettings* pSourceSettings = new TyDbPlotSettings;
        pSourceSettings->setPlotPaperUnits(TyDbPlotSettings::kMillimeters);
        TyDbScale* pSourceScale = new TyDbAnnotationScale;
        pSourceScale->setScaleName(u"1:2");
        pSourceScale->setDrawingUnits(2);
        TyDbVisualStyle* pSourceStyle = new TyDbVisualStyle;
        pSourceStyle->setDescription(u"Faces in flat colours");
        pSourceStyle->setType(TyGiVisualStyle::kShaded);
        TyDbDimAssoc* pSourceDimAssoc = new TyDbDimAssoc;
        // The path only has to be something to file: it names edge 3 under the id of the block
        // made above, and nothing here looks up that edge.
        const TyDbFullSubentPath edgePath(blockId, TyDbSubentId(TyDb::kEdgeSubentType, 3));
        pSourceDimAssoc->setPointRef(TyDbDimAssoc::kDefPoint,
                                     new TyDbOsnapPointRef(TyDbPointRef::kOsnapMid, edgePath, TyDbFullSubentPath(),
                                                           TyGePoint3d(1, 2, 3)));
        // Each entry reads target first, then source. Objects passed with new are handed over to
        // the add helpers, and the list keeps their ids, so no raw pointer is used after this
        // statement.
        std::vector<Pair> pairs = {
            {"arc", addToModelSpace(db(), new TyDbArc(TyGePoint3d(), TyGeVector3d::kZAxis, 1, 0, 1)),
             addToModelSpace(db(), new TyDbArc(TyGePoint3d(1, 2, 3), TyGeVector3d::kZAxis, 4, 0.5, 2))},
            {"circle", addToModelSpace(db(), new TyDbCircle(TyGePoint3d(), TyGeVector3d::kZAxis, 1)),
             addToModelSpace(db(), new TyDbCircle(TyGePoint3d(1, 2, 3), TyGeVector3d::kXAxis, 4))},
            {"ellipse", addToModelSpace(db(), new TyDbEllipse), addToModelSpace(db(), pSourceEllipse)},
            {"block table record", addToTable(db()->blockTableId(), u"Target", new TyDbBlockTableRecord),
             addToTable(db()->blockTableId(), u"Source", pSourceBlock)},
            {"layer table record", addToTable(db()->layerTableId(), u"Target", new TyDbLayerTableRecord),
             addToTable(db()->layerTableId(), u"Source", pSourceLayer)},
            {"linetype table record", addToTable(db()->linetypeTableId(), u"Target", new TyDbLinetypeTableRecord),
             addToTable(db()->linetypeTableId(), u"Source", pSourceLinetype)},
            {"registered application", addToTable(db()->regAppTableId(), u"TARGET", new TyDbRegAppTableRecord),
             addToTable(db()->regAppTableId(), u"SOURCE", new TyDbRegAppTableRecord)},
            {"layout", addToDictionary(db(), u"TARGET_LAYOUT", new TyDbLayout),
             addToDictionary(db(), u"SOURCE_LAYOUT", pSourceLayout)},
            {"plot settings", addToDictionary(db(), u"TARGET_SETTINGS", new TyDbPlotSettings),
             addToDictionary(db(), u"SOURCE_SETTINGS", pSourceSettings)},
            {"annotation scale", addToDictionary(db(), u"TARGET_SCALE", new TyDbAnnotationScale),
             addToDictionary(db(), u"SOURCE_SCALE", pSourceScale)},
            {"dictionary", addToDictionary(db(), u"TARGET_DICTIONARY", new TyDbDictionary), sourceDictionary},
            {"line", addToModelSpace(db(), new TyDbLine(TyGePoint3d(0, 0, 0), TyGePoint3d(1, 0, 0))),
             addToModelSpace(db(), new TyDbLine(TyGePoint3d(2, 2, 2), TyGePoint3d(3, 5, 8)))},
            {"point", addToModelSpace(db(), pPoints[0]), addToModelSpace(db(), pPoints[1])},
            {"block reference", addToModelSpace(db(), new TyDbBlockReference(TyGePoint3d(), blockId)),
             addToModelSpace(db(), pSourceReference)},
            {"viewport", addToModelSpace(db(), pViewports[0]), addToModelSpace(db(), pViewports[1])},
            {"polyline vertex", addToModelSpace(db(), pVertices[0]), addToModelSpace(db(), pVertices[1])},
            {"xrecord", addToDictionary(db(), u"TARGET", pRecords[0]), addToDictionary(db(), u"SOURCE", pRecords[1])},
            {"visual style", addToDictionary(db(), u"TARGET_STYLE", new TyDbVisualStyle),
             addToDictionary(db(), u"SOURCE_STYLE", pSourceStyle)},
            {"dim assoc", addToDictionary(db(), u"TARGET_DIMASSOC", new TyDbDimAssoc),
             addToDictionary(db(), u"SOURCE_DIMASSOC", pSourceDimAssoc)},
        };
        // Gives the targets the data that belongs to the host part of an object: an extension
        // dictionary, a reactor and, for entities, colour 5. This loop gives the sources none of
        // it, so a failed read that replaced the host part would be noticed. The cast yields null
        // for the table records and dictionary objects, which have no colour.
        for (const Pair& pair : pairs) {
            TyDbObjectPointer<TyDbObject> pTarget(pair.target, TyDb::kForWrite);
            EXPECT_EQ(pTarget->createExtensionDictionary(), Tyrn::eOk);
            pTarget->addPersistentReactor(pair.source);
            if (TyDbEntity* pEntity = TyDbEntity::cast(pTarget.object()))
                pEntity->setColorIndex(5);
        }
        return pairs;
    }
};

// Takes the binary record of each source and lets expectEveryCutRefused read shortened forms of it
// into the target. The record comes from another object on purpose: with the target's own record,
// fields already overwritten before the cut would look unchanged.
TEST_F(RobustnessTest, ABinaryRecordCutAnywhereLeavesTheObjectAsItWas)
{
    for (const Pair& pair : makePairs()) {
        SCOPED_TRACE(pair.what);
        TyDbObjectPointer<TyDbObject> pSource(pair.source, TyDb::kForRead);
        const std::vector<uint8_t> record = binaryRecordOf(pSource.object());
        // The record is a copy of the bytes, so the source can be closed before its target is
        // opened for write.
        pSource.close();
        TyDbObjectPointer<TyDbObject> pTarget(pair.target, TyDb::kForWrite);
        TyHvWholeRecord::expectEveryCutRefused(pTarget.object(), record);
    }
}

// The counterpart of the cut test for the text form: the source is filed as groups, and the reads
// that fail are those of the group filer. The status is checked as well as the object, so an
// implementation that turned each failure into one general error would not pass.
TEST_F(RobustnessTest, AFailingGroupFilerIsAnsweredWithItsOwnStatusAndLeavesTheObjectAsItWas)
{
    for (const Pair& pair : makePairs()) {
        SCOPED_TRACE(pair.what);
        TyDbObjectPointer<TyDbObject> pSource(pair.source, TyDb::kForRead);
        const TyString record = textRecordOf(pSource.object());
        pSource.close();
        TyDbObjectPointer<TyDbObject> pTarget(pair.target, TyDb::kForWrite);
        TyHvWholeRecord::expectEveryFailingReadAnswered(pTarget.object(), record);
    }
}

TEST_F(RobustnessTest, AStringTheTextFormCannotHoldIsRefusedWhenRead)
{
    // Together the two units are one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. Apart,
    // neither is valid UTF-16, which is what three of the cases build on.
    constexpr char16_t kHigh = 0xD83D;
    constexpr char16_t kLow = 0xDE00;
    struct Case {
        const char* what;
        // Filled from a list of units and passed on as a view with a length, so that the zero unit
        // stays inside the text. Taken as a zero-terminated string, the first case would shrink to
        // "key" and be valid.
        std::u16string text;
    };
    const Case cases[] = {
        {"zero unit", {u'k', u'e', u'y', 0, u't'}},
        {"low surrogate alone", {u'k', kLow, u'y'}},
        {"high surrogate at the end", {u'k', u'e', kHigh}},
        {"high surrogate before another unit", {u'k', kHigh, u'e'}},
    };
    const std::u16string pair = {u'a', kHigh, kLow, u'b'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbMemoryDwgFiler filer(db());
        filer.writeString(TyString(std::u16string_view(c.text)));
        filer.rewind();
        // The preset value shows that a refused read leaves its output argument alone rather than
        // emptying it or filling it in part.
        TyString read(u"kept");
        EXPECT_EQ(filer.readString(read), Tyrn::eFilerError);
        EXPECT_EQ(read, u"kept");
    }
    // The opposite case: a high unit followed by a low one must come through unchanged, so a
    // reader that refused all surrogates would fail here.
    TyDbMemoryDwgFiler filer(db());
    filer.writeString(TyString(std::u16string_view(pair)));
    filer.rewind();
    TyString read;
    EXPECT_EQ(filer.readString(read), Tyrn::eOk);
    EXPECT_EQ(read, TyString(std::u16string_view(pair)));
}

TEST_F(RobustnessTest, ANaNIsReadAsTheQuietNaNOfItsSignThatTheTextFormWritesBack)
{
    // Both patterns have all exponent bits set and a nonzero fraction, which makes them NaNs. The
    // first is negative and quiet with extra payload bits; the second is positive and signalling,
    // with a payload of 1.
    for (const uint64_t bits : {uint64_t(0xFFFFFFFFFFFFFFF6), uint64_t(0x7FF0000000000001)}) {
        SCOPED_TRACE(bits);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        TyDbMemoryDwgFiler filer(db());
        filer.writeDouble(value);
        // The ordinary 1 between two NaNs shows that each coordinate is treated by itself.
        filer.writePoint3d(TyGePoint3d(value, 1, value));
        filer.rewind();
        double read = 0.0;
        TyGePoint3d point;
        ASSERT_EQ(filer.readDouble(&read), Tyrn::eOk);
        ASSERT_EQ(filer.readPoint3d(&point), Tyrn::eOk);
        // Only the sign of the value is carried over. The results are compared byte by byte
        // because a NaN is unequal even to itself, and == would ignore what matters here, the sign
        // and the payload.
        const double expected = std::copysign(std::numeric_limits<double>::quiet_NaN(), value);
        for (const double got : {read, point.x, point.z})
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
        EXPECT_EQ(point.y, 1.0);
    }
}

// Where a damaged drawing put what the text form cannot write back into a host object's record:
// a text holding the zero unit is refused (and the object kept), a NaN with a payload is read as
// the quiet NaN of its sign, which the text form writes back.
class RecordDamage : public RobustnessTest {
protected:
    // Returns the offset of the first match. The bytes looked for must therefore occur in the
    // record, and be distinctive enough not to turn up earlier in another field.
    static size_t find(const std::vector<uint8_t>& record, const void* pBytes, size_t size)
    {
        const auto* pFirst = static_cast<const uint8_t*>(pBytes);
        const auto found = std::search(record.begin(), record.end(), pFirst, pFirst + size);
        EXPECT_NE(found, record.end());
        return size_t(found - record.begin());
    }

    // The second unit of `text`, filed in UTF-16, made the zero unit.
    static std::vector<uint8_t> withZeroUnitIn(std::vector<uint8_t> record, std::u16string_view text)
    {
        const size_t at = find(record, text.data(), text.size() * sizeof(char16_t));
        // A UTF-16 unit takes two bytes, so for "Part" these are the two bytes of the "a", and the
        // text becomes "P", zero, "rt". Its length is unchanged, so the fields after it stay where
        // the reader expects them.
        record[at + 2] = 0;
        record[at + 3] = 0;
        return record;
    }

    static std::vector<uint8_t> withNaNFor(std::vector<uint8_t> record, double value)
    {
        // A signalling NaN with payload 1. It takes the eight bytes of the double it replaces, so
        // the layout of the record is kept.
        const uint64_t payload = 0x7FF0000000000001;
        std::memcpy(record.data() + find(record, &value, sizeof value), &payload, sizeof payload);
        return record;
    }
};

// Gives each object a known text, damages just that text in the object's own record and reads the
// record back into the same object. As the rest of the record is sound, the text alone can cause
// the refusal.
TEST_F(RecordDamage, AHostRecordWithATextTheTextFormCannotHoldIsRefusedAndTheObjectKept)
{
    TyDbObjectId blockId;
    {
        TyDbObjectPointer<TyDbBlockTable> pBlocks(db()->blockTableId(), TyDb::kForWrite);
        TyDbBlockTableRecord* pBlock = new TyDbBlockTableRecord;
        pBlock->setName(u"Part");
        EXPECT_EQ(pBlocks->add(blockId, pBlock), Tyrn::eOk);
        pBlock->close();
    }
    TyDbAnnotationScale* pScale = new TyDbAnnotationScale;
    pScale->setScaleName(u"1:20");
    TyDbLayout* pLayout = new TyDbLayout;
    pLayout->setLayoutName(u"Sheet");
    TyDbLinetypeTableRecord* pLinetype = new TyDbLinetypeTableRecord;
    pLinetype->setName(u"Dashed");
    pLinetype->setComments(u"long dashes");
    TyDbObjectId linetypeId;
    {
        TyDbObjectPointer<TyDbLinetypeTable> pLinetypes(db()->linetypeTableId(), TyDb::kForWrite);
        EXPECT_EQ(pLinetypes->add(linetypeId, pLinetype), Tyrn::eOk);
        pLinetype->close();
    }
    const TyDbObjectId dictionaryId = addToDictionary(db(), u"DAMAGED", new TyDbDictionary);
    {
        TyDbObjectPointer<TyDbDictionary> pDictionary(dictionaryId, TyDb::kForWrite);
        TyDbXrecord* pEntry = new TyDbXrecord;
        TyDbObjectId entryId;
        EXPECT_EQ(pDictionary->setAt(u"Entry", pEntry, entryId), Tyrn::eOk);
        pEntry->close();
    }
    struct Case {
        const char* what;
        TyDbObjectId id;
        // Must be the text given to the object above, since withZeroUnitIn looks for it in the
        // record, and at least two units long, since the second one is overwritten.
        std::u16string_view text;
    };
    const Case cases[] = {
        {"annotation scale name", addToDictionary(db(), u"SCALE", pScale), u"1:20"},
        {"block name", blockId, u"Part"},
        {"dictionary key", dictionaryId, u"Entry"},
        {"layout name", addToDictionary(db(), u"LAYOUT", pLayout), u"Sheet"},
        {"linetype comments", linetypeId, u"long dashes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbObject> pObject(c.id, TyDb::kForWrite);
        const std::vector<uint8_t> before = binaryRecordOf(pObject.object());
        const std::vector<uint8_t> damaged = withZeroUnitIn(before, c.text);
        TyDbMemoryDwgFiler filer(db());
        filer.setData(damaged.data(), damaged.size());
        EXPECT_EQ(pObject->dwgInFields(&filer), Tyrn::eFilerError);
        // Filing the object again and comparing whole records covers all filed fields, including
        // those read before the damaged text was reached.
        EXPECT_EQ(binaryRecordOf(pObject.object()), before);
    }
}

// Follows a NaN through both forms: the damaged binary record is read, the object is written as
// text, and the text is read back into it. The marker 1234.5 is exact in binary, so its bytes can
// be found in the record, and no other coordinate set here has that value.
TEST_F(RecordDamage, AHostRecordWithANaNPayloadReadsBackAlikeFromItsTextCopy)
{
    TyDbViewport* pViewport = new TyDbViewport;
    pViewport->setCenterPoint(TyGePoint3d(1234.5, 0, 0));
    struct Case {
        const char* what;
        TyDbObjectId id;
    };
    const Case cases[] = {
        {"line start", addToModelSpace(db(), new TyDbLine(TyGePoint3d(1234.5, 0, 0), TyGePoint3d(1, 1, 1)))},
        {"viewport center", addToModelSpace(db(), pViewport)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbObjectPointer<TyDbObject> pObject(c.id, TyDb::kForWrite);
        const std::vector<uint8_t> damaged = withNaNFor(binaryRecordOf(pObject.object()), 1234.5);
        TyDbMemoryDwgFiler filer(db());
        filer.setData(damaged.data(), damaged.size());
        ASSERT_EQ(pObject->dwgInFields(&filer), Tyrn::eOk);
        // Taken after the read, not from the damaged bytes: reading has already replaced the
        // payload by the quiet NaN, and this is the state the text copy has to reproduce.
        const std::vector<uint8_t> read = binaryRecordOf(pObject.object());
        TyDbMemoryDxfFiler text(db());
        ASSERT_EQ(text.fromText(textRecordOf(pObject.object())), Tyrn::eOk);
        ASSERT_EQ(pObject->dxfInFields(&text), Tyrn::eOk);
        EXPECT_EQ(binaryRecordOf(pObject.object()), read);
    }
}

TEST_F(RobustnessTest, SavingOverAFileKeepsItsMode)
{
    // None of these is 0644, the mode a new file gets under the common umask of 022, so a save
    // that created a fresh file without carrying the mode over would be caught.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        for (const bool asText : {false, true}) {
            const TyString path = pathOf("kept");
            ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
            const std::string posix = tyToPosixPath(path);
            ASSERT_EQ(chmod(posix.c_str(), mode), 0);
            // The first save only makes sure that the file exists. This second one, after chmod,
            // is the save under test.
            ASSERT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eOk);
            struct stat info {};
            ASSERT_EQ(stat(posix.c_str(), &info), 0);
            // The mask drops the file type bits that stat reports along with the permissions.
            EXPECT_EQ(info.st_mode & 07777, mode);
            EXPECT_EQ(info.st_uid, geteuid());
        }
    }
}

TEST_F(RobustnessTest, AReadOnlyFileIsNotReplaced)
{
    // Supplies the content already on disk. The database that tries to overwrite it differs in its
    // linear units, set below, so that a replaced file could not have the same bytes by chance.
    TyDbDatabase older;
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf("read-only");
        const std::string posix = tyToPosixPath(path);
        // The result is not checked because on the first pass there may be no file yet. On the
        // second pass it lifts the 0444 left by the first, without which the save of older would
        // be refused.
        chmod(posix.c_str(), 0644);
        ASSERT_EQ(asText ? older.dxfOut(path) : older.saveAs(path), Tyrn::eOk);
        const std::vector<uint8_t> old = bytesOf("read-only");
        ASSERT_EQ(chmod(posix.c_str(), 0444), 0);
        db()->setLunits(4);
        EXPECT_EQ(asText ? db()->dxfOut(path) : db()->saveAs(path), Tyrn::eFileAccessErr);
        EXPECT_EQ(bytesOf("read-only"), old);
        struct stat info {};
        ASSERT_EQ(stat(posix.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode_t(0444));
        // A refused save must not leave a file with this suffix beside the target either.
        EXPECT_FALSE(std::filesystem::exists(posix + ".tysave"));
    }
}

TEST_F(RobustnessTest, AFileTheUserCannotWriteIsNotReplaced)
{
    // The save runs as an ordinary user: a privileged one may write every file, so a run as
    // root saves from a child that has given its privileges up. The folder stays writable for
    // that user, so that only the file's own mode can refuse the save.
    const TyString path = pathOf("theirs");
    const std::string posix = tyToPosixPath(path);
    ASSERT_EQ(db()->saveAs(path), Tyrn::eOk);
    const std::vector<uint8_t> old = bytesOf("theirs");
    // No class of user may write, and the owner may not even read, which is why the old bytes are
    // fetched before this line.
    ASSERT_EQ(chmod(posix.c_str(), 0044), 0);
    db()->setLunits(4);
    const bool privileged = geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(chmod(std::filesystem::path(posix).parent_path().c_str(), 0777), 0);
    }
    // The child starts with a copy of the database in memory, so it can save without reading the
    // drawing. It leaves through _exit, which skips the exit handlers and the flushing of buffers
    // it shares with the test run, and reports by its exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (privileged && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(100);
        // access answers for the real user id, which setuid has changed as well when called by
        // root. If the file is writable after all, the refusal checked next would prove nothing.
        if (access(posix.c_str(), W_OK) == 0)
            _exit(101);
        _exit(db()->saveAs(path) == Tyrn::eFileAccessErr ? 0 : 102);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this has to hold before the code is looked
    // at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "100: privileges kept, 101: the file writable, 102: the save not refused";
    // The owner needs read permission back before the bytes can be compared.
    ASSERT_EQ(chmod(posix.c_str(), 0644), 0);
    EXPECT_EQ(bytesOf("theirs"), old);
}

TEST_F(RobustnessTest, HandlesNearTheTopOfTheRangeNeverWrap)
{
    // A drawing whose seed is two below the end: one handle is left to give.
    ASSERT_EQ(db()->dxfOut(pathOf("high.dxt")), Tyrn::eOk);
    std::vector<uint8_t> text = bytesOf("high.dxt");
    std::string content(text.begin(), text.end());
    // In the text form the variable name is followed by group code 105 and then by the seed in
    // hexadecimal on a line of its own. The replacement runs up to the next line end, so the old
    // value may have any length.
    const size_t seedAt = content.find("$HANDSEED\n105\n");
    ASSERT_NE(seedAt, std::string::npos);
    const size_t valueAt = seedAt + std::string("$HANDSEED\n105\n").size();
    content.replace(valueAt, content.find('\n', valueAt) - valueAt, "FFFFFFFFFFFFFFFE");
    writeBytes("high.dxt", std::vector<uint8_t>(content.begin(), content.end()));

    TyDbDatabase high(false);
    ASSERT_EQ(high.dxfIn(pathOf("high.dxt")), Tyrn::eOk);
    TyDbXrecord* pLast = new TyDbXrecord;
    TyDbObjectId lastId;
    ASSERT_EQ(high.addTyDbObject(lastId, pLast), Tyrn::eOk);
    pLast->close();
    // The last object gets FFFFFFFFFFFFFFFE and the seed moves on to FFFFFFFFFFFFFFFF. One step
    // more would wrap to 0, the null handle, so the next add has to fail.
    EXPECT_EQ(lastId.handle(), TyDbHandle(UINT64_MAX - 1));
    // A refused object is not taken over by the database, so it stays with the unique_ptr, which
    // deletes it. pLast was accepted and is only closed.
    std::unique_ptr<TyDbXrecord> pRefused(new TyDbXrecord);
    TyDbObjectId refusedId;
    EXPECT_EQ(high.addTyDbObject(refusedId, pRefused.get()), Tyrn::eOutOfMemory);
    EXPECT_TRUE(refusedId.isNull());
    EXPECT_EQ(high.getTyDbObjectId(refusedId, true, TyDbHandle(UINT64_MAX)), Tyrn::eInvalidInput);

    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        const TyString path = pathOf("again");
        ASSERT_EQ(asText ? high.dxfOut(path) : high.saveAs(path), Tyrn::eOk);
        TyDbDatabase reopened(false);
        ASSERT_EQ(asText ? reopened.dxfIn(path) : reopened.readDwgFile(path), Tyrn::eOk);
        // The exhausted seed has to survive both forms, or a reopened drawing would start giving
        // out handles that are already in use.
        EXPECT_EQ(reopened.handseed(), TyDbHandle(UINT64_MAX));
    }
}

TEST_F(RobustnessTest, ANormalThatCannotBeMadeUnitIsRefused)
{
    // Paper space serves as the referenced block because the database already has it, so no block
    // has to be built.
    const TyDbObjectId blockId = db()->paperSpaceId();
    struct Case {
        const char* what;
        // The same number twice: text is put into the drawing file, and value goes to setNormal.
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"overflowing length", "1e308", 1e308},
        {"undefined length", "nan", std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbBlockReference reference(TyGePoint3d(), blockId);
        EXPECT_EQ(reference.setNormal(TyGeVector3d(c.value, c.value, 0)), Tyrn::eInvalidInput);
        // The refused call leaves the default normal in place.
        EXPECT_EQ(reference.normal(), TyGeVector3d(0, 0, 1));
    }

    TyDbDatabase drawing;
    {
        TyDbBlockReference* pReference = new TyDbBlockReference(TyGePoint3d(1, 1, 0), drawing.paperSpaceId());
        addToModelSpace(&drawing, pReference);
    }
    ASSERT_EQ(drawing.dxfOut(pathOf("normal.dxt")), Tyrn::eOk);
    const std::vector<uint8_t> bytes = bytesOf("normal.dxt");
    const std::string original(bytes.begin(), bytes.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string content = original;
        // Groups 210 and 220 hold the x and y of the normal. The first 210 in the file is taken,
        // so the reference has to be the first object there that writes one.
        const size_t normalAt = content.find("\n210\n");
        ASSERT_NE(normalAt, std::string::npos);
        for (const char* code : {"\n210\n", "\n220\n"}) {
            // The 5 is the length of the code with its two line ends. Searching from normalAt
            // finds the 220 that belongs to this 210, and the offset stays valid because the edits
            // come after it.
            const size_t valueAt = content.find(code, normalAt) + 5;
            content.replace(valueAt, content.find('\n', valueAt) - valueAt, c.text);
        }
        writeBytes("damaged.dxt", std::vector<uint8_t>(content.begin(), content.end()));
        TyDbDatabase damaged(false);
        EXPECT_EQ(damaged.dxfIn(pathOf("damaged.dxt")), Tyrn::eInvalidInput);
        // A seed of 1 shows that the failed read left no handles of the drawing behind in the
        // database.
        EXPECT_EQ(damaged.handseed(), TyDbHandle(1));
    }
}

}
