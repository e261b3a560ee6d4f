/*
 * Gives exported symbols default visibility in the shared library build.
 */
#pragma once

#define NUBILO_EXPORT __attribute__((visibility("default")))
