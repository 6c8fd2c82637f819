#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for SECONDS each over its seed corpus:
# shipped files from content/ and the small seeds under fuzz/seeds/. Each
# target grows its own corpus in BUILD_DIR/corpus/<name>; a crash leaves its
# input in BUILD_DIR/crashes/ and fails the run.
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [NAME...]
set -uo pipefail

build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

# name: seed files and folders, relative to the repo root.
declare -A seeds=(
  [catalog]="content/catalog.json fuzz/seeds/catalog"
  [object_tree]="content/scenes content/ui content/localization/game_config.json"
  [stage_board]="content/boards"
  [content_table]="content/tables/preload content/tables/remote"
  [localization]="content/localization/game_english.json content/localization/game_japanese.json
                  content/localization/sys_english.json content/localization/sys_japanese.json content/tables/text"
  [skeleton]="content/match/anim"
  [shell_saves]="fuzz/seeds/shell_saves"
  [replies]="fuzz/seeds/replies"
  [packed_text]="fuzz/seeds/packed_text"
  [offline_db]="fuzz/seeds/offline_db"
  [preferences]="fuzz/seeds/preferences"
  [game_service_members]="fuzz/seeds/game_service_members"
  [attribution_callback]="fuzz/seeds/attribution_callback"
  [nav_geometry]="content/town fuzz/seeds/nav_geometry"
  [story_tables]="content/tables/remote content/tables/preload content/town/localization"
  [media_headers]="content/sounds content/art/atlas_ui_normal.png content/art/atlas_club_event.png"
  [content_assets]="fuzz/seeds/content_assets"
  [text_format]="content/localization/game_english.json fuzz/seeds/text_format"
  [server_texts]="fuzz/seeds/packed_text fuzz/seeds/server_texts"
  [score_levels]="fuzz/seeds/score_levels"
  [login_reply]="tests/net/protocol/data/login_reply.json"
  [command_line]="fuzz/seeds/command_line"
  [system_language]="fuzz/seeds/system_language"
  [store_pages]="fuzz/seeds/store_pages"
  [weekly_report]="fuzz/seeds/weekly_report"
  [server_destination]="fuzz/seeds/server_destination"
  [png_decode]="fuzz/seeds/png_decode content/art/atlas_frame_item_icon.png content/art/atlas_badge_item_icon.png"
  [font_file]="fuzz/seeds/font_file"
  [http_reply]="fuzz/seeds/http_reply"
)

names=("$@")
# No names: every target the build made, so a new one is never left out.
if [ ${#names[@]} -eq 0 ]; then
  for target in "$build"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] && names+=("${target##*/fuzz_}")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz targets under $build/fuzz" >&2
  exit 1
fi

failed=()
mkdir -p "$build/crashes"
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  for seed in ${seeds[$name]-}; do
    if [ -d "$root/$seed" ]; then
      find "$root/$seed" -type f -name '*' ! -name 'README.md' -exec cp -n {} "$corpus/" \;
    else
      cp -n "$root/$seed" "$corpus/"
    fi
  done
  echo "== fuzz_$name for ${seconds}s ($(ls "$corpus" | wc -l) inputs in the corpus)"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$name-" "$corpus" 2>"$build/fuzz_$name.log"; then
    failed+=("$name")
    tail -n 40 "$build/fuzz_$name.log"
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz_$name.log" | tail -n 2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/crashes/)"
  exit 1
fi
echo "fuzzing found nothing"
