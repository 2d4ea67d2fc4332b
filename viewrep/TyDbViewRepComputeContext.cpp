/*
 * Starts a compute context with its flags at zero; copying and assignment are the defaulted
 * member-by-member forms.
 */
#include "viewrep/TyDbViewRepComputeContext.h"

TyDbViewRepComputeContext::TyDbViewRepComputeContext() : mFlags(0)
{
}

TyDbViewRepComputeContext::TyDbViewRepComputeContext(const TyDbViewRepComputeContext& other) = default;

TyDbViewRepComputeContext& TyDbViewRepComputeContext::operator=(const TyDbViewRepComputeContext& other) = default;
