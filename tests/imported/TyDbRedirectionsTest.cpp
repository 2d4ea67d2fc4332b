// The redirections text of a drawing: stored, read back, marked applied, removed, and filed in
// both forms.
#include "TyHvMappingsTestSupport.h"

#include "db/TyDbDictionary.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbUndoController.h"
#include "imported/TyDbRedirectionsHelper.h"
#include "imported/TyDbRedirectionsStream.h"
#include "md/TyDbViewRepStandardUtil.h"
#include "module/TyDezirOzoObjUtil.h"

#include <functional>
#include <string>
#include <vector>

using Helper = TyDbRedirectionsHelper;

namespace {

// One group of a text record; texts by value, other values as their number.
struct Group {
    // The code alone decides how the value is treated: recordGroups picks the resbuf member by it,
    // and the tests that write damaged records pick the filer call by it.
    int code;
    std::u16string value;
    // Memberwise equality lets a whole record be checked with one comparison of vectors, order
    // included.
    bool operator==(const Group&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it for each element of
// a mismatching vector, so a failure reads 90=300 instead of raw bytes.
void PrintTo(const Group& group, std::ostream* pOut)
{
    *pOut << group.code << "=" << TyString(group.value).utf8();
}

std::u16string numberText(int64_t value)
{
    // The digits and a leading minus sign are ASCII, so widening each char by itself gives correct
    // UTF-16 text.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The groups after the subclass marker of the redirections object.
std::vector<Group> recordGroups(TyDbMemoryDxfFiler& filer)
{
    // A filer that has just been written stands at its end, so reading starts with a rewind. The
    // second rewind, before the return, leaves the filer ready for another reader.
    filer.rewind();
    std::vector<Group> groups;
    bool started = false;
    resbuf item{};
    // Any status but eOk ends the loop, so a read error looks the same as the end of the record
    // and shows up only as missing groups.
    while (filer.readItem(&item) == Tyrn::eOk) {
        if (!started) {
            // The marker itself is skipped too, because the continue follows whether or not
            // started has just been set. The groups of the base object come before the marker and
            // never reach the result.
            started = item.restype == TyDb::kDxfSubclass && TyString(item.resval.rstring) == u"TyDbRedirectionsStream";
            continue;
        }
        // Only the member that fits the group's type may be read from the resbuf. The 1 groups are
        // text and 90 is a 32-bit number; the others used here, 70 and 290, take the default
        // branch.
        switch (tydbGroupCodeToType(item.restype)) {
        case TyDb::kDwgText:
            groups.push_back({item.restype, std::u16string(TyString(item.resval.rstring).view())});
            break;
        case TyDb::kDwgInt32:
            groups.push_back({item.restype, numberText(item.resval.rlong)});
            break;
        default:
            groups.push_back({item.restype, numberText(item.resval.rint)});
            break;
        }
    }
    filer.rewind();
    return groups;
}

TyString repeated(char16_t ch, int count)
{
    // Parentheses select the constructor taking a count and a character; braces would be taken as
    // a list of characters.
    return TyString(std::u16string(size_t(count), ch));
}

class Redirections : public MappingsTest {
protected:
    // The create flag is false, so a missing object fails the expectation here instead of being
    // made unnoticed by the test's own lookup.
    TyDbObjectId streamId()
    {
        TyDbObjectId id;
        EXPECT_EQ(Helper::redirectionsStream(db(), id, false), Tyrn::eOk);
        return id;
    }

    // An ASSERT in a helper returns from the helper only: after a failure the calling test goes on
    // with whatever the filer holds.
    void writeText(TyDbObjectId id, TyDbDxfFiler& filer)
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pStream(id, TyDb::kForRead);
        ASSERT_EQ(pStream->dxfOutFields(&filer), Tyrn::eOk);
    }

    // The stored text and flag, read straight from the object.
    std::pair<TyString, bool> contentOf(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pStream(id, TyDb::kForRead);
        EXPECT_EQ(pStream.openStatus(), Tyrn::eOk);
        // EXPECT_EQ only records the failure, so this return is what keeps the next line from
        // using an object that was not opened. The caller then gets an empty text and false.
        if (pStream.openStatus() != Tyrn::eOk)
            return {};
        return {pStream->text(), pStream->hasApplied()};
    }

    // A second object of the drawing holding another text, to read records into.
    TyDbObjectId addTarget()
    {
        TyDbRedirectionsStream* pStream = new TyDbRedirectionsStream;
        // setText also clears the applied mark a new object starts with. An untouched target
        // therefore reads as "kept text" and false, which the tests of refused records compare
        // against.
        pStream->setText(u"kept text");
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pStream), Tyrn::eOk);
        // Once added, the object belongs to the drawing, so it is closed here and not deleted. It
        // must be closed before a test can open it for writing.
        pStream->close();
        return id;
    }
};

}

