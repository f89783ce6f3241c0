// Changed content files under a folder, seen with inotify: every folder below the root is watched
// (new ones too), and the changes are handed over once the files have been quiet for a moment,
// so an editor's save (write, rename, touch) counts once.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace seaside {

class FileWatcher {
public:
    // Null, with the reason, when the folder cannot be watched.
    static std::unique_ptr<FileWatcher> open(const std::filesystem::path& root, std::string& error);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // The JSON files written, moved in or removed since the last hand-over, once none has changed
    // for `quiet`; empty meanwhile. Never waits; looks at the folder at most every 50 ms.
    std::vector<std::filesystem::path> poll(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));

private:
    using Clock = std::chrono::steady_clock;
    explicit FileWatcher(int descriptor) : descriptor_(descriptor) {}
    void watchTree(const std::filesystem::path& folder);
    void read();

    int descriptor_;
    std::map<int, std::filesystem::path> folders_; // by watch descriptor
    std::vector<std::filesystem::path> changed_;
    Clock::time_point lastChange_;
    Clock::time_point lastRead_;
};

} // namespace seaside
