// Labels of section and detail views: the field text of a pattern and its placeholders, the
// label makers, the label parameter's placement and override detection, the action's label
// update and its offset, position and visibility accessors.
#include "ActionSupport.h"
#include "TyHvAllocationSweep.h"
#include "TyHvCaseFolder.h"
#include "TyHvLabelStyles.h"

#include "action/TyDbAssocViewLabelActionParam.h"
#include "action/TyDbViewLabels.h"
#include "action/TyHvViewLabelFieldText.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbField.h"
#include "db/TyDbMText.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbPropertyTextPE.h"
#include "db/TyDbXrecord.h"
#include "md/ITyFieldEvalServices.h"
#include "md/TyDbDetailViewStyle.h"
#include "md/TyDbSectionViewStyle.h"
#include "pal/TyPal.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxModuleLoader.h"

#include <chrono>
#include <memory>

namespace {

using Param = TyDbAssocViewLabelActionParam;

// Absolute, in drawing units. It serves coordinates and frame sizes alike, so a calculation that
// rounds worse than this fails even when the error could not be seen in a drawing.
constexpr double kTol = 1e-9;
// The border of every labelled view: 100 by 50 from the origin.
const TyGePoint3d kCorner1(0, 0, 0);
const TyGePoint3d kCorner2(100, 50, 0);
// A label below it at the new style's distance 5: its top edge centred under the border.
const TyGePoint3d kLabelBelow(50, -5, 0);

// Answers the border's detail identifier "B" and nothing else, as a property facet would.
class DetailIdentifierOnly : public TyDbPropertyTextPE {
public:
    // Returning false for any other name leaves the label maker to find that property elsewhere.
    // The label test relies on it: the identifier "B" comes from here, while the scale in the same
    // text does not.
    bool getPropertyText(const TyDbObject*, const TyString& name, const TyString&, TyString& text) const override
    {
        if (name != u"DetailIdentifier")
            return false;
        text = u"B";
        return true;
    }
};

// Builds the code a replaced placeholder is expected to turn into. The handle is written in
// upper-case hexadecimal, and an empty format still writes its switch: handle 0x2F, property
// DetailIdentifier and format "" give %<\TyObjProp Object(2F).DetailIdentifier \f "">%. The
// doubled percent signs come out as single ones.
TyString objectPropertyCode(const TyDbObjectId& id, const char16_t* property, const char16_t* format)
{
    return TyString::format(u"%%<\\TyObjProp Object(%llX).%ls \\f \"%ls\">%%",
                            static_cast<unsigned long long>(id.handle().value()), property, format);
}

// Compares axis by axis, so that a failure names the coordinate that is off. The checks are not
// fatal: the calling test goes on after a mismatch.
void expectNear(const TyGePoint3d& actual, const TyGePoint3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A view together with the style set on its action, since placing a label and detecting its
// overrides need the style's id as well as the border's.
struct LabelledView {
    TestView view;
    TyDbObjectId styleId;
};

class LabelTest : public ActionTest {
protected:
    // Undoes in reverse what loadFieldEvalModule set up: the module is unloaded while its folder
    // still exists, and only then is the folder let go. Clearing the services matters to the next
    // case, because a label made without them keeps its pattern as plain text, and one test checks
    // just that. A case that never loaded the module skips the unloading.
    void TearDown() override
    {
        if (tyrxAppIsLoaded(u"TyFdEval.emod"))
            tyrxUnloadModule(u"TyFdEval.emod");
        tydbSetFieldEvalServices(nullptr);
        mpCaseFolder.reset();
        ActionTest::TearDown();
    }

    // From a folder of the case's own, so that no later case finds the module.
    void loadFieldEvalModule()
    {
        // Kept in a member and not a local, because the module loaded from this folder stays in
        // use until TearDown.
        mpCaseFolder = std::make_unique<TyHvCaseFolder>();
        mpCaseFolder->copySibling("TyFdEval.emod");
        const TyString path = tyFromPosixPath((mpCaseFolder->path() / "TyFdEval.emod").string());
        ASSERT_TRUE(tyrxLoadModule(path.constPtr(), true));
    }

    // A section view with the border of kCorner1 and kCorner2, styled by a new section view
    // style, and, when asked, its label made.
    LabelledView sectionView(bool withLabel, const TyString& pattern = kTyHvEveryPlaceholderPattern)
    {
        LabelledView labelled{makeView(TyDbViewRep::kSectionView), TyDbObjectId()};
        setBorder(labelled.view, kCorner1, kCorner2);
        // The counter makes the names S1, S2 and so on, because several tests call this in a loop
        // and add each style to the same drawing.
        labelled.styleId = tyhvAddSectionViewStyle(db(), TyString::format(u"S%d", ++mStyleCount), pattern);
        // The style is set before the label is shown, since the label takes its pattern, height
        // and placement from the style of the action.
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(labelled.view.bodyId, TyDb::kForWrite);
        EXPECT_EQ(pBody->setViewStyle(labelled.styleId), Tyrn::eOk);
        if (withLabel) {
            // The second argument is false here; the tests that pass true go on to expect
            // isShowLabelOverriden.
            EXPECT_EQ(pBody->setShowViewLabel(true, false), Tyrn::eOk);
        }
        return labelled;
    }

    // A failed assertion leaves only this helper, as Google Test's fatal checks return from the
    // function they stand in. The test itself runs on.
    void setBorder(const TestView& view, const TyGePoint3d& corner1, const TyGePoint3d& corner2)
    {
        TyDbObjectPointer<TyDbViewBorder> pBorder(view.borderId, TyDb::kForWrite);
        ASSERT_EQ(pBorder->setSize(corner1, corner2), Tyrn::eOk);
    }

    // The id is null for a view that has no label. A test that needs a living label has to ask the
    // id whether it is erased as well, as heldLabel does further down.
    TyDbObjectId labelOf(const TestView& view)
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(view.bodyId, TyDb::kForRead);
        return pBody->viewLabel();
    }

    // The parameter is looked up by name and holds the override bits, while the action body holds
    // the show override. A view made without a label has no such parameter, so callers need one
    // made with it.
    TyDbObjectId paramOf(const TestView& view)
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(view.bodyId, TyDb::kForRead);
        return pBody->paramAtName(TyDbAssocViewRepActionBody::kViewLabelParamName);
    }

