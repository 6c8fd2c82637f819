#pragma once
// The characters' message tables: per character and language, the lines
// it says now and then (auto lines) and the lines its behaviour asks for
// (action lines), each a content table holding one list of strings.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"

struct NPCBalloonMsgTableData {
  std::vector<std::string> list;
  FIELDS(list)
};

struct NPCActionBalloonMsgTableData {
  std::vector<std::string> list;
  FIELDS(list)
};

class NPCLocLoader {
 public:
  static constexpr const char* _MSG_TABLE_FMT = "Assets/Contents/Remote/Town/Localization/{0}/MsgTable_{1}.asset";
  static constexpr const char* _ACTION_MSG_TABLE_FMT =
      "Assets/Contents/Remote/Town/Localization/{0}/ActionMsgTable_{1}.asset";

  // (true, the table's lines) once a table has been read; (false, none)
  // for no character, the Unknown language, a missing table or one that
  // does not read (one error line). The answer comes when the load ends.
  using Answer = std::function<void(bool ok, std::vector<std::string> lines)>;
  static void LoadBalloonMsg(NPCKind kind, Answer callback);
  static void LoadActionBalloonMsg(NPCKind kind, Answer callback);
  // Whether a load now can find lines: a source is installed, or the
  // language is known.
  static bool CanRead();

  // The table's address for a character in a language, as the content
  // names it ("POMELO", "English").
  static std::string TableAddress(NPCKind kind, const std::string& language, bool action);

  // Answers at once in place of the content's tables; tests and
  // benchmarks script the lines with it.
  using Source = std::function<std::optional<std::vector<std::string>>(NPCKind kind, bool action)>;
  static void SetSource(Source source) { s_source = std::move(source); }
  static void __Reset() { s_source = nullptr; }

 private:
  static void load(NPCKind kind, bool action, Answer callback);
  static inline Source s_source;
};
