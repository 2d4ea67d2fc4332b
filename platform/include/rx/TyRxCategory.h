#pragma once
// The palette's categories: a tree under one root. The host makes a category the first time a
// member's placement names it; categories carry attributes of their own (their placement).
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxAttribute.h"
#include "rx/TyRxObject.h"

class TYHOST_EXPORT TyRxCategory : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxCategory);
    // Made under `pParent`, which owns it.
    TyRxCategory(const char16_t* name, TyRxCategory* pParent);
    ~TyRxCategory() override;
    TyRxCategory(const TyRxCategory&) = delete;
    TyRxCategory& operator=(const TyRxCategory&) = delete;

    // The root of the process's categories; it holds the host's own ("Geometry", "Misc",
    // "Appearance", "General") from the start.
    static TyRxCategory* rootCategory();

    const char16_t* name() const;
    TyRxCategory* parent() const;
    const TyArray<TyRxCategory*>& children() const;
    // The category of that name among the descendants, depth first; null when none.
    TyRxCategory* findDescendant(const char16_t* name) const;
    TyRxAttributeCollection& attributes();
    const TyRxAttributeCollection& attributes() const;

private:
    TyString mName;
    TyRxCategory* mpParent;
    TyArray<TyRxCategory*> mChildren;
    TyRxAttributeCollection mAttributes;
};

// The category of that name directly under the root, made when it is not there.
TYHOST_EXPORT TyRxCategory* tyrxEnsureCategory(const char16_t* name);
