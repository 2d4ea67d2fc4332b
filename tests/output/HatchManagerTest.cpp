// The section-hatch manager: its class, both filings of its body map and its consistency check.
#include "TyHvWholeRecordChecks.h"
#include "TyHvWorkingDrawingTest.h"
#include "assoc/TyDbAssocActionParam.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "rx/TyRxClass.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Manager = TyDbAssocViewRepHatchManager;

// One body record as the test writes it: the map key, the id kept in the record and the
// parameters listed.
struct Body {
    // The key and the id are kept apart so that a record can carry two different values, such as
    // key 0xffffffff00000001 with id 42.
    uint64_t key;
    uint64_t bodyId;
    std::vector<TyDbObjectId> paramIds;
};

class HatchManagerTest : public TyHvWorkingDrawingTest {
protected:
    // A parameter of the database under the given name, to be held by a manager or listed.
    TyDbObjectId addParam(const char16_t* name)
    {
        // Once added, the parameter belongs to the database, so it is closed and not deleted.
        // Names may repeat; the returned id tells the parameters apart.
        auto* pParam = new TyDbAssocActionParam;
        pParam->setName(name);
        TyDbObjectId id;
        EXPECT_EQ(db()->addTyDbObject(id, pParam), Tyrn::eOk);
        pParam->close();
        return id;
    }

    // A binary record of the manager class: the base parameter's part (of `pBase`, else of a new
    // manager), then the given version and bodies, written by hand; the body count is the
    // number of bodies unless one is given.
    void writeBinary(TyDbMemoryDwgFiler& filer, uint16_t version, const std::vector<Body>& bodies,
                     std::optional<int32_t> bodyCount = {}, const Manager* pBase = nullptr)
    {
        const Manager fresh;
        // The qualified call writes the base class's part alone, so the manager's own part can
        // follow by hand. Passing pBase keeps the parameters which that manager holds in the
        // record; the part of a fresh manager lists none.
        ASSERT_EQ((pBase ? pBase : &fresh)->TyDbAssocCompoundActionParam::dwgOutFields(&filer), Tyrn::eOk);
        filer.writeUInt16(version);
        // A count given by the caller need not match the bodies that follow, which is how a record
        // is made to promise more than it holds.
        filer.writeInt32(bodyCount.value_or(int32_t(bodies.size())));
        for (const Body& body : bodies) {
            writeBinary64(filer, body.key);
            writeBinary64(filer, body.bodyId);
            filer.writeInt32(int32_t(body.paramIds.size()));
            for (const TyDbObjectId& id : body.paramIds)
                filer.writeSoftPointerId(id);
        }
        // Back to the start, so that the caller can read at once from the filer just written.
        filer.rewind();
    }

    template <class Filer>
    static bool filesInHalves(const Filer& filer)
    {
        TyDb::MaintenanceReleaseVersion maintenance;
        // Drawing versions below 28 store a 64-bit number as two 32-bit ones, both in the binary
        // and in the text form.
        return filer.dwgVersion(maintenance) < 28;
    }

    static void writeBinary64(TyDbMemoryDwgFiler& filer, uint64_t value)
    {
        // The high half goes first: 0x123456789abcdef0 is written as 0x12345678 and then
        // 0x9abcdef0.
        if (filesInHalves(filer)) {
            filer.writeUInt32(uint32_t(value >> 32));
            filer.writeUInt32(uint32_t(value));
            return;
        }
        filer.writeUInt64(value);
    }

    // The text form of the same, with the subclass marker unless it is to be missing.
    void writeText(TyDbMemoryDxfFiler& filer, int16_t version, const std::vector<Body>& bodies, bool marker = true,
                   std::optional<int32_t> bodyCount = {})
    {
        const Manager base;
        ASSERT_EQ(base.TyDbAssocCompoundActionParam::dxfOutFields(&filer), Tyrn::eOk);
        if (marker)
            filer.writeSubclassData(u"TyDbAssocViewRepHatchManager");
        // The order of the groups is part of the format: 70 for the version, then 90 for the body
        // count. Group 90 comes again for each body's parameter count, so only its position tells
        // the two apart.
        filer.writeInt16(70, version);
        filer.writeInt32(90, bodyCount.value_or(int32_t(bodies.size())));
        for (const Body& body : bodies) {
            writeText64(filer, body.key);
            writeText64(filer, body.bodyId);
            filer.writeInt32(90, int32_t(body.paramIds.size()));
            for (const TyDbObjectId& id : body.paramIds)
                filer.writeObjectId(330, id);
        }
        filer.rewind();
    }

