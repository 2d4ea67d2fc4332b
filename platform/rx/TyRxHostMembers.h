#pragma once
// The run-time class library's own members: the "LocalizedName" member every object shows, and
// the plain value types.
#include "rx/TyRxMember.h"

// The member constructor of TyRxObject.
void tyrxObjectMembers(TyRxMemberCollectionBuilder& builder, void* pUserData);
// Makes the host's plain value types, so that they are in the class dictionary from the start.
void tyrxMakeHostValueTypes();
