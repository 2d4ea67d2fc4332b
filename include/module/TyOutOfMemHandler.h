#pragma once
// Internal to the module: shared between its folders, not exported.
// Scope guard for work that must survive exhausted memory (shaded-image rendering): inside it an
// allocation that cannot be satisfied, by operator new or by the platform heap, throws a pointer
// to the module's memory exception, which the work catches and turns into a failure.
#include "pal/TyPal.h"

#include <new>

class TyOutOfMemHandler {
public:
    // The exception thrown inside the guard. There is one instance, made on first use; it is
    // thrown by pointer and caught as `CTyrnMemoryException*` (or a standard exception pointer).
    class MyMemoryException : public CTyrnMemoryException {
    public:
        ~MyMemoryException() override;
        const char* what() const noexcept override;
        const char16_t* wideWhat() const noexcept override;

        static MyMemoryException* instance();
    };

    TyOutOfMemHandler();
    ~TyOutOfMemHandler();
    TyOutOfMemHandler(const TyOutOfMemHandler&) = delete;
    TyOutOfMemHandler& operator=(const TyOutOfMemHandler&) = delete;

private:
    [[noreturn]] static void throwMemoryException();

    std::new_handler mpPreviousNewHandler;
    bool mPreviousUseNewHandler;
};
