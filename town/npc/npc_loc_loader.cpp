/*
 * Turns a character kind and the current language into a table address, loads that table and hands
 * its lines to a callback. Both public loads go through load, which answers false at once for a
 * kind out of range or an Unknown language and otherwise when the asset load ends. An installed
 * source takes the place of the content.
 */
#include "town/npc/npc_loc_loader.h"

#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/table_reader.h"
#include "platform/content/assets.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

template <class TTable>
std::optional<std::vector<std::string>> Read(const std::string& address, const platform::TextAsset& text) {
  std::string error;
  std::optional<TTable> table = ParseTable<TTable>(text.Text(), &error);
  if (!table) {
    OpalLog::Error("[Pomelo] " + address + ": " + error);
    return std::nullopt;
  }
  return std::move(table->list);
}

}  // namespace

std::string NPCLocLoader::TableAddress(NPCKind kind, const std::string& language, bool action) {
  return platform::Format(action ? _ACTION_MSG_TABLE_FMT : _MSG_TABLE_FMT, platform::EnumToString(kind), language);
}

void NPCLocLoader::LoadBalloonMsg(NPCKind kind, Answer callback) { load(kind, false, std::move(callback)); }
void NPCLocLoader::LoadActionBalloonMsg(NPCKind kind, Answer callback) { load(kind, true, std::move(callback)); }

bool NPCLocLoader::CanRead() {
  return s_source != nullptr || LocalizationSystemCore::Language() != platform::SystemLanguage::Unknown;
}

void NPCLocLoader::load(NPCKind kind, bool action, Answer callback) {
  // Holds callback by reference, so it serves only the answers given inside this call; the load
  // below moves callback into its own delegate, after which answer must not be used.
  const auto answer = [&callback](bool ok, std::vector<std::string> lines) {
    if (callback) callback(ok, std::move(lines));
  };
  if (static_cast<int>(kind) < 0 || static_cast<int>(kind) >= kNPCKindCount) return answer(false, {});
  // Comes before the language check, so scripted lines work even while the language is Unknown.
  if (s_source) {
    std::optional<std::vector<std::string>> lines = s_source(kind, action);
    return lines ? answer(true, std::move(*lines)) : answer(false, {});
  }
  // Unknown until the localisation system has read its first table.
  const platform::SystemLanguage language = LocalizationSystemCore::Language();
  if (language == platform::SystemLanguage::Unknown) return answer(false, {});
  const std::string address = TableAddress(kind, platform::EnumToString(language), action);
  OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>(
                   [address, action, callback = std::move(callback)](COpalAssetT<platform::TextAsset>& handle) {
                     if (!callback) return;
                     const platform::TextAsset* text = handle.AssetT();
                     std::optional<std::vector<std::string>> lines;
                     if (text != nullptr) {
                       lines = action ? Read<NPCActionBalloonMsgTableData>(address, *text)
                                      : Read<NPCBalloonMsgTableData>(address, *text);
                     }
                     // A table that reads with an empty list still answers true, and the caller
                     // decides what no lines mean. A missing asset and a failed parse both end in
                     // false.
                     if (lines) {
                       callback(true, std::move(*lines));
                     } else {
                       callback(false, {});
                     }
                   }));
}
