/*
 * Turns a member's flow and its cell's barred sides into CW and CCW wall bits. For each flow, the
 * sides on both arcs between exit and entry are worked out at compile time and built into one
 * function per flow; a lookup by flow value then picks the function, which only tests masks.
 */
#include "match_engine/board/pipeline_flow.h"

#include <utility>

namespace {

// The sides on one arc of the cell's boundary, as CardinalDirectionBit bits.
// Boundary positions run in milepost order: 0 north side, 1 north-west
// corner, 2 west side, ... ; only even positions are sides.
constexpr std::uint32_t SideBitOf(int position) {
  switch (position) {
    case 0: return ToBits(CardinalDirectionBit::NORTH);
    case 2: return ToBits(CardinalDirectionBit::WEST);
    case 4: return ToBits(CardinalDirectionBit::SOUTH);
    case 6: return ToBits(CardinalDirectionBit::EAST);
    default: return 0;
  }
}

// Travelling in one direction means entering from the opposite position, hence the +4. Both end
// positions are left out: DOWN_2_DOWN exits at 4 and enters at 0, so step -1 visits 3, 2, 1 and
// yields WEST alone.
constexpr std::uint32_t ArcSides(int flow, int step) {
  const int in = static_cast<int>(FlowIn(static_cast<PipelineFlow>(flow)));
  const int out = static_cast<int>(FlowOut(static_cast<PipelineFlow>(flow)));
  const int entry = (in + 4) % 8;
  std::uint32_t sides = 0;
  for (int pos = (out + step + 8) % 8; pos != entry; pos = (pos + step + 8) % 8) sides |= SideBitOf(pos);
  return sides;
}

// Without the zero test, an arc holding only corners would count as barred whatever the flags.
constexpr bool AllBarred(std::uint32_t flags, std::uint32_t sides) { return sides != 0 && (flags & sides) == sides; }

template <int Flow>
FlowFlag DetectEntry(CardinalDirectionBit flags) {
  constexpr std::uint32_t kCw = ArcSides(Flow, -1);
  constexpr std::uint32_t kCcw = ArcSides(Flow, +1);
  const std::uint32_t bits = ToBits(flags);
  return static_cast<FlowFlag>((AllBarred(bits, kCw) ? 1u : 0u) | (AllBarred(bits, kCcw) ? 2u : 0u));
}

template <std::size_t... I>
constexpr std::array<CMatchPipelineHelper::FlowDelegate, kPipelineFlowCount> MakeTable(std::index_sequence<I...>) {
  return {&DetectEntry<static_cast<int>(I)>...};
}

constexpr auto kTable = MakeTable(std::make_index_sequence<kPipelineFlowCount>{});

static_assert(ArcSides(static_cast<int>(PipelineFlow::DOWN_2_DOWN), -1) == ToBits(CardinalDirectionBit::WEST));
static_assert(ArcSides(static_cast<int>(PipelineFlow::DOWN_2_LEFT), -1) == 0);
static_assert(ArcSides(static_cast<int>(PipelineFlow::UP_RIGHT_2_UP_LEFT), -1) ==
              (ToBits(CardinalDirectionBit::NORTH) | ToBits(CardinalDirectionBit::SOUTH) |
               ToBits(CardinalDirectionBit::EAST)));

}  // namespace

const std::array<CMatchPipelineHelper::FlowDelegate, kPipelineFlowCount>& CMatchPipelineHelper::m__pipelineFlowFunctors() {
  return kTable;
}

FlowFlag CMatchPipelineHelper::DetectFlow(PipelineFlow flow, CardinalDirectionBit flags) {
  const auto index = static_cast<std::int32_t>(flow);
  // Keeps an out-of-range flow value from indexing past the table.
  if (!IsValidPipelineFlow(index)) return FlowFlag::NONE;
  return kTable[static_cast<std::size_t>(index)](flags);
}