    static void writeText64(TyDbMemoryDxfFiler& filer, uint64_t value)
    {
        if (filesInHalves(filer)) {
            // The casts keep the bits and not the value: for 0xffffffff00000001 group 91 holds -1
            // and group 92 holds 1.
            filer.writeInt32(91, int32_t(uint32_t(value >> 32)));
            filer.writeInt32(92, int32_t(uint32_t(value)));
            return;
        }
        // A number above the signed range is written as negative with the same bits;
        // 0xffffffff00000001 becomes -4294967295.
        filer.writeInt64(160, int64_t(value));
    }

    // Lists the bodies in the order in which the map is walked. A comparison with a written list
    // therefore depends on that order too, and the tests write their keys in ascending unsigned
    // order.
    static std::vector<Body> bodiesOf(const Manager& manager)
    {
        std::vector<Body> bodies;
        for (const auto& [key, record] : manager.bodyMap())
            bodies.push_back({key, record.bodyId, {record.paramIds.begin(), record.paramIds.end()}});
        return bodies;
    }
};

// Lets gtest compare whole vectors of bodies. It stands in the namespace of Body so that the
// lookup from inside the standard library finds it.
bool operator==(const Body& a, const Body& b)
{
    return a.key == b.key && a.bodyId == b.bodyId && a.paramIds == b.paramIds;
}

}

TEST_F(HatchManagerTest, IsRegisteredAsTheViewActionsCompoundParameter)
{
    const TyRxClass* pClass = Manager::desc();
    ASSERT_NE(pClass, nullptr);
    // Finding the same class object by its name shows that the class is registered, not merely
    // described.
    EXPECT_EQ(tyrxFindTyRxClass(u"TyDbAssocViewRepHatchManager"), pClass);
    EXPECT_TRUE(pClass->isDerivedFrom(TyDbAssocCompoundActionParam::desc()));
    EXPECT_EQ(pClass->dxfName(), TyString(u"TYDBASSOCVIEWREPHATCHMANAGER"));
    EXPECT_EQ(pClass->appName(), TyString(u"TyHalvornObjQMZ"));
    EXPECT_EQ(pClass->proxyFlags(), 1);
    const Manager fresh;
    EXPECT_TRUE(fresh.isEmpty());
}

// Bodies with a body id in the high half, so that the split form of older drawing versions
// shows; written back, the record is the one read.
TEST_F(HatchManagerTest, BothFilingsKeepTheBodiesInEveryDrawingVersion)
{
    const TyDbObjectId a = addParam(u"HatchParam");
    const TyDbObjectId b = addParam(u"HatchParam");
    const TyDbObjectId c = addParam(u"HatchParam");
    // One body with two parameters, one whose id needs both halves, and one with no parameters
    // whose key differs from its id.
    const std::vector<Body> bodies = {
        {7, 7, {a, b}},
        {0x123456789abcdef0ull, 0x123456789abcdef0ull, {c}},
        {0xffffffff00000001ull, 42, {}},
    };
    // 27 is the last version with split numbers and 28 the first with whole ones.
    for (const int version : {27, 28, int(TyDb::kDHL_CURRENT)}) {
        SCOPED_TRACE(version);
        {
            TyDbMemoryDwgFiler filer(db());
            filer.setDwgVersion(TyDb::TyDbDwgVersion(version), TyDb::kMReleaseCurrent);
            writeBinary(filer, 0, bodies);
            Manager read;
            ASSERT_EQ(read.dwgInFields(&filer), Tyrn::eOk);
            // Nothing may be left over: unread bytes would mean that the reader takes the record
            // for shorter than it was written.
            EXPECT_EQ(filer.bytesLeft(), 0u);
            EXPECT_EQ(bodiesOf(read), bodies);

            // The manager's own writer is tested only after its reader has passed on the record
            // written by hand, so a mistake shared by writer and reader cannot hide in the round
            // trip.
            TyDbMemoryDwgFiler written(db());
            written.setDwgVersion(TyDb::TyDbDwgVersion(version), TyDb::kMReleaseCurrent);
            ASSERT_EQ(read.dwgOutFields(&written), Tyrn::eOk);
            written.rewind();
            Manager again;
            ASSERT_EQ(again.dwgInFields(&written), Tyrn::eOk);
            EXPECT_EQ(bodiesOf(again), bodies);
        }
        {
            TyDbMemoryDxfFiler filer(db());
            filer.setDwgVersion(TyDb::TyDbDwgVersion(version), TyDb::kMReleaseCurrent);
            writeText(filer, 0, bodies);
            Manager read;
            ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
            EXPECT_TRUE(filer.atEOF());
            EXPECT_EQ(bodiesOf(read), bodies);

            TyDbMemoryDxfFiler written(db());
            written.setDwgVersion(TyDb::TyDbDwgVersion(version), TyDb::kMReleaseCurrent);
            ASSERT_EQ(read.dxfOutFields(&written), Tyrn::eOk);
            written.rewind();
            Manager again;
            ASSERT_EQ(again.dxfInFields(&written), Tyrn::eOk);
            EXPECT_EQ(bodiesOf(again), bodies);
        }
    }
}

