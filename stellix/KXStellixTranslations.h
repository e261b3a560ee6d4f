#pragma once

namespace Kolvex {

// Adds the library's translations to the language manager, once per process; every window
// and the update flow call it before they show anything.
class KXStellixTranslations
{
public:
    static void Load();
};

} // namespace Kolvex
