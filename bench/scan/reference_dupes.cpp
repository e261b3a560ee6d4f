// A bare duplicate finder, for scale: what this machine allows for the scan's work with nothing
// else around it. A parallel walk, size groups, a 4 KiB prefix hash, then a full XXH3-64 of the
// files still paired. Prints groups as the engine driver does: one path a line, a blank line
// after each group.
//
//   reference_dupes ROOT
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct File
{
    std::string path;
    off_t size;
    dev_t dev;
    ino_t ino;
};

const unsigned threads = std::max(1u, std::thread::hardware_concurrency());

std::vector<File> walk(const std::string& root)
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> queue{root};
    std::vector<File> found;
    int busy = 0;
    auto worker = [&] {
        std::vector<File> mine;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !queue.empty() || busy == 0; });
            if (queue.empty())
                break;
            const std::string dir = std::move(queue.front());
            queue.pop_front();
            ++busy;
            lock.unlock();
            std::vector<std::string> subdirs;
            if (DIR* d = opendir(dir.c_str())) {
                while (const dirent* e = readdir(d)) {
                    if (e->d_name[0] == '.')
                        continue;
                    std::string path = dir + '/' + e->d_name;
                    struct stat st;
                    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    if (S_ISDIR(st.st_mode))
                        subdirs.push_back(std::move(path));
                    else if (S_ISREG(st.st_mode))
                        mine.push_back({std::move(path), st.st_size, st.st_dev, st.st_ino});
                }
                closedir(d);
            }
            lock.lock();
            for (std::string& s : subdirs)
                queue.push_back(std::move(s));
            --busy;
            wake.notify_all();
        }
        found.insert(found.end(), std::make_move_iterator(mine.begin()),
                     std::make_move_iterator(mine.end()));
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return found;
}

// XXH3-64 of the first `limit` bytes (all when limit < 0); 0 with ok = false on a read error.
XXH64_hash_t hashFile(const std::string& path, off_t limit, bool& ok)
{
    thread_local std::vector<char> buffer(1 << 20);
    ok = false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    off_t left = limit < 0 ? -1 : limit;
    for (;;) {
        const size_t want = left < 0 ? buffer.size() : size_t(std::min<off_t>(left, buffer.size()));
        if (want == 0)
            break;
        const ssize_t got = read(fd, buffer.data(), want);
        if (got < 0)
            break;
        if (got == 0) {
            ok = true;
            break;
        }
        XXH3_64bits_update(state, buffer.data(), size_t(got));
        if (left > 0 && (left -= got) == 0) {
            ok = true;
            break;
        }
    }
    const XXH64_hash_t hash = XXH3_64bits_digest(state);
    XXH3_freeState(state);
    close(fd);
    return hash;
}

// Splits every group by a hash of its members, in parallel; groups of one are dropped.
std::vector<std::vector<File>> refine(const std::vector<std::vector<File>>& groups, off_t limit)
{
    std::vector<std::vector<File>> out;
    std::mutex mutex;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < groups.size(); i = next++) {
            std::map<XXH64_hash_t, std::vector<File>> byHash;
            for (const File& f : groups[i]) {
                bool ok;
                const XXH64_hash_t h = hashFile(f.path, limit, ok);
                if (ok)
                    byHash[h].push_back(f);
            }
            std::lock_guard lock(mutex);
            for (auto& [h, g] : byHash)
                if (g.size() > 1)
                    out.push_back(std::move(g));
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: reference_dupes ROOT\n");
        return 2;
    }
    std::unordered_map<off_t, std::vector<File>> bySize;
    for (File& f : walk(argv[1]))
        if (f.size > 0)
            bySize[f.size].push_back(std::move(f));
    std::vector<std::vector<File>> groups;
    for (auto& [size, files] : bySize) {
        // One file under two paths is no duplicate of itself.
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
            return a.dev != b.dev ? a.dev < b.dev : a.ino < b.ino;
        });
        files.erase(std::unique(files.begin(), files.end(),
                                [](const File& a, const File& b) {
                                    return a.dev == b.dev && a.ino == b.ino;
                                }),
                    files.end());
        if (files.size() > 1)
            groups.push_back(std::move(files));
    }
    // Files up to 4 KiB are hashed whole by the prefix pass.
    std::vector<std::vector<File>> small, large;
    for (auto& g : refine(groups, 4096))
        (g.front().size <= 4096 ? small : large).push_back(std::move(g));
    large = refine(large, -1);
    for (const auto* set : {&small, &large})
        for (const auto& g : *set) {
            for (const File& f : g)
                std::printf("%s\n", f.path.c_str());
            std::printf("\n");
        }
    return 0;
}