TEST_F(Redirections, ADrawingWithoutTheObjectHoldsNoText)
{
    // The outputs start with leftovers so that the empty text must come from the call: a missing
    // object is a success that clears the caller's string.
    TyString text = u"left over";
    bool applied = false;
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(applied);
    text = u"left over";
    EXPECT_EQ(TyDezirOzoObjUtil::getRedirectionsInfo(db(), text), Tyrn::eOk);
    EXPECT_TRUE(text.isEmpty());
    // Removing and marking have nothing to work on here and still succeed; only the direct lookup
    // below reports the absence, as eKeyNotFound.
    EXPECT_EQ(Helper::removeRedirectionsStream(db()), Tyrn::eOk);
    EXPECT_EQ(Helper::setHasApplied(db()), Tyrn::eOk);
    TyDbObjectId id;
    EXPECT_EQ(Helper::redirectionsStream(db(), id, false), Tyrn::eKeyNotFound);
    // None of the calls above may create the root dictionary as a side effect, since even a query
    // would then change the drawing.
    EXPECT_TRUE(TyDbViewRepStandardUtil::halvornRootDictId(db(), false).isNull());
}

TEST_F(Redirections, AStoredTextIsNotAppliedUntilMarkedSo)
{
    ASSERT_EQ(TyDezirOzoObjUtil::setRedirectionsInfo(db(), u"from A to B"), Tyrn::eOk);
    TyString text;
    // The flag starts as the opposite of the expected answer, so a call that leaves it alone is
    // noticed.
    bool applied = true;
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_EQ(text, TyString(u"from A to B"));
    EXPECT_FALSE(applied);
    EXPECT_EQ(Helper::setHasApplied(db()), Tyrn::eOk);
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_TRUE(applied);
    // Storing again has to clear the mark set above; otherwise the new text would pass for one
    // already applied.
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"again"), Tyrn::eOk);
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_EQ(text, TyString(u"again"));
    EXPECT_FALSE(applied);
}

TEST_F(Redirections, ANewObjectStartsEmptyAndApplied)
{
    TyDbRedirectionsStream stream;
    EXPECT_TRUE(stream.text().isEmpty());
    EXPECT_TRUE(stream.hasApplied());
}

TEST_F(Redirections, MarkingAppliedIsNoEditOfTheDrawing)
{
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"text"), Tyrn::eOk);
    // Storing the text has modified the drawing, so the modified flag is cleared first. Whatever
    // it says later is due to setHasApplied alone.
    db()->setModified(false);
    TyDbUndoController* pUndo = db()->undoController();
    pUndo->startUndoGroup();
    ASSERT_EQ(Helper::setHasApplied(db()), Tyrn::eOk);
    ASSERT_EQ(pUndo->endUndoGroup(), Tyrn::eOk);
    EXPECT_FALSE(db()->isModified());
    // Undo would take the mark back if setHasApplied had recorded it in the group. Its status is
    // not checked; what counts is that the flag is still set afterwards.
    pUndo->undo();
    TyString text;
    bool applied = false;
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_TRUE(applied);
}

