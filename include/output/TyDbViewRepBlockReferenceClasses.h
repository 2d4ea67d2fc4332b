#pragma once
// Internal to the module: shared between its folders, not exported.
// The descriptor of the projected-entity holder class, against which the view block reference
// tests the last object of a highlighted path. It belongs to another part of the module and is
// found by name, once: a lookup that finds nothing is not kept, so that the class is found as
// soon as it is registered.
class TyRxClass;

const TyRxClass* tyhvProjectedEntityHolderClass();
// Test-only: forgets the kept descriptor, for a test that registers the class anew.
void tyhvResetProjectedEntityHolderClassForTests();
