#pragma once
// The links the screens open, by the name they have in the game's
// configuration. A link opens only through the platform's URL opener and only
// when the configuration holds it; the screens never carry an address.

#include <string>

namespace game {

namespace links {
inline constexpr const char* kAdPartnerPrivacy = "ad_partner_privacy";  ///< consent: the advertising partner's policy
inline constexpr const char* kAppPrivacy = "app_privacy_policy";               ///< the game's app privacy policy
inline constexpr const char* kPrivacyPolicy = "privacy_policy";         ///< the game's privacy policy page
inline constexpr const char* kMusicCredit = "music_credit";             ///< credits: the music's author
inline constexpr const char* kMakerGames = "maker_page";               ///< the maker's page of mobile games
inline constexpr const char* kPartnerPortal = "partner_portal";         ///< the partner games portal
/// "promoted_game_1" ... "promoted_game_6".
std::string PromotedGame(int n);
}  // namespace links

/// Opens the configured link `name`; false (logged) when it is not configured
/// or the platform would not open it.
bool OpenConfiguredLink(const std::string& name);

}  // namespace game
