/*
 * Gives each test a started host, an empty database and entities that count how often they are
 * opened for modification. A counter is attached to each entity as a reactor, and its count is
 * looked up later by the entity's id. The file also compares, prints and supplies GUIDs for the
 * tests.
 */
#include "ViewUtilTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <cstring>
#include <iomanip>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewUtilTestEntity, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYVIEWUTILTESTENTITY", u"TyViewUtilTests");
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbModifyCounter, TyDbObjectReactor);

void TyDbModifyCounter::openedForModify(const TyDbObject*)
{
    ++mOpenedForModify;
}

// The test's own classes are registered after the host has started and before the class hierarchy
// is built, which has to include them. The database comes last.
void ViewUtilTest::SetUp()
{
    TyHvHost::start();
    TyDbViewUtilTestEntity::rxInit();
    TyDbModifyCounter::rxInit();
    tyrxBuildClassHierarchy();
    mpDatabase = std::make_unique<TyDbDatabase>();
}

// The database goes before the counters, because its entities still hold plain pointers to them as
// reactors. The host stops last.
void ViewUtilTest::TearDown()
{
    mpDatabase.reset();
    mCounters.clear();
    TyHvHost::stop();
}

TyDbObjectId ViewUtilTest::addEntity()
{
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
    TyDbViewUtilTestEntity* pEntity = new TyDbViewUtilTestEntity;
    TyDbObjectId id;
    EXPECT_EQ(pSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    mCounters.push_back(std::make_unique<TyDbModifyCounter>());
    mCountedIds.push_back(id);
    pEntity->addReactor(mCounters.back().get());
    pEntity->close();
    // Making and closing the entity may have been counted, so the count starts from zero here.
    mCounters.back()->mOpenedForModify = 0;
    return id;
}

// If the entity cannot be opened the test is marked as failed, and kVisible is returned only to
// avoid a null access.
TyDb::Visibility ViewUtilTest::visibilityOf(TyDbObjectId entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
    return pEntity ? pEntity->visibility() : TyDb::kVisible;
}

// The ids and counters are parallel lists, filled together in addEntity, so one index serves both.
// An unknown id fails the test and gives -1, which no real count can be.
int ViewUtilTest::modificationsOf(TyDbObjectId entityId) const
{
    for (size_t i = 0; i < mCountedIds.size(); ++i) {
        if (mCountedIds[i] == entityId)
            return mCounters[i]->mOpenedForModify;
    }
    ADD_FAILURE() << "no counter for that entity";
    return -1;
}

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3
        && std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

// The width holds for one output only and is set again before each number, while hex and the fill
// stay in force. The test GUID prints as {f1e2d3c4-beef-8001-80ff017f00c39afe}.
void PrintTo(const GUID& guid, std::ostream* pOut)
{
    *pOut << std::hex << std::setfill('0') << '{' << std::setw(8) << guid.Data1 << '-' << std::setw(4) << guid.Data2
          << '-' << std::setw(4) << guid.Data3 << '-';
    for (const uint8_t byte : guid.Data4)
        *pOut << std::setw(2) << unsigned(byte);
    *pOut << '}' << std::dec;
}

GUID testGuid()
{
    return GUID{0xF1E2D3C4u, 0xBEEF, 0x8001, {0x80, 0xFF, 0x01, 0x7F, 0x00, 0xC3, 0x9A, 0xFE}};
}
