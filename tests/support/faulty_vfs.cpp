/*
 * Puts a layer between SQLite and its default VFS that can turn chosen calls into errors. The
 * constructor registers the layer, and xOpen then gives each opened file a method table whose
 * callbacks find their way back to the owning FaultyVfs. Callbacks that can fail ask shouldFail
 * first and reach the real file only if it says no; the rest go straight through, uncounted. The
 * armed fault and the counters live in the FaultyVfs and are shared by all files opened through
 * it.
 */
#include "support/faulty_vfs.h"

#include <cstdlib>
#include <cstring>

namespace test {

namespace {

// Our file in front of the real one, which SQLite allocates right behind it.
struct WrappedFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer, and wrapped() casts that same
  // address back to WrappedFile.
  sqlite3_file base;
  FaultyVfs* owner;
  FaultyVfs::File kind;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
// The real file starts at this + 1, so a size that is no multiple of 8 would misalign its pointers
// and 64-bit fields.
static_assert(sizeof(WrappedFile) % 8 == 0);

WrappedFile* wrapped(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return wrapped(f)->real(); }
FaultyVfs* owner(sqlite3_vfs* v) { return static_cast<FaultyVfs*>(v->pAppData); }
sqlite3_vfs* realVfs(sqlite3_vfs* v) { return owner(v)->real(); }

// Fails the call when the armed fault matches it.
#define LUMIRA_MAYBE_FAIL(file, call)                                                      \
  do {                                                                                     \
    WrappedFile* w = wrapped(file);                                                        \
    if (w->owner->shouldFail(FaultyVfs::Call::call, w->kind)) return w->owner->failWith(); \
  } while (0)

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  LUMIRA_MAYBE_FAIL(f, Read);
  return real(f)->pMethods->xRead(real(f), out, n, at);
}
// An injected failure returns before the real write, so the file keeps its old bytes.
int xWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  LUMIRA_MAYBE_FAIL(f, Write);
  return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  LUMIRA_MAYBE_FAIL(f, Truncate);
  return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
  LUMIRA_MAYBE_FAIL(f, Sync);
  return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// WAL mode maps its shared index through this call, so a fault here hits that setup; the lock,
// barrier and unmap calls below cannot be made to fail.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  LUMIRA_MAYBE_FAIL(f, ShmMap);
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
  return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

#undef LUMIRA_MAYBE_FAIL

// Version 2: shared memory, no memory-mapped reads (which would go around xRead).
const sqlite3_io_methods kMethods = {
    2,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    nullptr,
    nullptr,
};

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  WrappedFile* w = wrapped(file);
  // SQLite calls xClose after a failed open only when pMethods is set, so clearing it first lets
  // the error return below leave nothing to close.
  w->base.pMethods = nullptr;
  w->owner = owner(vfs);
  // Journals and temporary files get Any, which shouldFail matches only when the fault itself
  // names Any.
  w->kind = (flags & SQLITE_OPEN_MAIN_DB) ? FaultyVfs::File::Main
            : (flags & SQLITE_OPEN_WAL)   ? FaultyVfs::File::Wal
                                          : FaultyVfs::File::Any;
  // A file that may not be written still opens for reading; asked for writing, it opens
  // read-only, as the default VFS does with such a file.
  const bool readOnlyFile = w->owner->armed() && w->owner->failWith() == SQLITE_READONLY &&
                            w->kind == FaultyVfs::File::Main;
  // A read-only request on such a file skips shouldFail, so it is not counted and uses up neither
  // skip nor once. readOnlyFile has to be worked out beforehand, since a once fault disarms inside
  // shouldFail.
  if (!(readOnlyFile && !(flags & SQLITE_OPEN_READWRITE)) &&
      w->owner->shouldFail(FaultyVfs::Call::Open, w->kind)) {
    if (!readOnlyFile) return w->owner->failWith();
    // Only the access bits change: READWRITE with CREATE becomes READONLY, while the file type
    // bits still reach the real VFS.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, w->real(), flags, outFlags);
  // Our table goes in only once the real file is open, because its callbacks forward to that
  // file's own methods.
  if (rc == SQLITE_OK) w->base.pMethods = &kMethods;
  return rc;
}

// This and the callbacks below pass the real VFS as the first argument, not v, because its
// functions expect their own structure and pAppData.
int xDelete(sqlite3_vfs* v, const char* name, int syncDir) {
  return realVfs(v)->xDelete(realVfs(v), name, syncDir);
}
int xAccess(sqlite3_vfs* v, const char* name, int flags, int* out) {
  return realVfs(v)->xAccess(realVfs(v), name, flags, out);
}
int xFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
  return realVfs(v)->xFullPathname(realVfs(v), name, n, out);
}
void* xDlOpen(sqlite3_vfs* v, const char* name) { return realVfs(v)->xDlOpen(realVfs(v), name); }
void xDlError(sqlite3_vfs* v, int n, char* out) { realVfs(v)->xDlError(realVfs(v), n, out); }
void (*xDlSym(sqlite3_vfs* v, void* lib, const char* sym))(void) {
  return realVfs(v)->xDlSym(realVfs(v), lib, sym);
}
void xDlClose(sqlite3_vfs* v, void* lib) { realVfs(v)->xDlClose(realVfs(v), lib); }
int xRandomness(sqlite3_vfs* v, int n, char* out) {
  return realVfs(v)->xRandomness(realVfs(v), n, out);
}
int xSleep(sqlite3_vfs* v, int micros) { return realVfs(v)->xSleep(realVfs(v), micros); }
int xCurrentTime(sqlite3_vfs* v, double* out) { return realVfs(v)->xCurrentTime(realVfs(v), out); }
int xGetLastError(sqlite3_vfs* v, int n, char* out) {
  return realVfs(v)->xGetLastError(realVfs(v), n, out);
}
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
  return realVfs(v)->xCurrentTimeInt64(realVfs(v), out);
}

}  // namespace

