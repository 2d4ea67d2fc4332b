#pragma once
// The reference counting behind every interface the Windows stand-in hands out: an object
// starts with the one reference its creator hands on and deletes itself at the last Release.
#include "win/TyWinCom.h"

#include <atomic>

template <class Interface>
class TyWinComObject : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++mReferences; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    TyWinComObject() = default;
    virtual ~TyWinComObject() = default;

private:
    std::atomic<ULONG> mReferences{1};
};
