// Only the links in the game's configuration open; everything else is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/url_opener.hpp"

using namespace engine;

// Opens links by name and by full address against a configured table and checks that exact matches
// open while other requests are refused with one warning each. The table, the URL handler and the
// log sink outlive a single call, so the table and handler are set before the first open and all
// three are undone at the end.
TEST(UrlOpenerTest, OpensConfiguredLinksOnlyByNameOrAddress) {
    std::vector<std::string> warnings;
    Log::SetQuiet(true);
    // Captures a local by reference, so the sink has to be removed before the test returns.
    const int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    platform::SetAllowedLinks({{"music_credit", "https://korvanta.example/credits/music"},
                               {"promo", "https://korvanta.example/g?utm_source=k&utm_campaign=1"}});
    platform::InstallUrlOpener();
    platform::ClearOpenedLinks();

    EXPECT_TRUE(platform::OpenLink("music_credit"));
    EXPECT_TRUE(Application::OpenURL("https://korvanta.example/g?utm_source=k&utm_campaign=1"));
    struct Refused {
        const char* how;
        bool opened;
    };
    // The calls run while the array is filled, so their four warnings exist before the loop.
    const Refused refused[] = {
        {"an unknown name", platform::OpenLink("nowhere")},
        {"a plain address not configured", Application::OpenURL("https://elsewhere.example/")},
        {"a configured address with more on it", Application::OpenURL("https://korvanta.example/credits/music/x")},
        {"a configured address with a different query", Application::OpenURL("https://korvanta.example/g?utm_source=k")},
    };
    for (const Refused& r : refused) EXPECT_FALSE(r.opened) << r.how;
    EXPECT_EQ(platform::OpenedLinks(), (std::vector<std::string>{"https://korvanta.example/credits/music",
                                                                 "https://korvanta.example/g?utm_source=k&utm_campaign=1"}));
    EXPECT_EQ(warnings.size(), 4u);

    platform::SetAllowedLinks({});
    EXPECT_FALSE(platform::OpenLink("music_credit")) << "no configuration: nothing opens";
    Application::SetOpenUrlHandler(nullptr);
    Log::RemoveSink(sink);
    Log::SetQuiet(false);
}
