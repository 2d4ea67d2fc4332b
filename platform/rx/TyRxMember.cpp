// Members, properties, enumeration tags, the member-collection builder and member overrules.
#include "rx/TyRxMember.h"

#include "rx/TyRxClass.h"
#include "rx/TyRxMemberQueryEngine.h"
#include "rx/TyRxPropertyAttributes.h"
#include "rx/TyRxResourceLoader.h"

#include <memory>

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxMember, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxProperty, TyRxMember)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxEnumTag, TyRxMember)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxMemberOverrule, TyRxObject)
TYRX_NO_CONS_DEFINE_MEMBERS(TyRxPropertyOverrule, TyRxMemberOverrule)

namespace {
// What a property answers for a value it does not read or cannot write.
constexpr Tyrn::ErrorStatus kNotApplicable = Tyrn::ErrorStatus(2);
}

// The type, owner and overrules are borrowed pointers, while the attributes and children belong to
// the member. Each entry in mOverrules has a counterpart in that overrule's mAttachedTo, and both
// sides must change together.
struct TyRxMember::Imp {
    TyString mName;
    const TyRxValueType* mpType;
    const TyRxObject* mpOwner;
    TyRxAttributeCollection mAttributes;
    TyArray<TyRxMemberOverrule*> mOverrules;
    TyArray<TyRxMember*> mChildren;
    bool mChildrenAsked = false;
};

TyRxMember::TyRxMember(const char16_t* name, const TyRxValueType& type, const TyRxObject* pOwner)
    : mpImp(new Imp{TyString(name), &type, pOwner, {}, {}, {}})
{
}

// Unhooks the member from its overrules first, so that an overrule that lives longer does not
// reach into a dead member from its own destructor. The Imp goes last because both loops read it.
TyRxMember::~TyRxMember()
{
    for (TyRxMemberOverrule* pOverrule : mpImp->mOverrules)
        pOverrule->mAttachedTo.remove(this);
    for (TyRxMember* pChild : mpImp->mChildren)
        delete pChild;
    delete mpImp;
}

const char16_t* TyRxMember::name() const
{
    return mpImp->mName.constPtr();
}

const TyRxValueType& TyRxMember::type() const
{
    return *mpImp->mpType;
}

const TyRxObject* TyRxMember::owner() const
{
    return mpImp->mpOwner;
}

TyRxAttributeCollection& TyRxMember::attributes()
{
    return mpImp->mAttributes;
}

const TyRxAttributeCollection& TyRxMember::attributes() const
{
    return mpImp->mAttributes;
}

TyString TyRxMember::localName() const
{
    return subLocalName();
}

// Uses the text of the localized-name attribute if its resource loads, otherwise the plain member
// name.
TyString TyRxMember::subLocalName() const
{
    const auto* pName = static_cast<const TyRxLocalizedNameAttribute*>(
        attributes().get(TyRxLocalizedNameAttribute::desc()));
    TyString text;
    if (pName && TyRxResourceLoader::loadString(isA(), pName->id(), pName->sourceHint(), text) == TyRxStatus::kOk)
        return text;
    return mpImp->mName;
}

// Asks subChildren once and keeps the answer, so later calls return the same list and children a
// subclass could supply afterwards are not picked up.
const TyArray<TyRxMember*>& TyRxMember::children() const
{
    if (!mpImp->mChildrenAsked) {
        // Set before the call, so that a subChildren that itself asks for children gets the list
        // so far instead of recursing without end.
        mpImp->mChildrenAsked = true;
        subChildren(mpImp->mChildren);
    }
    return mpImp->mChildren;
}

Tyrn::ErrorStatus TyRxMember::subChildren(TyArray<TyRxMember*>&) const
{
    return TyRxStatus::kOk;
}

const TyArray<TyRxMemberOverrule*>& TyRxMember::overrules() const
{
    return mpImp->mOverrules;
}

TyRxProperty::TyRxProperty(const char16_t* name, const TyRxValueType& type, const TyRxObject* pOwner)
    : TyRxMember(name, type, pOwner)
{
}

TyRxProperty::~TyRxProperty() = default;

