#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

// The memory decoders hold while they decode (a progressive JPEG's coefficients, a HEIF picture
// decoded whole: up to hundreds of megabytes for one picture), taken from one budget for the
// whole process: the scan decodes on every core, the grid and the preview besides, and several
// large pictures at once must not add up past what a desktop has to spare. A decode that needs
// more than is free waits its turn, in the order decodes asked; one that needs more than the
// whole budget waits until nothing else holds any, then runs alone. While it waits for that,
// decodes that fit go before it: an ordinary photo waits for it only while it runs, never while
// the others drain. None is refused.
class DecoderMemory
{
public:
    // Room for a progressive picture of 100 megapixels (572 MB at 4:4:4) beside ordinary
    // photos, or two at 4:2:0 side by side, while a scan stays within about a gigabyte in all.
    // A larger one the walk lets through (a panorama, up to 2 GB) runs alone.
    static constexpr std::int64_t processBytes = std::int64_t(768) << 20;

    explicit DecoderMemory(std::int64_t budgetBytes);
    DecoderMemory(const DecoderMemory&) = delete;
    DecoderMemory& operator=(const DecoderMemory&) = delete;

    // The budget every decoder of this process takes from.
    static DecoderMemory& process();

    // What a decode holds until it ends; false when it was never granted (cancelled waiting).
    class Share
    {
    public:
        Share() = default;
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();
        explicit operator bool() const { return m_granted; }

    private:
        friend class DecoderMemory;
        Share(DecoderMemory* from, std::int64_t bytes);
        void release();
        DecoderMemory* m_from = nullptr;
        std::int64_t m_bytes = 0;
        bool m_granted = false;
    };

    // Waits until `bytes` are free and it is this caller's turn; nothing to hold is granted at
    // once. A set `cancelled` ends the wait with no share.
    Share take(std::int64_t bytes, const std::atomic_bool* cancelled = nullptr);

    std::int64_t heldBytes() const;
    // Decodes waiting for their turn.
    int waiting() const;

private:
    void give(std::int64_t bytes);

    const std::int64_t m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_held = 0;
    // The decodes waiting, in the order they asked, and whether each needs more than the whole
    // budget: the first of those that fit may go, and the first of the others once none that
    // fits waits.
    struct Waiter
    {
        std::uint64_t ticket = 0;
        bool alone = false;
    };
    bool turnOf(std::uint64_t ticket, bool alone) const;
    std::deque<Waiter> m_queue;
    std::uint64_t m_nextTicket = 0;
};
