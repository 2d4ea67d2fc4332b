#pragma once
// The property system's member query engine: what members an object shows. An object shows the
// members of its class and its parents, then those of the facet classes the facet providers add
// for it.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "rx/TyRxObject.h"

class TyRxClass;
class TyRxMember;

// What a query asks for; the stand-in host has no more to say than that a query is running.
class TYHOST_EXPORT TyRxMemberQueryContext {
public:
    virtual ~TyRxMemberQueryContext();
};

// Adds facet classes to the objects it chooses.
class TYHOST_EXPORT TyRxFacetProvider : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxFacetProvider);
    ~TyRxFacetProvider() override;
    // Appends the facet classes `pObject` gets from this provider.
    virtual void getFacets(const TyRxObject* pObject, const TyRxMemberQueryContext* pContext,
                           TyArray<const TyRxClass*>& facets) const = 0;
};

class TYHOST_EXPORT TyRxMemberQueryEngine {
public:
    static TyRxMemberQueryEngine* theEngine();

    // The engine does not own its providers. Adding one twice or removing one not added does
    // nothing.
    void addFacetProvider(TyRxFacetProvider* pProvider);
    void removeFacetProvider(TyRxFacetProvider* pProvider);
    int facetProviderCount() const;

    // The member of that name of the class or its nearest parent that has one; null when none.
    // A class's members are made by its member constructor the first time they are asked for.
    TyRxMember* find(const TyRxClass* pClass, const char16_t* name) const;
    // The member of that name an object shows: its class chain first, then its facets in the
    // order the providers add them.
    TyRxMember* find(const TyRxObject* pObject, const char16_t* name,
                     const TyRxMemberQueryContext* pContext = nullptr) const;
    // The facet classes the providers add for the object, in provider order.
    TyArray<const TyRxClass*> facets(const TyRxObject* pObject, const TyRxMemberQueryContext* pContext = nullptr) const;
    // Every member the object shows, in that order.
    TyArray<TyRxMember*> members(const TyRxObject* pObject, const TyRxMemberQueryContext* pContext = nullptr) const;

private:
    TyRxMemberQueryEngine() = default;
    TyArray<TyRxFacetProvider*> mProviders;
};

// The members of one class (not its parents), made on first asking; empty without a member
// constructor.
TYHOST_EXPORT const TyArray<TyRxMember*>& tyrxClassMembers(const TyRxClass* pClass);
