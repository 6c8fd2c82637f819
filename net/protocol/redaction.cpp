#include "net/protocol/redaction.h"

#include <array>

#include <algorithm>
#include <cctype>

namespace {

// The names whose values are secret, exactly as the protocol spells them;
// any other name holding one of `kSecretWords` is secret too, whoever wrote
// it (a server echoing a store's "purchaseToken", "receipts", a
// "password"), and in any case.
constexpr std::array<std::string_view, 7> kSecretKeys{"s_key",          "r_key",      "answer", "dev_pw",
                                                      "purchase_token", "payment_seq", "receipt"};
constexpr std::array<std::string_view, 6> kSecretWords{"token", "password", "passwd", "secret", "receipt", "signature"};
constexpr std::string_view kMask = "***";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

enum class Secrecy { None, ProtocolKey, ByWord };

// A protocol key without a secret word ("answer", "s_key") is an ordinary
// word in prose too: only its JSON member and its form field are secret.
Secrecy SecrecyOf(std::string_view name) {
  const std::string lower = Lower(name);
  if (std::any_of(kSecretWords.begin(), kSecretWords.end(),
                  [&lower](std::string_view word) { return lower.find(word) != std::string::npos; })) {
    return Secrecy::ByWord;
  }
  if (std::find(kSecretKeys.begin(), kSecretKeys.end(), lower) != kSecretKeys.end()) return Secrecy::ProtocolKey;
  return Secrecy::None;
}

// Every name (a run of letters, digits, '_' and '-', quoted or not)
// followed by ':' or '=' is a member or a field; a secret one's value goes:
// a quoted value up to its closing quote, else up to the next separator.
void MaskSecretMembers(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsNameCharacter(text[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < text.size() && IsNameCharacter(text[i])) ++i;
    const Secrecy secrecy = SecrecyOf(std::string_view(text).substr(begin, i - begin));
    if (secrecy == Secrecy::None) continue;
    const bool quoted = begin > 0 && i < text.size() && text[begin - 1] == '"' && text[i] == '"';
    const bool fieldStart = begin == 0 || text[begin - 1] == '&' || text[begin - 1] == '?';
    std::size_t at = i;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size() || (text[at] != ':' && text[at] != '=')) continue;
    if (secrecy == Secrecy::ProtocolKey && !(quoted && text[at] == ':') && !(fieldStart && text[at] == '=')) continue;
    ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    // An object or an array: its own members are checked by their names.
    if (at < text.size() && (text[at] == '{' || text[at] == '[')) continue;
    std::size_t value = at;
    std::size_t end = at;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
      const char quote = text[at];
      value = end = at + 1;
      while (end < text.size() && text[end] != quote) end += text[end] == '\\' ? 2 : 1;
      end = std::min(end, text.size());
    } else {
      while (end < text.size() && !IsSpace(text[end]) && std::string_view("&,;}]").find(text[end]) == std::string_view::npos) {
        ++end;
      }
    }
    if (end > value) text.replace(value, end - value, kMask);
    i = value + kMask.size();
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
  MaskSecretMembers(out);
  return out;
}

std::string Redaction::Cap(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...(cut)";
}
