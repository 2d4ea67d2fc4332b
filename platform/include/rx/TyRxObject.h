#pragma once
// The root of the host's run-time class system: every host and module class derives from
// TyRxObject and carries the same pattern of class members (desc, rxInit, cast, className,
// isA), written once by the macros below.
#include "TyHostExport.h"

class TyRxClass;

class TYHOST_EXPORT TyRxObject {
public:
    virtual ~TyRxObject();

    static TyRxClass* desc();
    static TyRxObject* cast(const TyRxObject* pObject) { return const_cast<TyRxObject*>(pObject); }
    static const char16_t* className() { return u"TyRxObject"; }
    virtual TyRxClass* isA() const;
    // Registers the root class; the run-time start does it before any other class.
    static void rxInit();

    bool isKindOf(const TyRxClass* pClass) const;
    // The protocol extension of `pProtocolClass` attached to this object's class or the
    // nearest of its parents; null when none. While overruling is on, the query overrules
    // (TyRxQueryXOverrule) attached to the object's class chain answer first.
    TyRxObject* queryX(const TyRxClass* pProtocolClass) const;
    TyRxObject* x(const TyRxClass* pProtocolClass) const { return queryX(pProtocolClass); }

private:
    static TyRxClass* gpDesc;
};

// Declares the class members of the run-time class pattern inside a class body.
#define TYRX_DECLARE_MEMBERS(CLASS)                             \
private:                                                        \
    static TyRxClass* gpDesc;                                   \
                                                                \
public:                                                         \
    static TyRxClass* desc() { return gpDesc; }                 \
    static CLASS* cast(const TyRxObject* pObject);              \
    static const char16_t* className() { return u"" #CLASS; }   \
    TyRxClass* isA() const override;                            \
    static void rxInit()

// Defines the members declared by TYRX_DECLARE_MEMBERS except rxInit.
#define TYRX_DEFINE_CLASS_MEMBERS(CLASS)                                              \
    TyRxClass* CLASS::gpDesc = nullptr;                                               \
    CLASS* CLASS::cast(const TyRxObject* pObject)                                     \
    {                                                                                 \
        return pObject && pObject->isKindOf(gpDesc)                                   \
            ? static_cast<CLASS*>(const_cast<TyRxObject*>(pObject)) : nullptr;        \
    }                                                                                 \
    TyRxClass* CLASS::isA() const { return gpDesc; }

// A class without a pseudo-constructor (abstract classes, protocol extensions, reactors).
#define TYRX_NO_CONS_DEFINE_MEMBERS(CLASS, PARENT)                                    \
    TYRX_DEFINE_CLASS_MEMBERS(CLASS)                                                  \
    void CLASS::rxInit()                                                              \
    {                                                                                 \
        tyrxInitClass(gpDesc, CLASS::className(), PARENT::className(), 0, 0, 0,        \
                      nullptr, nullptr, nullptr);                                     \
    }

// A class that the host can create by name (pseudo-constructor `new CLASS`).
#define TYRX_CONS_DEFINE_MEMBERS(CLASS, PARENT)                                       \
    TYRX_DEFINE_CLASS_MEMBERS(CLASS)                                                  \
    void CLASS::rxInit()                                                              \
    {                                                                                 \
        tyrxInitClass(gpDesc, CLASS::className(), PARENT::className(), 0, 0, 0,        \
                      []() -> TyRxObject* { return new CLASS; }, nullptr, nullptr);  \
    }

// A persistent class: versions, proxy flags, DXF name and application name (u"..." texts).
#define TYRX_DXF_DEFINE_MEMBERS(CLASS, PARENT, DWG_VERSION, MAINT_VERSION, PROXY_FLAGS, DXF_NAME, APP_NAME) \
    TYRX_DEFINE_CLASS_MEMBERS(CLASS)                                                  \
    void CLASS::rxInit()                                                              \
    {                                                                                 \
        tyrxInitClass(gpDesc, CLASS::className(), PARENT::className(), DWG_VERSION,    \
                      MAINT_VERSION, PROXY_FLAGS,                                     \
                      []() -> TyRxObject* { return new CLASS; }, DXF_NAME, APP_NAME); \
    }