namespace {
// A member can carry overrules of other kinds; these are skipped.
const TyRxPropertyOverrule* firstPropertyOverrule(const TyRxMember& member)
{
    for (TyRxMemberOverrule* pOverrule : member.overrules()) {
        if (auto* pPropertyOverrule = TyRxPropertyOverrule::cast(pOverrule))
            return pPropertyOverrule;
    }
    return nullptr;
}

// The property overrule after `pCurrent` among the member's overrules; null at the end.
const TyRxPropertyOverrule* nextPropertyOverrule(const TyRxMember& member, const TyRxMemberOverrule* pCurrent)
{
    const TyArray<TyRxMemberOverrule*>& overrules = member.overrules();
    // The search starts one place after pCurrent. If pCurrent is not attached, find gives a
    // negative index, i starts below 1 and the loop does not run, so the caller goes on to the
    // property itself.
    for (int i = overrules.find(const_cast<TyRxMemberOverrule*>(pCurrent)) + 1; i > 0 && i < overrules.length(); ++i) {
        if (auto* pPropertyOverrule = TyRxPropertyOverrule::cast(overrules[i]))
            return pPropertyOverrule;
    }
    return nullptr;
}
}

Tyrn::ErrorStatus TyRxProperty::getValue(const TyRxObject* pObject, TyRxValue& value) const
{
    if (const TyRxPropertyOverrule* pOverrule = firstPropertyOverrule(*this))
        return pOverrule->getValue(this, pObject, value);
    return subGetValue(pObject, value);
}

Tyrn::ErrorStatus TyRxProperty::setValue(TyRxObject* pObject, const TyRxValue& value) const
{
    // Writing follows the same chain as reading and ends at subSetValue.
    if (const TyRxPropertyOverrule* pOverrule = firstPropertyOverrule(*this))
        return pOverrule->setValue(this, pObject, value);
    return subSetValue(pObject, value);
}

// The default for a property that does not support reading; value is left untouched.
Tyrn::ErrorStatus TyRxProperty::subGetValue(const TyRxObject*, TyRxValue&) const
{
    return kNotApplicable;
}

Tyrn::ErrorStatus TyRxProperty::subSetValue(TyRxObject*, const TyRxValue&) const
{
    return kNotApplicable;
}

namespace {
// Reads and writes the member it stands for on the same object.
class TyRxSubProperty : public TyRxProperty {
public:
    // Takes over the target's name and type but keeps only a reference to it, so the target must
    // outlive this object.
    explicit TyRxSubProperty(const TyRxProperty& target) : TyRxProperty(target.name(), target.type()), mTarget(target)
    {
    }

protected:
    Tyrn::ErrorStatus subGetValue(const TyRxObject* pObject, TyRxValue& value) const override
    {
        // Goes through getValue, not subGetValue, so overrules attached to the target still apply.
        return mTarget.getValue(pObject, value);
    }
    Tyrn::ErrorStatus subSetValue(TyRxObject* pObject, const TyRxValue& value) const override
    {
        return mTarget.setValue(pObject, value);
    }

private:
    const TyRxProperty& mTarget;
};
}

TyRxProperty* TyRxProperty::makeSubProperty(const char16_t* className, const char16_t* memberName, const void*,
                                            const void*)
{
    const TyRxClass* pClass = tyrxFindTyRxClass(className);
    const auto* pTarget = TyRxProperty::cast(TyRxMemberQueryEngine::theEngine()->find(pClass, memberName));
    return pTarget ? new TyRxSubProperty(*pTarget) : nullptr;
}

// The tag's own type is int32_t, matching the value it stores.
TyRxEnumTag::TyRxEnumTag(const char16_t* name, int32_t value)
    : TyRxMember(name, TyRxValueType::Desc<int32_t>::value()), mValue(value)
{
}

TyRxEnumTag::~TyRxEnumTag() = default;

const TyRxValue& TyRxEnumTag::value() const
{
    return mValue;
}

TyString TyRxEnumTag::alternateLocalName() const
{
    return subAlternateLocalName();
}

TyString TyRxEnumTag::subAlternateLocalName() const
{
    // Without an override the alternate name equals the local name, including its fallback to the
    // plain name.
    return localName();
}

