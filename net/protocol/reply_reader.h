#pragma once
// Reads a JSON reply into a record through the record's `Visit` list:
// a key fills the field of the same name, a missing key (or null) leaves
// the default, unknown keys are ignored, nested objects fill nested
// records and arrays fill lists. A value that does not fit its field (a
// text where a number belongs, a negative or too large number, a fraction)
// fails the whole read with a message naming the path, and so does a
// successful reply without a key its record requires (reply_records.h).
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/json_read.h"

namespace reply_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class V, class T>
void VisitRecord(V& visitor, T& record);

class Reader {
 public:
  Reader(const nlohmann::json& object, std::string path, std::string* error)
      : m_object(object), m_path(std::move(path)), m_error(error) {}

  template <class T>
  void operator()(const char* key, T& field) {
    if (!m_error->empty()) return;
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null()) return;
    Read(*it, field, m_path + "." + key);
  }

  template <class T>
  static void Read(const nlohmann::json& j, T& field, const std::string& path, std::string* error) {
    Reader r(j, path, error);
    r.Read(j, field, path);
  }

 private:
  template <class T>
  void Read(const nlohmann::json& j, T& field, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return Fail(path, "a boolean");
      field = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      ReadInteger(j, field, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return Fail(path, "a text");
      field = j.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
      typename T::value_type value{};
      Read(j, value, path);
      if (m_error->empty()) field = std::move(value);
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) return Fail(path, "an array");
      T list(j.size());
      for (std::size_t i = 0; i < j.size() && m_error->empty(); ++i) {
        if (!j[i].is_null()) Read(j[i], list[i], path + "[" + std::to_string(i) + "]");
      }
      if (m_error->empty()) field = std::move(list);
    } else {
      if (!j.is_object()) return Fail(path, "an object");
      Reader nested(j, path, m_error);
      VisitRecord(nested, field);
    }
  }

  template <class T>
  void ReadInteger(const nlohmann::json& j, T& field, const std::string& path) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return Fail(path, "a number in range");
      field = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
        return Fail(path, "a number in range");
      }
      field = static_cast<T>(v);
    } else {
      Fail(path, std::is_signed_v<T> ? "an integer" : "an unsigned integer");
    }
  }

  void Fail(const std::string& path, const char* expected) {
    if (m_error->empty()) *m_error = path + ": expected " + expected;
  }

  const nlohmann::json& m_object;
  std::string m_path;
  std::string* m_error;
};

// A record lists its keys through its own `Visit`, or, for a record owned
// elsewhere, through a free `VisitReply(visitor, record)` found by ADL.
template <class V, class T>
void VisitRecord(V& visitor, T& record) {
  if constexpr (requires { record.Visit(visitor); }) {
    record.Visit(visitor);
  } else {
    VisitReply(visitor, record);
  }
}

class KeyCollector {
 public:
  template <class T>
  void operator()(const char* key, T&) {
    keys.emplace_back(key);
  }
  std::vector<std::string> keys;
};

}  // namespace reply_detail

// The keys a record cannot be used without (its `kRequiredKeys`), in order;
// empty for a record that names none.
template <class T>
std::vector<std::string> RequiredKeysOf() {
  if constexpr (requires { T::kRequiredKeys; }) {
    return std::vector<std::string>(std::begin(T::kRequiredKeys), std::end(T::kRequiredKeys));
  } else {
    return {};
  }
}

// Reads a JSON object into `out`. On failure answers false with `error` set
// (and `out` partly filled: callers discard it). A successful reply (code
// 0) missing a key of the record's `kRequiredKeys` (or carrying it as null)
// fails with "reply.<key>: missing, the reply cannot be used".
template <class T>
bool ReadReplyJson(const nlohmann::json& j, T& out, std::string* error) {
  std::string message;
  if (!j.is_object()) {
    message = "reply: expected an object";
  } else {
    reply_detail::Reader::Read(j, out, "reply", &message);
  }
  if constexpr (requires { T::kRequiredKeys; out.err_code; }) {
    if (message.empty() && out.err_code == 0) {
      for (const char* key : T::kRequiredKeys) {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null()) {
          message = std::string("reply.") + key + ": missing, the reply cannot be used";
          break;
        }
      }
    }
  }
  if (error != nullptr) *error = message;
  return message.empty();
}

template <class T>
bool ReadReply(std::string_view body, T& out, std::string* error) {
  nlohmann::json j;
  if (const std::string bad = platform::ParseJson(body, j); !bad.empty()) {
    if (error != nullptr) *error = "reply: " + bad;
    return false;
  }
  return ReadReplyJson(j, out, error);
}

// The keys a record reads, in order.
template <class T>
std::vector<std::string> KeysOf() {
  T record{};
  reply_detail::KeyCollector c;
  reply_detail::VisitRecord(c, record);
  return c.keys;
}
