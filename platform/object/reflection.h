#pragma once
// Field reflection. A type lists its authored fields once:
//
//   class Spinner : public platform::Component {
//     float m_speed = 1.0f;
//     platform::Ref<platform::GameObject> m_target;
//     FIELDS(m_speed, m_target)
//   };
//
// From that list come reading from JSON (content), re-pointing of `Ref<T>`
// fields when a tree is cloned, and dumps. Plain structs use the same macro
// and nest inside fields; `std::vector` of any field type is a list.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Object;
class RefBase;
template <class T>
class Ref;
class FieldVisitor;

enum class FieldKind : std::uint8_t {
  Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Enum, Ref, List, Struct
};

struct FieldRef;

struct ListOps {
  std::size_t (*size)(const void* list);
  void (*resize)(void* list, std::size_t n);
  FieldRef (*element)(void* list, std::size_t i);
};

// A type-erased view of one field: its kind, where it lives, and what the
// readers and writers need to know about its representation.
struct FieldRef {
  FieldKind kind = FieldKind::Int;
  void* ptr = nullptr;
  std::uint8_t size = 0;     // Int / Enum / Float: bytes
  bool isSigned = true;      // Int / Enum
  bool (*refAccepts)(const Object*) = nullptr;  // Ref: the target type's check
  const std::type_info* refType = nullptr;      // Ref: the target type
  const ListOps* list = nullptr;                // List
  void (*visitStruct)(void* self, FieldVisitor& visitor) = nullptr;  // Struct

  std::int64_t GetInt() const;
  void SetInt(std::int64_t value) const;
  double GetFloat() const;
  void SetFloat(double value) const;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view name, const FieldRef& field) = 0;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };

template <class T>
FieldRef MakeFieldRef(T& value);

template <class T>
struct VectorOps {
  static std::size_t Size(const void* l) { return static_cast<const T*>(l)->size(); }
  static void Resize(void* l, std::size_t n) { static_cast<T*>(l)->resize(n); }
  static FieldRef Element(void* l, std::size_t i) {
    auto& vec = *static_cast<T*>(l);
    if constexpr (std::is_same_v<typename T::value_type, bool>) {
      static_assert(!sizeof(T), "std::vector<bool> cannot be a field; use std::vector<std::uint8_t>");
    } else {
      return MakeFieldRef(vec[i]);
    }
  }
  static inline const ListOps ops{&Size, &Resize, &Element};
};

template <class TTarget>
bool RefAccepts(const Object* o);

template <class T>
FieldRef MakeFieldRef(T& value) {
  FieldRef f;
  f.ptr = &value;
  if constexpr (std::is_same_v<T, bool>) {
    f.kind = FieldKind::Bool;
  } else if constexpr (std::is_enum_v<T>) {
    f.kind = FieldKind::Enum;
    f.size = sizeof(T);
    f.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
  } else if constexpr (std::is_integral_v<T>) {
    f.kind = FieldKind::Int;
    f.size = sizeof(T);
    f.isSigned = std::is_signed_v<T>;
  } else if constexpr (std::is_floating_point_v<T>) {
    f.kind = FieldKind::Float;
    f.size = sizeof(T);
  } else if constexpr (std::is_same_v<T, std::string>) {
    f.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    f.kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    f.kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    f.kind = FieldKind::Vec4;
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    f.kind = FieldKind::Quat;
  } else if constexpr (IsRef<T>::value) {
    f.kind = FieldKind::Ref;
    f.refAccepts = &RefAccepts<typename IsRef<T>::Target>;
    f.refType = &typeid(typename IsRef<T>::Target);
  } else if constexpr (IsVector<T>::value) {
    f.kind = FieldKind::List;
    f.list = &VectorOps<T>::ops;
  } else if constexpr (HasVisitFields<T>) {
    f.kind = FieldKind::Struct;
    f.visitStruct = [](void* self, FieldVisitor& v) { static_cast<T*>(self)->VisitFields(v); };
  } else {
    static_assert(!sizeof(T), "unsupported field type");
  }
  return f;
}

// The member names of a field list ("m_a, m_b, m_c"), split once when the
// program is built: a type's fields are visited for every object built,
// copied or read, and splitting the text at each visit was a visible share
// of a stage's set-up.
constexpr bool IsNameSpace(char c) { return c == ' ' || c == '\n' || c == '\t'; }

constexpr std::size_t CountNames(std::string_view names) {
  std::size_t count = 1;
  for (const char c : names) count += c == ',' ? 1 : 0;
  return count;
}

template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view names) {
  std::array<std::string_view, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    while (!name.empty() && IsNameSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsNameSpace(name.back())) name.remove_suffix(1);
    out[i] = name;
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  }
  return out;
}

template <std::size_t N, class... T>
void VisitFieldList(FieldVisitor& visitor, const std::array<std::string_view, N>& names, T&... members) {
  static_assert(N == sizeof...(T), "one name a member");
  std::size_t i = 0;
  (visitor.Visit(names[i++], MakeFieldRef(members)), ...);
}

}  // namespace detail

// Collects a type's fields as (name, FieldRef) pairs.
struct NamedField {
  std::string_view name;
  FieldRef field;
};

class FieldCollector : public FieldVisitor {
 public:
  void Visit(std::string_view name, const FieldRef& field) override { fields.push_back({name, field}); }
  std::vector<NamedField> fields;
};

}  // namespace platform

// One macro serves components (where it overrides Object::VisitFields) and
// plain rows and records (where nothing is overridden), so it cannot say
// `override`; clang's warning about the missing word is quietened for it alone.
#if defined(__clang__)
#define POMELO_FIELDS_BEGIN_ \
  _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define POMELO_FIELDS_END_ _Pragma("clang diagnostic pop")
#else
#define POMELO_FIELDS_BEGIN_
#define POMELO_FIELDS_END_
#endif

#define FIELDS(...)                                                            \
 public:                                                                      \
  POMELO_FIELDS_BEGIN_                                                         \
  void VisitFields(::platform::FieldVisitor& fields_visitor_) {               \
    static constexpr auto fields_names_ =                                      \
        ::platform::detail::SplitNames<::platform::detail::CountNames(#__VA_ARGS__)>(#__VA_ARGS__); \
    ::platform::detail::VisitFieldList(fields_visitor_, fields_names_, __VA_ARGS__); \
  }                                                                            \
  POMELO_FIELDS_END_
