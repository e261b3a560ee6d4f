#pragma once

// Shared libraries build with hidden visibility; what they offer is marked with this.
#define CORVANE_EXPORT __attribute__((visibility("default")))