TEST_F(Redirections, StoringATextIsUndone)
{
    // The first text is stored before the undo group opens, so undoing the group has to stop
    // exactly at it and not at an empty object.
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"first"), Tyrn::eOk);
    TyDbUndoController* pUndo = db()->undoController();
    pUndo->startUndoGroup();
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"second"), Tyrn::eOk);
    ASSERT_EQ(pUndo->endUndoGroup(), Tyrn::eOk);
    ASSERT_EQ(pUndo->undo(), Tyrn::eOk);
    TyString text;
    EXPECT_EQ(TyDezirOzoObjUtil::getRedirectionsInfo(db(), text), Tyrn::eOk);
    EXPECT_EQ(text, TyString(u"first"));
}

TEST_F(Redirections, ATextStoredAfterARemovalIsKept)
{
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"first"), Tyrn::eOk);
    // The id is taken before the removal, because streamId expects to find the object and would
    // fail afterwards.
    const TyDbObjectId first = streamId();
    ASSERT_EQ(Helper::removeRedirectionsStream(db()), Tyrn::eOk);
    EXPECT_TRUE(first.isErased());
    TyString text = u"left over";
    bool applied = false;
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_TRUE(text.isEmpty());
    // Removing twice is allowed: with the object already erased, the second call has nothing to do
    // and answers eOk.
    EXPECT_EQ(Helper::removeRedirectionsStream(db()), Tyrn::eOk);

    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"second"), Tyrn::eOk);
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eOk);
    EXPECT_EQ(text, TyString(u"second"));
    // The new text goes into a new object; the erased one is not brought back.
    EXPECT_NE(streamId(), first);
}

TEST_F(Redirections, ReadingFailsWhileAnotherPartyHoldsTheObjectOpen)
{
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"text"), Tyrn::eOk);
    // The pointer keeps the object open until the test ends, so the query below runs into it. Even
    // an open for read is enough to make the query fail, and the text is cleared on this path as
    // well.
    TyDbObjectPointer<TyDbRedirectionsStream> pHeld(streamId(), TyDb::kForRead);
    TyString text = u"left over";
    bool applied = false;
    EXPECT_EQ(Helper::redirectionsInfo(db(), text, applied), Tyrn::eWasOpenForRead);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(Redirections, EveryEntryAnswersInvalidInputWithoutADatabase)
{
    TyDbObjectId id;
    TyString text;
    bool applied = false;
    EXPECT_EQ(Helper::redirectionsStream(nullptr, id, true), Tyrn::eInvalidInput);
    EXPECT_EQ(Helper::removeRedirectionsStream(nullptr), Tyrn::eInvalidInput);
    EXPECT_EQ(Helper::setHasApplied(nullptr), Tyrn::eInvalidInput);
    EXPECT_EQ(Helper::redirectionsInfo(nullptr, text, applied), Tyrn::eInvalidInput);
    EXPECT_EQ(Helper::setRedirectionsInfo(nullptr, text), Tyrn::eInvalidInput);
    // The TyDezirOzoObjUtil entries pass on the same status as the helper's own, so callers of
    // either see no difference.
    EXPECT_EQ(TyDezirOzoObjUtil::getRedirectionsInfo(nullptr, text), Tyrn::eInvalidInput);
    EXPECT_EQ(TyDezirOzoObjUtil::setRedirectionsInfo(nullptr, text), Tyrn::eInvalidInput);
}

