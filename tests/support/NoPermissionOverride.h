#pragma once

#include <linux/capability.h>

// While it lives, the calling thread (and every thread it starts) meets file permissions as any
// user does, also when the tests run as root: the override capabilities leave its effective set.
// The test's other threads keep theirs.
class NoPermissionOverride
{
public:
    NoPermissionOverride();
    ~NoPermissionOverride();
    NoPermissionOverride(const NoPermissionOverride&) = delete;
    NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

    // False when the capabilities could not be given up; nothing was to be given up where the
    // test does not run as root.
    bool isActive() const { return m_active; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
