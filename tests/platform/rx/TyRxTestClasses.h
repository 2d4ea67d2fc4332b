#pragma once
// Test-only run-time classes: a small family (shape <- circle <- arc), an unrelated class, a
// persistent class, protocol classes with their extensions, and overrules of two kinds.
#include "rx/TyRxAttribute.h"
#include "rx/TyRxClass.h"
#include "rx/TyRxEventReactor.h"
#include "rx/TyRxObject.h"
#include "rx/TyRxOverrule.h"
#include "rx/TyRxQueryXOverrule.h"

#include <string>
#include <vector>

class TyRxTestShape : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestShape);
};

class TyRxTestCircle : public TyRxTestShape {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestCircle);
};

class TyRxTestArc : public TyRxTestCircle {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestArc);
};

class TyRxTestText : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestText);
};

class TyRxTestRecord : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestRecord);
};

// Protocol classes and the extension objects attached under them; `tag` tells them apart.
class TyRxTestProtocol : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestProtocol);
    explicit TyRxTestProtocol(int tag = 0) : tag(tag) {}
    int tag;
};

class TyRxTestOtherProtocol : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestOtherProtocol);
};

// An overrule kind whose applicability the test sets.
class TyRxTestOverrule : public TyRxOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestOverrule);
    bool isApplicable(const TyRxObject*) const override { return applicable; }
    bool applicable = true;
};

class TyRxTestOtherOverrule : public TyRxOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestOtherOverrule);
    bool isApplicable(const TyRxObject*) const override { return true; }
};

// A query overrule that answers `pAnswer` for `pProtocol` and passes every other query on.
class TyRxTestQueryXOverrule : public TyRxQueryXOverrule {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestQueryXOverrule);
    bool isApplicable(const TyRxObject*) const override { return true; }
    TyRxObject* queryX(const TyRxObject* pSubject, const TyRxClass* pProtocolClass) const override;
    const TyRxClass* pProtocol = nullptr;
    TyRxObject* pAnswer = nullptr;
};

// An attribute that counts how many of its kind are alive.
class TyRxTestAttribute : public TyRxAttribute {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestAttribute);
    TyRxTestAttribute() { ++alive; }
    ~TyRxTestAttribute() override { --alive; }
    static inline int alive = 0;
};

// An application-event reactor that writes what it heard into `log`.
class TyRxTestEventReactor : public TyRxEventReactor {
public:
    TYRX_DECLARE_MEMBERS(TyRxTestEventReactor);
    explicit TyRxTestEventReactor(std::string name, std::vector<std::string>* pLog) : name(std::move(name)), pLog(pLog) {}
    void databaseConstructed(TyDbDatabase*) override { note("databaseConstructed"); }
    void databaseToBeDestroyed(TyDbDatabase*) override { note("databaseToBeDestroyed"); }
    void dwgFileOpened(TyDbDatabase*, const char16_t*) override { note("dwgFileOpened"); }
    void initialDwgFileOpenComplete(TyDbDatabase*) override { note("initialDwgFileOpenComplete"); }
    void beginSave(TyDbDatabase*, const char16_t*) override { note("beginSave"); }
    void dxfInComplete(TyDbDatabase*) override { note("dxfInComplete"); }
    void note(const char* what) { pLog->push_back(name + " " + what); }
    std::string name;
    std::vector<std::string>* pLog;
};

// Registers every test class; the run-time reset deletes them again.
void registerTestClasses();
