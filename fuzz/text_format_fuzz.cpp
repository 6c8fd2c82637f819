// Format strings (numbered holes and specifiers, as localised texts carry
// them) and rich-text labels (tags read while lines are broken). A bad
// format answers its own text with one error line; any label breaks into
// lines that cover it in order.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text/format.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_lines.h"

POMELO_FUZZ_QUIET_LOG

namespace {

void FormatEveryKind(std::string_view format) {
  using namespace std::chrono;
  const sys_seconds date = sys_days{year{2024} / 2 / 29} + hours{13} + minutes{5};
  const std::vector<platform::FormatArg> args = {
      platform::FormatArg(-1234567), platform::FormatArg(18446744073709551615ull), platform::FormatArg(-0.125),
      platform::FormatArg(3.5e300),  platform::FormatArg(1.5f),                    platform::FormatArg(true),
      platform::FormatArg("text"),   platform::FormatArg(minutes{-90} + seconds{7}), platform::FormatArg(date)};
  (void)platform::FormatArgs(format, args);
  // The text as the specifier of each kind of value.
  for (const platform::FormatArg& arg : args) (void)platform::FormatValue(arg, format.substr(0, 64));
}

void BreakLabel(std::string_view text) {
  std::vector<platform::TextLine> lines;
  const auto advance = [](char32_t cp, const platform::RichState& state) {
    return static_cast<float>(state.Size(10)) * (cp < 0x80 ? 0.5f : 1.0f);
  };
  for (const float width : {0.0f, 37.0f}) {
    platform::BreakLines(text, true, 1.5f, width, advance, lines);
    std::size_t at = 0;
    for (const platform::TextLine& line : lines) {
      if (line.end < at || line.next < line.end || line.next > text.size()) std::abort();
      at = line.next;
    }
  }
  platform::RichState state;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t tag = platform::ReadRichTag(text.substr(at), state, 2.0f);
    if (tag > text.size() - at) std::abort();
    if (state.colorDepth < 0 || state.colorDepth > 8 || state.sizeDepth < 0 || state.sizeDepth > 8) std::abort();
    at += tag == 0 ? 1 : tag;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  FormatEveryKind(text);
  BreakLabel(text);
  return 0;
}
