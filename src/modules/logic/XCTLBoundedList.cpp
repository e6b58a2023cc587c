/*
 * The cap is read on every append, so a change also applies to lists already filling.
 */
#include "modules/logic/XCTLBoundedList.h"

std::atomic<int> XCTLPendingLimits::C_maxPendingEntries { 10000 };
