#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include <unistd.h>

// Memory for large reads of a file's bytes, starting on a page boundary. The kernel copies a
// file's cached pages into the reader's memory; on AMD EPYC processors that copy ran at a third
// of its speed into memory 16 bytes past a page boundary, which is where glibc puts the data of
// a large std::vector (a mapping of its own, its header first).
// The imaging library, below this layer, has its own form for a picture's bytes (PageBytes).
class PageBuffer
{
public:
    static std::size_t pageSize()
    {
        static const std::size_t size = [] {
            const long page = ::sysconf(_SC_PAGESIZE);
            return page > 0 ? std::size_t(page) : std::size_t(4096);
        }();
        return size;
    }

    PageBuffer() = default;
    // `size` bytes, not set; std::bad_alloc when there is no memory for them.
    explicit PageBuffer(std::size_t size) : m_size(size)
    {
        if (size == 0)
            return;
        const std::size_t page = pageSize();
        if (size > std::numeric_limits<std::size_t>::max() - page)
            throw std::bad_alloc();
        // aligned_alloc wants a whole number of pages.
        m_data = static_cast<char*>(std::aligned_alloc(page, (size + page - 1) / page * page));
        if (!m_data)
            throw std::bad_alloc();
    }
    ~PageBuffer() { std::free(m_data); }
    PageBuffer(PageBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
    {
    }
    PageBuffer& operator=(PageBuffer&& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        return *this;
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};
