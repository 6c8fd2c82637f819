/*
 * Runs as a routine that waits for the weekly table, merges the server's answer with the matching
 * stage row, gives both to the game root if one exists, and finally calls the caller back.
 */
#include "game/shell/match_loader/weekly_challenge_info.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/table_reader.h"
#include "match/modes/weekly_challenge.h"
#include "platform/content/assets.h"

platform::Routine CWeeklyChallengeInfoBuilder::Co_Build(CMyWeeklyChallengeInfo answer,
                                                        VoidDelegate<const WeeklyChallengeInfo&> onBuilt) {
  // Table and error are shared, so the load callback owns what it writes to.
  auto table = std::make_shared<std::optional<WeeklyChallengeTable>>();
  // This preset text is what gets logged when the handle carries no asset, because parsing then
  // never runs to replace it.
  auto error = std::make_shared<std::string>("the table did not load");
  IOpalAsyncPtr load = OpalRes::DisposableAssetT<platform::TextAsset>(
      kTable, VoidDelegate<COpalAssetT<platform::TextAsset>&>([table, error](COpalAssetT<platform::TextAsset>& handle) {
        if (const platform::TextAsset* text = handle.AssetT()) *table = ParseTable<WeeklyChallengeTable>(text->Text(), error.get());
      }));
  co_yield load;
  WeeklyChallengeInfo info = MakeWeeklyChallengeInfo(answer);
  if (*table) info.stageData = GetWeeklyChallengeStageData(answer.stage, **table, error.get());
  if (!info.stageData) {
    OpalLog::Error(std::string("[Pomelo] CWeeklyChallengeInfoBuilder: ") + kTable + ": " + *error);
  }
  // Stored before the callback, which therefore runs with the game root already updated.
  if (PomeloGame* game = PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr) {
    game->SetWeeklyChallengeInfoOri(answer);
    game->SetWeeklyChallengeInfo(info);
  }
  if (onBuilt) onBuilt(info);
}
