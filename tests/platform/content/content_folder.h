#pragma once
// A content folder written by a test: files with their catalogue entries
// (size and hash computed), and helpers for the file kinds loads read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/sha256.h"

class ContentFolder {
 public:
  explicit ContentFolder(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_root = std::filesystem::temp_directory_path() /
             ("pomelo-" + tag + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "content");
  }
  ~ContentFolder() { std::filesystem::remove_all(m_root); }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  const std::filesystem::path& Root() const { return m_root; }
  std::filesystem::path Content() const { return m_root / "content"; }
  std::filesystem::path Cache() const { return m_root / "cache"; }

  // A file and its entry; a remote entry's file is only described here (the
  // test serves the bytes).
  nlohmann::json& Add(const std::string& address, const std::string& type, const std::string& file,
                      const std::string& bytes, std::vector<std::string> labels = {}, bool remote = false) {
    if (!remote) Write(file, bytes);
    nlohmann::json e = {{"address", address}, {"type", type}, {"file", file}, {"labels", labels},
                        {"size", bytes.size()}, {"hash", platform::Sha256Hex(bytes)}};
    if (remote) e["remote"] = true;
    m_entries.push_back(e);
    return m_entries.back();
  }
  // New bytes for an entry added before, its size and hash kept in step.
  void Rewrite(const std::string& address, const std::string& bytes) {
    for (nlohmann::json& e : m_entries) {
      if (e["address"] != address) continue;
      Write(e["file"].get<std::string>(), bytes);
      e["size"] = bytes.size();
      e["hash"] = platform::Sha256Hex(bytes);
    }
  }
  void Write(const std::string& file, const std::string& bytes) const {
    const auto path = Content() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  nlohmann::json Catalog(const std::string& remoteBase = {}) const {
    nlohmann::json doc = {{"entries", m_entries}};
    if (!remoteBase.empty()) doc["remoteBase"] = remoteBase;
    return doc;
  }
  void Save(const std::string& remoteBase = {}) const { Write("catalog.json", Catalog(remoteBase).dump()); }

  // A template of one root object with the given components and children.
  static std::string Template(const std::string& name, const std::vector<std::string>& components = {},
                              const std::vector<std::string>& children = {}) {
    nlohmann::json root = {{"name", name}, {"components", nlohmann::json::array()}, {"children", nlohmann::json::array()}};
    for (const auto& c : components) root["components"].push_back({{"type", c}});
    for (const auto& c : children) root["children"].push_back({{"name", c}});
    return nlohmann::json{{"objects", {root}}}.dump();
  }

  // A 16-bit PCM WAVE file of silence.
  static std::string Wav(int frequency, int channels, int frames) {
    auto le = [](std::uint32_t v, int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
      return s;
    };
    const auto data = static_cast<std::uint32_t>(frames * channels * 2);
    std::string s = "RIFF" + le(36 + data, 4) + "WAVE";
    s += "fmt " + le(16, 4) + le(1, 2) + le(static_cast<std::uint32_t>(channels), 2) +
         le(static_cast<std::uint32_t>(frequency), 4) + le(static_cast<std::uint32_t>(frequency * channels * 2), 4) +
         le(static_cast<std::uint32_t>(channels * 2), 2) + le(16, 2);
    s += "data" + le(data, 4) + std::string(data, '\0');
    return s;
  }

  // The first bytes of a PNG: enough for its size to be read.
  static std::string Png(int width, int height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    auto word = [&](int v) {
      for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    word(width);
    word(height);
    s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return s;
  }

 private:
  std::filesystem::path m_root;
  nlohmann::json m_entries = nlohmann::json::array();
};
