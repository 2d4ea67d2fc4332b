/*
 * Pins the defaults, switch bits and record layouts of the section and detail definitions. Objects
 * are first given marked settings unlike their defaults, then made to read a record, and a
 * comparison helper tells whether the read replaced the settings or left them whole. Good records
 * must replace each field, while damaged ones must give a definite status and change nothing.
 * Records are built in a memory filer with the parent's part first, the class's own part second
 * and a rewind before reading. The last tests carry the same settings through a reopened drawing
 * in both forms.
 */
#include "ViewRepDbSupport.h"

#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewrep/TyDbViewRepSectionDefinition.h"

#include <limits>

namespace {

using ViewRepSectionDefinition = ViewRepDbTest;
using ViewRepDetailDefinition = ViewRepDbTest;

// The lowest finite double, which is the depth a new section definition holds. The first test
// compares it with std::numeric_limits, so the literal can't drift from the real limit.
constexpr double kLowest = -1.7976931348623157e+308;

// The members stand in the order in which the fields are filed. The two enum settings are held as
// plain numbers so that values without an enumerator can be compared and printed as well.
struct SectionValues {
    uint32_t flags;
    double depth;
    uint32_t participation;
    uint32_t constrainTo;
};

// In flags, 1 stands for jagged, 2 for the full boundary and 4 for the connect line, as the switch
// test below shows.
struct DetailValues {
    uint32_t flags;
    uint32_t boundaryType;
};

::testing::AssertionResult holds(const TyDbViewRepSectionDefinition& section, const SectionValues& expected)
{
    // The depth is compared exactly, without a tolerance, because filing has to bring back the
    // same double and not just a near one. On a mismatch the message prints what the object holds,
    // and the expected values are left to the test line.
    const SectionValues actual = {section.flags(), section.depth(), uint32_t(section.participation()),
                                  uint32_t(section.constrainTo())};
    if (actual.flags == expected.flags && actual.depth == expected.depth
        && actual.participation == expected.participation && actual.constrainTo == expected.constrainTo)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "holds flags " << actual.flags << ", depth " << actual.depth
                                         << ", participation " << actual.participation << ", constrain-to "
                                         << actual.constrainTo;
}

::testing::AssertionResult holds(const TyDbViewRepDetailDefinition& detail, const DetailValues& expected)
{
    if (detail.flags() == expected.flags && uint32_t(detail.boundaryType()) == expected.boundaryType)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "holds flags " << detail.flags() << ", boundary type "
                                         << uint32_t(detail.boundaryType());
}

// Settings no default and no record of these tests holds, to show what a read replaced or kept.
TyDbViewRepSectionDefinition* markedSection()
{
    // The flags start at 2, go to 3 with the aligned bit and end at 1 when the full-depth bit is
    // cleared. The numbers 7 and 9 are cast in without a check and must be kept as they are. The
    // caller owns the object.
    auto* pSection = new TyDbViewRepSectionDefinition;
    pSection->setMethodAligned(true);
    pSection->setFullDepth(false);
    pSection->setDepth(12.5);
    pSection->setParticipation(tybr::ViewEnums::ESectionParticipation(7));
    pSection->setConstrainTo(tybr::ViewEnums::ESectionConstrainTo(9));
    return pSection;
}
// Must be kept in step with markedSection(), since tests compare against it to prove that a
// refused read changed nothing.
const SectionValues kMarkedSection = {1, 12.5, 7, 9};

TyDbViewRepDetailDefinition* markedDetail()
{
    // The flags start at 6, go to 7 with the jagged bit and end at 5 when the full-boundary bit is
    // cleared. The caller owns the object.
    auto* pDetail = new TyDbViewRepDetailDefinition;
    pDetail->setJagged(true);
    pDetail->setDisplayFullBoundary(false);
    pDetail->setBoundaryType(tybr::ViewEnums::eRectangularFence);
    return pDetail;
}
// Flags 5 are jagged (1) plus connect line (4), and boundary type 1 is the rectangular fence.
const DetailValues kMarkedDetail = {5, 1};

}