    // Packs the eight override queries into one mask, so that a test compares them all at once and
    // also notices a bit it did not expect. Entry i becomes bit i, so the list has to stay in the
    // bit order of Param's override constants. A moved label with entries 0, 1 and 7 set gives 1 +
    // 2 + 128 = 131.
    uint16_t overridesOf(const TestView& view)
    {
        TyDbObjectPointer<Param> pParam(paramOf(view), TyDb::kForRead);
        const bool bits[] = {pParam->isLabelOffsetOverriden(),  pParam->isAttachmentPointOverriden(),
                             pParam->isTextStyleOverriden(),    pParam->isColorOverriden(),
                             pParam->isTextHeightOverriden(),   pParam->isTextFieldOverriden(),
                             pParam->isDirectionOverriden(),    pParam->isLabelPlacementCustomized()};
        uint16_t overrides = 0;
        for (int i = 0; i < 8; ++i)
            overrides |= bits[i] ? uint16_t(1u << i) : 0;
        return overrides;
    }

    TyGePoint3d locationOf(const TestView& view)
    {
        TyDbObjectPointer<TyDbMText> pLabel(labelOf(view), TyDb::kForRead);
        return pLabel->location();
    }

    // Writes the location of the text itself and bypasses the label parameter, as a user dragging
    // the text would. Whether the move is kept is decided by the placeLabel or recordHandEdits
    // that follows.
    void moveLabel(const TestView& view, const TyGePoint3d& location)
    {
        TyDbObjectPointer<TyDbMText> pLabel(labelOf(view), TyDb::kForWrite);
        pLabel->setLocation(location);
    }

    // Changes the style alone. A label that already exists has to be placed again before it stands
    // on the new side.
    void setStyleAttachment(const TyDbObjectId& styleId, TyDbDezirOzoViewStyle::AttachmentPoint attachment)
    {
        TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(styleId, TyDb::kForWrite);
        ASSERT_EQ(pStyle->setViewLabelAttachment(attachment), Tyrn::eOk);
    }

    // Runs placement without override detection, so a move by hand that has not been recorded is
    // lost here. The status is returned for the caller to assert.
    Tyrn::ErrorStatus placeLabel(const LabelledView& labelled)
    {
        TyDbObjectPointer<Param> pParam(paramOf(labelled.view), TyDb::kForWrite);
        return pParam->updateLabelPosition(labelled.styleId, labelled.view.borderId, TyDbObjectId());
    }

    // Runs override detection. With lastSample true a label found away from its place counts as
    // the user's move; with false it is put back. A replaced text is recorded in either case.
    void recordHandEdits(const LabelledView& labelled, bool lastSample)
    {
        TyDbObjectPointer<Param> pParam(paramOf(labelled.view), TyDb::kForWrite);
        pParam->setTextOverride(labelled.styleId, labelled.view.borderId, TyDbObjectId(), lastSample);
    }

    // Calls the action's label update through the test peer, so that a test can hand it any mix of
    // dirty bits and dragging state without having to bring about the edit or drag that would lead
    // to it.
    void runLabelUpdate(const TestView& view, uint32_t dirtyFlags, TyDbAssocDraggingState state, bool borderDragged)
    {
        TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(view.bodyId, TyDb::kForWrite);
        TyDbAssocViewRepActionBodyTestPeer::updateViewLabel(*pBody.object(), dirtyFlags, state, borderDragged);
    }

    // The paragraph texts of the layout that are not erased.
    int textsOnLayout()
    {
        // Counts by exact class, so an entity of a class derived from TyDbMText would not be
        // counted. Hidden labels do count, as visibility is not looked at.
        TyDbObjectPointer<TyDbBlockTableRecord> pLayout(db()->paperSpaceId(), TyDb::kForRead);
        int count = 0;
        for (const TyDbObjectId& id : pLayout->entityIds())
            count += id.objectClass() == TyDbMText::desc() && !id.isErased() ? 1 : 0;
        return count;
    }

    // Empty unless the case loaded the field-evaluation module.
    std::unique_ptr<TyHvCaseFolder> mpCaseFolder;
    int mStyleCount = 0;
};

}

