#pragma once
// What content files were read into, kept for the whole process: every
// runtime (and every load in one) that reads the same unchanged file gets
// the same immutable value instead of reading and parsing it again.
//
//   ContentCache::Get<T>(file, build, &error)
//
// `build` turns the file's text into a T (a parsed document, a catalogue's
// entries, a table) or answers why not; the value is shared read-only
// (`std::shared_ptr<const T>`), so callers copy or instantiate from it and
// never change it. One file may be kept as several kinds of value (each
// kind is built by its own reader).
//
// Identity: a kept value is answered while the file's device, inode, size
// and modification time are those it was built from. Change watches on the
// file and the folders above it spare that check while nothing has changed
// since the last one; a file that cannot be watched is checked every read. File times advance in
// coarse steps, so a file rewritten within a step of its last change could
// keep its time and size: for such a recent file the text is read again and
// compared (by length and hash) with the one the value was built from, and
// only the parse is saved; once the file has stayed unchanged past the
// step the identity alone is trusted.
//
// Failures are never kept: a file that cannot be read or that `build`
// refuses answers null with the one error line of that reader (and drops
// any value kept for it), so the next read tries again and says again what
// is wrong.
//
// Memory: values are counted by the size of the text they were built from;
// past `Budget()` (64 MiB unless set) the least recently used go. A value
// still held by a caller lives on with that holder.
//
// Main thread only, like every other engine object.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class ContentCache {
 public:
  // The error of a file that is missing or cannot be read.
  static constexpr std::string_view kUnreadable = "cannot be read";

  // Builds the value from the text; answers "" on success, else the error
  // text the caller's reader reports (without the file in front).
  template <class T>
  using Builder = std::function<std::string(std::string_view text, T& out)>;

  // The value of `file` built by `build`, kept or built now. On failure null,
  // with `*error` = `kUnreadable` or build's error; the caller puts the
  // file in front as its reader always has.
  template <class T>
  static std::shared_ptr<const T> Get(const std::filesystem::path& file, const Builder<T>& build, std::string* error) {
    std::shared_ptr<const void> value = GetErased(
        file, std::type_index(typeid(T)),
        [&build](std::string_view text, std::string* why) -> std::shared_ptr<const void> {
          auto out = std::make_shared<T>();
          *why = build(text, *out);
          if (!why->empty()) return nullptr;
          return std::shared_ptr<const void>(std::move(out));
        },
        error);
    return std::static_pointer_cast<const T>(value);
  }

  // A file's JSON as `ParseJson` reads it, for readers that go on from the
  // parsed document; and a file's bytes, for files every runtime reads
  // again unchanged (a template's clips, pictures).
  static std::shared_ptr<const nlohmann::json> Json(const std::filesystem::path& file, std::string* error);
  static std::shared_ptr<const std::string> Bytes(const std::filesystem::path& file, std::string* error);

  // A stretch of reads that takes in the change queue once, at its first
  // read, instead of at every read (a frame, a stage's set-up): a change
  // made before the pass began is seen by every read in it, and so is one
  // made in it through `Storage::WriteAtomic`; one made otherwise while the
  // pass runs is seen by the reads after it. Passes nest; outside every
  // pass each read takes the queue in first.
  class Pass {
   public:
    Pass();
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
  };

  // Drops every kept value (holders keep theirs).
  static void Clear();
  static void SetBudget(std::size_t bytes);
  static std::size_t Budget();

  struct Stats {
    std::size_t values = 0;
    std::size_t bytes = 0;   // text the kept values were built from
    std::uint64_t builds = 0;
    std::uint64_t hits = 0;
    std::uint64_t checks = 0;  // reads that asked the file system for the file's identity
    std::uint64_t drains = 0;  // reads of the change queue
  };
  static Stats GetStats();

 private:
  using ErasedBuild = std::function<std::shared_ptr<const void>(std::string_view text, std::string* error)>;
  static std::shared_ptr<const void> GetErased(const std::filesystem::path& file, std::type_index kind,
                                               const ErasedBuild& build, std::string* error);
};

}  // namespace platform
