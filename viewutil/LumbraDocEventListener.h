#pragma once
// The module's listener of cloud-document events: it hands the working folder the cloud service
// host reports to the model-space view manager of the working database.
#include "viewutil/ITyLumbraServiceHost.h"

class LumbraDocEventListener : public ILumbraDocEventListener {
public:
    LumbraDocEventListener() = default;
    LumbraDocEventListener(const LumbraDocEventListener&) = delete;
    LumbraDocEventListener& operator=(const LumbraDocEventListener&) = delete;

    // Sets the folder of the working database's model-space view manager; nothing happens
    // without a working database or while that database has no manager, and none is made.
    void onDocumentFolderChanged(const TyString& folder) override;
};
