// Server codes to results, and the dialogs of the codes that concern the
// whole session.
#include <map>

#include "net/protocol/protocol_dialogs.h"
#include "net/protocol/protocol_with_server.h"
#include "net/protocol/store_pages.h"
#include "platform/core/log.h"

namespace {

using E = PomeloREQError;

// The table is built on the first call and only read afterwards. Several codes share one result:
// 13 and 63 both give HEART_IS_MAX, and 100, 102, 103, 1001 to 1003 and 2000 all give
// FORCE_QUIT_GAME. The result therefore can't tell those cases apart, and whoever needs the
// difference must look at the raw code.
const std::map<std::int32_t, PomeloREQError>& CodeTable() {
  static const std::map<std::int32_t, PomeloREQError> table{
      {10, E::DUP_NICKNAME},
      {11, E::BAN_WORD_NICKNAME},
      {12, E::USER_DATA_EMPTY},
      {13, E::HEART_IS_MAX},
      {17, E::INVALID_PURCHASE},
      {18, E::INVALID_CHAPTER_ID},
      {19, E::FACTORY_SLOT_MAX},
      {50, E::DUP_CLUBNAME},
      {51, E::BAN_WORD_CLUBNAME},
      {52, E::BAN_WORD_CLUBDESC},
      {53, E::BAN_WRITING_CLUBDESC_NOT_LEADER},
      {54, E::CLUB_MAX_USER_NUM},
      {55, E::NOT_EXIST_CLUB},
      {56, E::ALREADY_HAS_CLUB},
      {57, E::CANT_JOIN_1_DAY},
      {58, E::NOT_EXIST_MY_CLUB},
      {59, E::NOT_IN_OUR_CLUB},
      {60, E::NOT_AUTHORITY_KICK},
      {61, E::BAN_KICK_LEADER},
      {62, E::ALREADY_SEND_CLUB_HEART},
      {63, E::HEART_IS_MAX},
      {64, E::NOT_FOUND_CLUB},
      {65, E::HOURS_CLUB_HEART_REQ},
      {66, E::EXPIRY_CLUB_HEART_INFO},
      {67, E::BAN_CLUB_JOIN},
      {68, E::NOT_ENTER_CLUB_EVT},
      {80, E::NOT_ING_WITCH},
      {81, E::CANT_WITCH_SHOP_REFRESH},
      {82, E::ALREADY_BUY},
      {84, E::INVALID_CHANGE_DATE},
      {85, E::ALREADY_USED_COUPON},
      {86, E::EXPIRED_COUPON},
      {87, E::INVALID_COUPON},
      {100, E::FORCE_QUIT_GAME},
      {101, E::Unknown},
      {102, E::FORCE_QUIT_GAME},
      {103, E::FORCE_QUIT_GAME},
      {1001, E::FORCE_QUIT_GAME},
      {1002, E::FORCE_QUIT_GAME},
      {1003, E::FORCE_QUIT_GAME},
      {2000, E::FORCE_QUIT_GAME},
  };
  return table;
}

// The payment notice is a localised text like every other dialog's.
constexpr const char* kPaymentError = "#ID_ERROR_PAYMENT_RESTART";

}  // namespace

// A code without a row gives Unknown, for example 83. So does 0, which has no row either, so
// success has to be tested before this is called.
PomeloREQError CPomeloProtocolWithServer::MapServerCode(std::int32_t errCode) {
  const auto it = CodeTable().find(errCode);
  return it == CodeTable().end() ? E::Unknown : it->second;
}

// The dialog is chosen from the reply's raw code, not from the mapped result, because one result
// can stand for several dialogs. The changes are handed on for code 101, the one case that uses
// them.
PomeloREQError CPomeloProtocolWithServer::__GetREQErrorOf(const BaseOutput& reply,
                                                          std::optional<ServerChangeRes> changes) {
  const PomeloREQError result = MapServerCode(reply.err_code);
  __ShowErrorModal(reply, std::move(changes));
  return result;
}

// A code without a case shows nothing, so the caller's result is then the sole report of the
// failure.
void CPomeloProtocolWithServer::__ShowErrorModal(const BaseOutput& reply, std::optional<ServerChangeRes> changes) {
  switch (reply.err_code) {
    case 17:
      ProtocolDialogs::SystemErrorMsg(kPaymentError);
      return;
    case 100:
    case 103:
      ProtocolDialogs::SystemErrorMsg("#ID_ERROR_INVALID_PATCH_DATA");
      return;
    case 101:
      // The changes move into the callback and are applied when the box runs it, not when the
      // reply arrives.
      ProtocolDialogs::MessageBox("#ID_ERROR_SYNC", [changes = std::move(changes)] { __UpdateChangeRes(changes); });
      return;
    case 102:
      ProtocolDialogs::SystemErrorMsg("#ID_ERROR_BAN");
      return;
    case 1001:
      // The address is copied, since the reply is only a reference and the callback may run after
      // it is gone.
      ProtocolDialogs::SystemErrorMsg("#ID_MESSAGE_UPDATE_CLIENT_VERSION", [url = reply.market_url] {
        if (url.empty()) return;
        // The address comes with the reply, so it is checked at the moment of opening; a refused
        // one is logged and nothing opens.
        if (!StorePages::IsAllowed(url)) {
          platform::Log::Warning("[Pomelo] __ShowErrorModal(): Refuse to open a store page not on the allow-list.");
          return;
        }
        ProtocolDialogs::OpenURL(url);
      });
      return;
    case 1002:
      ProtocolDialogs::SystemErrorMsg(reply.server_close_txt);
      return;
    case 1003:
      ProtocolDialogs::SystemErrorMsg("#ID_ERROR_RECONNECT");
      return;
    case 2000:
      ProtocolDialogs::SystemErrorMsg("DEV PASSWORD ERROR.");
      return;
    default:
      return;
  }
}
