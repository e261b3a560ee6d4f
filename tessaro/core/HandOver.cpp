/*
 * In sanitizer builds, give releases and take acquires at the token's address; other builds
 * compile both to empty functions.
 */
#include "HandOver.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

void HandOver::give(const void* token)
{
    __tsan_release(const_cast<void*>(token));
}

void HandOver::take(const void* token)
{
    __tsan_acquire(const_cast<void*>(token));
}
#else
void HandOver::give(const void*) {}

void HandOver::take(const void*) {}
#endif
