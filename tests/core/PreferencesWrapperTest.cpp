/*
 * Checks that a static preferences wrapper passes its calls on to the running engine's store and,
 * while its switch is on, logs one Info line per call. Where a test must see what was really
 * stored, it reads the engine's preferences directly. The switch is static yet off in every new
 * engine, so a test can turn it on without turning it off again.
 */
#include "support/EngineTest.h"

#include "core/PreferencesWrapper.h"
#include "platform/core/Log.h"

#include <functional>
#include <string>

using D_Framework::PreferencesWrapper;

namespace {

class PreferencesWrapperTest : public EngineTest {};

TEST_F(PreferencesWrapperTest, SwitchOffWritesNoLineButStillStores) {
    platform::LogCapture log;
    PreferencesWrapper::SetInt("GoldCount", 250);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine->Preferences().GetInt("GoldCount", 0), 250);
}

TEST_F(PreferencesWrapperTest, MissingKeysReadAsTheDefaults) {
    EXPECT_EQ(PreferencesWrapper::GetInt("CurrentLevel"), 0);
    EXPECT_EQ(PreferencesWrapper::GetInt("CurrentLevel", 7), 7);
    EXPECT_EQ(PreferencesWrapper::GetFloat("Volume"), 0.0f);
    EXPECT_EQ(PreferencesWrapper::GetString("Name"), "");
    EXPECT_FALSE(PreferencesWrapper::HasKey("CurrentLevel"));
}

TEST_F(PreferencesWrapperTest, SwitchOnLogsEachCallBeforeCallingTheStore) {
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    PreferencesWrapper::showPreferencesChange = true;
    // The cases share one store and depend on their order: 250 is stored first, so GetInt returns
    // it despite the default 7, and DeleteKey comes last, so the key is missing at the end.
    const Case cases[] = {
        {[] { PreferencesWrapper::SetInt("GoldCount", 250); }, "PP.SetInt(GoldCount,250)"},
        {[] { PreferencesWrapper::SetFloat("Volume", 0.5f); }, "PP.SetFloat(Volume,0.5)"},
        {[] { PreferencesWrapper::SetString("Name", ""); }, "PP.SetString(Name,)"},
        {[] { PreferencesWrapper::HasKey("GoldCount"); }, "PP.HasKey(GoldCount)"},
        {[] { EXPECT_EQ(PreferencesWrapper::GetInt("GoldCount", 7), 250); }, "PP.GetInt(GoldCount,7)"},
        {[] { PreferencesWrapper::GetInt("GoldCount"); }, "PP.GetInt(GoldCount)"},
        {[] { PreferencesWrapper::GetFloat("Volume", 2); }, "PP.GetFloat(Volume,2)"},
        {[] { PreferencesWrapper::GetFloat("Volume"); }, "PP.GetFloat(Volume)"},
        {[] { PreferencesWrapper::GetString("Name", "x"); }, "PP.GetString(Name,x)"},
        {[] { PreferencesWrapper::GetString("Name"); }, "PP.GetString(Name)"},
        {[] { PreferencesWrapper::DeleteKey("GoldCount"); }, "PP.DeleteKey(GoldCount)"},
    };
    for (const Case& c : cases) {
        // A capture per case keeps earlier lines out of the count; the ASSERT below then protects
        // the access to Lines()[0].
        platform::LogCapture log;
        c.call();
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
    // The fallback differs from the stored text, so a missing key could not pass for an empty one.
    EXPECT_EQ(engine->Preferences().GetString("Name", "unset"), "") << "empty text is stored";
    EXPECT_FALSE(engine->Preferences().HasKey("GoldCount"));
}

TEST_F(PreferencesWrapperTest, SwitchIsOffInEveryNewEngine) {
    PreferencesWrapper::showPreferencesChange = true;
    ShutDown();
    engine.emplace();
    EXPECT_FALSE(PreferencesWrapper::showPreferencesChange);
}

}  // namespace