TEST_F(HatchManagerTest, TextRecordWithoutBodiesReadsAsAnEmptyMap)
{
    // A negative count is read as no bodies and not refused as damage.
    for (const int32_t count : {0, -1000}) {
        SCOPED_TRACE(count);
        TyDbMemoryDxfFiler filer(db());
        writeText(filer, 0, {}, true, count);
        Manager read;
        ASSERT_EQ(read.dxfInFields(&filer), Tyrn::eOk);
        EXPECT_TRUE(read.isEmpty());
    }
}

// Each damaged record is refused with its status, and the bodies read before stay.
TEST_F(HatchManagerTest, DamagedRecordsAreRefusedAndLeaveTheBodiesAsTheyWere)
{
    const TyDbObjectId a = addParam(u"HatchParam");
    // This one body is read in first, and every damaged record is then read into the same manager.
    // A read that stored anything before failing would show in the comparison after it.
    const std::vector<Body> stored = {{5, 5, {a}}};
    Manager manager;
    {
        TyDbMemoryDwgFiler filer(db());
        writeBinary(filer, 0, stored);
        ASSERT_EQ(manager.dwgInFields(&filer), Tyrn::eOk);
    }
    struct Case {
        const char* what;
        bool text;
        uint16_t version;
        std::vector<Body> bodies;
        // Used by the text cases only, as the binary form written here has no marker.
        bool marker;
        std::optional<int32_t> count;
        Tyrn::ErrorStatus expected;
    };
    const std::vector<Body> twice = {{9, 9, {}}, {9, 9, {}}};
    // The version accepted elsewhere in these tests is 0, so 1 counts as newer. The two large
    // counts promise 1000000 bodies with none following, and the doubled body repeats the map key
    // 9.
    const Case cases[] = {
        {"newer binary version", false, 1, {}, true, {}, Tyrn::ErrorStatus(301)},
        {"newer text version", true, 1, {}, true, {}, Tyrn::ErrorStatus(301)},
        {"text without its subclass marker", true, 0, {}, false, {}, Tyrn::eMissingDxfField},
        {"binary body count beyond the record", false, 0, {}, true, 1000000, Tyrn::eEndOfFile},
        {"text body count beyond the record", true, 0, {}, true, 1000000, Tyrn::eEndOfFile},
        {"binary body listed twice", false, 0, twice, true, {}, Tyrn::eInvalidInput},
        {"text body listed twice", true, 0, twice, true, {}, Tyrn::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tyrn::ErrorStatus es;
        if (c.text) {
            TyDbMemoryDxfFiler filer(db());
            writeText(filer, int16_t(c.version), c.bodies, c.marker, c.count);
            es = manager.dxfInFields(&filer);
        } else {
            TyDbMemoryDwgFiler filer(db());
            writeBinary(filer, c.version, c.bodies, c.count);
            es = manager.dwgInFields(&filer);
        }
        EXPECT_EQ(es, c.expected);
        EXPECT_EQ(bodiesOf(manager), stored);
    }
}

TEST_F(HatchManagerTest, TextGroupOutOfOrderIsPushedBackAndRefused)
{
    TyDbMemoryDxfFiler filer(db());
    const Manager base;
    ASSERT_EQ(base.TyDbAssocCompoundActionParam::dxfOutFields(&filer), Tyrn::eOk);
    filer.writeSubclassData(u"TyDbAssocViewRepHatchManager");
    // The version group 70 is left out on purpose, so the reader meets 90 where 70 has to come.
    filer.writeInt32(90, 0);
    filer.rewind();
    Manager read;
    EXPECT_EQ(read.dxfInFields(&filer), Tyrn::eBadDxfSequence);
    resbuf next = {};
    // The refused group is still the next one to be read, which shows that the reader gave it back
    // instead of consuming it.
    ASSERT_EQ(filer.readItem(&next), Tyrn::eOk);
    EXPECT_EQ(next.restype, 90);
}

TEST_F(HatchManagerTest, EveryCutOrFailingReadOfARecordIsRefusedWhole)
{
    const std::vector<Body> bodies = {{3, 3, {addParam(u"HatchParam"), addParam(u"HatchParam")}}, {4, 4, {}}};
    TyDbMemoryDwgFiler binary(db());
    writeBinary(binary, 0, bodies);
    Manager source;
    ASSERT_EQ(source.dwgInFields(&binary), Tyrn::eOk);

    // The records name objects of the database: the targets read them there.
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "binary");
        // Each form gets a new target, so bodies left from the binary pass cannot make the text
        // pass succeed.
        auto* pTarget = new Manager;
        TyDbObjectId targetId;
        ASSERT_EQ(db()->addTyDbObject(targetId, pTarget), Tyrn::eOk);
        if (text)
            TyHvWholeRecord::expectEveryFailingReadAnswered(pTarget, TyHvWholeRecord::textRecordOf(&source));
        else
            TyHvWholeRecord::expectEveryCutRefused(pTarget, TyHvWholeRecord::binaryRecordOf(&source));
        // After all the refused reads the target has to end up with exactly the bodies of the
        // whole record.
        EXPECT_EQ(bodiesOf(*pTarget), bodies);
        pTarget->close();
    }
}