TEST_F(Redirections, TheTextIsWrittenInChunksOfAtMost127Characters)
{
    struct Case {
        int length;
        std::vector<int> chunks;
    };
    // A length of 300 splits into 127 + 127 + 46. A multiple of 127 ends with its last full chunk
    // and no empty one after it, and an empty text writes no chunk at all.
    const Case cases[] = {{300, {127, 127, 46}}, {0, {}}, {127, {127}}, {128, {127, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters");
        ASSERT_EQ(Helper::setRedirectionsInfo(db(), repeated(u'r', c.length)), Tyrn::eOk);
        TyDbMemoryDxfFiler filer(db());
        writeText(streamId(), filer);
        // The order is fixed: the version in 70, the total length in 90, the chunks in 1 and the
        // applied flag in 290. The flag is 0 because the text has just been stored.
        std::vector<Group> expected = {{70, u"0"}, {90, numberText(c.length)}};
        for (int chunk : c.chunks)
            expected.push_back({1, std::u16string(size_t(chunk), u'r')});
        expected.push_back({290, u"0"});
        EXPECT_EQ(recordGroups(filer), expected);
    }
}

TEST_F(Redirections, ComeBackWholeThroughBothFilingFormsAndWithTheDrawing)
{
    // The 200 accented letters make the text longer than one chunk and not plain ASCII, and the
    // last symbol takes two UTF-16 units, which must stay together. In units the length is 200 + 2
    // + 4 = 206.
    const TyString text = repeated(u'\u00e9', 200) + u"\U0001F600 end";
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), text), Tyrn::eOk);
    // The mark is set so that the flag differs from that of a fresh target; a form that dropped it
    // would otherwise go unnoticed.
    ASSERT_EQ(Helper::setHasApplied(db()), Tyrn::eOk);
    const std::pair<TyString, bool> original = contentOf(streamId());

    const TyDbObjectId binaryTarget = addTarget();
    TyDbMemoryDwgFiler binary(db());
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pStream(streamId(), TyDb::kForRead);
        ASSERT_EQ(pStream->dwgOutFields(&binary), Tyrn::eOk);
    }
    binary.rewind();
    {
        // The inner block closes the target again before contentOf opens it for reading.
        TyDbObjectPointer<TyDbRedirectionsStream> pTarget(binaryTarget, TyDb::kForWrite);
        ASSERT_EQ(pTarget->dwgInFields(&binary), Tyrn::eOk);
    }
    EXPECT_EQ(contentOf(binaryTarget), original);

    const TyDbObjectId textTarget = addTarget();
    TyDbMemoryDxfFiler textFiler(db());
    writeText(streamId(), textFiler);
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pTarget(textTarget, TyDb::kForWrite);
        ASSERT_EQ(pTarget->dxfInFields(&textFiler), Tyrn::eOk);
    }
    EXPECT_EQ(contentOf(textTarget), original);

    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "binary");
        std::unique_ptr<TyDbDatabase> pReopened = reopened(asText);
        TyString reread;
        bool applied = false;
        // Asking through the helper also proves that the object is found again at its place in the
        // reopened drawing, not only that its fields survive.
        EXPECT_EQ(Helper::redirectionsInfo(pReopened.get(), reread, applied), Tyrn::eOk);
        EXPECT_EQ(reread, text);
        EXPECT_TRUE(applied);
    }
}

