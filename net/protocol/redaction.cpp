#include "net/protocol/redaction.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 7> kSecretKeys{"s_key",          "r_key",      "answer", "dev_pw",
                                                      "purchase_token", "payment_seq", "receipt"};
constexpr std::string_view kMask = "***";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "key" : "value"  ->  "key":"***" (any JSON string value, escapes included).
void MaskJsonMember(std::string& text, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\"";
  std::size_t at = 0;
  while ((at = text.find(quoted, at)) != std::string::npos) {
    std::size_t i = at + quoted.size();
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size() || text[i] != ':') {
      at += quoted.size();
      continue;
    }
    ++i;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size() || text[i] != '"') {
      at += quoted.size();
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    end = std::min(end, text.size());
    text.replace(i + 1, end - (i + 1), kMask);
    at = i + 1 + kMask.size();
  }
}

// key=value in a form or a query, up to the next "&".
void MaskFormField(std::string& text, std::string_view key) {
  const std::string field = std::string(key) + "=";
  std::size_t at = 0;
  while ((at = text.find(field, at)) != std::string::npos) {
    const bool starts = at == 0 || text[at - 1] == '&' || text[at - 1] == '?';
    const std::size_t value = at + field.size();
    if (!starts) {
      at = value;
      continue;
    }
    const std::size_t end = std::min(text.find('&', value), text.size());
    text.replace(value, end - value, kMask);
    at = value + kMask.size();
  }
}

void MaskLiteral(std::string& text, std::string_view secret) {
  if (secret.size() < 4) return;  // too short to tell from ordinary text
  std::size_t at = 0;
  while ((at = text.find(secret, at)) != std::string::npos) {
    text.replace(at, secret.size(), kMask);
    at += kMask.size();
  }
}

}  // namespace

std::span<const std::string_view> Redaction::SecretKeys() { return kSecretKeys; }

std::string Redaction::Redact(std::string_view text, std::span<const std::string> secrets) {
  std::string out(text);
  for (const std::string& s : secrets) MaskLiteral(out, s);
  for (const std::string_view key : kSecretKeys) {
    MaskJsonMember(out, key);
    MaskFormField(out, key);
  }
  return out;
}

std::string Redaction::Cap(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...(cut)";
}
