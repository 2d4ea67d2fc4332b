// Layouts: the two layouts of a new drawing and their blocks, the layout manager creating,
// removing, renaming and switching layouts and what its reactors hear, the viewports of a
// layout, plot settings, layouts coming back from saved drawings, and the run-time classes of
// block references, viewports, layouts and their reactors.
#include "TyDbTestFixture.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayout.h"
#include "db/TyDbLayoutManager.h"
#include "db/TyDbLayoutManagerReactor.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes each notification as "event name[ new name] handle".
class RecordingLayoutReactor : public TyDbLayoutManagerReactor {
public:
    // The notifications in the order they arrived. Tests compare the whole list, so an extra or
    // misplaced one fails as well.
    std::vector<std::string> heard;

    void layoutCreated(const char16_t* name, const TyDbObjectId& id) override { record("created", name, id); }
    void layoutToBeRemoved(const char16_t* name, const TyDbObjectId& id) override { record("toBeRemoved", name, id); }
    void layoutRemoved(const char16_t* name, const TyDbObjectId& id) override
    {
        record("removed", name, id);
        // Taken during the call, because afterwards the test could not tell whether the layout was
        // erased before or after its reactors were told.
        removedWasErased = id.isErased();
    }
    void layoutToBeRenamed(const char16_t* oldName, const char16_t* newName, const TyDbObjectId& id) override
    {
        // Both names are joined by a space to fit the single name that record takes. The temporary
        // string lives until the call ends, so the pointer into it stays valid.
        record("toBeRenamed", (TyString(oldName) + u" " + newName).constPtr(), id);
    }
    void layoutRenamed(const char16_t* oldName, const char16_t* newName, const TyDbObjectId& id) override
    {
        record("renamed", (TyString(oldName) + u" " + newName).constPtr(), id);
    }
    void layoutSwitched(const char16_t* name, const TyDbObjectId& id) override { record("switched", name, id); }

    bool removedWasErased = false;

private:
    void record(const char* event, const char16_t* name, const TyDbObjectId& id)
    {
        // The handle is written as a decimal number, which lets a test check that the right object
        // was reported and not only the right name.
        heard.push_back(std::string(event) + " " + TyString(name).utf8() + " " + std::to_string(id.handle().value()));
    }
};

// Builds the same text that RecordingLayoutReactor::record writes, so the two formats have to be
// changed together. For a renaming, layout holds the old and the new name with a space between
// them.
std::string event(const char* name, const char* layout, TyDbObjectId id)
{
    return std::string(name) + " " + layout + " " + std::to_string(id.handle().value());
}

TyString nameOf(TyDbObjectId layoutId)
{
    // The last argument also lets erased layouts be opened. If the layout cannot be opened, the
    // result is an empty name and not a failed test.
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead, true);
    TyString name;
    if (pLayout.object())
        pLayout->getLayoutName(name);
    return name;
}

// Follows the link from a layout to its block, and layoutOfBlock follows it back. Tests use both,
// because each object stores its own side and one could be changed without the other. An object
// that cannot be opened gives a null id.
TyDbObjectId blockOf(TyDbObjectId layoutId)
{
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead, true);
    return pLayout.object() ? pLayout->getBlockTableRecordId() : TyDbObjectId();
}

TyDbObjectId layoutOfBlock(TyDbObjectId blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead, true);
    return pBlock.object() ? pBlock->getLayoutId() : TyDbObjectId();
}

// The keys of the layout dictionary in order.
std::vector<TyString> layoutNames(const TyDbDatabase* pDatabase)
{
    TyDbObjectPointer<TyDbDictionary> pLayouts(pDatabase->layoutDictionaryId(), TyDb::kForRead);
    std::vector<TyString> names;
    // A dictionary that cannot be opened gives an empty list, which then fails the comparison in
    // the calling test.
    if (!pLayouts.object())
        return names;
    // The caller owns the iterator that newIterator returns, hence the unique_ptr.
    std::unique_ptr<TyDbDictionaryIterator> pIterator(pLayouts->newIterator());
    for (; !pIterator->done(); pIterator->next())
        names.push_back(pIterator->name());
    return names;
}

}

class LayoutTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Added after the base set-up, so the reactor is listening from the first line of each
        // test.
        tydbLayoutManager()->addReactor(&mReactor);
    }

    TyDbLayoutManager* manager() { return tydbLayoutManager(); }

    // Appends a viewport to the block and closes it.
    TyDbObjectId addViewport(TyDbObjectId blockId)
    {
        // The block is open for write only until this helper returns, so callers must not have it
        // open themselves when they call.
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
        TyDbViewport* pViewport = new TyDbViewport;
        TyDbObjectId id;
        // The block takes over the new viewport but leaves it open, so it has to be closed before
        // anyone else can open it by its id.
        EXPECT_EQ(pBlock->appendTyDbEntity(id, pViewport), Tyrn::eOk);
        pViewport->close();
        return id;
    }

    RecordingLayoutReactor mReactor;
};

TEST_F(LayoutTest, ANewDrawingHasTheModelLayoutAndOnePaperLayout)
{
    // The order is not alphabetical: Model comes before Layout1.
    EXPECT_EQ(layoutNames(db()), (std::vector<TyString>{u"Model", u"Layout1"}));
    EXPECT_EQ(manager()->countLayouts(db()), 2);
    // Names are found without regard to case, so "MODEL" finds the layout stored as "Model".
    const TyDbObjectId model = manager()->findLayoutNamed(u"MODEL", db());
    const TyDbObjectId paper = manager()->findLayoutNamed(u"Layout1", db());
    EXPECT_EQ(blockOf(model), db()->modelSpaceId());
    EXPECT_EQ(blockOf(paper), db()->paperSpaceId());
    // The links are checked from the blocks as well, since a layout and its block each name the
    // other.
    EXPECT_EQ(layoutOfBlock(db()->modelSpaceId()), model);
    EXPECT_EQ(layoutOfBlock(db()->paperSpaceId()), paper);

    TyDbObjectPointer<TyDbLayout> pModel(model, TyDb::kForRead);
    TyDbObjectPointer<TyDbLayout> pPaper(paper, TyDb::kForRead);
    EXPECT_EQ(pModel->getTabOrder(), 0);
    EXPECT_EQ(pPaper->getTabOrder(), 1);
    EXPECT_EQ(pModel->ownerId(), db()->layoutDictionaryId());
    EXPECT_EQ(pPaper->plotPaperUnits(), TyDbPlotSettings::kInches) << "a new drawing is imperial";
    double numerator = 0;
    double denominator = 0;
    ASSERT_EQ(pPaper->getCustomPrintScale(numerator, denominator), Tyrn::eOk);
    EXPECT_EQ(numerator, 1.0);
    EXPECT_EQ(denominator, 1.0);
    // A fresh paper layout has no viewports until some are appended to its block.
    EXPECT_TRUE(pPaper->getViewportArray().isEmpty());

    EXPECT_EQ(manager()->getActiveLayoutId(db()), model);
    EXPECT_EQ(manager()->getActiveLayoutBTRId(db()), db()->modelSpaceId());
    TyString active;
    // The model layout is active, yet with false the answer is the paper layout's name. Callers
    // that need the layout that is really active have to use its id.
    ASSERT_EQ(manager()->getActiveLayoutName(active, false, db()), Tyrn::eOk);
    EXPECT_EQ(active, u"Layout1");
    // None of the queries above may mark the drawing as changed or notify the reactors.
    EXPECT_FALSE(db()->isModified());
    EXPECT_TRUE(mReactor.heard.empty());
}

TEST_F(LayoutTest, TheWorkingDatabaseIsUsedWhenNoneIsGiven)
{
    // Without any database, counting answers 0 and not an error, while creating and switching
    // report eNoDatabase.
    EXPECT_EQ(manager()->countLayouts(), 0);
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    EXPECT_EQ(manager()->createLayout(u"Sheet", layoutId, blockId), Tyrn::eNoDatabase);
    EXPECT_EQ(manager()->setCurrentLayout(u"Layout1"), Tyrn::eNoDatabase);

    // From here on the calls without a database argument fall back on this one.
    tydbHostApplicationServices()->setWorkingDatabase(db());
    EXPECT_EQ(manager()->countLayouts(), 2);
    ASSERT_EQ(manager()->setCurrentLayout(u"Layout1"), Tyrn::eOk);
    EXPECT_EQ(manager()->getActiveLayoutBTRId(), db()->paperSpaceId());
}

