/*
 * Keeps a tree of named categories under one root that is made on first use. A category links
 * itself into its parent when constructed and deletes its children when destroyed.
 * tyrxEnsureCategory searches the whole tree before it adds a name, so asking twice gives the same
 * category.
 */
#include "rx/TyRxCategory.h"

#include "rx/TyRxClass.h"

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxCategory, TyRxObject)

TyRxCategory::TyRxCategory(const char16_t* name, TyRxCategory* pParent) : mName(name), mpParent(pParent)
{
    if (mpParent)
        mpParent->mChildren.append(this);
}

TyRxCategory::~TyRxCategory()
{
    // Deletion runs down the tree but does not touch the parent's list, so it belongs at the top
    // of a tree.
    for (TyRxCategory* pChild : mChildren)
        delete pChild;
}

TyRxCategory* TyRxCategory::rootCategory()
{
    // The static's initializer runs once, even with several threads calling; the root is not
    // deleted afterwards.
    static TyRxCategory* pRoot = [] {
        auto* pCategory = new TyRxCategory(u"", nullptr);
        // The result of new is not lost: the constructor appends each category to pCategory's
        // children.
        for (const char16_t* name : {u"General", u"Geometry", u"Misc", u"Appearance"})
            new TyRxCategory(name, pCategory);
        return pCategory;
    }();
    return pRoot;
}

const char16_t* TyRxCategory::name() const
{
    return mName.constPtr();
}

TyRxCategory* TyRxCategory::parent() const
{
    return mpParent;
}

const TyArray<TyRxCategory*>& TyRxCategory::children() const
{
    return mChildren;
}

TyRxCategory* TyRxCategory::findDescendant(const char16_t* name) const
{
    // Depth first: a match nested under the first child is found before a match that is itself the
    // second child.
    for (TyRxCategory* pChild : mChildren) {
        if (pChild->mName == name)
            return pChild;
        if (TyRxCategory* pFound = pChild->findDescendant(name))
            return pFound;
    }
    return nullptr;
}

TyRxAttributeCollection& TyRxCategory::attributes()
{
    return mAttributes;
}

const TyRxAttributeCollection& TyRxCategory::attributes() const
{
    return mAttributes;
}

TyRxCategory* tyrxEnsureCategory(const char16_t* name)
{
    TyRxCategory* pRoot = TyRxCategory::rootCategory();
    if (TyRxCategory* pFound = pRoot->findDescendant(name))
        return pFound;
    // A new name goes directly under the root, which owns it from then on.
    return new TyRxCategory(name, pRoot);
}
