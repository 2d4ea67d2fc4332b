#pragma once
// Members of run-time classes as the property system shows them: a member has a name, a value
// type, an owner and attributes; a property reads and writes its value on an object; an
// enumeration tag names one value of an enumeration. A class's members are made by its member
// constructor into a collection that the class owns; member overrules take over a member's
// answers for the objects they choose.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxAttribute.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxStatus.h"
#include "rx/TyRxValue.h"

class TyRxClass;
class TyRxMemberOverrule;

class TYHOST_EXPORT TyRxMember : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxMember);
    ~TyRxMember() override;
    TyRxMember(const TyRxMember&) = delete;
    TyRxMember& operator=(const TyRxMember&) = delete;

    const char16_t* name() const;
    const TyRxValueType& type() const;
    // The class or value type the member belongs to; null before it is added anywhere.
    const TyRxObject* owner() const;
    TyRxAttributeCollection& attributes();
    const TyRxAttributeCollection& attributes() const;

    // The name shown to the user: the member's localized-name attribute loaded through the
    // resource loader of the member's class (isA), else the member's name.
    TyString localName() const;
    // Members under this one (sub-properties); asked once, then kept and owned by the member.
    const TyArray<TyRxMember*>& children() const;
    // The overrules of this member in consultation order; the member does not own them.
    const TyArray<TyRxMemberOverrule*>& overrules() const;

    struct Imp;

protected:
    TyRxMember(const char16_t* name, const TyRxValueType& type, const TyRxObject* pOwner = nullptr);
    virtual TyString subLocalName() const;
    // Appends the member's children; the member owns what it appends. Answers kOk.
    virtual Tyrn::ErrorStatus subChildren(TyArray<TyRxMember*>& children) const;

private:
    friend class TyRxMemberOverrule;
    friend class TyRxMemberCollectionBuilder;
    friend TYHOST_EXPORT void tydbImpSetOwnerForEnumTag(TyRxEnumTag* pTag, const TyRxObject* pOwner);
    Imp* mpImp;
};

// A member whose value can be read, and written when it is editable, on an object. The public
// operations consult the member's property overrules first.
class TYHOST_EXPORT TyRxProperty : public TyRxMember {
public:
    TYRX_DECLARE_MEMBERS(TyRxProperty);
    TyRxProperty(const char16_t* name, const TyRxValueType& type, const TyRxObject* pOwner = nullptr);
    ~TyRxProperty() override;

    Tyrn::ErrorStatus getValue(const TyRxObject* pObject, TyRxValue& value) const;
    Tyrn::ErrorStatus setValue(TyRxObject* pObject, const TyRxValue& value) const;

    // A property that stands for the member `memberName` of the class `className`: reading and
    // writing it read and write that member on the same object. The filters are not used by this
    // host and must be null. Null when the class or the member is not there.
    static TyRxProperty* makeSubProperty(const char16_t* className, const char16_t* memberName,
                                         const void* pFilter = nullptr, const void* pSecondFilter = nullptr);

protected:
    // The property's own answers; a property that does not read answers kNotApplicable, and one
    // that cannot be written (read-only) answers kNotApplicable to every write.
    virtual Tyrn::ErrorStatus subGetValue(const TyRxObject* pObject, TyRxValue& value) const;
    virtual Tyrn::ErrorStatus subSetValue(TyRxObject* pObject, const TyRxValue& value) const;

private:
    friend class TyRxPropertyOverrule;
};

// One value of an enumeration: its tag name (the value's identity) and its 32-bit value.
class TYHOST_EXPORT TyRxEnumTag : public TyRxMember {
public:
    TYRX_DECLARE_MEMBERS(TyRxEnumTag);
    TyRxEnumTag(const char16_t* name, int32_t value);
    ~TyRxEnumTag() override;

    const TyRxValue& value() const;
    // The second display text a list may show; the local name unless a tag class says otherwise.
    TyString alternateLocalName() const;

protected:
    virtual TyString subAlternateLocalName() const;

private:
    TyRxValue mValue;
};

// Makes `pOwner` (a value type) the owner of a tag it holds.
TYHOST_EXPORT void tydbImpSetOwnerForEnumTag(TyRxEnumTag* pTag, const TyRxObject* pOwner);

// Collects the members a member constructor makes for one class; the class owns them then.
class TYHOST_EXPORT TyRxMemberCollectionBuilder {
public:
    explicit TyRxMemberCollectionBuilder(const TyRxClass* pOwner);
    const TyRxClass* owner() const;
    // Takes ownership; the member's owner becomes the class. A null member is ignored.
    void add(TyRxMember* pMember);
    TyArray<TyRxMember*> takeMembers();

private:
    const TyRxClass* mpOwner;
    TyArray<TyRxMember*> mMembers;
};

// The base of overrules of one member. An overrule attached to a member answers for it until it
// is removed; the member does not own it. An overrule destroyed while attached leaves its
// members, and a member destroyed leaves its overrules.
class TYHOST_EXPORT TyRxMemberOverrule : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxMemberOverrule);
    TyRxMemberOverrule();
    ~TyRxMemberOverrule() override;
    TyRxMemberOverrule(const TyRxMemberOverrule&) = delete;
    TyRxMemberOverrule& operator=(const TyRxMemberOverrule&) = delete;

    // Puts the overrule before the member's overrules, or after them with bAddAtLast. Answers
    // kOk, kInvalidInput for a null member or overrule, kDuplicateKey when already attached.
    static Tyrn::ErrorStatus addOverrule(TyRxMember* pMember, TyRxMemberOverrule* pOverrule, bool bAddAtLast = false);
    // kKeyNotFound when the overrule is not attached to the member.
    static Tyrn::ErrorStatus removeOverrule(TyRxMember* pMember, TyRxMemberOverrule* pOverrule);

private:
    friend class TyRxMember;
    TyArray<TyRxMember*> mAttachedTo;
};

// An overrule of a property's value: its default operations pass the call to the property's next
// overrule and finally to the property itself.
class TYHOST_EXPORT TyRxPropertyOverrule : public TyRxMemberOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyRxPropertyOverrule);
    ~TyRxPropertyOverrule() override;

    virtual Tyrn::ErrorStatus getValue(const TyRxProperty* pProperty, const TyRxObject* pObject,
                                       TyRxValue& value) const;
    virtual Tyrn::ErrorStatus setValue(const TyRxProperty* pProperty, TyRxObject* pObject,
                                       const TyRxValue& value) const;
};
