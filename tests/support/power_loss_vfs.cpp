/*
 * Wraps SQLite's default file layer and remembers each named file as it stood at its last sync.
 * SQLite calls the x_ functions, which recover the wrapper from the file or layer pointer and
 * forward to the real layer. Two of them do more: a sync stores the file's content in the owner's
 * map, and a delete removes it. lose_power then writes that map out as the files a crash would
 * leave. The map has its own mutex, since connections on several threads may share the layer.
 */
#include "support/power_loss_vfs.hpp"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace rr::testing {

namespace {

// Our file: the real layer's file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite only knows a sqlite3_file*, and the functions below cast
    // that pointer back to File*.
    sqlite3_file base;
    PowerLossVfs* owner;
    std::string* path;  // null for a file without a name
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int x_close(sqlite3_file* f) {
    auto* file = reinterpret_cast<File*>(f);
    // A null pMethods means the real layer has nothing open to close. The File itself lies in
    // memory that SQLite allocated, so only the path is freed here; copies kept at earlier syncs
    // outlive the close.
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    return rc;
}
int x_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int x_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
// The layer stands for the disk: a sync is the moment it keeps its copy, and the machine's
// own disk is not asked to sync (its time would make the tests depend on the machine's load).
int x_sync(sqlite3_file* f, int) {
    // Keeps the whole file as it is now. If 100 bytes are written and synced and 50 more follow
    // without a sync, the kept copy still has 100. When the size or content cannot be read, the
    // previous copy stays and SQLite is still told the sync succeeded.
    auto* file = reinterpret_cast<File*>(f);
    const int rc = SQLITE_OK;
    // A file without a name is a temporary one that nobody could reopen after a crash, so nothing
    // is kept.
    if (!file->path) return rc;
    sqlite3_int64 size = 0;
    if (file->real->pMethods->xFileSize(file->real, &size) != SQLITE_OK) return rc;
    std::string content(static_cast<std::size_t>(size), '\0');
    if (size > 0 && file->real->pMethods->xRead(file->real, content.data(), static_cast<int>(size),
                                                0) != SQLITE_OK)
        return rc;
    file->owner->keep(*file->path, std::move(content));
    return rc;
}
int x_lock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int x_unlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int x_check_reserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int x_sector_size(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int x_device(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int x_shm_unmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
int x_fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int x_unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

// Version 3 of the method table covers the shared-memory calls that write-ahead logging uses and
// the fetch pair for memory-mapped reads.
const sqlite3_io_methods kMethods = {
    3,           x_close,   x_read,     x_write,          x_truncate,     x_sync,
    x_file_size, x_lock,    x_unlock,   x_check_reserved, x_file_control, x_sector_size,
    x_device,    x_shm_map, x_shm_lock, x_shm_barrier,    x_shm_unmap,    x_fetch,
    x_unfetch,
};

PowerLossVfs* owner_of(sqlite3_vfs* vfs) {
    return static_cast<PowerLossVfs*>(vfs->pAppData);
}

int x_open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
    PowerLossVfs* owner = owner_of(vfs);
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until
    // everything has succeeded.
    file->base.pMethods = nullptr;
    file->owner = owner;
    file->path = nullptr;
    // The real layer's file object starts right behind ours; the room for it comes from the
    // szOsFile set in the constructor.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = owner->real()->xOpen(owner->real(), name, file->real, flags, out_flags);
    if (rc != SQLITE_OK) {
        // The same rule applied to the real layer: it may fail yet leave its methods set, and then
        // expects to be closed.
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        return rc;
    }
    // This name becomes the key of the kept copy, and x_delete erases by the name it is given.
    if (name) file->path = new std::string(name);
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int x_delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
    // A deletion counts as lasting at once, whether or not the folder is synced, so a rollback
    // journal that has been deleted does not come back after the simulated power loss.
    owner_of(vfs)->forget(name);
    return owner_of(vfs)->real()->xDelete(owner_of(vfs)->real(), name, sync_dir);
}
int x_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return owner_of(vfs)->real()->xAccess(owner_of(vfs)->real(), name, flags, out);
}
int x_full_pathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return owner_of(vfs)->real()->xFullPathname(owner_of(vfs)->real(), name, n, out);
}
int x_randomness(sqlite3_vfs* vfs, int n, char* out) {
    return owner_of(vfs)->real()->xRandomness(owner_of(vfs)->real(), n, out);
}
int x_sleep(sqlite3_vfs* vfs, int us) {
    return owner_of(vfs)->real()->xSleep(owner_of(vfs)->real(), us);
}
int x_current_time(sqlite3_vfs* vfs, double* out) {
    return owner_of(vfs)->real()->xCurrentTime(owner_of(vfs)->real(), out);
}
int x_last_error(sqlite3_vfs* vfs, int n, char* out) {
    return owner_of(vfs)->real()->xGetLastError(owner_of(vfs)->real(), n, out);
}
int x_current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return owner_of(vfs)->real()->xCurrentTimeInt64(owner_of(vfs)->real(), out);
}

}  // namespace