// Held parameters named "HatchParam" against the bodies that list them.
TEST_F(HatchManagerTest, ConsistencyHoldsOnlyWhenEveryHatchParameterIsListedOnce)
{
    // The numbers in the two lists are positions in the params array below. With {0} and {0} there
    // are two listings for two held parameters, so comparing totals would pass although parameter
    // 1 is missing. With {0, 1} and {1} nothing is missing, but parameter 1 is listed twice.
    struct Case {
        const char* what;
        std::vector<int> listedInFirst;
        std::vector<int> listedInSecond;
        bool consistent;
    };
    // Parameters 0 and 1 are held as "HatchParam", 2 is held under another name, 3 is not held.
    const Case cases[] = {
        {"each listed once", {0}, {1}, true},
        {"one not listed", {0}, {}, false},
        {"one listed twice, the other not", {0}, {0}, false},
        {"one listed by both bodies", {0, 1}, {1}, false},
        {"a parameter of another name listed", {0, 1, 2}, {}, false},
        {"a parameter not held listed", {0, 1}, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TyDbObjectId> params = {addParam(u"HatchParam"), addParam(u"HatchParam"),
                                                  addParam(u"Other"), addParam(u"HatchParam")};
        auto* pManager = new Manager;
        TyDbObjectId managerId;
        ASSERT_EQ(db()->addTyDbObject(managerId, pManager), Tyrn::eOk);
        // Stops before the fourth parameter, which has the right name but is not held by the
        // manager.
        for (int i = 0; i < 3; ++i) {
            int index = 0;
            ASSERT_EQ(pManager->addParam(params[i], index), Tyrn::eOk);
        }
        auto pick = [&params](const std::vector<int>& which) {
            std::vector<TyDbObjectId> ids;
            for (const int i : which)
                ids.push_back(params[i]);
            return ids;
        };
        // Reading a record also reads the base part. The manager is therefore passed as pBase, and
        // its held parameters are compared afterwards: had the read changed them, the consistency
        // answer would be about another set.
        const TyDbObjectIdArray held = pManager->ownedParams();
        TyDbMemoryDwgFiler filer(db());
        writeBinary(filer, 0, {{1, 1, pick(c.listedInFirst)}, {2, 2, pick(c.listedInSecond)}}, {}, pManager);
        ASSERT_EQ(pManager->dwgInFields(&filer), Tyrn::eOk);
        ASSERT_EQ(pManager->ownedParams(), held);
        EXPECT_EQ(pManager->checkConsistency(), c.consistent);
        pManager->close();
    }
}
