#pragma once

#include <QtGlobal>

#include <sys/resource.h>

// While it lives, the process may map at most `bytes` more than it has mapped now (RLIMIT_AS):
// a decoder that would unpack a bomb runs out of memory in the test instead of taking the
// machine's. Mapped space already reserved (a sanitizer's shadow) counts as mapped, so it works
// under sanitizers too. The old limit comes back at the end.
class AddressSpaceBudget
{
public:
    explicit AddressSpaceBudget(qint64 bytes);
    ~AddressSpaceBudget();
    AddressSpaceBudget(const AddressSpaceBudget&) = delete;
    AddressSpaceBudget& operator=(const AddressSpaceBudget&) = delete;

    // The limit could be set.
    bool isSet() const { return m_set; }
    // The process's mapped bytes now, from /proc/self/status; -1 when unknown.
    static qint64 mappedBytes();

private:
    rlimit m_old{};
    bool m_set = false;
};