TEST_F(LayoutTest, ACreatedLayoutHasABlockOfItsOwnAndTheNextTab)
{
    // Set before the layout is created, because the new layout's paper units follow the drawing's
    // measurement: metric gives millimeters, where the untouched drawing gives inches.
    ASSERT_EQ(db()->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    ASSERT_EQ(manager()->createLayout(u"Sheet A", layoutId, blockId, db()), Tyrn::eOk);
    // Creating sends one notification and no "switched", which agrees with the model space still
    // being active at the end of the test.
    EXPECT_EQ(mReactor.heard, (std::vector<std::string>{event("created", "Sheet A", layoutId)}));
    EXPECT_EQ(layoutNames(db()), (std::vector<TyString>{u"Model", u"Layout1", u"Sheet A"}));
    EXPECT_EQ(blockOf(layoutId), blockId);
    EXPECT_EQ(layoutOfBlock(blockId), layoutId);

    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForRead);
    EXPECT_EQ(pBlock->name(), u"*Paper_Space0");
    EXPECT_TRUE(pBlock->isLayout());
    TyDbObjectPointer<TyDbLayout> pLayout(layoutId, TyDb::kForRead);
    // Model has tab 0 and Layout1 has tab 1, so the new layout gets 2.
    EXPECT_EQ(pLayout->getTabOrder(), 2);
    EXPECT_EQ(pLayout->plotPaperUnits(), TyDbPlotSettings::kMillimeters) << "a metric drawing";
    EXPECT_EQ(manager()->getActiveLayoutBTRId(db()), db()->modelSpaceId()) << "creating does not switch";
}

TEST_F(LayoutTest, WhatTheManagerRefusesLeavesTheLayoutsAsTheyWere)
{
    // One character above the limit of 255. It is built here and passed to each case, since the
    // functions in the table cannot capture it.
    const TyString tooLong(std::u16string(256, u'x'));
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below may not capture anything. The manager,
        // the database and the long name reach them as arguments.
        Tyrn::ErrorStatus (*act)(TyDbLayoutManager*, TyDbDatabase*, const TyString&);
        Tyrn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"create without a name",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) {
             TyDbObjectId l, b;
             return m->createLayout(u"", l, b, d);
         },
         Tyrn::eInvalidInput},
        {"create with a forbidden character",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) {
             TyDbObjectId l, b;
             return m->createLayout(u"a<b", l, b, d);
         },
         Tyrn::eInvalidInput},
        {"create with 256 characters",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString& longName) {
             TyDbObjectId l, b;
             return m->createLayout(longName, l, b, d);
         },
         Tyrn::eInvalidInput},
        {"create a name in use",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) {
             // The drawing already has "Layout1", and a name that differs only in case counts as
             // the same name.
             TyDbObjectId l, b;
             return m->createLayout(u"LAYOUT1", l, b, d);
         },
         Tyrn::eDuplicateKey},
        {"delete the model layout",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) { return m->deleteLayout(u"Model", d); },
         Tyrn::eNotApplicable},
        {"delete the paper-space layout",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) { return m->deleteLayout(u"Layout1", d); },
         Tyrn::eNotApplicable},
        {"delete an unknown layout",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) { return m->deleteLayout(u"Nope", d); },
         Tyrn::eKeyNotFound},
        {"rename the model layout",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) { return m->renameLayout(u"Model", u"M", d); },
         Tyrn::eNotApplicable},
        {"rename to a name in use",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) {
             // "model" collides with "Model" for the same reason, so a renaming is checked without
             // regard to case too.
             return m->renameLayout(u"Layout1", u"model", d);
         },
         Tyrn::eDuplicateKey},
        {"rename to an invalid name",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) { return m->renameLayout(u"Layout1", u"a|b", d); },
         Tyrn::eInvalidInput},
        {"switch to an unknown layout",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) { return m->setCurrentLayout(u"Nope", d); },
         Tyrn::eKeyNotFound},
        {"switch to an object that is no layout",
         [](TyDbLayoutManager* m, TyDbDatabase* d, const TyString&) {
             // A valid id of the wrong kind, here a dictionary, is reported as invalid input,
             // whereas an unknown name is reported as a missing key.
             return m->setCurrentLayoutId(d->layoutDictionaryId());
         },
         Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(manager(), db(), tooLong), c.expected);
        // Checked after every case, so a refusal that still changed something is reported under
        // the case that caused it.
        EXPECT_EQ(layoutNames(db()), (std::vector<TyString>{u"Model", u"Layout1"}));
        EXPECT_EQ(manager()->getActiveLayoutBTRId(db()), db()->modelSpaceId());
    }
    // Refusals are decided before any reactor is told. Not even the "toBe" notifications are sent
    // for an operation that will not happen.
    EXPECT_TRUE(mReactor.heard.empty());
}

