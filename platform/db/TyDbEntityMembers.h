#pragma once
// The members every entity shows to the property system (its general properties).
#include "rx/TyRxMember.h"

// The member constructor of TyDbEntity.
void tydbEntityMembers(TyRxMemberCollectionBuilder& builder, void* pUserData);