FaultyVfs::FaultyVfs() {
  // Looked up before registering; afterwards the default would be this object, and calls would
  // forward to themselves.
  real_ = sqlite3_vfs_find(nullptr);
  if (!real_) std::abort();
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes per file, so it must cover both parts: with a 24-byte
  // WrappedFile and a real file of 120, that is 144.
  vfs_.szOsFile = static_cast<int>(sizeof(WrappedFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "lumira-faulty";
  vfs_.pAppData = this;
  vfs_.xOpen = xOpen;
  vfs_.xDelete = xDelete;
  vfs_.xAccess = xAccess;
  vfs_.xFullPathname = xFullPathname;
  vfs_.xDlOpen = xDlOpen;
  vfs_.xDlError = xDlError;
  vfs_.xDlSym = xDlSym;
  vfs_.xDlClose = xDlClose;
  vfs_.xRandomness = xRandomness;
  vfs_.xSleep = xSleep;
  vfs_.xCurrentTime = xCurrentTime;
  vfs_.xGetLastError = xGetLastError;
  vfs_.xCurrentTimeInt64 = xCurrentTimeInt64;
  // SQLite keeps the address of vfs_, not a copy, so the object must stay in place until the
  // destructor unregisters it.
  sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // The real VFS never left SQLite's list; registering it again only makes it the default once
  // more.
  sqlite3_vfs_register(real_, 1);
}

// Replaces any earlier fault and starts its skip count afresh, while the totals in calls_ and
// failures_ run on.
void FaultyVfs::fail(const Fault& f) {
  fault_ = f;
  skipped_ = 0;
  armed_ = true;
}

// Counts the call even with nothing armed, then filters by call, file and skip. With skip 2 and
// once, matching calls one and two succeed, the third fails and the fourth succeeds; without once,
// failures go on from the third until heal().
bool FaultyVfs::shouldFail(Call c, File f) {
  ++calls_[static_cast<std::size_t>(c)];
  if (!armed_ || c != fault_.call) return false;
  if (fault_.file != File::Any && fault_.file != f) return false;
  if (skipped_ < fault_.skip) {
    ++skipped_;
    return false;
  }
  // Disarming leaves fault_ as it is, so the failWith() that follows still returns this fault's
  // code.
  if (fault_.once) armed_ = false;
  ++failures_;
  return true;
}

}  // namespace test