TEST_F(LayoutTest, DeletingTheActiveLayoutErasesItsBlockAndGoesBackToTheModel)
{
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    ASSERT_EQ(manager()->createLayout(u"Sheet", layoutId, blockId, db()), Tyrn::eOk);
    const TyDbObjectId viewport = addViewport(blockId);
    // The layout has to be active before it is deleted, so that the deletion also has to switch
    // away from it.
    ASSERT_EQ(manager()->setCurrentLayout(u"sheet", db()), Tyrn::eOk);
    // Drops the notifications of creating and switching, so the list below starts with the
    // deletion.
    mReactor.heard.clear();

    ASSERT_EQ(manager()->deleteLayout(u"SHEET", db()), Tyrn::eOk);
    const TyDbObjectId model = manager()->findLayoutNamed(u"Model", db());
    // The switch to the model layout comes between the two removal notifications, so the active
    // layout is already a living one when "removed" is heard. The names are those stored in the
    // drawing, "Sheet" and not the "SHEET" that was asked for.
    EXPECT_EQ(mReactor.heard,
              (std::vector<std::string>{event("toBeRemoved", "Sheet", layoutId), event("switched", "Model", model),
                                        event("removed", "Sheet", layoutId)}));
    // When layoutRemoved is called the layout is already erased, so a reactor that needs to read
    // it has to do so in layoutToBeRemoved.
    EXPECT_TRUE(mReactor.removedWasErased);
    EXPECT_TRUE(layoutId.isErased());
    EXPECT_TRUE(blockId.isErased());
    // The viewport goes with the block that owned it.
    EXPECT_TRUE(viewport.isErased());
    EXPECT_EQ(layoutNames(db()), (std::vector<TyString>{u"Model", u"Layout1"}));
    EXPECT_EQ(manager()->getActiveLayoutId(db()), model);
    // Opening with true reaches the erased layout. It has no owner any more, because its entry
    // left the layout dictionary.
    TyDbObjectPointer<TyDbLayout> pErased(layoutId, TyDb::kForRead, true);
    EXPECT_TRUE(pErased->ownerId().isNull());
}

TEST_F(LayoutTest, ALayoutThatCannotBeOpenedIsNotDeleted)
{
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    ASSERT_EQ(manager()->createLayout(u"Sheet", layoutId, blockId, db()), Tyrn::eOk);
    // Holding the block open for read keeps the manager from opening it for write, which it needs
    // in order to erase it.
    TyDbObjectPointer<TyDbBlockTableRecord> pHeld(blockId, TyDb::kForRead);
    EXPECT_EQ(manager()->deleteLayout(u"Sheet", db()), Tyrn::eWasOpenForRead);
    // The layout itself was not held, yet it survives as well. A deletion that cannot reach the
    // block must not leave the block without its layout.
    EXPECT_FALSE(layoutId.isErased());
    EXPECT_FALSE(blockId.isErased());
    EXPECT_TRUE(manager()->layoutExists(u"Sheet", db()));
}

TEST_F(LayoutTest, RenamingChangesTheKeyAndTheNameTogether)
{
    const TyDbObjectId paper = manager()->findLayoutNamed(u"Layout1", db());
    // The old name may be given in any case, but the reactors below hear the stored "Layout1".
    ASSERT_EQ(manager()->renameLayout(u"layout1", u"Front", db()), Tyrn::eOk);
    // The new name matches the layout's own key when case is ignored, so the check for duplicates
    // must not count the layout against itself.
    ASSERT_EQ(manager()->renameLayout(u"Front", u"FRONT", db()), Tyrn::eOk) << "a change of case only";
    // The renamed layout keeps its place after Model, and both the dictionary key and the name
    // stored in the layout have changed.
    EXPECT_EQ(layoutNames(db()), (std::vector<TyString>{u"Model", u"FRONT"}));
    EXPECT_EQ(nameOf(paper), u"FRONT");
    EXPECT_EQ(manager()->findLayoutNamed(u"front", db()), paper);
    EXPECT_FALSE(manager()->layoutExists(u"Layout1", db()));
    EXPECT_EQ(mReactor.heard, (std::vector<std::string>{event("toBeRenamed", "Layout1 Front", paper),
                                                        event("renamed", "Layout1 Front", paper),
                                                        event("toBeRenamed", "Front FRONT", paper),
                                                        event("renamed", "Front FRONT", paper)}));
}