// Makes a field from "A placeholder B" and compares its whole code, which shows both the
// replacement and that the text around it survives. For example, %<\TyVar viewtype \f "%tc1">% has
// to become the border's ViewType with the format "%tc1%en0".
TEST_F(LabelTest, EachPlaceholderShowsItsPropertyOfTheBorder)
{
    loadFieldEvalModule();
    const TestView view = makeView(TyDbViewRep::kDetailView);
    struct Case {
        const char16_t* code;
        const char16_t* property;
        const char16_t* format;
    };
    // Three rules are covered. Names match regardless of case. ViewType gets %en0 added to its
    // format, or as its only format when it had none. ViewScale picks its property by format: %sn
    // asks for StandardScaleViewLabel, while %sn2 or no format asks for CustomScale.
    const Case cases[] = {
        {u"%<\\TyVar ViewType>%", u"ViewType", u"%en0"},
        {u"%<\\TyVar viewtype \\f \"%tc1\">%", u"ViewType", u"%tc1%en0"},
        {u"%<\\TyVar VIEWSTANDARDSCALE \\f \"%lu2\">%", u"StandardScale", u"%lu2"},
        {u"%<\\TyVar ViewScale \\f \"%sn\">%", u"StandardScaleViewLabel", u"%sn"},
        {u"%<\\TyVar ViewScale \\f \"%sn2\">%", u"CustomScale", u"%sn2"},
        {u"%<\\TyVar viewscale>%", u"CustomScale", u""},
        {u"%<\\TyVar ViewSectionStartId>%", u"StartIdentifier", u""},
        {u"%<\\TyVar ViewSectionEndId>%", u"EndIdentifier", u""},
        {u"%<\\TyVar ViewDetailId \\f \"%tc1\">%", u"DetailIdentifier", u"%tc1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.code).utf8());
        TyDbField* pMade = nullptr;
        ASSERT_EQ(makeViewLabelFieldText(db(), pMade, TyString(u"A ") + c.code + u" B", view.borderId), Tyrn::eOk);
        // The field comes back as a bare pointer that the caller owns; taking it over before the
        // next assertion keeps an early return from leaking it.
        const std::unique_ptr<TyDbField> pField(pMade);
        ASSERT_NE(pField, nullptr);
        // The whole text is one field, and the placeholder in it is its single child.
        EXPECT_EQ(pField->childCount(), 1);
        EXPECT_EQ(pField->getFieldCode(),
                  TyString(u"A ") + objectPropertyCode(view.borderId, c.property, c.format) + u" B");
    }
}

// A pattern without a known placeholder is no error: the call returns eOk and leaves the pointer
// null. One known placeholder is enough for a field to be made, and the foreign codes beside it
// then stay in its code letter for letter.
TEST_F(LabelTest, CodesThatAreNoPlaceholderStayAsTheyAreWritten)
{
    loadFieldEvalModule();
    const TestView view = makeView(TyDbViewRep::kDetailView);
    struct Case {
        const char16_t* pattern;
        bool fieldMade;
        // What the field code holds ahead of the replaced placeholder; unused when no field is
        // expected.
        const char16_t* codeBeforePlaceholder;
    };
    const Case cases[] = {
        {u"DETAIL", false, u""},
        {u"%<\\AcExpr 2*3>%", false, u""},
        {u"%<\\TyVar Title>%", false, u""},
        {u"%<\\AcExpr 2*3>% / %<\\TyVar Title>% %<\\TyVar ViewDetailId>%", true,
         u"%<\\AcExpr 2*3>% / %<\\TyVar Title>% "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyString(c.pattern).utf8());
        TyDbField* pMade = nullptr;
        ASSERT_EQ(makeViewLabelFieldText(db(), pMade, c.pattern, view.borderId), Tyrn::eOk);
        const std::unique_ptr<TyDbField> pField(pMade);
        // Fatal, so that a wrong answer about the field does not go on to the comparison of codes.
        ASSERT_EQ(pField != nullptr, c.fieldMade);
        if (pField) {
            EXPECT_EQ(pField->getFieldCode(), TyString(c.codeBeforePlaceholder)
                                                  + objectPropertyCode(view.borderId, u"DetailIdentifier", u""));
        }
    }
}

// Follows a detail label from style to finished text, then checks the two ways a style is refused:
// one of the wrong kind and a null id.
TEST_F(LabelTest, AMadeLabelFollowsTheStyleAndShowsWhatTheBorderAnswers)
{
    loadFieldEvalModule();
    DetailIdentifierOnly properties;
    // The extension is registered on the border's class, not on one border, so it answers for all
    // borders until it is removed.
    TyDbViewBorder::desc()->addX(TyDbPropertyTextPE::desc(), &properties);
    const TestView view = makeView(TyDbViewRep::kDetailView);
    const TyDbObjectId styleId =
        tyhvAddDetailViewStyle(db(), u"D1", u"DETAIL %<\\TyVar ViewDetailId>% %<\\TyVar ViewScale \\f \"%sn\">%");
    TyDbMText* pMade = nullptr;
    // A null pattern stands for the style's own. Other tests pass a pattern here, which then takes
    // precedence over the style's.
    ASSERT_EQ(tydbMakeDetailViewLabel(nullptr, view.borderId, styleId, pMade), Tyrn::eOk);
    const std::unique_ptr<TyDbMText> pLabel(pMade);
    // Has to happen before the local object goes out of scope, since the class was given its
    // address. The label's text has been evaluated by now, so the checks below do not need it.
    TyDbViewBorder::desc()->delX(TyDbPropertyTextPE::desc());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_TRUE(pLabel->hasFields());
    // The identifier from the border's property texts, the scale from its property facet.
    EXPECT_EQ(pLabel->contents().utf8(), "DETAIL B 1.0000");
    EXPECT_EQ(pLabel->attachment(), TyDbMText::kTopCenter);
    EXPECT_DOUBLE_EQ(pLabel->textHeight(), 3.5);
    EXPECT_EQ(pLabel->colorIndex(), 256);
    // The maker does not place or size the text. It stays at the origin with width zero until the
    // label parameter places it and fits its frame.
    expectNear(pLabel->location(), TyGePoint3d::kOrigin);
    EXPECT_DOUBLE_EQ(pLabel->width(), 0.0);
    TyDbMText* pSection = nullptr;
    // A detail style is refused by the section maker, and the pointer passed in stays null.
    EXPECT_EQ(tydbMakeSectionViewLabel(nullptr, view.borderId, styleId, pSection), Tyrn::eNotThatKindOfClass);
    EXPECT_EQ(pSection, nullptr);
    EXPECT_EQ(tydbMakeDetailViewLabel(nullptr, view.borderId, TyDbObjectId(), pSection), Tyrn::eInvalidInput);
}

// Two ways to end with plain contents: no services to evaluate fields, where even the placeholder
// codes stay visible as text, and a pattern that has nothing to evaluate.
TEST_F(LabelTest, APatternWithoutFieldBecomesTheLabelsContents)
{
    const TestView view = makeView(TyDbViewRep::kDetailView);
    const TyDbObjectId styleId = tyhvAddDetailViewStyle(db(), u"D1");
    struct Case {
        const char* what;
        const char16_t* pattern;
        bool withFieldModule;
    };
    // The order matters. Once the second case has loaded the module, the services stay until
    // TearDown, so the case without them has to come first.
    const Case cases[] = {
        {"placeholders without field-evaluation services", kTyHvEveryPlaceholderPattern, false},
        {"a pattern without field code", u"DETAIL A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withFieldModule)
            loadFieldEvalModule();
        TyDbMText* pMade = nullptr;
        ASSERT_EQ(tydbMakeDetailViewLabel(c.pattern, view.borderId, styleId, pMade), Tyrn::eOk);
        const std::unique_ptr<TyDbMText> pLabel(pMade);
        EXPECT_FALSE(pLabel->hasFields());
        EXPECT_EQ(pLabel->contents(), c.pattern);
    }
}

// Making a label has to succeed even when its field cannot be stored. The label then shows the raw
// pattern, codes included, because an empty text on the layout could be neither seen nor picked.
TEST_F(LabelTest, ALabelThatCannotTakeItsFieldShowsThePatternInsteadOfNothing)
{
    loadFieldEvalModule();
    const TestView view = makeView(TyDbViewRep::kDetailView);
    const TyDbObjectId styleId = tyhvAddDetailViewStyle(db(), u"D1", u"DETAIL %<\\TyVar ViewDetailId>%");
    // The place of the text's field dictionary holds something else, so no field can be kept.
    auto* pText = new TyDbMText;
    TyDbObjectId textId;
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pLayout(db()->paperSpaceId(), TyDb::kForWrite);
        // From here on the drawing owns the text, which stays open for write through pText beyond
        // this block. That is why it is closed at the end and not held by a unique_ptr.
        ASSERT_EQ(pLayout->appendTyDbEntity(textId, pText), Tyrn::eOk);
        ASSERT_EQ(pText->createExtensionDictionary(), Tyrn::eOk);
        TyDbObjectPointer<TyDbDictionary> pExtension(pText->extensionDictionary(), TyDb::kForWrite);
        auto* pSquatter = new TyDbXrecord;
        TyDbObjectId squatterId;
        ASSERT_EQ(pExtension->setAt(kTyDbFieldDictionaryKey, pSquatter, squatterId), Tyrn::eOk);
        pSquatter->close();
    }
    // The pointer is not null this time, so the maker fills the text it is given and does not
    // create one. That lets the test prepare the blocked dictionary beforehand.
    ASSERT_EQ(tydbMakeDetailViewLabel(nullptr, view.borderId, styleId, pText), Tyrn::eOk);
    EXPECT_FALSE(pText->hasFields());
    EXPECT_EQ(pText->contents(), u"DETAIL %<\\TyVar ViewDetailId>%");
    pText->close();
}

// Each case builds its own view, puts the label where the style wants it, moves the label or the
// border, runs one step, and then checks both the recorded overrides and the final location.
TEST_F(LabelTest, PlacementKeepsOrDropsTheUsersMoveAsTheOverridesSay)
{
    using Attachment = TyDbDezirOzoViewStyle::AttachmentPoint;
    // kPlace runs placement alone. The other two run override detection, as for a sample in the
    // middle of a drag and for the last one.
    enum Step { kPlace, kRecordIntermediate, kRecordLast };
    struct Case {
        const char* what;
        Attachment side;
        TyGeVector2d userOffset;  // given through the action's setter when not zero
        TyGePoint3d movedTo;      // the label put there by hand before the step; the origin: not moved
        TyGePoint3d borderFrom;
        Step step;
        uint16_t overrides;
        TyGePoint3d location;
    };
    // Traced from the border, 100 by 50. Case one: moved by 200 its bottom centre is (250, 0), and
    // the user's (3, -9) gives (253, -9). Below, the style's distance 5 gives (50, 0 - 5); above,
    // (50, 50 + 5). The two cases without a move guard against false overrides: measuring from the
    // wrong edge would take a label in its proper place for a moved one.
    const Case cases[] = {
        {"an offset of the user moves with the view", TyDbDezirOzoViewStyle::kBelowView, {3, -9}, {}, {200, 0, 0},
         kPlace, Param::kLabelOffsetOverride, {253, -9, 0}},
        {"without one the label returns to the style's distance", TyDbDezirOzoViewStyle::kBelowView, {},
         {10, 10, 0}, {0, 0, 0}, kPlace, 0, kLabelBelow},
        {"a label below is judged by its top edge", TyDbDezirOzoViewStyle::kBelowView, {}, {}, {0, 0, 0},
         kRecordLast, 0, kLabelBelow},
        {"a label above is judged by its bottom edge", TyDbDezirOzoViewStyle::kAboveView, {}, {}, {0, 0, 0},
         kRecordLast, 0, {50, 55, 0}},
        {"a move ending a drag is kept", TyDbDezirOzoViewStyle::kBelowView, {}, {60, -20, 0}, {0, 0, 0},
         kRecordLast,
         Param::kLabelOffsetOverride | Param::kAttachmentPointOverride | Param::kLabelPlacementCustomized,
         {60, -20, 0}},
        {"a move in the middle of a drag is put back", TyDbDezirOzoViewStyle::kBelowView, {}, {60, -20, 0},
         {0, 0, 0}, kRecordIntermediate, 0, kLabelBelow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LabelledView labelled = sectionView(true);
        setStyleAttachment(labelled.styleId, c.side);
        // The side was changed after the label had been made, so it is placed again. Otherwise the
        // detection would start from a label still standing on the old side.
        ASSERT_EQ(placeLabel(labelled), Tyrn::eOk);
        if (!c.userOffset.isZeroLength()) {
            TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(labelled.view.bodyId, TyDb::kForRead);
            // With false the offset is taken in the drawing's axes, so -9 means below the border;
            // with true it would be counted away from the view.
            ASSERT_EQ(pBody->setViewLabelOffset(c.userOffset, false), Tyrn::eOk);
        }
        if (!c.movedTo.isEqualTo(TyGePoint3d::kOrigin))
            moveLabel(labelled.view, c.movedTo);
        // The border moves after the label, so the step meets a label that has not followed yet.
        setBorder(labelled.view, kCorner1 + c.borderFrom.asVector(), kCorner2 + c.borderFrom.asVector());
        if (c.step == kPlace)
            ASSERT_EQ(placeLabel(labelled), Tyrn::eOk);
        else
            recordHandEdits(labelled, c.step == kRecordLast);
        EXPECT_EQ(overridesOf(labelled.view), c.overrides);
        expectNear(locationOf(labelled.view), c.location);
    }
}

// Once the text is replaced by hand, the parameter records it, and a later update must neither
// remake the style's text nor touch the user's words.
TEST_F(LabelTest, AHandReplacedTextIsKeptAsTheUsersOverride)
{
    loadFieldEvalModule();
    const LabelledView labelled = sectionView(true);
    // Recording on an untouched label has to find nothing. Only then does the bit seen below come
    // from the replaced text.
    recordHandEdits(labelled, false);
    ASSERT_EQ(overridesOf(labelled.view), 0);
    {
        TyDbObjectPointer<TyDbMText> pLabel(labelOf(labelled.view), TyDb::kForWrite);
        ASSERT_EQ(pLabel->removeField(TyDbMText::kTextFieldName), Tyrn::eOk);
        pLabel->setContents(u"MY OWN TEXT");
    }
    // Still not the last sample: unlike a move, a replaced text is recorded at once.
    recordHandEdits(labelled, false);
    EXPECT_EQ(overridesOf(labelled.view), Param::kTextFieldOverride);
    TyDbObjectPointer<Param> pParam(paramOf(labelled.view), TyDb::kForWrite);
    // Starts as true, so the check below proves that update writes false itself.
    bool remade = true;
    EXPECT_EQ(pParam->update(kNotDraggingAssocDraggingState, labelled.styleId, labelled.view.borderId,
                             TyDbObjectId(), remade),
              Tyrn::eOk);
    EXPECT_FALSE(remade);
    pParam.close();
    TyDbObjectPointer<TyDbMText> pLabel(labelOf(labelled.view), TyDb::kForRead);
    EXPECT_EQ(pLabel->contents(), u"MY OWN TEXT");
}

// The update compares the field code the style asks for with the one the label has, and reports
// whether it made the field again.
TEST_F(LabelTest, TheStylesTextIsMadeAgainOnlyWhenItsFieldCodeChanged)
{
    loadFieldEvalModule();
    const LabelledView labelled = sectionView(true, u"SECTION %<\\TyVar ViewSectionStartId>%");
    const auto update = [&]() {
        TyDbObjectPointer<Param> pParam(paramOf(labelled.view), TyDb::kForWrite);
        bool remade = false;
        EXPECT_EQ(pParam->update(kNotDraggingAssocDraggingState, labelled.styleId, labelled.view.borderId,
                                 TyDbObjectId(), remade),
                  Tyrn::eOk);
        return remade;
    };
    // Nothing has changed since the label was made, so the first update must leave it alone.
    EXPECT_FALSE(update());
    {
        TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(labelled.styleId, TyDb::kForWrite);
        pStyle->setViewLabelPattern(u"CUT %<\\TyVar ViewSectionStartId>%");
    }
    EXPECT_TRUE(update());
    {
        TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(labelled.styleId, TyDb::kForWrite);
        pStyle->setViewLabelPattern(u"PLAIN");
    }
    // The contents do change to the plain pattern, yet the answer is false: the flag tells of a
    // field made again, not of any change to the text.
    EXPECT_FALSE(update());
    TyDbObjectPointer<TyDbMText> pLabel(labelOf(labelled.view), TyDb::kForRead);
    EXPECT_FALSE(pLabel->hasFields());
    EXPECT_EQ(pLabel->contents(), u"PLAIN");
}

// A frame is fitted once, and later fits succeed without doing anything. A width the user has set
// would otherwise be lost at the next update.
TEST_F(LabelTest, TheFrameIsFittedToTheTextOnlyOnce)
{
    const LabelledView labelled = sectionView(true, u"ABCDE");
    const auto fit = [&]() {
        TyDbObjectPointer<Param> pParam(paramOf(labelled.view), TyDb::kForWrite);
        EXPECT_EQ(pParam->updateLabelExtent(), Tyrn::eOk);
    };
    fit();
    {
        TyDbObjectPointer<TyDbMText> pLabel(labelOf(labelled.view), TyDb::kForWrite);
        // Five characters of height 3.5, one line: 10.5 wide and 5/3 of 3.5 tall, plus half the
        // height each way.
        EXPECT_NEAR(pLabel->width(), 10.5 + 1.75, kTol);
        EXPECT_NEAR(pLabel->height(), 3.5 * 5.0 / 3.0 + 1.75, kTol);
        // Twice as many characters would need a width of 21 + 1.75 = 22.75, so a second fitting
        // could not pass unnoticed against the 12.25 expected below.
        pLabel->setContents(u"ABCDEFGHIJ");
    }
    fit();
    TyDbObjectPointer<TyDbMText> pLabel(labelOf(labelled.view), TyDb::kForRead);
    EXPECT_NEAR(pLabel->width(), 10.5 + 1.75, kTol);
}

// Sets up label, style and override, runs one update outside any drag, and checks whether a label
// exists, whether it is visible, and whether the update noted that it made one.
TEST_F(LabelTest, TheLabelUpdateFollowsDirtyBitsOverrideAndDrag)
{
    using Body = TyDbAssocViewRepActionBody;
    struct Case {
        const char* what;
        bool withLabel;
        bool styleShows;
        bool showOverride;
        // A visibility that applies to one update only and is checked to be back at none after it.
        Body::InitialLabelVisibility initial;
        uint32_t dirty;
        TyDbAssocDraggingState state;
        bool borderDragged;
        bool labelExpected;
        bool visibleExpected;
        // Whether the kViewLabelCreated bit is set afterwards, which is expected only where the
        // update itself made the label.
        bool createdBitExpected;
    };
    const Case cases[] = {
        {"a changed style makes the missing label", false, true, false, Body::kLabelVisibilityNone,
         Body::kViewStyleDirty, kNotDraggingAssocDraggingState, false, true, true, true},
        {"a style that shows no label makes none", false, false, false, Body::kLabelVisibilityNone,
         Body::kViewStyleDirty, kNotDraggingAssocDraggingState, false, false, false, false},
        {"the style's setting hides the label", true, false, false, Body::kLabelVisibilityNone,
         Body::kViewStyleDirty, kNotDraggingAssocDraggingState, false, true, false, false},
        {"with the override the style's setting is not followed", true, false, true, Body::kLabelVisibilityNone,
         Body::kViewStyleDirty, kNotDraggingAssocDraggingState, false, true, true, false},
        {"with the override the initial visibility hides once", true, true, true, Body::kLabelVisibilityHide,
         Body::kViewStyleDirty, kNotDraggingAssocDraggingState, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout is shared by the cases, so labels of earlier ones add up. Only the difference
        // is meaningful.
        const int textsBefore = textsOnLayout();
        const LabelledView labelled = sectionView(c.withLabel);
        {
            // Set after the view was built, so that the label exists or is missing as the case
            // says, whatever the style is about to say. The block closes style and body before the
            // update opens the body again.
            TyDbObjectPointer<TyDbDezirOzoViewStyle> pStyle(labelled.styleId, TyDb::kForWrite);
            pStyle->setShowViewLabel(c.styleShows);
            TyDbObjectPointer<Body> pBody(labelled.view.bodyId, TyDb::kForWrite);
            pBody->setShowLabelOverride(c.showOverride);
            pBody->setInitialLabelVisibility(c.initial);
        }
        runLabelUpdate(labelled.view, c.dirty, c.state, c.borderDragged);
        const TyDbObjectId labelId = labelOf(labelled.view);
        ASSERT_EQ(!labelId.isNull(), c.labelExpected);
        TyDbObjectPointer<Body> pBody(labelled.view.bodyId, TyDb::kForRead);
        // Starts as the opposite of the expected answer, so a getter that writes nothing is
        // caught.
        bool shown = !c.visibleExpected;
        EXPECT_EQ(pBody->getShowViewLabel(shown), Tyrn::eOk);
        EXPECT_EQ(shown, c.visibleExpected);
        EXPECT_EQ((TyDbAssocViewRepActionBodyTestPeer::dirtyFlags(*pBody.object()) & Body::kViewLabelCreated) != 0,
                  c.createdBitExpected);
        EXPECT_EQ(pBody->initialLabelVisibility(), Body::kLabelVisibilityNone);
        // A hidden label still counts as one text: hiding turns off its visibility and does not
        // erase it.
        EXPECT_EQ(textsOnLayout() - textsBefore, c.labelExpected ? 1 : 0);
    }
}

// With the border's lower edge at y = 100, the label belongs at (50, 100 - 5) = (50, 95) in each
// of the three samples. Fitting the frame waits for the last one, so the extent stays pending
// until then.
TEST_F(LabelTest, WhileTheBorderIsDraggedSamplesMoveTheLabelWithoutFittingIt)
{
    using Body = TyDbAssocViewRepActionBody;
    for (const TyDbAssocDraggingState state : {kFirstSampleAssocDraggingState, kIntermediateSampleAssocDraggingState,
                                               kLastSampleAssocDraggingState}) {
        SCOPED_TRACE(int(state));
        // A new view for each state, because a frame fitted in one round would no longer be
        // pending in the next.
        const LabelledView labelled = sectionView(true);
        setBorder(labelled.view, TyGePoint3d(0, 100, 0), TyGePoint3d(100, 150, 0));
        runLabelUpdate(labelled.view, Body::kViewScaleDirty, state, true);
        expectNear(locationOf(labelled.view), TyGePoint3d(50, 95, 0));
        TyDbObjectPointer<Param> pParam(paramOf(labelled.view), TyDb::kForRead);
        EXPECT_EQ(pParam->isExtentPending(), state != kLastSampleAssocDraggingState);
    }
}

// When only the label's text is dirty, the update records what the user changed and skips
// placement. Text and colour are edited together to show that one update finds both.
TEST_F(LabelTest, ADirectTextEditIsRecordedWithoutMovingTheLabel)
{
    loadFieldEvalModule();
    const LabelledView labelled = sectionView(true);
    {
        TyDbObjectPointer<TyDbMText> pLabel(labelOf(labelled.view), TyDb::kForWrite);
        pLabel->removeField(TyDbMText::kTextFieldName);
        pLabel->setContents(u"EDITED");
        pLabel->setColorIndex(1);
    }
    runLabelUpdate(labelled.view, TyDbAssocViewRepActionBody::kViewLabelTextDirty, kNotDraggingAssocDraggingState,
                   false);
    // Colour 1 differs from the 256 a label gets from its style, hence the second bit.
    EXPECT_EQ(overridesOf(labelled.view), Param::kTextFieldOverride | Param::kColorOverride);
    expectNear(locationOf(labelled.view), kLabelBelow);
}

// Checks that each setter of the action is matched by its getter, including the two ways of
// counting an offset and a position that is refused.
TEST_F(LabelTest, OffsetPositionAndVisibilityGoBackAsTheyWereSet)
{
    const LabelledView labelled = sectionView(true);
    ASSERT_EQ(placeLabel(labelled), Tyrn::eOk);
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(labelled.view.bodyId, TyDb::kForWrite);
    TyGeVector2d offset;
    ASSERT_EQ(pBody->getViewLabelOffset(offset, true), Tyrn::eOk);
    // The same place read in two ways: 5 away from the view, or -5 along the drawing's y axis, as
    // the label stands below.
    EXPECT_TRUE(offset.isEqualTo(TyGeVector2d(0, 5)));
    ASSERT_EQ(pBody->getViewLabelOffset(offset, false), Tyrn::eOk);
    EXPECT_TRUE(offset.isEqualTo(TyGeVector2d(0, -5)));
    ASSERT_EQ(pBody->setViewLabelOffset(TyGeVector2d(2, 7), true), Tyrn::eOk);
    ASSERT_EQ(pBody->getViewLabelOffset(offset, false), Tyrn::eOk);
    // Only y is mirrored for a label below: (2, 7) counted away from the view is (2, -7) in the
    // drawing, and x stays as it is.
    EXPECT_TRUE(offset.isEqualTo(TyGeVector2d(2, -7)));

    struct PositionCase {
        TyDbViewProp::LabelPositionType set;
        Tyrn::ErrorStatus status;
        TyDbViewProp::LabelPositionType got;
    };
    // Run in this order on one action: the last entry is no valid position and has to leave the
    // kBelowView set just before it.
    const PositionCase positions[] = {
        {TyDbViewProp::kCustomLabelPosition, Tyrn::eOk, TyDbViewProp::kCustomLabelPosition},
        {TyDbViewProp::kAboveView, Tyrn::eOk, TyDbViewProp::kAboveView},
        {TyDbViewProp::kBelowView, Tyrn::eOk, TyDbViewProp::kBelowView},
        {TyDbViewProp::LabelPositionType(7), Tyrn::eInvalidInput, TyDbViewProp::kBelowView},
    };
    for (const PositionCase& p : positions) {
        SCOPED_TRACE(int(p.set));
        EXPECT_EQ(pBody->setViewLabelPosition(p.set), p.status);
        TyDbViewProp::LabelPositionType got = TyDbViewProp::kAboveView;
        ASSERT_EQ(pBody->getViewLabelPosition(got), Tyrn::eOk);
        EXPECT_EQ(got, p.got);
    }

    // Hides first and then shows, so the second round has a hidden label to bring back.
    for (const bool show : {false, true}) {
        ASSERT_EQ(pBody->setShowViewLabel(show, true), Tyrn::eOk);
        bool shown = !show;
        ASSERT_EQ(pBody->getShowViewLabel(shown), Tyrn::eOk);
        EXPECT_EQ(shown, show);
    }
    EXPECT_TRUE(pBody->isShowLabelOverriden());
    // Hiding and showing again reused the one text and did not make another.
    EXPECT_EQ(textsOnLayout(), 1);
}

// Offset and position live in the label parameter, so without it the four calls answer
// eNullBlockName. Visibility is different: a missing label is simply one that is not shown, and
// the call succeeds.
TEST_F(LabelTest, AViewWithoutLabelParameterAnswersMissing)
{
    const LabelledView labelled = sectionView(false);
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(labelled.view.bodyId, TyDb::kForWrite);
    TyGeVector2d offset;
    TyDbViewProp::LabelPositionType position = TyDbViewProp::kAboveView;
    EXPECT_EQ(pBody->getViewLabelOffset(offset, false), Tyrn::eNullBlockName);
    EXPECT_EQ(pBody->setViewLabelOffset(offset, false), Tyrn::eNullBlockName);
    EXPECT_EQ(pBody->getViewLabelPosition(position), Tyrn::eNullBlockName);
    EXPECT_EQ(pBody->setViewLabelPosition(position), Tyrn::eNullBlockName);
    bool shown = true;
    EXPECT_EQ(pBody->getShowViewLabel(shown), Tyrn::eOk);
    EXPECT_FALSE(shown);
}

// The user's wish is still recorded as an override, although there is nothing to hide. No text is
// made just to be hidden.
TEST_F(LabelTest, HidingALabelThatDoesNotExistMakesNothing)
{
    const LabelledView labelled = sectionView(false);
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(labelled.view.bodyId, TyDb::kForWrite);
    EXPECT_EQ(pBody->setShowViewLabel(false, true), Tyrn::eOk);
    EXPECT_TRUE(pBody->viewLabel().isNull());
    EXPECT_TRUE(pBody->isShowLabelOverriden());
    EXPECT_EQ(textsOnLayout(), 0);
}

// An erased label is not brought back: a new text with a new id takes its place, is visible, and
// stands at the style's position.
TEST_F(LabelTest, ShowingTheLabelOfAViewWhoseLabelWasErasedMakesANewVisibleOne)
{
    const LabelledView labelled = sectionView(true);
    const TyDbObjectId erasedId = labelOf(labelled.view);
    {
        TyDbObjectPointer<TyDbEntity> pLabel(erasedId, TyDb::kForWrite);
        ASSERT_EQ(pLabel->erase(), Tyrn::eOk);
    }
    TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(labelled.view.bodyId, TyDb::kForWrite);
    ASSERT_EQ(pBody->setShowViewLabel(true, true), Tyrn::eOk);
    EXPECT_NE(pBody->viewLabel(), erasedId);
    bool shown = false;
    ASSERT_EQ(pBody->getShowViewLabel(shown), Tyrn::eOk);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(pBody->isShowLabelOverriden());
    // locationOf opens the body again to find the label, so the write access ends first.
    pBody.close();
    expectNear(locationOf(labelled.view), kLabelBelow);
}

// Makes a label again and again under failing allocations. Two results are allowed: an error with
// no label, or success with a label that has text.
TEST_F(LabelTest, TheLabelMakerNeverHandsOutAnEmptyLabel)
{
    loadFieldEvalModule();
    const TestView view = makeView(TyDbViewRep::kDetailView);
    const TyDbObjectId styleId = tyhvAddDetailViewStyle(db(), u"D1");
    for (const TyHvAllocationSweep::Source source : TyHvAllocationSweep::kSources) {
        SCOPED_TRACE(TyHvAllocationSweep::nameOf(source));
        std::unique_ptr<TyDbMText> pLabel;
        // The first callable drops the label of the run before, the second makes one, and the
        // third judges the result.
        const uint64_t runs = TyHvAllocationSweep::sweep(
            source, [&]() { pLabel.reset(); },
            [&]() {
                TyDbMText* pMade = nullptr;
                const Tyrn::ErrorStatus es = tydbMakeDetailViewLabel(nullptr, view.borderId, styleId, pMade);
                // Taken over whatever the status says, so a text handed out along with an error is
                // seen by the check below and freed as well.
                pLabel.reset(pMade);
                return es;
            },
            [&](uint64_t n, const TyHvAllocationSweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                if (outcome.failed()) {
                    EXPECT_EQ(pLabel, nullptr);
                    return;
                }
                ASSERT_NE(pLabel, nullptr);
                EXPECT_FALSE(pLabel->contents().isEmpty());
            });
        // Without a single run the checks above would have proved nothing.
        EXPECT_GT(runs, 0u);
    }
}

TEST_F(LabelTest, ALabelThatFailsPartWayLeavesNoOrphanAndLosesNothing)
{
    // Each run shows the label of a view whose label was erased; a run that fails leaves no
    // paragraph text on the layout that the action does not hold, the label of another view
    // stays as it was, and the drawing still saves and reads back.
    const LabelledView kept = sectionView(true);
    const TyDbObjectId keptLabelId = labelOf(kept.view);
    const TyGePoint3d keptLocation = locationOf(kept.view);
    const LabelledView shown = sectionView(false);
    // Both conditions are needed: the action may have no label yet, or may still name one that was
    // erased.
    const auto heldLabel = [&]() {
        const TyDbObjectId labelId = labelOf(shown.view);
        return !labelId.isNull() && !labelId.isErased();
    };
    for (const TyHvAllocationSweep::Source source : TyHvAllocationSweep::kSources) {
        SCOPED_TRACE(TyHvAllocationSweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = TyHvAllocationSweep::sweep(
            source,
            [&]() {
                // Erases the label of the run before, so that the next run has to make a new one
                // and not merely show what is there.
                if (!heldLabel())
                    return;
                TyDbObjectPointer<TyDbEntity> pLabel(labelOf(shown.view), TyDb::kForWrite);
                ASSERT_EQ(pLabel->erase(), Tyrn::eOk);
            },
            [&]() {
                TyDbObjectPointer<TyDbAssocViewRepActionBody> pBody(shown.view.bodyId, TyDb::kForWrite);
                // Opening the body can fail too. Its status is then the result of the run, and the
                // pointer is not used.
                if (pBody.openStatus() != Tyrn::eOk)
                    return pBody.openStatus();
                return pBody->setShowViewLabel(true, true);
            },
            [&](uint64_t n, const TyHvAllocationSweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                const bool held = heldLabel();
                // One text belongs to the other view. A second is allowed only if the action holds
                // it; a label appended but never handed to the action would make it 2 where 1 is
                // expected.
                EXPECT_EQ(textsOnLayout(), held ? 2 : 1) << "every label on the layout is held by its action";
                // Only success demands a label. A failed run may end with or without one, as long
                // as the count above agrees.
                if (!outcome.failed()) {
                    EXPECT_TRUE(held);
                }
                EXPECT_EQ(labelOf(kept.view), keptLabelId);
                expectNear(locationOf(kept.view), keptLocation);
                // Done after each run and not once at the end, so a drawing damaged by a failure
                // is tied to the run that caused it.
                ASSERT_NE(reopen(false), nullptr) << "the drawing still saves and reads back";
            });
        TyHvAllocationSweep::report("setShowViewLabel", source, runs, started);
        EXPECT_GT(runs, 0u);
    }
}
