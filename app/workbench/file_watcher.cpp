/*
 * Gathers the paths of changed JSON files from inotify and hands them over in one batch. Opening
 * puts a watch on the root and the folders below it; each poll may then drain the waiting events
 * into a list, which is given out once no change has come for the quiet time. Events name only a
 * watch descriptor and a file, so a map from descriptor to folder is kept to rebuild the full
 * path.
 */
#include "app/workbench/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace seaside {
namespace {

// The folder is read at most this often: a frame's look costs a clock read, not a system call.
constexpr std::chrono::milliseconds kReadEvery(50);
// IN_CREATE is there for new folders, which need watches of their own.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;

} // namespace

std::unique_ptr<FileWatcher> FileWatcher::open(const std::filesystem::path& root, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        error = "cannot watch " + root.string() + ": no such folder";
        return nullptr;
    }
    // IN_NONBLOCK makes a read on an empty queue return at once, which the loop in read() relies
    // on to end.
    const int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        error = std::string("cannot watch ") + root.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // From here the watcher owns the descriptor, so the failure return below closes it too.
    std::unique_ptr<FileWatcher> watcher(new FileWatcher(descriptor));
    watcher->watchTree(root);
    if (watcher->folders_.empty()) {
        error = std::string("cannot watch ") + root.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return watcher;
}

FileWatcher::~FileWatcher() { ::close(descriptor_); }

// An inotify watch does not reach into subfolders, so each gets its own. Adding a folder already
// watched returns the same descriptor and just refreshes its path.
void FileWatcher::watchTree(const std::filesystem::path& folder) {
    const int watch = inotify_add_watch(descriptor_, folder.c_str(), kFileEvents | IN_ONLYDIR);
    if (watch >= 0) folders_[watch] = folder;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        const int inner = inotify_add_watch(descriptor_, it->path().c_str(), kFileEvents | IN_ONLYDIR);
        if (inner >= 0) folders_[inner] = it->path();
    }
}

void FileWatcher::read() {
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer.data(), buffer.size());
        if (length <= 0) return; // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof(inotify_event);
            // Records vary in length: a header, then event.len bytes of name. The step comes
            // before any continue, or a skipped event would be read forever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            const auto folder = folders_.find(event.wd);
            if (folder == folders_.end() || event.len == 0) continue;
            const std::filesystem::path path = folder->second / std::string(name);
            if (event.mask & IN_ISDIR) {
                if (event.mask & (IN_CREATE | IN_MOVED_TO)) watchTree(path);
                continue;
            }
            // A file just made is seen again when it is closed after writing.
            if (event.mask == IN_CREATE || path.extension() != ".json") continue;
            // A path is listed once, but a repeated change still moves lastChange_ and so puts off
            // the hand-over.
            if (std::find(changed_.begin(), changed_.end(), path) == changed_.end()) changed_.push_back(path);
            lastChange_ = Clock::now();
        }
    }
}

std::vector<std::filesystem::path> FileWatcher::poll(std::chrono::milliseconds quiet) {
    const Clock::time_point now = Clock::now();
    if (now - lastRead_ >= kReadEvery) {
        read();
        lastRead_ = now;
    }
    // A change 100 ms old is held back when quiet is 150 ms. One just read is stamped later than
    // now, so the difference is not positive and it waits too.
    if (changed_.empty() || now - lastChange_ < quiet) return {};
    return std::exchange(changed_, {});
}

} // namespace seaside
