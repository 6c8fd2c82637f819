#pragma once
// The application's data folder: `--data-dir`, else $POMELO_DATA_DIR, else
// $XDG_DATA_HOME/pomelo, else ~/.local/share/pomelo.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Storage {
 public:
  static std::filesystem::path DataDir();
  // Overrides the environment (the `--data-dir` option, tests).
  static void SetDataDir(std::filesystem::path dir);
  static void ClearDataDirOverride();

  // Writes a temporary file of its own (a unique name in the same folder),
  // flushed to disk, then renamed over the target, and flushes the folder:
  // readers see the old or the new file, never a cut one, even while
  // another process writes the same file. Creates missing folders. Answers
  // false (and logs) on failure and leaves no temporary file behind.
  //
  // `Flush::Kernel` leaves out both flushes: the replacement is still
  // atomic for every reader and survives the writer being killed at any
  // point (the kernel holds what was written), but a power cut may bring
  // back the file before it; a write then costs no device round trip.
  // `Flush::DeviceButFolder` flushes the text before the rename and leaves
  // the folder to the caller (`SyncFolder`), who flushes a folder once for
  // every file it replaced there: the replacement is durable only then.
  enum class Flush { Device, DeviceButFolder, Kernel };
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, Flush flush = Flush::Device);
  // The same, with no log line: a failure's line goes to `error` (the save
  // queue's writer thread, which may not log, hands it to the main thread).
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes, Flush flush, std::string* error);
  // Flushes the folder's entries (the renames made in it) to the device;
  // a failure's line goes to `error`.
  static bool SyncFolder(const std::filesystem::path& folder, std::string* error);
  static std::optional<std::string> ReadAll(const std::filesystem::path& file);
  // The same, with why a file that exists could not be read in `error`
  // ("Permission denied", "Is a directory"); a missing file is none with
  // `*missing` set.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string* error, bool* missing);
  // Creates the missing folders of `dir`, each readable by its owner only
  // (0700), like the files written in them; false with the reason in
  // `error` when one cannot be made.
  static bool CreateFolders(const std::filesystem::path& dir, std::string* error);
  // Whether a file can be made in `dir` (made and removed again); the
  // reason in `error` when not.
  static bool CanWriteIn(const std::filesystem::path& dir, std::string* error);
  // How many files WriteAtomic has replaced in this process (any thread):
  // a reader that keeps what it read knows whether the process wrote since.
  static std::uint64_t Replacements();
  // Whether `name` is one of WriteAtomic's temporary files.
  static bool IsTemporaryName(std::string_view name);
  // Removes every temporary file under `dir` (symlinks are not followed);
  // answers how many went. Only for a folder no writer is using.
  static int RemoveTemporaries(const std::filesystem::path& dir);
};

// Copies of a data file that is about to be replaced. No earlier copy is
// ever overwritten or renamed, so a copy keeps the name its log line gave
// it: the first copy is "<file><suffix>", a later one the first free
// "<file><suffix>.N" (N from 1).
//
// The first free name of that row for `path`: `path` itself, else
// "<path>.N".
std::filesystem::path NextFreeNumbered(const std::filesystem::path& path);
// Copies `file` to the next free "<file><suffix>[.N]"; the copy's path, or
// empty (with a warning line) when it failed. A symlink is kept as the
// link itself, never as a copy of what it points to.
std::filesystem::path KeepNumberedCopy(const std::filesystem::path& file, std::string_view suffix);

// A data file that exists and cannot be read (no permission, a folder in
// its place): its reader may not start afresh, or the next save would
// replace the player's progress with a new record. The reader raises the
// fault; from then on nothing is written, copied or renamed in any folder
// (`Storage::WriteAtomic` and the kept copies refuse, the save queue drops
// what it is given) and the game stops in words. The first line is kept
// and logged; later ones are dropped. Any thread may ask; main thread
// raises.
class StorageFault {
 public:
  static void Raise(const std::string& line);
  static bool Raised();
  // The first fault's line (empty when none).
  static std::string Line();
  // A new run (the game's start) or a test's end.
  static void Clear();
};

// A data file whose reader may refuse what it holds. A file that cannot be
// read is logged in one line and kept until the first write, which copies
// it to "<name>.bad" (numbered like every kept copy, KeepNumberedCopy)
// before writing the new file: nothing in it is lost, however often it
// breaks.
class GuardedFile {
 public:
  using Reader = std::function<bool(std::string_view text, std::string* error)>;

  // Reads `file` through `read` (a missing file is not an error: nothing is
  // read). `owner` names the reader in the log line. Answers whether the
  // reader took the text.
  bool Load(std::filesystem::path file, std::string_view owner, const Reader& read);
  // Sets a refused file aside first, then writes atomically.
  bool Write(std::string_view bytes);
  const std::filesystem::path& File() const { return m_file; }

 private:
  std::filesystem::path m_file;
  std::string m_owner;
  bool m_setAside = false;
};

// Holds the data folder for one process: an exclusive lock on the folder
// itself, kept until the holder goes (or the process ends, however it ends,
// so a dead process never blocks). A second holder of the same folder, in
// this process or another, is refused, whatever path names it (a trailing
// slash, a symlink): the lock belongs to the folder, and no file in it can
// be deleted to lift it.
//
// Once held, the temporary files that writers killed mid-write left in the
// folder (and its subfolders) are removed: no live writer can own them.
class DataDirLock {
 public:
  // The lock, or none and a one-line reason in `error`.
  static std::optional<DataDirLock> Acquire(const std::filesystem::path& dir, std::string* error);

  DataDirLock(DataDirLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace platform
