#pragma once
// The service the model-documentation user-interface module registers as "TYHALVORNUI": the
// module's code tests for it (drawing views are edited only while it is there) and tells it when
// sketch mode is entered and left in a drawing. The stand-in's service records what it is told;
// tests register it or leave it out.
#include "TyHostExport.h"
#include "rx/TyRxService.h"

#include <vector>

class TyDbDatabase;

inline constexpr const char16_t* kTyHalvornUiServiceName = u"TYHALVORNUI";

class TYHOST_EXPORT TyHalvornUiService : public TyRxService {
public:
    TYRX_DECLARE_MEMBERS(TyHalvornUiService);
    TyHalvornUiService();
    ~TyHalvornUiService() override;

    // Sketch mode was entered, or left, in the drawing.
    virtual void sketchModeEntered(TyDbDatabase* pDatabase);
    virtual void sketchModeExited(TyDbDatabase* pDatabase);

    // What the service was told, in order: true for entered, false for left, with the drawing.
    struct Notice {
        bool mEntered;
        TyDbDatabase* mpDatabase;
    };
    const std::vector<Notice>& notices() const { return mNotices; }

private:
    std::vector<Notice> mNotices;
};

// Registers the stand-in's service under "TYHALVORNUI" (the one registered already when there is
// one) and answers it; null when another object holds the name.
TYHOST_EXPORT TyHalvornUiService* tyrxRegisterHalvornUiService();
// Takes the service out again and deletes it; nothing when it is not registered.
TYHOST_EXPORT void tyrxRemoveHalvornUiService();
// The registered service; null while there is none.
TYHOST_EXPORT TyHalvornUiService* tyrxHalvornUiService();