TEST_F(LayoutTest, SwitchingIsHeardOnlyWhenTheActiveLayoutChanges)
{
    const TyDbObjectId paper = manager()->findLayoutNamed(u"Layout1", db());
    ASSERT_EQ(manager()->setCurrentLayout(u"Layout1", db()), Tyrn::eOk);
    // Switching to the layout that is already active succeeds, whether by name or by id, but
    // nobody is notified, so the list holds a single entry.
    ASSERT_EQ(manager()->setCurrentLayoutId(paper), Tyrn::eOk);
    EXPECT_EQ(mReactor.heard, (std::vector<std::string>{event("switched", "Layout1", paper)}));
    EXPECT_EQ(manager()->getActiveLayoutBTRId(db()), db()->paperSpaceId());
    TyString active;
    ASSERT_EQ(manager()->getActiveLayoutName(active, true, db()), Tyrn::eOk);
    EXPECT_EQ(active, u"Layout1");
}

TEST_F(LayoutTest, ARemovedReactorHearsNothing)
{
    RecordingLayoutReactor second;
    manager()->addReactor(&second);
    // Added twice and removed once, the reactor still hears nothing. Adding it again therefore has
    // no effect, and one removal is always enough.
    manager()->addReactor(&second);
    manager()->removeReactor(&second);
    // The fixture's own reactor is removed as well, so the switch below has no listener from this
    // test.
    manager()->removeReactor(&mReactor);
    ASSERT_EQ(manager()->setCurrentLayout(u"Layout1", db()), Tyrn::eOk);
    EXPECT_TRUE(second.heard.empty());
    EXPECT_TRUE(mReactor.heard.empty());
}

