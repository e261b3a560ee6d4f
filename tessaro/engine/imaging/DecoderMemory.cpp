/*
 * Holds one byte budget that decodes draw from. take gives each caller a ticket in a queue and
 * waits on the condition variable until it is the caller's turn and its bytes fit, then returns a
 * Share. The Share gives the bytes back through give when it is destroyed or assigned over. The
 * held total, the queue and the ticket counter are all guarded by the one mutex, and every change
 * notifies all waiters, since each waiter checks only its own condition.
 */
#include "DecoderMemory.h"

#include <algorithm>
#include <chrono>
#include <utility>

DecoderMemory::DecoderMemory(std::int64_t budgetBytes) : m_budget(budgetBytes) {}

DecoderMemory& DecoderMemory::process()
{
    // A function-local static, built on the first call; C++ makes that construction run once even
    // when threads race to it.
    static DecoderMemory budget(processBytes);
    return budget;
}

// Walks the queue from the front, and a waiter of the caller's own kind met first means it is not
// the caller's turn. So one that fits ignores runs-alone waiters ahead of it. One that runs alone
// also needs no fitting waiter anywhere. Example: with [A alone, B fits, C fits], only B may go.
bool DecoderMemory::turnOf(std::uint64_t ticket, bool alone) const
{
    for (const Waiter& waiter : m_queue) {
        if (waiter.ticket == ticket)
            return !alone || std::none_of(m_queue.begin(), m_queue.end(),
                                          [](const Waiter& other) { return !other.alone; });
        if (waiter.alone == alone)
            return false;
    }
    return false;
}

DecoderMemory::Share DecoderMemory::take(std::int64_t bytes, const std::atomic_bool* cancelled)
{
    // Nothing to hold: a granted share with no budget behind it, so releasing it gives nothing
    // back.
    if (bytes <= 0)
        return Share(nullptr, 0);
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    // More than the whole budget could never pass `m_held + bytes <= m_budget`, so it waits for an
    // empty budget instead. Example: 1 GB against 768 MB.
    const bool alone = bytes > m_budget;
    m_queue.push_back({ticket, alone});
    const auto leave = [&] {
        m_queue.erase(std::find_if(m_queue.begin(), m_queue.end(),
                                   [&](const Waiter& waiter) { return waiter.ticket == ticket; }));
    };
    // In order among those that fit: a large one is not passed over for ever by small ones. One
    // that runs alone waits for nothing held, which those that fit would otherwise wait out.
    const auto fits = [&] {
        return turnOf(ticket, alone) && (alone ? m_held == 0 : m_held + bytes <= m_budget);
    };
    // Waits in slices: a cancel is a flag, not a notification.
    while (!fits()) {
        if (cancelled && cancelled->load()) {
            leave();
            m_changed.notify_all();
            return Share();
        }
        // The 50 ms slice bounds how late a cancel is seen.
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    leave();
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
        // The bytes this share held go back before it takes the other's.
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
