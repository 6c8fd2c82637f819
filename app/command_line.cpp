/*
 * Reads the arguments left to right into a CommandLine, then lets the environment supply a missing
 * seed and checks the options against each other. The first thing refused ends the parse with a
 * text in `error` and no result, so the caller never gets a half-filled one. The checks between
 * options come after the loop because options may stand in any order. Nothing is opened or applied
 * here.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>
#include <set>

#include "match/logic/pomelo_logic.h"
#include "platform/core/random.h"

namespace {

// std::from_chars skips no blanks and takes no plus sign, and the end check refuses a tail: "12x"
// stops at the x and fails, though 12 is already in `out`. A value too large for T fails and
// leaves `out` as it was.
template <class T>
bool ParseNumber(const std::string& text, T* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
  CommandLine cl;
  // Each option once: a second value would silently win, and a script that
  // names a folder twice has a mistake in it.
  std::set<std::string> seen;
  // Writes the error itself, so a caller that gets false only has to return.
  const auto once = [&](const std::string& name) {
    if (seen.insert(name).second) return true;
    *error = name + " is given more than once";
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Both spellings are recorded as --help, so "-h --help" counts as a repeat. The pass goes on
      // after it: a bad option further along is still refused.
      if (!once("--help")) return std::nullopt;
      cl.help = true;
      continue;
    }
    if (a == "--headless") {
      if (!once(a)) return std::nullopt;
      cl.headless = true;
      continue;
    }
    const bool takesValue =
        a == "--frames" || a == "--seed" || a == "--data-dir" || a == "--content" || a == "--screenshot" ||
        a == "--stage";
    if (!takesValue) {
      *error = "unknown option " + a;
      return std::nullopt;
    }
    // Checked before the value, so a repeated option at the very end is reported as a repeat, not
    // as lacking its value.
    if (!once(a)) return std::nullopt;
    if (i + 1 >= args.size()) {
      *error = a + " needs a value";
      return std::nullopt;
    }
    // The step forward keeps the loop from reading the value as an option; a value that begins
    // with dashes is taken as it stands.
    const std::string& v = args[++i];
    if (a == "--frames") {
      // Zero passes here and is refused further down only for a screenshot.
      if (!ParseNumber(v, &cl.frames) || cl.frames < 0) {
        *error = "--frames takes a whole number of frames, not " + v;
        return std::nullopt;
      }
      // "--frames 600" equals the default, so this flag alone tells a window that a limit was
      // asked for.
      cl.framesGiven = true;
    } else if (a == "--seed") {
      cl.seed = platform::Random::ParseSeed(v);
      if (!cl.seed) {
        *error = "--seed takes a whole number, not " + v;
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (v.empty()) {
        *error = "--screenshot takes a file name";
        return std::nullopt;
      }
      cl.screenshot = v;
    } else if (a == "--stage") {
      if (!PomeloLogic::StageSceneAddress(v)) {
        *error = "--stage takes a stage scene name of letters, digits, '_' and '-', not \"" + v + "\"";
        return std::nullopt;
      }
      cl.stage = v;
    } else if (v.empty()) {
      // An empty folder would quietly mean "the default" (or the current
      // folder): refuse it like any other bad value.
      *error = a + " takes a folder, not an empty text";
      return std::nullopt;
    } else if (a == "--data-dir") {
      cl.dataDir = v;
    } else {
      // Only --content is left for this branch. A new option with a value needs its own branch
      // ahead of the empty check, or it would land here as the content folder.
      cl.contentDir = v;
    }
  }
  // The environment's seed stands in for --seed and is refused the same
  // way: a mistyped seed that ran unseeded would not repeat.
  if (const char* env = std::getenv("POMELO_SEED"); !cl.seed && env != nullptr && *env != '\0') {
    // Reached only without --seed, so a given seed wins and the variable is then not even checked.
    // An empty variable counts as unset.
    cl.seed = platform::Random::ParseSeed(env);
    if (!cl.seed) {
      *error = std::string("$POMELO_SEED takes a whole number, not ") + env;
      return std::nullopt;
    }
  }
  if (!cl.screenshot.empty() && cl.headless) {
    *error = "--screenshot draws offscreen; it cannot go with --headless";
    return std::nullopt;
  }
  // Negative counts were refused above and the default is 600, so this catches an explicit
  // "--frames 0".
  if (!cl.screenshot.empty() && cl.frames < 1) {
    *error = "--screenshot needs at least one frame";
    return std::nullopt;
  }
  return cl;
}

const char* CommandLineHelp() {
  return "usage: pomelo [options]\n"
         "  --frames N       run N frames, then quit (headless default 600; a window\n"
         "                   runs until it is closed)\n"
         "  --headless       draw nothing, even with a display (the default without\n"
         "                   $DISPLAY or $WAYLAND_DISPLAY)\n"
         "  --screenshot F   draw offscreen and write frame N (--frames) to the PNG F\n"
         "  --seed N         seed the random source (default: $POMELO_SEED, else unseeded)\n"
         "  --data-dir DIR   the data folder for saves (default: $POMELO_DATA_DIR,\n"
         "                   else $XDG_DATA_HOME/pomelo, else ~/.local/share/pomelo)\n"
         "  --content DIR    the content folder (default: content/ beside the binary)\n"
         "  --stage NAME     play the regular stage of the scene NAME (Stage_0001) on\n"
         "                   the data folder's account (made when there is none)\n"
         "  --help           this text\n"
         "Each option may be given once. Exit status: 0 after the frames ran, 1 when the\n"
         "game could not start or go on (no content, a start scene that failed to load,\n"
         "a data folder in use by another instance or that cannot be written, a save\n"
         "that cannot be read), 2 for a bad command line.\n";
}
