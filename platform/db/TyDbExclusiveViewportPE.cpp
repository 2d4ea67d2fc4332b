/*
 * Records which viewports are exclusive and which viewport owns an entity, and offers both through
 * extension objects attached to the viewport and entity classes. The setters pass one common check
 * and then change a single process-wide state keyed by object id; the getters read that state
 * without the check. tydbInitExclusiveViewports has to run before the extensions can be found
 * through the class descriptors.
 */
#include "db/TyDbExclusiveViewportPE.h"

#include "db/TyDbEntity.h"
#include "db/TyDbViewport.h"
#include "rx/TyRxClass.h"

#include <map>
#include <set>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbViewportExclusiveViewportPE, TyRxObject);
TYRX_NO_CONS_DEFINE_MEMBERS(TyDbEntityExclusiveViewportPE, TyRxObject);

namespace {

// What the host's extensions remember, by object id.
struct ExclusiveViewportState {
    std::set<TyDbObjectId> mExclusiveViewports;
    std::map<TyDbObjectId, TyDbObjectId> mOwnerViewports;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are built.
ExclusiveViewportState& state()
{
    static ExclusiveViewportState theState;
    return theState;
}

// The null test comes first because the others dereference the pointer. An entity without an id is
// refused, as the id is the key of the records.
Tyrn::ErrorStatus checkWritable(const TyDbEntity* pEntity)
{
    if (!pEntity)
        return Tyrn::eNullObjectPointer;
    if (pEntity->objectId().isNull())
        return Tyrn::eNotInDatabase;
    if (!pEntity->isWriteEnabled())
        return Tyrn::eWasNotOpenForWrite;
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbViewportExclusiveViewportPE::makeExclusive(TyDbViewport* pViewport)
{
    if (const Tyrn::ErrorStatus es = checkWritable(pViewport); es != Tyrn::eOk)
        return es;
    // A set holds an id once, so marking a viewport twice still takes a single reset to undo.
    state().mExclusiveViewports.insert(pViewport->objectId());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewportExclusiveViewportPE::resetExclusive(TyDbViewport* pViewport)
{
    if (const Tyrn::ErrorStatus es = checkWritable(pViewport); es != Tyrn::eOk)
        return es;
    state().mExclusiveViewports.erase(pViewport->objectId());
    return Tyrn::eOk;
}

bool TyDbViewportExclusiveViewportPE::isExclusive(const TyDbViewport* pViewport) const
{
    return pViewport && state().mExclusiveViewports.contains(pViewport->objectId());
}

Tyrn::ErrorStatus TyDbEntityExclusiveViewportPE::setOwnerViewport(TyDbEntity* pEntity, const TyDbObjectId& viewportId)
{
    if (const Tyrn::ErrorStatus es = checkWritable(pEntity); es != Tyrn::eOk)
        return es;
    // A null viewport id means no owner: the entry is removed, and ownerViewport then answers with
    // a null id.
    if (viewportId.isNull())
        state().mOwnerViewports.erase(pEntity->objectId());
    else
        state().mOwnerViewports[pEntity->objectId()] = viewportId;
    return Tyrn::eOk;
}

TyDbObjectId TyDbEntityExclusiveViewportPE::ownerViewport(const TyDbEntity* pEntity) const
{
    if (!pEntity)
        return TyDbObjectId();
    // A lookup with [] would add an entry for each entity merely asked about.
    const auto found = state().mOwnerViewports.find(pEntity->objectId());
    return found == state().mOwnerViewports.end() ? TyDbObjectId() : found->second;
}

void tydbInitExclusiveViewports()
{
    // The class descriptors are given the addresses of these objects, so they must outlive this
    // call.
    static TyDbViewportExclusiveViewportPE theViewportExtension;
    static TyDbEntityExclusiveViewportPE theEntityExtension;
    TyDbViewportExclusiveViewportPE::rxInit();
    TyDbEntityExclusiveViewportPE::rxInit();
    // An extension already attached is kept, which lets this function be called more than once.
    if (!TyDbViewport::desc()->getX(TyDbViewportExclusiveViewportPE::desc()))
        TyDbViewport::desc()->addX(TyDbViewportExclusiveViewportPE::desc(), &theViewportExtension);
    if (!TyDbEntity::desc()->getX(TyDbEntityExclusiveViewportPE::desc()))
        TyDbEntity::desc()->addX(TyDbEntityExclusiveViewportPE::desc(), &theEntityExtension);
}

void tydbResetExclusiveViewportsForTests()
{
    // Clears the records; the extensions stay attached.
    state() = ExclusiveViewportState();
}
