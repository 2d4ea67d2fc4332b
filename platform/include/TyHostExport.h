#pragma once
// Marks what a stand-in host library exports to the host program and to loaded modules.
#define TYHOST_EXPORT __attribute__((visibility("default")))
