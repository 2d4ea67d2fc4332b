// The member query engine and the member collections of classes.
#include "rx/TyRxMemberQueryEngine.h"

#include "TyRxClassImp.h"
#include "rx/TyRxCategory.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxPropertyAttributes.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxFacetProvider, TyRxObject)

TyRxMemberQueryContext::~TyRxMemberQueryContext() = default;

TyRxFacetProvider::~TyRxFacetProvider() = default;

namespace {
// A member's placement names its category into being under the root.
void ensureCategoryOf(const TyRxMember* pMember)
{
    // The lookup is made with the placement class's own descriptor, which is what the static cast
    // relies on. A member without a placement gives null and is passed over, as is one whose
    // category text is empty.
    const auto* pPlacement = static_cast<const TyRxUiPlacementAttribute*>(
        pMember->attributes().get(TyRxUiPlacementAttribute::desc()));
    if (pPlacement && !pPlacement->category().isEmpty())
        tyrxEnsureCategory(pPlacement->category().constPtr());
}

// Returns the first member of that name in list order, or null.
TyRxMember* memberNamed(const TyArray<TyRxMember*>& members, const char16_t* name)
{
    for (TyRxMember* pMember : members) {
        if (TyString(pMember->name()) == name)
            return pMember;
    }
    return nullptr;
}
}

// Runs the class's member constructor at most once and keeps the result in the class. The builder
// collects the members, takeMembers hands them over, and the categories follow once the list is
// stored.
void tyrxBuildClassMembers(TyRxClass* pClass)
{
    TyRxClass::Imp& imp = *pClass->imp();
    if (imp.mMembersBuilt)
        return;
    // Set before the constructor runs: if that code asks for the members of the same class, the
    // nested call returns at once with the still empty list instead of running the constructor
    // again.
    imp.mMembersBuilt = true;
    if (!imp.mpMemberConstructor)
        return;
    TyRxMemberCollectionBuilder builder(pClass);
    imp.mpMemberConstructor(builder, imp.mpUserData);
    imp.mMembers = builder.takeMembers();
    for (const TyRxMember* pMember : imp.mMembers)
        ensureCategoryOf(pMember);
}

void tyrxDeleteClassMembers(TyRxClass* pClass)
{
    TyRxClass::Imp& imp = *pClass->imp();
    // Deletes the last member first, then empties the list so that no deleted pointer stays in it.
    // The built flag is left alone, so this call by itself does not make a later query build the
    // members again.
    for (int i = imp.mMembers.length() - 1; i >= 0; --i)
        delete imp.mMembers[i];
    imp.mMembers.removeAll();
}

// Gives the class's own list by reference, without the parents' members, and builds it on first
// use. A null class gets one shared empty list, so callers can loop over the result unchecked.
const TyArray<TyRxMember*>& tyrxClassMembers(const TyRxClass* pClass)
{
    static const TyArray<TyRxMember*> kNone;
    if (!pClass)
        return kNone;
    auto* pMutable = const_cast<TyRxClass*>(pClass);
    tyrxBuildClassMembers(pMutable);
    return pMutable->imp()->mMembers;
}

TyRxMemberQueryEngine* TyRxMemberQueryEngine::theEngine()
{
    static TyRxMemberQueryEngine engine;
    return &engine;
}

void TyRxMemberQueryEngine::addFacetProvider(TyRxFacetProvider* pProvider)
{
    // A provider is held once however often it is added; otherwise its facets would be collected
    // twice in each query.
    if (pProvider && !mProviders.contains(pProvider))
        mProviders.append(pProvider);
}

void TyRxMemberQueryEngine::removeFacetProvider(TyRxFacetProvider* pProvider)
{
    mProviders.remove(pProvider);
}

int TyRxMemberQueryEngine::facetProviderCount() const
{
    return mProviders.length();
}

TyRxMember* TyRxMemberQueryEngine::find(const TyRxClass* pClass, const char16_t* name) const
{
    if (!name)
        return nullptr;
    // The walk starts at the class itself, so a member hides one of the same name further up.
    for (const TyRxClass* p = pClass; p; p = p->myParent()) {
        if (TyRxMember* pMember = memberNamed(tyrxClassMembers(p), name))
            return pMember;
    }
    return nullptr;
}

TyArray<const TyRxClass*> TyRxMemberQueryEngine::facets(const TyRxObject* pObject,
                                                       const TyRxMemberQueryContext* pContext) const
{
    TyArray<const TyRxClass*> facetClasses;
    if (!pObject)
        return facetClasses;
    // The providers add to one shared array in the order they were registered, which sets the
    // precedence of their facets.
    for (const TyRxFacetProvider* pProvider : mProviders)
        pProvider->getFacets(pObject, pContext, facetClasses);
    return facetClasses;
}

TyRxMember* TyRxMemberQueryEngine::find(const TyRxObject* pObject, const char16_t* name,
                                        const TyRxMemberQueryContext* pContext) const
{
    if (!pObject)
        return nullptr;
    // The object's own class chain is searched first; facets are asked for only when it has no
    // such member, so a facet cannot replace a class's member.
    if (TyRxMember* pMember = find(pObject->isA(), name))
        return pMember;
    for (const TyRxClass* pFacet : facets(pObject, pContext)) {
        if (TyRxMember* pMember = find(pFacet, name))
            return pMember;
    }
    return nullptr;
}

TyArray<TyRxMember*> TyRxMemberQueryEngine::members(const TyRxObject* pObject,
                                                    const TyRxMemberQueryContext* pContext) const
{
    TyArray<TyRxMember*> shown;
    if (!pObject)
        return shown;
    // The order is own class, parents, then facets. Names are not made unique: if a class and its
    // parent both have a member "Size", both are listed, the class's own first, which is the one
    // find returns.
    TyArray<const TyRxClass*> classes;
    for (const TyRxClass* p = pObject->isA(); p; p = p->myParent())
        classes.append(p);
    classes.append(facets(pObject, pContext));
    for (const TyRxClass* pClass : classes)
        shown.append(tyrxClassMembers(pClass));
    return shown;
}
