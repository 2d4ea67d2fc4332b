// The purge of a list of ids: what stays is what no other live object of the drawing refers to
// by a hard pointer.
#include "TyDbTestFixture.h"

#include "db/TyDbObjectPointer.h"

namespace {

class Purge : public DbTest {
protected:
    TyDbObjectId addNote(const char16_t* key, TyDbObjectId reference = TyDbObjectId())
    {
        auto* pNote = new TyDbTestNote;
        pNote->setReference(reference);
        return addToDictionary(db(), key, pNote);
    }

    void erase(TyDbObjectId id)
    {
        TyDbObjectPointer<TyDbTestNote> pNote(id, TyDb::kForWrite);
        ASSERT_EQ(pNote->erase(), Tyrn::eOk);
    }
};

TEST_F(Purge, KeepsOnlyWhatNoLiveObjectPointsTo)
{
    const TyDbObjectId unreferenced = addNote(u"unreferenced");
    const TyDbObjectId referenced = addNote(u"referenced");
    addNote(u"referrer", referenced);
    const TyDbObjectId referencedByErased = addNote(u"referencedByErased");
    erase(addNote(u"erasedReferrer", referencedByErased));
    const TyDbObjectId referencedByCandidate = addNote(u"referencedByCandidate");
    const TyDbObjectId candidateReferrer = addNote(u"candidateReferrer", referencedByCandidate);

    TyDbObjectIdArray ids{unreferenced, referenced, referencedByErased, referencedByCandidate, candidateReferrer};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);

    EXPECT_EQ(ids, (TyDbObjectIdArray{unreferenced, referencedByErased, referencedByCandidate, candidateReferrer}));
}

TEST_F(Purge, DropsNullAndErasedIdsAndOwnershipDoesNotKeepAnObject)
{
    const TyDbObjectId erased = addNote(u"erased");
    erase(erased);
    // Held by the named-objects dictionary, which owns it: still purgeable.
    const TyDbObjectId owned = addNote(u"owned");

    TyDbObjectIdArray ids{TyDbObjectId(), erased, owned};
    ASSERT_EQ(db()->purge(ids), Tyrn::eOk);

    EXPECT_EQ(ids, (TyDbObjectIdArray{owned}));
}

TEST_F(Purge, LeavesTheObjectsThemselvesAlone)
{
    const TyDbObjectId referenced = addNote(u"referenced");
    const TyDbObjectId referrer = addNote(u"referrer", referenced);
    TyDbObjectIdArray ids{referenced, TyDbObjectId()};
    db()->purge(ids);

    EXPECT_FALSE(referenced.isErased());
    TyDbObjectPointer<TyDbTestNote> pReferrer(referrer, TyDb::kForRead);
    ASSERT_EQ(pReferrer.openStatus(), Tyrn::eOk);
    EXPECT_EQ(pReferrer->reference(), referenced);
}

}