TEST_F(ViewRepSectionDefinition, StartsAtFullDepthAndItsSwitchesSetOnlyTheirBit)
{
    TyDbViewRepSectionDefinition section;
    EXPECT_EQ(kLowest, std::numeric_limits<double>::lowest());
    // The default flags 2 are the full-depth bit alone, with the aligned bit clear.
    EXPECT_TRUE(holds(section, {2, kLowest, 2, 1}));
    EXPECT_FALSE(section.methodAligned());
    EXPECT_TRUE(section.fullDepth());
    EXPECT_EQ(section.constrainTo(), tybr::ViewEnums::eConstrainToFirstSegment);

    // The flags run 2, 3, 1, 0. Each step changes one bit while the other keeps its value, so a
    // setter that assigns the whole word would fail at the first step.
    section.setMethodAligned(true);
    EXPECT_EQ(section.flags(), 3u);
    EXPECT_TRUE(section.methodAligned());
    section.setFullDepth(false);
    EXPECT_EQ(section.flags(), 1u);
    EXPECT_FALSE(section.fullDepth());
    section.setMethodAligned(false);
    EXPECT_EQ(section.flags(), 0u);
}

TEST_F(ViewRepDetailDefinition, StartsWithFullBoundaryAndConnectLineAndItsSwitchesSetOnlyTheirBit)
{
    TyDbViewRepDetailDefinition detail;
    // The default flags 6 are full boundary (2) plus connect line (4).
    EXPECT_TRUE(holds(detail, {6, 2}));
    EXPECT_EQ(detail.boundaryType(), tybr::ViewEnums::eCircularFence);
    EXPECT_FALSE(detail.jagged());
    EXPECT_TRUE(detail.displayFullBoundary());
    EXPECT_TRUE(detail.displayConnectLine());

    // The flags run 6, 7, 3, 1: the jagged bit is added, then 4 and 2 are taken away, and the
    // jagged bit survives both.
    detail.setJagged(true);
    EXPECT_EQ(detail.flags(), 7u);
    detail.setDisplayConnectLine(false);
    EXPECT_EQ(detail.flags(), 3u);
    EXPECT_FALSE(detail.displayConnectLine());
    detail.setDisplayFullBoundary(false);
    EXPECT_EQ(detail.flags(), 1u);
    EXPECT_TRUE(detail.jagged());
}

