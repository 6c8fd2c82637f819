#pragma once
// Marks for the authoring editor; they change nothing at run time.
#include <string>
#include <vector>

#include "platform/text/enum_traits.h"

// Labels the elements of an array field with the names of an enumeration's
// members, in declaration order.
class LabeledArrayAttribute {
 public:
  template <class TEnum>
  static LabeledArrayAttribute Of() {
    std::vector<std::string> names;
    for (const std::string_view name : platform::EnumTraits<TEnum>::Names()) names.emplace_back(name);
    return LabeledArrayAttribute(std::move(names));
  }

  const std::vector<std::string> m_Names;

 private:
  explicit LabeledArrayAttribute(std::vector<std::string> names) : m_Names(std::move(names)) {}
};

// Shows a field without letting it be edited.
class ReadOnlyAttribute {};