TEST_F(LayoutTest, TheViewportArrayHoldsTheBlocksViewportsInOrder)
{
    const TyDbObjectId paper = manager()->findLayoutNamed(u"Layout1", db());
    const TyDbObjectId first = addViewport(db()->paperSpaceId());
    {
        // The inner scope closes the block before addViewport opens it for write again.
        TyDbObjectPointer<TyDbBlockTableRecord> pPaper(db()->paperSpaceId(), TyDb::kForWrite);
        // A circle between the viewports shows that other kinds of entity are left out of the
        // array.
        ASSERT_EQ(pPaper->appendTyDbEntity(new TyDbTestCircle), Tyrn::eOk);
    }
    // Erased again below, so the array and the numbering both have to skip an entry in the middle.
    const TyDbObjectId erased = addViewport(db()->paperSpaceId());
    const TyDbObjectId third = addViewport(db()->paperSpaceId());
    {
        TyDbObjectPointer<TyDbViewport> pErased(erased, TyDb::kForWrite);
        ASSERT_EQ(pErased->erase(), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbLayout> pLayout(paper, TyDb::kForRead);
    // The circle and the erased viewport are missing, and the other two keep the order in which
    // they were appended.
    EXPECT_EQ(pLayout->getViewportArray(), (TyDbObjectIdArray{first, third}));

    TyDbObjectPointer<TyDbViewport> pFirst(first, TyDb::kForRead);
    TyDbObjectPointer<TyDbViewport> pThird(third, TyDb::kForRead);
    EXPECT_EQ(pFirst->number(), 1);
    // Numbers start at 1 and count only living viewports. The third one appended is therefore
    // number 2 and would have been 3 had the second not been erased.
    EXPECT_EQ(pThird->number(), 2);
    EXPECT_EQ(TyDbViewport().number(), -1) << "a viewport in no block";
}

TEST_F(LayoutTest, PlotSettingsKeepAnyFiniteScaleAndTheThreeUnits)
{
    TyDbLayout layout;
    // The value 3 lies outside the three units, so the setter checks the range and does not rely
    // on the enum type.
    EXPECT_EQ(layout.setPlotPaperUnits(TyDbPlotSettings::PlotPaperUnits(3)), Tyrn::eInvalidInput);
    EXPECT_EQ(layout.setPlotPaperUnits(TyDbPlotSettings::kPixels), Tyrn::eOk);
    EXPECT_EQ(layout.plotPaperUnits(), TyDbPlotSettings::kPixels);
    EXPECT_EQ(layout.setCustomPrintScale(1.0, 0.0), Tyrn::eOk) << "a zero denominator is the reader's business";
    // Either part of the scale is refused when it is not finite. The values read back below are
    // still 1 and 0, so a refused pair changes neither part.
    EXPECT_EQ(layout.setCustomPrintScale(std::numeric_limits<double>::quiet_NaN(), 1.0), Tyrn::eInvalidInput);
    EXPECT_EQ(layout.setCustomPrintScale(1.0, std::numeric_limits<double>::infinity()), Tyrn::eInvalidInput);
    double numerator = 0;
    double denominator = 0;
    layout.getCustomPrintScale(numerator, denominator);
    EXPECT_EQ(numerator, 1.0);
    EXPECT_EQ(denominator, 0.0);
    // A layout name follows the rule against control characters even when the layout is in no
    // database.
    EXPECT_EQ(layout.setLayoutName(u"a\tb"), Tyrn::eInvalidInput);
    EXPECT_EQ(layout.setTabOrder(-1), Tyrn::eInvalidInput);
}

TEST_F(LayoutTest, ALayoutFilesItsPlotSettingsNameTabAndBlockInBothForms)
{
    TyDbObjectPointer<TyDbLayout> pPaper(manager()->findLayoutNamed(u"Layout1", db()), TyDb::kForWrite);
    // The units, scale and tab are all moved away from what a new drawing has, which is inches, 1
    // to 1 and tab 1. A field lost in filing could then not pass as a correct one.
    pPaper->setPlotPaperUnits(TyDbPlotSettings::kMillimeters);
    pPaper->setCustomPrintScale(1.0, 48.0);
    pPaper->setTabOrder(7);
    // Shared by both forms, so the binary and the group record are held to the same result.
    auto expectSame = [this](const TyDbLayout& read) {
        TyString name;
        read.getLayoutName(name);
        EXPECT_EQ(name, u"Layout1");
        EXPECT_EQ(read.getTabOrder(), 7);
        EXPECT_EQ(read.getBlockTableRecordId(), db()->paperSpaceId());
        EXPECT_EQ(read.plotPaperUnits(), TyDbPlotSettings::kMillimeters);
        double numerator = 0;
        double denominator = 0;
        read.getCustomPrintScale(numerator, denominator);
        EXPECT_EQ(numerator, 1.0);
        EXPECT_EQ(denominator, 48.0);
    };
    {
        SCOPED_TRACE("binary");
        TyDbMemoryDwgFiler filer(db());
        ASSERT_EQ(pPaper->dwgOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbLayout read;
        ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
        // Nothing may be left over: the reader has to take exactly as many bytes as the writer put
        // out, or whatever follows in a drawing would be read from the wrong place.
        EXPECT_EQ(filer.bytesLeft(), 0u);
        expectSame(read);
    }
    {
        SCOPED_TRACE("groups");
        TyDbMemoryDxfFiler filer(db());
        ASSERT_EQ(pPaper->dxfOutFields(&filer), Tyrn::eOk);
        filer.rewind();
        TyDbLayout read;
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        // The same rule for groups: the reader has to use up every group that was written.
        EXPECT_TRUE(filer.atEOF());
        expectSame(read);
    }
}

TEST_F(LayoutTest, AFiledLayoutWithoutNameIsRefusedAndLeftAsItWas)
{
    TyDbObjectPointer<TyDbLayout> pPaper(manager()->findLayoutNamed(u"Layout1", db()), TyDb::kForRead);
    TyDbMemoryDwgFiler filer(db());
    // Builds a layout record by hand: the plot settings part comes from the base class, and then
    // name, tab order and block follow in the order dwgInFields reads them. Only the name is bad,
    // so it alone can cause the refusal.
    pPaper->TyDbPlotSettings::dwgOutFields(&filer);
    filer.writeString(TyString());
    filer.writeInt32(1);
    filer.writeHardPointerId(db()->paperSpaceId());
    filer.rewind();
    TyDbLayout read;
    // Gives the target a name of its own, so the test can see whether the failed read overwrote
    // it.
    read.setLayoutName(u"Kept");
    EXPECT_EQ(read.dwgInFields(&filer), Tyrn::eInvalidInput);
    TyString name;
    read.getLayoutName(name);
    EXPECT_EQ(name, u"Kept");
}

TEST_F(LayoutTest, LayoutsAndTheirViewportsComeBackFromSavedDrawings)
{
    TyDbObjectId layoutId;
    TyDbObjectId blockId;
    ASSERT_EQ(manager()->createLayout(u"Sheet", layoutId, blockId, db()), Tyrn::eOk);
    // The layout gets one viewport, so the link from layout to block to viewport can be followed
    // after reading.
    const TyDbObjectId viewport = addViewport(blockId);
    ASSERT_EQ(db()->saveAs(pathOf("layouts.tydwg")), Tyrn::eOk);
    ASSERT_EQ(db()->dxfOut(pathOf("layouts.tydxf")), Tyrn::eOk);

    struct Case {
        const char* what;
        // Both readers have the same signature, so one loop can run them through a member pointer.
        Tyrn::ErrorStatus (TyDbDatabase::*read)(const char16_t*);
        const char* file;
    };
    const Case cases[] = {{"binary", &TyDbDatabase::readDwgFile, "layouts.tydwg"},
                          {"text", &TyDbDatabase::dxfIn, "layouts.tydxf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyDbDatabase reopened(false);
        ASSERT_EQ((reopened.*c.read)(pathOf(c.file)), Tyrn::eOk);
        EXPECT_EQ(layoutNames(&reopened), (std::vector<TyString>{u"Model", u"Layout1", u"Sheet"}));
        TyDbObjectId reopenedLayout;
        // Ids belong to one database, but handles are saved with the drawing. The reopened layout
        // is therefore looked up by its old handle, and the blocks and viewports below are
        // compared by handle too.
        ASSERT_EQ(reopened.getTyDbObjectId(reopenedLayout, false, layoutId.handle()), Tyrn::eOk);
        EXPECT_EQ(manager()->findLayoutNamed(u"Sheet", &reopened), reopenedLayout);
        const TyDbObjectId reopenedBlock = blockOf(reopenedLayout);
        EXPECT_EQ(reopenedBlock.handle(), blockId.handle());
        // The links have to hold in both directions after reading, and the reopened ids are
        // compared with each other and not with those of the first drawing.
        EXPECT_EQ(layoutOfBlock(reopenedBlock), reopenedLayout);
        EXPECT_EQ(layoutOfBlock(reopened.modelSpaceId()), manager()->findLayoutNamed(u"Model", &reopened));
        TyDbObjectPointer<TyDbLayout> pLayout(reopenedLayout, TyDb::kForRead);
        const TyDbObjectIdArray viewports = pLayout->getViewportArray();
        ASSERT_EQ(viewports.length(), 1);
        EXPECT_EQ(viewports[0].handle(), viewport.handle());
        // The model space is active in the reopened drawing, as it was in the saved one.
        EXPECT_EQ(manager()->getActiveLayoutBTRId(&reopened), reopened.modelSpaceId());
    }
}

TEST_F(LayoutTest, TheClassesAreRegisteredUnderTheirParents)
{
    struct Case {
        const char16_t* name;
        const char16_t* parent;
    };
    // A layout is itself a kind of plot settings, which is why its record begins with theirs. The
    // two reactors derive from TyRxObject and not from TyDbObject.
    const Case cases[] = {
        {u"TyDbBlockReference", u"TyDbEntity"},       {u"TyDbViewport", u"TyDbEntity"},
        {u"TyDbPlotSettings", u"TyDbObject"},         {u"TyDbLayout", u"TyDbPlotSettings"},
        {u"TyDbDatabaseReactor", u"TyRxObject"},      {u"TyDbLayoutManagerReactor", u"TyRxObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.name).utf8());
        const TyRxClass* pClass = tyrxFindTyRxClass(c.name);
        // Stops the test if the class is unknown, since the next line would otherwise call through
        // a null pointer.
        ASSERT_NE(pClass, nullptr);
        EXPECT_TRUE(pClass->isDerivedFrom(tyrxFindTyRxClass(c.parent)));
    }
}
