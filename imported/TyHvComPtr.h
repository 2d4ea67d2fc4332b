#pragma once
// One reference to a structured-storage interface, released when the holder goes, so that
// every opened storage, stream and enumerator is let go on every path.
#include <utility>

template <class Interface>
class TyHvComPtr {
public:
    TyHvComPtr() = default;
    ~TyHvComPtr() { reset(); }
    TyHvComPtr(const TyHvComPtr&) = delete;
    TyHvComPtr& operator=(const TyHvComPtr&) = delete;

    Interface* get() const { return mpInterface; }
    Interface* operator->() const { return mpInterface; }
    // Lets go of what is held and answers the place where a call puts the new reference.
    Interface** put()
    {
        reset();
        return &mpInterface;
    }
    void reset()
    {
        if (mpInterface)
            std::exchange(mpInterface, nullptr)->Release();
    }

private:
    Interface* mpInterface = nullptr;
};
