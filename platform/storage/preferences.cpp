/*
 * Holds the preferences as a typed map in memory and rewrites the whole file on a change. Getters
 * and setters go through Loaded, which reads the file on first use or when the data folder has
 * moved; Set and DeleteKey then edit the map, and Save turns it back into text. Parse and Write
 * touch no shared state. The store has no lock, so calls must come from one thread at a time.
 */
#include "platform/storage/preferences.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace platform {
namespace {

struct Store {
  bool loaded = false;
  GuardedFile file;
  Preferences::Map values;
};

Store& TheStore() {
  static Store store;
  return store;
}

Store& Loaded() {
  Store& s = TheStore();
  const std::filesystem::path file = Storage::DataDir() / Preferences::kFileName;
  // The path is compared too, so a new data folder is picked up without Reload.
  if (s.loaded && s.file.File() == file) return s;
  s.loaded = true;
  // Cleared first, so keys from the previous folder cannot linger when the new text does not
  // parse.
  s.values.clear();
  s.file.Load(file, "Preferences", [&s](std::string_view text, std::string* error) {
    std::optional<Preferences::Map> values = Preferences::Parse(text, error);
    if (values) s.values = std::move(*values);
    return values.has_value();
  });
  return s;
}

bool Save(Store& s) { return s.file.Write(Preferences::Write(s.values)); }

bool Set(std::string_view key, Preferences::Value value) {
  Store& s = Loaded();
  // The map's std::less<> allows a search by string_view; a std::string is built only for a new
  // key.
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    // The entry takes the new value's type: after SetString on an integer key, GetInt answers its
    // fallback.
    it->second = std::move(value);
  } else {
    s.values.emplace(std::string(key), std::move(value));
  }
  return Save(s);
}

template <class T>
const T* Find(std::string_view key) {
  const Store& s = Loaded();
  auto it = s.values.find(key);
  // get_if gives null when the stored type differs, so a key holding the float 2.0 counts as
  // missing for GetInt; nothing is converted.
  return it != s.values.end() ? std::get_if<T>(&it->second) : nullptr;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
  const int* v = Find<int>(key);
  return v != nullptr ? *v : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const float* v = Find<float>(key);
  return v != nullptr ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const std::string* v = Find<std::string>(key);
  return v != nullptr ? *v : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) { return Loaded().values.find(key) != Loaded().values.end(); }

bool Preferences::SetInt(std::string_view key, int value) { return Set(key, value); }
bool Preferences::SetFloat(std::string_view key, float value) {
  // JSON has no infinity or NaN: written, it would spoil the whole file.
  if (!std::isfinite(value)) {
    Log::Error("[Platform] Preferences: \"" + std::string(key) + "\" is not a finite number; not stored");
    return false;
  }
  return Set(key, value);
}
bool Preferences::SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

bool Preferences::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  // An absent key is already the wanted result, so the file is not rewritten.
  if (it == s.values.end()) return true;
  s.values.erase(it);
  return Save(s);
}

void Preferences::Reload() { TheStore() = Store{}; }

std::optional<Preferences::Map> Preferences::Parse(std::string_view text, std::string* error) {
  // The false turns exceptions off: malformed text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error != nullptr) *error = "not a JSON object";
    return std::nullopt;
  }
  Map values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) {
      // Unsigned first: a huge unsigned read as signed would wrap.
      const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                   : value.get<std::int64_t>() >= INT32_MIN &&
                                                         value.get<std::int64_t>() <= INT32_MAX;
      // For example 3000000000 exceeds 2147483647, so the whole text is refused, not just this
      // key.
      if (!fits) {
        if (error != nullptr) *error = "\"" + key + "\" is out of the integer range";
        return std::nullopt;
      }
      values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    } else if (value.is_number_float()) {
      // 1e39 fits a double but not a float, whose limit is about 3.4e38, so the check below
      // refuses it.
      const float f = value.get<float>();
      if (!std::isfinite(f)) {
        if (error != nullptr) *error = "\"" + key + "\" is out of the number range";
        return std::nullopt;
      }
      values.emplace(key, f);
    } else if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else {
      if (error != nullptr) *error = "\"" + key + "\" is neither a number nor a string";
      return std::nullopt;
    }
  }
  return values;
}

std::string Preferences::Write(const Map& values) {
  // Starting from an object makes an empty map come out as {}; a default json value would be null,
  // which Parse refuses.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    // A float widens to double exactly, so it reads back unchanged, and 2.0f is written as 2.0,
    // which keeps it a float on the next load.
    std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
  }
  // A string set from outside that is not UTF-8 is written with
  // replacement characters rather than failing the whole file.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
