// The platform-services configuration: the shipped file, and broken files
// that must turn only their own part off, with a clear log line, never crash.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/services/services_config.hpp"

using namespace engine;
using namespace engine::services;

namespace {

// Collects warnings and errors while it lives. The sink holds this, so the object must stay where
// it was made, and the destructor takes the sink out before lines goes away. Quiet is set to false
// at the end whatever it was before, so use one capture at a time.
struct LogCapture {
    LogCapture() {
        Log::SetQuiet(true);
        id = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Message) lines.push_back(line);
        });
    }
    ~LogCapture() {
        Log::RemoveSink(id);
        Log::SetQuiet(false);
    }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int id;
    std::vector<std::string> lines;
};

// BrokenPartsTurnOnlyThemselvesOff edits this text by exact match, so a change of spacing or
// wording here has to be made in its cases as well.
const char* kGood = R"({
  "version": 1,
  "ads": {"units": {"app_open": {"production": "p/ao", "test": "t/ao"},
                    "banner": {"production": "p/b", "test": "t/b"},
                    "interstitial": {"production": "p/i", "test": "t/i"}},
          "house_ads": {"fill_seconds": 0.25, "fail_loads": true}},
  "game_services": {"leaderboards": [{"constant": "lb", "id": "LB", "title": "Scores"}],
                    "achievements": [{"constant": "a", "id": "A", "title": "First", "steps": 3}]},
  "links": {"campaign": {"utm_source": "korvanta", "utm_medium": "in game"},
            "named": {"privacy": "https://x.example/p",
                      "promo": {"url": "https://x.example/g?ref=1", "utm_campaign": "banner&1"}}}
})";

}  // namespace

TEST(ServicesConfigTest, TheShippedFileHasEveryIdentifierAndLink) {
    LogCapture log;
    const ServicesConfig c = ServicesConfig::Load(ServicesConfig::DefaultPath());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    ASSERT_TRUE(c.ads.enabled);
    for (const AdUnit* u : {&c.ads.appOpen, &c.ads.banner, &c.ads.interstitial}) {
        EXPECT_FALSE(u->production.empty());
        EXPECT_NE(u->production, u->test);
        // Comparing addresses shows that Pick hands out a reference to the field itself and not a
        // copy.
        EXPECT_EQ(&u->Pick(false), &u->production);
    }
    ASSERT_TRUE(c.gameServices.enabled);
    EXPECT_EQ(c.gameServices.achievements.size(), 21u);
    ASSERT_NE(c.gameServices.FindLeaderboard("leaderboard_korvanta_scores"), nullptr);
    // Achievements counted in days need steps above 0; the finish achievement below is outright
    // and has 0.
    for (const char* days : {"achievement_3_days", "achievement_7_days", "achievement_14_days"})
        EXPECT_GT(c.gameServices.FindAchievement(days)->steps, 0) << days;
    EXPECT_EQ(c.gameServices.FindAchievement("achievement_finish3")->steps, 0);
    for (const char* name : {"app_privacy_policy", "privacy_policy", "ad_partner_privacy", "music_credit",
                             "maker_page", "partner_portal"})
        EXPECT_TRUE(c.Link(name)) << name;
    for (int i = 1; i <= 6; ++i) {
        const auto link = c.Link("promoted_game_" + std::to_string(i));
        ASSERT_TRUE(link) << i;
        for (const char* key : {"utm_source=", "utm_medium=", "utm_campaign="})
            EXPECT_NE(link->find(key), std::string::npos) << *link;
    }
}

TEST(ServicesConfigTest, ReadsValuesAndBuildsCampaignLinks) {
    LogCapture log;
    const ServicesConfig c = ServicesConfig::Parse(kGood, "test");
    EXPECT_TRUE(c.ads.enabled);
    EXPECT_EQ(c.ads.banner.Pick(true), "t/b");
    EXPECT_FLOAT_EQ(c.ads.fillSeconds, 0.25f);
    EXPECT_TRUE(c.ads.failLoads);
    ASSERT_NE(c.gameServices.FindAchievementById("A"), nullptr);
    EXPECT_EQ(c.gameServices.FindAchievementById("A")->steps, 3);
    // privacy is a plain string and comes back without campaign parameters. promo is an object: it
    // brings its own utm_campaign and takes utm_source and utm_medium from the shared campaign
    // block.
    EXPECT_EQ(*c.Link("privacy"), "https://x.example/p");
    // An existing query gets '&'; values are percent-encoded.
    EXPECT_EQ(*c.Link("promo"),
              "https://x.example/g?ref=1&utm_source=korvanta&utm_medium=in%20game&utm_campaign=banner%261");
}

