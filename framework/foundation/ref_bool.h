#pragma once
// A counted on/off flag: on from its first ON until the OFF that matches the
// last one. Only those two calls answer true, so callers act on the edges.
#include <cstdint>
#include <string>

class CRefBool {
 public:
  CRefBool() = default;
  explicit CRefBool(bool on) {
    if (on) ON();
  }

  bool ON() {
    const bool wasOff = m_refCount <= 0;
    ++m_refCount;
    if (wasOff) m_isOn = true;
    return wasOff;
  }

  bool OFF() {
    if (m_refCount <= 0) return false;
    --m_refCount;
    if (m_refCount > 0) return false;
    m_isOn = false;
    return true;
  }

  void Clear() {
    m_refCount = 0;
    m_isOn = false;
  }

  bool IsON() const { return m_isOn; }
  std::int32_t RefCount() const { return m_refCount; }
  explicit operator bool() const { return m_isOn; }

  std::string ToString() const {
    return std::string("RefBool=") + (m_isOn ? "True" : "False") + "," + std::to_string(m_refCount);
  }

 private:
  std::int32_t m_refCount = 0;
  bool m_isOn = false;
};
