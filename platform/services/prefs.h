// The preference store: small typed values kept by key in a file that survives runs, crashes and
// damaged disks. Every write is on disk when the call returns; a damaged file is moved aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace seaside {

// One connection to one store file. Not thread-safe: the game owns it on its main thread.
// Faults never leave the store: they go to the log, and a store that cannot reach its file keeps
// working in memory for the rest of the run.
class PreferenceStore {
public:
    // Opens the store at `file`, creating it and its parent directories when missing.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // $XDG_DATA_HOME/seaside/prefs.db, else $HOME/.local/share/seaside/prefs.db.
    static std::filesystem::path defaultPath();
    const std::filesystem::path& path() const { return file_; }

    // An absent key, or a key that holds another kind, reads as zero or empty text.
    int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // A key holds one value of one kind: setting replaces both.
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Adds `amount` to the integer under `key` (absent, or of another kind: 0), wrapping like a
    // 32-bit integer, and returns the sum. The read and the write are one transaction that holds
    // the file's write lock throughout, so adds made by other processes sharing the file are never
    // lost. When the store cannot write, the error is logged, nothing is stored, and the sum with
    // the value it read is returned.
    int32_t addInt(std::string_view key, int32_t amount);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    enum class Kind { Integer, Float, Text };
    struct Entry {
        std::string key;
        Kind kind;
        int32_t intValue = 0;
        float floatValue = 0;
        std::string textValue;
    };
    // Every key, sorted by key bytes.
    std::vector<Entry> entries() const;

private:
    class Connection;
    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;
};

} // namespace seaside