PowerLossVfs::PowerLossVfs(std::string name) : name_(std::move(name)) {
    // Makes sure the built-in layers are registered before the default is looked up; it does
    // nothing if SQLite is already initialized.
    sqlite3_initialize();
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("no default SQLite file layer");
    vfs_ = new sqlite3_vfs{};
    // Version 2 is the first that has xCurrentTimeInt64, which is filled in below.
    vfs_->iVersion = 2;
    // SQLite allocates this many bytes per open file: our File followed by the real layer's own
    // structure.
    vfs_->szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_->mxPathname = real_->mxPathname;
    // SQLite keeps this pointer and not a copy, so name_ must not change or move while the layer
    // is registered.
    vfs_->zName = name_.c_str();
    vfs_->pAppData = this;
    vfs_->xOpen = x_open;
    vfs_->xDelete = x_delete;
    vfs_->xAccess = x_access;
    vfs_->xFullPathname = x_full_pathname;
    vfs_->xRandomness = x_randomness;
    vfs_->xSleep = x_sleep;
    vfs_->xCurrentTime = x_current_time;
    vfs_->xGetLastError = x_last_error;
    vfs_->xCurrentTimeInt64 = x_current_time_int64;
    sqlite3_vfs_register(vfs_, 0);
}

PowerLossVfs::~PowerLossVfs() {
    // Connections opened through this layer must be closed by now, since their files still point
    // to this object and to the real layer through it.
    sqlite3_vfs_unregister(vfs_);
    delete vfs_;
}

std::map<std::string, std::string> PowerLossVfs::synced() const {
    std::lock_guard lock(mutex_);
    return synced_;
}

void PowerLossVfs::lose_power(const std::filesystem::path& from,
                              const std::filesystem::path& to) const {
    namespace fs = std::filesystem;
    // Both sides are brought to canonical form so that a symbolic link or ".." in either path does
    // not hide a match.
    const fs::path folder = fs::weakly_canonical(from);
    // Works on a snapshot, so the mutex is not held while files are written.
    for (const auto& [path, content] : synced()) {
        const fs::path p(path);
        // Compares the direct parent only, so files in subfolders of `from` are left out.
        if (fs::weakly_canonical(p.parent_path()) != folder) continue;
        // The folder `to` has to exist already, because opening a stream does not create it; a
        // file of the same name there is replaced.
        std::ofstream out(to / p.filename(), std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
}

void PowerLossVfs::keep(const std::string& path, std::string content) {
    std::lock_guard lock(mutex_);
    // Replaces the copy from an earlier sync, so only the latest one counts.
    synced_[path] = std::move(content);
}

void PowerLossVfs::forget(const std::string& path) {
    std::lock_guard lock(mutex_);
    synced_.erase(path);
}

}  // namespace rr::testing