TEST_F(ViewRepSectionDefinition, BinaryFilingRoundTripsItsFieldsInOrderAndWidth)
{
    const TyDbViewRepSectionDefinition defaults;
    TyDbMemoryDwgFiler filer;
    ASSERT_EQ(defaults.dwgOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    // The reading object starts with marked values that differ from the defaults in all four
    // fields, so a field the reader skips would show.
    std::unique_ptr<TyDbViewRepSectionDefinition> pRead(markedSection());
    ASSERT_EQ(pRead->dwgInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(holds(*pRead, {2, kLowest, 2, 1}));
    // Nothing may remain unread, or the next data in the stream would be read from the wrong
    // place.
    EXPECT_EQ(filer.bytesLeft(), 0u);

    // A round trip can't notice a writer and a reader that share the same mistake, such as two
    // fields swapped in both. This record is written by hand in the fixed order of 32-bit flags,
    // double, 32-bit participation and 32-bit constrain-to, which ties the reader to the layout
    // itself.
    TyDbMemoryDwgFiler record;
    defaults.TyDbObject::dwgOutFields(&record);
    record.writeUInt32(3);
    record.writeDouble(0.25);
    record.writeUInt32(0);
    record.writeUInt32(2);
    record.rewind();
    ASSERT_EQ(pRead->dwgInFields(&record), Tyrn::eOk);
    // Each of the four values differs from what the first read left in the object, so this result
    // can't be a leftover.
    EXPECT_TRUE(holds(*pRead, {3, 0.25, 0, 2}));
}

TEST_F(ViewRepDetailDefinition, BinaryFilingRoundTripsItsFieldsInOrderAndWidth)
{
    const TyDbViewRepDetailDefinition defaults;
    TyDbMemoryDwgFiler filer;
    ASSERT_EQ(defaults.dwgOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    // Starts from flags 5 and type 1, so both fields have to change to reach the defaults 6 and 2.
    std::unique_ptr<TyDbViewRepDetailDefinition> pRead(markedDetail());
    ASSERT_EQ(pRead->dwgInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(holds(*pRead, {6, 2}));

    // The hand-written record fixes order and width for the reader apart from the writer: flags
    // first, boundary type second, each 32 bits wide.
    TyDbMemoryDwgFiler record;
    defaults.TyDbObject::dwgOutFields(&record);
    record.writeUInt32(1);
    record.writeUInt32(1);
    record.rewind();
    ASSERT_EQ(pRead->dwgInFields(&record), Tyrn::eOk);
    EXPECT_TRUE(holds(*pRead, {1, 1}));
}

TEST_F(ViewRepSectionDefinition, ADamagedBinaryRecordIsRefusedAndTheSettingsKept)
{
    struct Case {
        const char* what;
        // Writes the section's own fields behind an intact base part, so the damage lies where
        // this class reads.
        void (*ownPart)(TyDbDwgFiler&);
        Tyrn::ErrorStatus expected;
    };
    // In the first case flags 3 and depth 1.0 can still be read before the record ends. Since the
    // object must keep its flags 1 and depth 12.5, the reader may not store a field until the
    // whole part has been read. The other two cases rely on the memory filer noticing that a value
    // is asked for in another type than it was filed in.
    const Case cases[] = {
        {"cut short after the depth", [](TyDbDwgFiler& f) { f.writeUInt32(3); f.writeDouble(1.0); }, Tyrn::eEndOfFile},
        {"depth filed as a 32-bit value",
         [](TyDbDwgFiler& f) { f.writeUInt32(3); f.writeUInt32(1); f.writeUInt32(0); f.writeUInt32(1); },
         Tyrn::eFilerError},
        {"flags filed as 16 bits",
         [](TyDbDwgFiler& f) { f.writeUInt16(3); f.writeDouble(1.0); f.writeUInt32(0); f.writeUInt32(1); },
         Tyrn::eFilerError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh marked object for each case, so a setting changed by one failure can't affect
        // the next.
        std::unique_ptr<TyDbViewRepSectionDefinition> pSection(markedSection());
        TyDbMemoryDwgFiler record;
        pSection->TyDbObject::dwgOutFields(&record);
        c.ownPart(record);
        record.rewind();
        EXPECT_EQ(pSection->dwgInFields(&record), c.expected);
        EXPECT_TRUE(holds(*pSection, kMarkedSection));
    }
}

TEST_F(ViewRepDetailDefinition, ADamagedBinaryRecordIsRefusedAndTheSettingsKept)
{
    std::unique_ptr<TyDbViewRepDetailDefinition> pDetail(markedDetail());
    TyDbMemoryDwgFiler record;
    pDetail->TyDbObject::dwgOutFields(&record);
    // Just the flags are written. Their value 6 is valid and differs from the marked 5, so a
    // reader that stores it before missing the boundary type is caught.
    record.writeUInt32(6);
    record.rewind();
    EXPECT_EQ(pDetail->dwgInFields(&record), Tyrn::eEndOfFile);
    EXPECT_TRUE(holds(*pDetail, kMarkedDetail));
}

TEST_F(ViewRepSectionDefinition, TextFilingWritesMarkerFlagsDepthParticipationConstrainTo)
{
    std::unique_ptr<TyDbViewRepSectionDefinition> pSource(markedSection());
    TyDbMemoryDxfFiler filer;
    ASSERT_EQ(pSource->dxfOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    // This object only reads the base part, which moves the filer to the first group behind it.
    // The test thus needs no knowledge of how many groups the base object files.
    TyDbViewRepSectionDefinition probe;
    ASSERT_EQ(probe.TyDbObject::dxfInFields(&filer), Tyrn::eOk);
    const size_t own = filer.position();
    // The first 100 is the cut definition's marker and the second the section's own. Then come
    // flags (90), depth (40), participation (90) and constrain-to (90).
    const int expectedCodes[] = {100, 100, 90, 40, 90, 90};
    // The count is asserted first so that the loop can't ask for a group beyond the end.
    ASSERT_EQ(filer.itemCount() - own, std::size(expectedCodes));
    for (size_t i = 0; i < std::size(expectedCodes); ++i)
        EXPECT_EQ(filer.groupCodeAt(own + i), expectedCodes[i]) << "group " << i;

    filer.rewind();
    TyDbViewRepSectionDefinition copy;
    ASSERT_EQ(copy.dxfInFields(&filer), Tyrn::eOk);
    EXPECT_TRUE(holds(copy, kMarkedSection));
    // The reader has to consume the record to its last group, not just find the values it wants.
    EXPECT_TRUE(filer.atEOF());
}

TEST_F(ViewRepSectionDefinition, TextReaderDemandsItsGroupsInOrder)
{
    struct Case {
        const char* what;
        void (*ownPart)(TyDbDxfFiler&);
        Tyrn::ErrorStatus expected;
        // A group the reader can't use has to be offered again, so that whoever reads next still
        // gets it. This is what the column checks.
        int nextGroup;   // the group the filer offers after the read; 0 at the end
    };
    // With the depth missing, for example, 90 is taken as the flags, then another 90 stands where
    // 40 is due. The reader answers eBadDxfSequence, that 90 is offered again, and the flags
    // already read are dropped. A group that is out of place and a record that ends too early have
    // different statuses.
    const Case cases[] = {
        {"whole record",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepSectionDefinition");
             f.writeUInt32(90, 3);
             f.writeDouble(40, 0.5);
             f.writeUInt32(90, 1);
             f.writeUInt32(90, 2);
         },
         Tyrn::eOk, 0},
        {"missing subclass marker",
         [](TyDbDxfFiler& f) {
             f.writeUInt32(90, 3);
             f.writeDouble(40, 0.5);
         },
         Tyrn::eMissingDxfField, 90},
        {"flags under a 16-bit code",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepSectionDefinition");
             f.writeInt16(70, 3);
             f.writeDouble(40, 0.5);
         },
         Tyrn::eBadDxfSequence, 70},
        {"depth missing",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepSectionDefinition");
             f.writeUInt32(90, 3);
             f.writeUInt32(90, 1);
             f.writeUInt32(90, 2);
         },
         Tyrn::eBadDxfSequence, 90},
        {"record ends before constrain-to",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepSectionDefinition");
             f.writeUInt32(90, 3);
             f.writeDouble(40, 0.5);
             f.writeUInt32(90, 1);
         },
         Tyrn::eEndOfFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TyDbViewRepSectionDefinition> pSection(markedSection());
        TyDbMemoryDxfFiler record;
        // The qualified call files the base part and the cut definition's marker but leaves out
        // the section's own part, which the case then supplies.
        pSection->TyDbViewRepCutDefinition::dxfOutFields(&record);
        c.ownPart(record);
        record.rewind();
        EXPECT_EQ(pSection->dxfInFields(&record), c.expected);
        // A whole record replaces all four settings; after a failure the marked ones must still be
        // there, however far the reader got.
        EXPECT_TRUE(holds(*pSection, c.expected == Tyrn::eOk ? SectionValues{3, 0.5, 1, 2} : kMarkedSection));
        if (c.nextGroup == 0) {
            EXPECT_TRUE(record.atEOF());
            continue;
        }
        resbuf item{};
        // Reading one more item shows where the reader stopped.
        ASSERT_EQ(record.readItem(&item), Tyrn::eOk);
        EXPECT_EQ(item.restype, c.nextGroup);
    }
}

TEST_F(ViewRepSectionDefinition, TextReaderTakesAWholeOwnPartEvenWithoutTheCutDefinitionMarker)
{
    std::unique_ptr<TyDbViewRepSectionDefinition> pSection(markedSection());
    TyDbMemoryDxfFiler record;
    // Here just the base object's part is filed, so the section's marker follows with no cut
    // definition marker before it. The missing parent marker doesn't stop the read, unlike for the
    // model-plane definition, which answers eMissingDxfField in that case.
    pSection->TyDbObject::dxfOutFields(&record);
    record.writeSubclassData(u"TyDbViewRepSectionDefinition");
    // These are the default values, each different from the marked one, so the comparison below
    // proves that the own part was read and not skipped with an eOk.
    record.writeUInt32(90, 2);
    record.writeDouble(40, kLowest);
    record.writeUInt32(90, 2);
    record.writeUInt32(90, 1);
    record.rewind();
    EXPECT_EQ(pSection->dxfInFields(&record), Tyrn::eOk);
    EXPECT_TRUE(holds(*pSection, {2, kLowest, 2, 1}));
}

TEST_F(ViewRepDetailDefinition, TextReaderDemandsItsGroupsInOrder)
{
    struct Case {
        const char* what;
        void (*ownPart)(TyDbDxfFiler&);
        Tyrn::ErrorStatus expected;
        int nextGroup;   // the group the filer offers after the read; 0 at the end
    };
    // With the section's marker in place of its own, the detail reader has to compare the name and
    // not just the code 100, and the marker is offered again. In the last case the flags 4 are
    // read before the real under code 40 stops the reader, so they too must be dropped.
    const Case cases[] = {
        {"whole record",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepDetailDefinition");
             f.writeUInt32(90, 4);
             f.writeUInt32(90, 2);
         },
         Tyrn::eOk, 0},
        {"section marker in place of its own",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepSectionDefinition");
             f.writeUInt32(90, 4);
         },
         Tyrn::eMissingDxfField, 100},
        {"boundary type as a real",
         [](TyDbDxfFiler& f) {
             f.writeSubclassData(u"TyDbViewRepDetailDefinition");
             f.writeUInt32(90, 4);
             f.writeDouble(40, 2.0);
         },
         Tyrn::eBadDxfSequence, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TyDbViewRepDetailDefinition> pDetail(markedDetail());
        TyDbMemoryDxfFiler record;
        // Supplies the base part and the cut definition's marker, so the status checked below
        // comes from the detail's own part.
        pDetail->TyDbViewRepCutDefinition::dxfOutFields(&record);
        c.ownPart(record);
        record.rewind();
        EXPECT_EQ(pDetail->dxfInFields(&record), c.expected);
        EXPECT_TRUE(holds(*pDetail, c.expected == Tyrn::eOk ? DetailValues{4, 2} : kMarkedDetail));
        if (c.nextGroup == 0) {
            EXPECT_TRUE(record.atEOF());
            continue;
        }
        resbuf item{};
        ASSERT_EQ(record.readItem(&item), Tyrn::eOk);
        EXPECT_EQ(item.restype, c.nextGroup);
    }
}

// The parameter picks the form of the drawing: false for binary, true for text.
class ViewRepCutDefinitionDrawing : public ViewRepDbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewRepCutDefinitionDrawing, SettingsComeBackWholeFromASavedAndReopenedDrawing)
{
    TyDbDatabase database;
    // Marked and default objects go in side by side. The marked ones show that settings aren't
    // reset on loading, and the default section puts the lowest double through the text form,
    // where it must come back exactly.
    addToDictionary(database, u"SECTION", markedSection());
    addToDictionary(database, u"DEFAULTSECTION", new TyDbViewRepSectionDefinition);
    addToDictionary(database, u"DETAIL", markedDetail());
    addToDictionary(database, u"DEFAULTDETAIL", new TyDbViewRepDetailDefinition);
    std::unique_ptr<TyDbDatabase> pReopened = reopened(database, GetParam());

    TyDbObjectPointer<TyDbViewRepSectionDefinition> pSection(idAt(*pReopened, u"SECTION"), TyDb::kForRead);
    ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(holds(*pSection, kMarkedSection));
    TyDbObjectPointer<TyDbViewRepSectionDefinition> pDefaultSection(idAt(*pReopened, u"DEFAULTSECTION"),
                                                                    TyDb::kForRead);
    ASSERT_EQ(pDefaultSection.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(holds(*pDefaultSection, {2, kLowest, 2, 1}));
    TyDbObjectPointer<TyDbViewRepDetailDefinition> pDetail(idAt(*pReopened, u"DETAIL"), TyDb::kForRead);
    ASSERT_EQ(pDetail.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(holds(*pDetail, kMarkedDetail));
    TyDbObjectPointer<TyDbViewRepDetailDefinition> pDefaultDetail(idAt(*pReopened, u"DEFAULTDETAIL"), TyDb::kForRead);
    ASSERT_EQ(pDefaultDetail.openStatus(), Tyrn::eOk);
    EXPECT_TRUE(holds(*pDefaultDetail, {6, 2}));
}

TEST_P(ViewRepCutDefinitionDrawing, SettersChangeAWriteOpenedDefinitionAndMarkItModified)
{
    TyDbDatabase database;
    const TyDbObjectId sectionId = addToDictionary(database, u"SECTION", new TyDbViewRepSectionDefinition);
    const TyDbObjectId detailId = addToDictionary(database, u"DETAIL", new TyDbViewRepDetailDefinition);
    {
        // The scope closes both objects before the database is saved, so their changes are in
        // place by then.
        TyDbObjectPointer<TyDbViewRepSectionDefinition> pSection(sectionId, TyDb::kForWrite);
        ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
        // Opening for write must not count as a change by itself. It's the setter that marks the
        // object, which the check after setDepth shows.
        EXPECT_FALSE(pSection->isModified());
        pSection->setDepth(4.0);
        EXPECT_TRUE(pSection->isModified());
        TyDbObjectPointer<TyDbViewRepDetailDefinition> pDetail(detailId, TyDb::kForWrite);
        ASSERT_EQ(pDetail.openStatus(), Tyrn::eOk);
        pDetail->setJagged(true);
        EXPECT_TRUE(pDetail->isModified());
    }
    std::unique_ptr<TyDbDatabase> pReopened = reopened(database, GetParam());
    TyDbObjectPointer<TyDbViewRepSectionDefinition> pSection(idAt(*pReopened, u"SECTION"), TyDb::kForRead);
    ASSERT_EQ(pSection.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pSection->depth(), 4.0);
    TyDbObjectPointer<TyDbViewRepDetailDefinition> pDetail(idAt(*pReopened, u"DETAIL"), TyDb::kForRead);
    ASSERT_EQ(pDetail.openStatus(), Tyrn::eOk);
    // The default flags 6 with the jagged bit added give 7, and the boundary type keeps its
    // default 2.
    EXPECT_TRUE(holds(*pDetail, {7, 2}));
}

// Runs both drawing tests once for each form and names the instances after it.
INSTANTIATE_TEST_SUITE_P(Forms, ViewRepCutDefinitionDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Text" : "Binary"); });
