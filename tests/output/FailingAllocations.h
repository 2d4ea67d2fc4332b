#pragma once
// Allocations that fail at a chosen point, for the tests of what a regeneration does when memory
// runs out part way: the program that links this replaces the global operator new, counts its
// calls while armed, and makes the one numbered `failAt` fail (a throwing new throws
// std::bad_alloc, a non-throwing one answers null). With `heapToo`, that call succeeds instead
// and the platform heap's next allocation fails, so that both kinds of allocation are reached.
namespace tyhvtest {

void armAllocationFailure(long failAt, bool heapToo);
// Disarms and answers how many operator new calls were counted since arming.
long disarmAllocationFailure();

}
