/*
 * Gives exported classes default symbol visibility in the shared library.
 */
#pragma once

#define STELLIX_EXPORT __attribute__((visibility("default")))
