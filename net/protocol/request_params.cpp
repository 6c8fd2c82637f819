#include "net/protocol/request_params.h"

void RequestParams::Add(std::string_view key, const std::optional<std::string>& text) {
  if (text) {
    m_json[std::string(key)] = *text;
  } else {
    m_json[std::string(key)] = nullptr;
  }
}

void RequestParams::Add(std::string_view key, std::span<const std::int32_t> values) {
  m_json[std::string(key)] = nlohmann::ordered_json(std::vector<std::int32_t>(values.begin(), values.end()));
}

void RequestParams::Add(std::string_view key, std::span<const std::uint32_t> values) {
  m_json[std::string(key)] = nlohmann::ordered_json(std::vector<std::uint32_t>(values.begin(), values.end()));
}

std::vector<std::string> RequestParams::Keys() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : m_json.items()) out.push_back(key);
  return out;
}

std::string RequestParams::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string RequestParams::ToForm() const { return "p=" + UrlEncode(ToJson()); }