TEST(ServicesConfigTest, BrokenPartsTurnOnlyThemselvesOff) {
    struct Case {
        const char* what;
        std::string json;
        bool ads, services;
        // kGood has two named links, so 2 means none was lost, 1 that just the bad one went and 0
        // that no link is left.
        size_t links;
        // Empty means that the log is not checked for this case.
        const char* logged;
    };
    // Replaces the first match only. If from is not in the text, find gives npos and replace
    // throws std::out_of_range, so an outdated case fails the test instead of running on unedited
    // text.
    auto edit = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string good = kGood;
    // Renaming a key, as in "versio" or "tst", makes it missing while the text stays valid JSON.
    // An added "x" key takes over the old value where a key gets a wrong type, so the brackets
    // still match. A fail_loads given as 1 leaves ads on, unlike an enabled given as text.
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, ", false, false, 0, "not a JSON object"},
        {"no version", edit(good, "\"version\": 1", "\"versio\": 1"), false, false, 0, "\"version\": 1"},
        {"a version of text", edit(good, "\"version\": 1", "\"version\": \"1\""), false, false, 0, "\"version\": 1"},
        {"a unit without a test id", edit(good, "\"test\": \"t/b\"", "\"tst\": \"t/b\""), false, true, 2, "ads section"},
        {"a flag that is a number", edit(good, "\"fail_loads\": true", "\"fail_loads\": 1"), true, true, 2, ""},
        {"enabled that is text", edit(good, "\"units\"", "\"enabled\": \"yes\", \"units\""), false, true, 2,
         "ads section"},
        {"achievements not a list", edit(good, "\"achievements\": [", "\"achievements\": 5, \"x\": ["), true, false, 2,
         "game_services section"},
        {"steps below zero", edit(good, "\"steps\": 3", "\"steps\": -3"), true, false, 2, "steps"},
        {"two achievements with one id",
         edit(good, "\"steps\": 3}", "\"steps\": 3}, {\"constant\": \"b\", \"id\": \"A\"}"), true, false, 2, "share"},
        {"a script link", edit(good, "https://x.example/p", "javascript:alert(1)"), true, true, 1, "left out"},
        {"a link with a quote", edit(good, "https://x.example/p", "https://x.example/\\\"p"), true, true, 1,
         "left out"},
        {"links not an object", edit(good, "\"named\": {", "\"named\": [1], \"x\": {"), true, true, 0, "links section"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const ServicesConfig config = ServicesConfig::Parse(c.json, "case.json");
        EXPECT_EQ(config.ads.enabled, c.ads) << c.what;
        EXPECT_EQ(config.gameServices.enabled, c.services) << c.what;
        EXPECT_EQ(config.links.size(), c.links) << c.what;
        if (*c.logged) EXPECT_TRUE(log.Has(c.logged)) << c.what;
        // In the case without a test id the banner's production id is present and well formed; an
        // ads section that is off must not keep it.
        if (!config.ads.enabled) EXPECT_TRUE(config.ads.banner.production.empty()) << c.what << ": half-read ads";
    }
}

TEST(ServicesConfigTest, AMissingFileTurnsEverythingOffWithAClearLine) {
    LogCapture log;
    // A missing file gives a usable object with everything off, not an exception, and the log line
    // names the path that was tried.
    const ServicesConfig c = ServicesConfig::Load("/nonexistent/korvanta/platform.json");
    EXPECT_FALSE(c.ads.enabled);
    EXPECT_FALSE(c.gameServices.enabled);
    EXPECT_TRUE(c.links.empty());
    EXPECT_TRUE(log.Has("no configuration at /nonexistent/korvanta/platform.json"));
}
