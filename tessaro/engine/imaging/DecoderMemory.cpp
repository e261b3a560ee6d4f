#include "DecoderMemory.h"

#include <algorithm>
#include <chrono>
#include <utility>

DecoderMemory::DecoderMemory(std::int64_t budgetBytes) : m_budget(budgetBytes) {}

DecoderMemory& DecoderMemory::process()
{
    static DecoderMemory budget(processBytes);
    return budget;
}

DecoderMemory::Share DecoderMemory::take(std::int64_t bytes, const std::atomic_bool* cancelled)
{
    if (bytes <= 0)
        return Share(nullptr, 0);
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_queue.push_back(ticket);
    // In order: a large decode is not passed over for ever by small ones.
    const auto fits = [&] {
        return m_queue.front() == ticket && (m_held == 0 || m_held + bytes <= m_budget);
    };
    // Waits in slices: a cancel is a flag, not a notification.
    while (!fits()) {
        if (cancelled && cancelled->load()) {
            m_queue.erase(std::find(m_queue.begin(), m_queue.end(), ticket));
            m_changed.notify_all();
            return Share();
        }
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    m_queue.pop_front();
    m_held += bytes;
    // The next in line may fit beside this one.
    m_changed.notify_all();
    return Share(this, bytes);
}

void DecoderMemory::give(std::int64_t bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_held -= bytes;
    }
    m_changed.notify_all();
}

std::int64_t DecoderMemory::heldBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

int DecoderMemory::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

DecoderMemory::Share::Share(DecoderMemory* from, std::int64_t bytes)
    : m_from(from), m_bytes(bytes), m_granted(true)
{
}

DecoderMemory::Share::Share(Share&& other) noexcept
    : m_from(std::exchange(other.m_from, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)),
      m_granted(std::exchange(other.m_granted, false))
{
}

DecoderMemory::Share& DecoderMemory::Share::operator=(Share&& other) noexcept
{
    if (this != &other) {
        release();
        m_from = std::exchange(other.m_from, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
        m_granted = std::exchange(other.m_granted, false);
    }
    return *this;
}

DecoderMemory::Share::~Share()
{
    release();
}

void DecoderMemory::Share::release()
{
    if (m_from)
        m_from->give(m_bytes);
    m_from = nullptr;
    m_bytes = 0;
}
