#include "NoPermissionOverride.h"

#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

// The system calls, not a library's wrappers: capabilities are a thread's own, and only the calls
// themselves leave the other threads as they are.
NoPermissionOverride::NoPermissionOverride()
{
    if (::syscall(SYS_capget, &m_header, m_saved) != 0)
        return;
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, m_saved, sizeof reduced);
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_active = ::syscall(SYS_capset, &m_header, reduced) == 0;
}

NoPermissionOverride::~NoPermissionOverride()
{
    if (m_active)
        ::syscall(SYS_capset, &m_header, m_saved);
}
