// The level check of every shipped stage: each row of the regular, witch
// and favour stage tables played headless by the hint search's move over a
// fixed set of seeds (20 unless told), printing the table of win rates and
// mean turns left (markdown, as content/boards/README.md keeps it). A
// stage fails the check when it is won in fewer than one seed in five or
// never lost; the exit status is 1 when any does.
//
//   bench_match_ladder [--seeds N] [--only SCENE]... [--verbose 1]
// (--verbose: what each goal still asked for in every lost play, the
// score of every play of a score stage)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "tests/match/modes/ladder_kit.h"

int main(int argc, char** argv) {
  int seeds = 20;
  std::set<std::string> only;
  bool verbose = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seeds") == 0) seeds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--only") == 0) only.insert(argv[i + 1]);
    if (std::strcmp(argv[i], "--verbose") == 0) verbose = std::atoi(argv[i + 1]) != 0;
  }
  int faults = 0;
  std::printf("| stage | win rate | mean turns left |\n|---|---|---|\n");
  for (const ladder_kit::Table& table : ladder_kit::Tables()) {
    for (const CPersistentMatchStageData& row : ladder_kit::Rows(table)) {
      if (!only.empty() && only.count(row.m_sceneName) == 0) continue;
      const ladder_kit::Record record = ladder_kit::PlaySeeds(table, row, seeds);
      std::string verdict;
      if (!record.failure.empty()) {
        verdict = " FAILED: " + record.failure;
      } else if (record.wins * 5 < record.plays) {
        verdict = " TOO HARD";
      } else if (record.wins == record.plays) {
        verdict = " TOO EASY";
      }
      if (!verdict.empty()) ++faults;
      std::printf("%s%s\n", ladder_kit::Line(record).c_str(), verdict.c_str());
      if (verbose && !record.goalsLeft.empty()) std::printf("    goals left when lost:%s\n", record.goalsLeft.c_str());
      std::fflush(stdout);
    }
  }
  return faults == 0 ? 0 : 1;
}
