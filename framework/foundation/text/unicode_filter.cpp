/*
 * Decides which typed characters an input field takes. At Start the component hooks a validator
 * into its field, then turns its filter mask into a table of ranges, which is sorted only if every
 * selected range was accepted. Each typed character then goes through CodeValidate to a binary
 * search over that table. The sorted flag doubles as the ready flag: while it is unset, everything
 * is refused.
 */
#include "framework/foundation/text/unicode_filter.h"

#include <algorithm>

#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"

void CUnicode::throwInverted() { throw OpalOutOfRangeError("minCode > maxCode."); }

// ---- CUnicodeChecker -------------------------------------------------------------

bool CUnicodeChecker::RegisterRange(const CUnicode& range) {
  // Keeps the ranges disjoint, which lets Check discard half the table by comparing with a single
  // range.
  for (const CUnicode& known : m_codeTable) {
    if (known.IsIntersection(range)) return false;
  }
  m_codeTable.push_back(range);
  return true;
}

void CUnicodeChecker::Setup() {
  // An empty table stays not ready, so a mask that selects nothing refuses every character.
  if (m_codeTable.empty()) return;
  std::sort(m_codeTable.begin(), m_codeTable.end(),
            [](const CUnicode& a, const CUnicode& b) { return a.MinCode() < b.MinCode(); });
  m_sorted = true;
}

bool CUnicodeChecker::Check(std::uint16_t code) const {
  int low = 0;
  int high = static_cast<int>(m_codeTable.size()) - 1;
  while (high >= low) {
    const int middle = (low + high) / 2;
    const CUnicode& range = m_codeTable[static_cast<std::size_t>(middle)];
    if (code < range.MinCode()) {
      high = middle - 1;
    } else if (code <= range.MaxCode()) {
      return true;
    } else {
      low = middle + 1;
    }
  }
  return false;
}

void CUnicodeChecker::Clear() {
  m_codeTable.clear();
  m_sorted = false;
}

// ---- CUnicodeFilter --------------------------------------------------------------

bool CUnicodeFilter::IsValid() { return m_unicodeTable.size() == 27; }

bool CUnicodeFilter::RegisterUnicodesTo(std::uint32_t mask, CUnicodeChecker& checker) {
  bool all = true;
  const auto& ranges = m_unicodeTable;
  for (std::size_t bit = 0; bit < ranges.size(); ++bit) {
    // The call stands left of `&&` so that later ranges are still registered after a refusal. Mask
    // 168 is 8 + 32 + 128, bits 3, 5 and 7: digits, A-Z and a-z.
    if ((mask & (1u << bit)) != 0) all = checker.RegisterRange(ranges[bit]) && all;
  }
  if ((mask & (1u << 27)) != 0) all = checker.RegisterRange(CUnicode(u'#', u'#')) && all;
  if ((mask & (1u << 28)) != 0) all = checker.RegisterRange(CUnicode(u'_', u'_')) && all;
  return all;
}

// ---- UnicodeChecker ----------------------------------------------------------------

void UnicodeChecker::Awake() {
  if (CUnicodeFilter::IsValid()) return;
  OpalLog::Error("[Opal] " + GetGameObject().Name() + "." + platform::TypeName(typeid(*this)) +
                 ".Awake(): Invalid UnicodeFilter!");
}

void UnicodeChecker::Start() {
  // Once bound, a repeated Start adds no second validator and only rebuilds the table.
  if (platform::InputField* field = m_InputField.Get(); field != nullptr && !m_boundField) {
    const platform::Ref<UnicodeChecker> self(this);
    m_validatorId = field->AddValidator([self](const std::string&, int, char32_t c) -> char32_t {
      const UnicodeChecker* checker = self.Get();
      // Beyond the basic plane no range can hold the character (the ranges
      // are of 16-bit units); cutting it to 16 bits would let a stranger in.
      if (checker == nullptr || c > 0xFFFF) return U'\0';
      return checker->CodeValidate(static_cast<char16_t>(c));
    });
    m_boundField = field;
  }
  // Also drops the sorted flag, so a failed registration below leaves the checker refusing
  // everything.
  m_checker.Clear();
  if (CUnicodeFilter::RegisterUnicodesTo(static_cast<std::uint32_t>(m_Filter), m_checker)) m_checker.Setup();
}

// The field may outlive its checker: it must not keep calling a check whose
// component is gone.
void UnicodeChecker::OnDestroy() {
  // Uses the field that was bound, since SetInputField may have changed m_InputField afterwards.
  if (platform::InputField* field = m_boundField.Get()) field->RemoveValidator(m_validatorId);
  m_boundField = nullptr;
}

char16_t UnicodeChecker::CodeValidate(char16_t c) const {
  if (!m_checker.IsValid()) return 0;
  return m_checker.Check(static_cast<std::uint16_t>(c)) ? c : char16_t{0};
}