TEST_F(Redirections, ARecordThatCannotBeReadWholeLeavesTheObjectAsItWas)
{
    // 130 characters give five groups: g[0] is 70=0, g[1] is 90=130, g[2] a chunk of 127, g[3] a
    // chunk of 3 and g[4] is 290=0. The damages below address the groups by these positions.
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), repeated(u'x', 130)), Tyrn::eOk);
    TyDbMemoryDxfFiler written(db());
    writeText(streamId(), written);
    // The record's groups after the base data, to be written again with damage.
    const std::vector<Group> record = recordGroups(written);
    struct Case {
        const char* what;
        std::function<void(std::vector<Group>&)> damage;
        Tyrn::ErrorStatus expected;
    };
    // Each chunk must have exactly the size the length calls for. Without g[3], 3 of 130
    // characters are missing when the flag arrives; a shortened g[2] has 126 instead of 127; a
    // length of 1000000 calls for a full second chunk where only 3 characters stand. A wrong group
    // in the flag's place is a sequence error, while no group at all is the end of the file.
    const Case cases[] = {
        {"newer version", [](std::vector<Group>& g) { g[0].value = u"1"; }, Tyrn::eVersionTooNew},
        {"version group missing", [](std::vector<Group>& g) { g.erase(g.begin()); }, Tyrn::eBadDxfSequence},
        {"negative length", [](std::vector<Group>& g) { g[1].value = u"-5"; }, Tyrn::eNegativeCount},
        {"chunk missing", [](std::vector<Group>& g) { g.erase(g.begin() + 3); }, Tyrn::eBadChunkSize},
        {"chunk too short", [](std::vector<Group>& g) { g[2].value.pop_back(); }, Tyrn::eBadChunkSize},
        {"length larger than the chunks", [](std::vector<Group>& g) { g[1].value = u"1000000"; },
         Tyrn::eBadChunkSize},
        {"flag missing", [](std::vector<Group>& g) { g.pop_back(); }, Tyrn::eEndOfFile},
        {"flag out of order", [](std::vector<Group>& g) { g.back() = {70, u"1"}; }, Tyrn::eBadDxfSequence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own target, so a target changed by one case cannot disturb the next.
        const TyDbObjectId target = addTarget();
        std::vector<Group> damaged = record;
        c.damage(damaged);
        TyDbMemoryDxfFiler filer(db());
        {
            TyDbObjectPointer<TyDbRedirectionsStream> pSource(streamId(), TyDb::kForRead);
            // The qualified call bypasses the override and writes the base object's groups only;
            // the marker and the damaged groups then follow by hand.
            ASSERT_EQ(pSource->TyDbObject::dxfOutFields(&filer), Tyrn::eOk);
        }
        filer.writeSubclassData(u"TyDbRedirectionsStream");
        for (const Group& group : damaged) {
            // The values are kept as text, so each goes back through the call that fits its code;
            // whatever is not 1, 90 or 290 is written as a 16-bit number.
            if (group.code == 1)
                filer.writeString(group.code, TyString(group.value));
            else if (group.code == 90)
                filer.writeInt32(group.code, std::stoi(TyString(group.value).utf8()));
            else if (group.code == 290)
                filer.writeBool(group.code, group.value != u"0");
            else
                filer.writeInt16(group.code, int16_t(std::stoi(TyString(group.value).utf8())));
        }
        filer.rewind();
        TyDbObjectPointer<TyDbRedirectionsStream> pTarget(target, TyDb::kForWrite);
        EXPECT_EQ(pTarget->dxfInFields(&filer), c.expected);
        // The pointer is still in scope, so it is closed by hand before contentOf opens the same
        // object.
        pTarget.close();
        // Neither text nor flag may change on a failure, even when the damage comes last, as with
        // the flag: the reader must have the whole record before it stores anything.
        EXPECT_EQ(contentOf(target), std::make_pair(TyString(u"kept text"), false));
    }
}

TEST_F(Redirections, ARecordWithoutItsSubclassMarkerIsRefused)
{
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"text"), Tyrn::eOk);
    TyDbMemoryDxfFiler filer(db());
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pSource(streamId(), TyDb::kForRead);
        ASSERT_EQ(pSource->TyDbObject::dxfOutFields(&filer), Tyrn::eOk);
    }
    // The version group follows the base data directly, with no marker between them. That is
    // answered as a missing field, not as a wrong sequence.
    filer.writeInt16(70, 0);
    filer.rewind();
    const TyDbObjectId target = addTarget();
    TyDbObjectPointer<TyDbRedirectionsStream> pTarget(target, TyDb::kForWrite);
    EXPECT_EQ(pTarget->dxfInFields(&filer), Tyrn::eMissingDxfField);
}

TEST_F(Redirections, ANewerBinaryVersionIsRefused)
{
    ASSERT_EQ(Helper::setRedirectionsInfo(db(), u"text"), Tyrn::eOk);
    TyDbMemoryDwgFiler filer(db());
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pSource(streamId(), TyDb::kForRead);
        ASSERT_EQ(pSource->TyDbObject::dwgOutFields(&filer), Tyrn::eOk);
    }
    // The version is followed by a text and a flag, so the number 1 is the reason for the refusal
    // and not a record cut short. Both values differ from the target's, so a partial read would
    // show.
    filer.writeUInt16(1);
    filer.writeString(TyString(u"newer"));
    filer.writeBool(true);
    filer.rewind();
    const TyDbObjectId target = addTarget();
    {
        TyDbObjectPointer<TyDbRedirectionsStream> pTarget(target, TyDb::kForWrite);
        EXPECT_EQ(pTarget->dwgInFields(&filer), Tyrn::eVersionTooNew);
    }
    EXPECT_EQ(contentOf(target), std::make_pair(TyString(u"kept text"), false));
}
