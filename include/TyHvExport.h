#pragma once
// Marks what the module exports to the host and to its sibling modules; everything else in
// the module is hidden.
#define TYHV_EXPORT __attribute__((visibility("default")))
