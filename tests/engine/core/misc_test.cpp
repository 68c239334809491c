// Random ranges, layers, resources and links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"

using namespace engine;

namespace {

TEST(RandomTest, FloatRangesIncludeBothEndsAndIntRangesExcludeTheTop) {
    // A fixed seed makes the draws the same on each run.
    Random::InitState(42);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 200000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // The flags gather over the loop, so both ends of the integer range, 0 and 2, must turn up
        // at least once.
        sawMin |= v == 0;
        sawMax |= v == 2;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // A range without width returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Rng a(7), b(7);
    // Two generators with the same seed stay in step, each advancing its own state.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
    Random::InitState(1);
    float first = Random::Value();
    Random::InitState(1);
    EXPECT_EQ(Random::Value(), first);
}

TEST(LayersTest, ProjectLayersAndTheCollisionMatrix) {
    // Layers are global state, so the test starts from the defaults and not from what an earlier
    // test left.
    Layers::ResetToProjectDefaults();
    EXPECT_EQ(Layers::NameToLayer("AI"), 8);
    EXPECT_EQ(Layers::NameToLayer("IGNORE"), 9);
    EXPECT_EQ(Layers::NameToLayer("nope"), -1);
    EXPECT_EQ(Layers::GetMask("AI", "IGNORE"), (1u << 8) | (1u << 9));
    Layers::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and asked as (9, 8): the matrix is symmetric.
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Layers::CollisionMask(8) & (1u << 9), 0u);
    // Passing false lets the pair collide again.
    Layers::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));
}

TEST(ResourcesTest, TextResourcesByNameAndUnsafeNamesRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on side by side out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("korvanta-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on file before it
    // is loaded.
    std::ofstream(dir / "ai_names.txt") << "{\"names\": []}";
    std::string saved = Resources::AssetDirectory();
    Resources::SetAssetDirectory(dir.string());
    // The name is given without its extension.
    EXPECT_EQ(Resources::LoadText("ai_names").value_or(""), "{\"names\": []}");
    EXPECT_FALSE(Resources::LoadText("missing"));
    EXPECT_FALSE(Resources::LoadText("../etc/passwd"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    Resources::SetAssetDirectory(saved);
    fs::remove_all(dir);
}

TEST(ApplicationTest, OnlyPlainWebLinksAreOpened) {
    Log::SetQuiet(true);
    std::vector<std::string> handed;
    Application::SetOpenUrlHandler([&](const std::string& u) {
        handed.push_back(u);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    // An https prefix alone is not enough: the quote and spaces get this one refused.
    EXPECT_FALSE(Application::OpenURL("https://x.org/\"; rm -rf ~"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    // The handler refers to a local vector, so it is cleared before the test ends.
    Application::SetOpenUrlHandler(nullptr);
    Log::SetQuiet(false);
    // Refused links must not reach the handler at all, beyond OpenURL returning false.
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.org/privacy"});
}

}  // namespace
