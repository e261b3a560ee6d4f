#pragma once

// Data one thread fills and hands to another in an order ThreadSanitizer cannot see: through
// Qt's event queue or thread pool, whose locks live in a system Qt not built for it. give() on
// the giving thread and take() on the taking one, with the same token, tell it that order.
// Outside sanitizer builds they do nothing.
class HandOver
{
public:
    // Everything this thread wrote so far is handed on with `token`.
    static void give(const void* token);
    // What was given with `token` is seen from here on.
    static void take(const void* token);
};
