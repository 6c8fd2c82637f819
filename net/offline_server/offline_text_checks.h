#pragma once
// Checks of the text the client sends (nicknames, coupon codes, club
// names and descriptions, chat messages). The text
// is data only: it is stored or compared, never part of a path or a format.
#include <string_view>

// 2 to 8 characters (UTF-16 units, as the title counts them), well-formed
// UTF-8, no control characters.
bool IsAcceptableNickname(std::string_view text);
// At most 64 characters, well-formed UTF-8, no control characters; empty
// is accepted.
bool IsAcceptableCouponCode(std::string_view text);
// 1 to 16 characters, well-formed UTF-8, no control characters.
bool IsAcceptableClubName(std::string_view text);
// 1 to 200 characters, well-formed UTF-8, no control characters but line
// breaks.
bool IsAcceptableClubDesc(std::string_view text);
// 1 to 200 characters, well-formed UTF-8, no control characters.
bool IsAcceptableChatText(std::string_view text);
