/*
 * Keeps one process-wide services pointer, null until the setter stores one, without owning it.
 */
#include "md/ITyFieldEvalServices.h"

namespace {

ITyFieldEvalServices* mspServices = nullptr;

}

ITyFieldEvalServices* tydbGetFieldEvalServices()
{
    return mspServices;
}

void tydbSetFieldEvalServices(ITyFieldEvalServices* pServices)
{
    mspServices = pServices;
}