// Lets code outside the class set the owner after construction, since the constructor leaves a tag
// without one.
void tydbImpSetOwnerForEnumTag(TyRxEnumTag* pTag, const TyRxObject* pOwner)
{
    if (pTag)
        pTag->mpImp->mpOwner = pOwner;
}

TyRxMemberCollectionBuilder::TyRxMemberCollectionBuilder(const TyRxClass* pOwner) : mpOwner(pOwner) {}

const TyRxClass* TyRxMemberCollectionBuilder::owner() const
{
    return mpOwner;
}

void TyRxMemberCollectionBuilder::add(TyRxMember* pMember)
{
    if (!pMember)
        return;
    // Replaces any owner given to the member's constructor.
    pMember->mpImp->mpOwner = mpOwner;
    mMembers.append(pMember);
}

// Hands over the collected members and empties the builder, so a second call returns an empty list
// and no pointer is held in two places.
TyArray<TyRxMember*> TyRxMemberCollectionBuilder::takeMembers()
{
    TyArray<TyRxMember*> members = mMembers;
    mMembers.removeAll();
    return members;
}

TyRxMemberOverrule::TyRxMemberOverrule() = default;

TyRxMemberOverrule::~TyRxMemberOverrule()
{
    // Edits each member's list directly. Calling removeOverrule here would shrink mAttachedTo
    // while the loop is running over it.
    for (TyRxMember* pMember : mAttachedTo)
        pMember->mpImp->mOverrules.remove(this);
}

// Attaches an overrule at the end of the chain or, with bAddAtLast false, at its head. If A is
// attached and B is added with false, the order is B, A and B is consulted first.
Tyrn::ErrorStatus TyRxMemberOverrule::addOverrule(TyRxMember* pMember, TyRxMemberOverrule* pOverrule, bool bAddAtLast)
{
    if (!pMember || !pOverrule)
        return TyRxStatus::kInvalidInput;
    TyArray<TyRxMemberOverrule*>& overrules = pMember->mpImp->mOverrules;
    // One entry per overrule also keeps the chain finite: nextPropertyOverrule finds its place by
    // pointer, and a duplicate could lead it back to the same overrule again and again.
    if (overrules.contains(pOverrule))
        return TyRxStatus::kDuplicateKey;
    if (bAddAtLast)
        overrules.append(pOverrule);
    else
        overrules.insertAt(0, pOverrule);
    pOverrule->mAttachedTo.append(pMember);
    return TyRxStatus::kOk;
}

// Undoes both links made by addOverrule. The overrule is not deleted and may stay attached to
// other members.
Tyrn::ErrorStatus TyRxMemberOverrule::removeOverrule(TyRxMember* pMember, TyRxMemberOverrule* pOverrule)
{
    if (!pMember || !pOverrule)
        return TyRxStatus::kInvalidInput;
    if (!pMember->mpImp->mOverrules.remove(pOverrule))
        return TyRxStatus::kKeyNotFound;
    pOverrule->mAttachedTo.remove(pMember);
    return TyRxStatus::kOk;
}

TyRxPropertyOverrule::~TyRxPropertyOverrule() = default;

// The base version passes the call on: to the next property overrule if there is one, else to the
// property. A subclass calls it to continue the chain and leaves it out to answer alone.
Tyrn::ErrorStatus TyRxPropertyOverrule::getValue(const TyRxProperty* pProperty, const TyRxObject* pObject,
                                                 TyRxValue& value) const
{
    if (const TyRxPropertyOverrule* pNext = nextPropertyOverrule(*pProperty, this))
        return pNext->getValue(pProperty, pObject, value);
    // Calls subGetValue because getValue would start the chain again from its first overrule and
    // never end.
    return pProperty->subGetValue(pObject, value);
}

Tyrn::ErrorStatus TyRxPropertyOverrule::setValue(const TyRxProperty* pProperty, TyRxObject* pObject,
                                                 const TyRxValue& value) const
{
    if (const TyRxPropertyOverrule* pNext = nextPropertyOverrule(*pProperty, this))
        return pNext->setValue(pProperty, pObject, value);
    // The end of the write chain; setValue here would likewise restart it.
    return pProperty->subSetValue(pObject, value);
}
