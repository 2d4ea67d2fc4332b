// The out-of-memory guard and its exception.
#include "module/TyOutOfMemHandler.h"

#include "pal/TyHeap.h"

// Makes failed allocations throw while a guard object lives. The constructor installs
// throwMemoryException as the new handler and switches tyUseNewHandler on, keeping both earlier
// settings. The destructor puts them back, so nested guards must end in reverse order.
TyOutOfMemHandler::MyMemoryException::~MyMemoryException() = default;

const char* TyOutOfMemHandler::MyMemoryException::what() const noexcept
{
    return "Tyrn Code Out Of Memory";
}

const char16_t* TyOutOfMemHandler::MyMemoryException::wideWhat() const noexcept
{
    return u"Tyrn Code Out Of Memory";
}

TyOutOfMemHandler::MyMemoryException* TyOutOfMemHandler::MyMemoryException::instance()
{
    // Made at the first failure: constructing it allocates nothing, so it cannot fail itself.
    static MyMemoryException msInstance;
    return &msInstance;
}

TyOutOfMemHandler::TyOutOfMemHandler()
    : mpPreviousNewHandler(std::set_new_handler(&TyOutOfMemHandler::throwMemoryException))
    , mPreviousUseNewHandler(Korvella::Quillon::PAL::Malloc::tyUseNewHandler(true))
{
}

TyOutOfMemHandler::~TyOutOfMemHandler()
{
    std::set_new_handler(mpPreviousNewHandler);
    Korvella::Quillon::PAL::Malloc::tyUseNewHandler(mPreviousUseNewHandler);
}

void TyOutOfMemHandler::throwMemoryException()
{
    // Throws a pointer: handlers must catch MyMemoryException* and never delete it, as the object
    // is static.
    throw MyMemoryException::instance();
}
