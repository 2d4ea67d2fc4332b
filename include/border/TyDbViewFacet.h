#pragma once
// The drawing-view property facet: the run-time facet class that the host's member query engine
// adds to every view border, whose members are the view's properties (placement, source,
// style, scale, section and detail settings, annotation, reference data, representation), and
// the provider that adds it.
#include "TyHvExport.h"
#include "db/TyDbGripMenuContext.h"
#include "db/TyDbObjectId.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxMemberQueryEngine.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxResourceLoader.h"

#include <cstdint>

class TyRxMemberCollectionBuilder;

// Never made: a class whose members the border shows.
class TYHV_EXPORT TyDbViewFacet : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewFacet);

    enum OnOffType : int32_t {
        kOff = 0,
        kOn = 1,
    };

    // Yes is 0 and No is 1.
    enum YesNoType : int32_t {
        kYes = 0,
        kNo = 1,
    };

    // The member constructor: the member overrules of general entity properties, then the view
    // properties in the palette's order.
    static void makeMembers(TyRxMemberCollectionBuilder& builder, void* pUserData);

    TyDbViewFacet() = delete;
};

// Adds TyDbViewFacet to the facet classes of every view border.
class TyDbViewFacetProvider : public TyRxFacetProvider {
public:
    // Removes and deletes every attribute of the four categories the facet introduces.
    ~TyDbViewFacetProvider() override;
    void getFacets(const TyRxObject* pObject, const TyRxMemberQueryContext* pContext,
                   TyArray<const TyRxClass*>& facets) const override;
};

// Gives the four categories the facet introduces their places among the palette's categories
// ("View Definition" 5, "Annotation" 6, "Reference Data" 7, "Representation" 8); a category that
// does not exist is skipped.
void addViewPropertyCategoryPlacements();

// The common base of every view property: the one property class registered by name, so that
// the resource loader attached to it resolves the texts of all of them. A property carries its
// value getter and, when editable, its value setter; a read-only one answers 2 to every write.
class TyDbViewFacetPropertyBase : public TyRxProperty {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewFacetPropertyBase);
    using Getter = Tyrn::ErrorStatus (*)(const TyRxObject* pObject, TyRxValue& value);
    using Setter = Tyrn::ErrorStatus (*)(TyRxObject* pObject, const TyRxValue& value);
    TyDbViewFacetPropertyBase(const char16_t* name, const TyRxValueType& type, Getter getter, Setter setter);
    ~TyDbViewFacetPropertyBase() override;

protected:
    Tyrn::ErrorStatus subGetValue(const TyRxObject* pObject, TyRxValue& value) const override;
    Tyrn::ErrorStatus subSetValue(TyRxObject* pObject, const TyRxValue& value) const override;

private:
    Getter mGetter;
    Setter mSetter;
};

// Loads the texts of the view properties, categories and tags from the module's resource
// library (source hint 0); any other hint goes to the host's own texts.
class TyDbViewPropertyResourceLoaderPE : public TyRxResourceLoader {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewPropertyResourceLoaderPE);

    // The one loader the registration attaches to the classes whose texts it serves.
    static TyDbViewPropertyResourceLoaderPE* instance();

protected:
    Tyrn::ErrorStatus subLoadString(uint32_t id, uint32_t sourceHint, TyString& text) override;
};

// What the menu of a view border's grip shows: the view's standard scale, through the one
// member "StdScale". The border's grip code gives it the border's id.
class TyDbViewFacetGripMenuContext : public TyDbGripMenuContext {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewFacetGripMenuContext);
    ~TyDbViewFacetGripMenuContext() override;

    const TyDbObjectId& objectId() const { return mObjectId; }
    void setObjectId(const TyDbObjectId& objectId) { mObjectId = objectId; }

    // The member constructor: the property "StdScale".
    static void makeMembers(TyRxMemberCollectionBuilder& builder, void* pUserData);

private:
    TyDbObjectId mObjectId;
};

// The grip menu's entry of the standard scale: its value the gripped border's id, its one child
// the facet's "StandardScale" property.
class TyDbViewFacetGripMenuContextStdScaleProperty : public TyRxProperty {
public:
    TyDbViewFacetGripMenuContextStdScaleProperty();
    ~TyDbViewFacetGripMenuContextStdScaleProperty() override;

protected:
    Tyrn::ErrorStatus subChildren(TyArray<TyRxMember*>& children) const override;
    Tyrn::ErrorStatus subGetValue(const TyRxObject* pObject, TyRxValue& value) const override;
};
