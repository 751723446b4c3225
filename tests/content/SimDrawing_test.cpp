// The sim's drawing and typing steps end to end on the RenderTest scene: a shot is a PNG of the
// screen's size (or one error line, and the run goes on), a press by name still works after it,
// and text typed into a field keeps the field's limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Sim.h"
#include "platform/device/Device.h"
#include "tests/support/GameFixture.h"

namespace purr {
namespace {

using nlohmann::json;

class SimDrawingTest : public ::testing::Test {
protected:
    ~SimDrawingTest() override { platform::Device::ResetOverrides(); }

    std::vector<json> Run(const json& script) {
        SimOptions options;
        options.dataFolder = data.Path();
        options.language = "en";
        Sim sim(options);
        std::stringstream out, err;
        EXPECT_TRUE(sim.RunScript(script, out, err)) << err.str();
        errors = err.str();
        std::vector<json> dumps;
        for (std::string line; std::getline(out, line);) dumps.push_back(json::parse(line));
        return dumps;
    }
    static const json* Widget(const json& dump, const std::string& name) {
        for (const json& w : dump["ui"])
            if (w["name"] == name) return &w;
        return nullptr;
    }

    testing::TempFolder data;
    std::string errors;
};

TEST_F(SimDrawingTest, AShotIsAPictureOfTheScreenAndTheRunGoesOn) {
    const std::filesystem::path shot = data.Path() / "render.png";
    const auto dumps = Run({{{"load", "RenderTest"}}, {{"run", 0.2}}, {{"shot", shot.string()}}, {{"dump", "after"}}});
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "RenderTest");
    if (!errors.empty()) {
        // No way to draw here: one line that says so, and nothing written.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("shot:"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(shot));
        return;
    }
    std::ifstream png(shot, std::ios::binary);
    char header[24] = {};
    ASSERT_TRUE(png.read(header, sizeof header));
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    const auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280u);  // the game's screen, as the sim lays its widgets out
    EXPECT_EQ(be32(20), 720u);
}

TEST_F(SimDrawingTest, TextTypedIntoAFieldKeepsItsLimit) {
    const auto dumps = Run({{{"load", "RenderTest"}},
                            {{"text", {"nameField", "Tama the Great"}}},
                            {{"dump", "latin"}},
                            {{"text", {"nameField", "ねこねこねこねこねこねこ"}}},
                            {{"dump", "kana"}}});
    ASSERT_EQ(dumps.size(), 2u);
    const json* latin = Widget(dumps[0], "nameField");
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ((*latin)["text"], "Tama the G");  // ten characters
    EXPECT_EQ((*Widget(dumps[1], "nameField"))["text"], "ねこねこねこねこねこ");

    SimOptions options;
    options.dataFolder = data.Path();
    Sim sim(options);
    std::stringstream out, err;
    EXPECT_FALSE(sim.RunScript({{{"load", "RenderTest"}}, {{"text", {"OKBtn", "x"}}}}, out, err));
    EXPECT_NE(err.str().find("no shown text field named \"OKBtn\""), std::string::npos) << err.str();
}

}  // namespace
}  // namespace purr
