#pragma once
// A SQLite file layer for tests that shows what a power loss leaves: it passes everything
// to the default layer and, at every sync of a file, keeps a copy of what the file holds.
// A file's copy is what survives a loss of power; a file never synced is lost. The files
// themselves are never synced to the machine's disk.

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

struct sqlite3_vfs;

namespace rr::testing {

class PowerLossVfs {
  public:
    // Registers the layer under `name` (not as the default).
    explicit PowerLossVfs(std::string name = "power-loss");
    ~PowerLossVfs();
    PowerLossVfs(const PowerLossVfs&) = delete;
    PowerLossVfs& operator=(const PowerLossVfs&) = delete;

    const std::string& name() const { return name_; }

    // Each file's content at its last sync, by path.
    std::map<std::string, std::string> synced() const;
    // Writes what a power loss now would leave of the files under `from` into the folder
    // `to`, under their own names.
    void lose_power(const std::filesystem::path& from, const std::filesystem::path& to) const;

    // Called by the layer's files.
    void keep(const std::string& path, std::string content);
    void forget(const std::string& path);
    sqlite3_vfs* real() const { return real_; }

  private:
    std::string name_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs* vfs_ = nullptr;  // ours, owned
    mutable std::mutex mutex_;
    std::map<std::string, std::string> synced_;
};

}  // namespace rr::testing
