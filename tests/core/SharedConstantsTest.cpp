/*
 * Checks where the endpoint addresses come from: a loopback default, replaced by the settings
 * asset in the content folder, replaced in turn by an environment variable. A test therefore
 * prepares the file and the variables first and calls Start() afterwards, which builds a runtime
 * on the temporary folder and registers the types needed to read the asset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/RegisterTypes.h"
#include "core/SharedConstants.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {
namespace {

namespace fs = std::filesystem;

// A content folder holding only the endpoint settings.
class Endpoints : public ::testing::Test {
protected:
    void SetUp() override {
        // Variables inherited from the shell would win over both the defaults and the settings
        // file.
        unsetenv("QUILLON_CORE_URL");
        unsetenv("QUILLON_API_URL");
        // The process id keeps test processes that run side by side out of each other's folder.
        m_root = fs::temp_directory_path() / ("h3-endpoints-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "resources/QuillonGames/Shared");
    }
    void TearDown() override {
        // Only this variable is ever set by a test, so only this one has to be cleared afterwards.
        unsetenv("QUILLON_CORE_URL");
        fs::remove_all(m_root);
    }
    void WriteSettings(const std::string& json) {
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // runtime reads it.
        std::ofstream(m_root / "resources/QuillonGames/Shared/EndpointSettings.json") << json;
    }
    std::unique_ptr<engine::Runtime> Start() {
        auto runtime = std::make_unique<engine::Runtime>(
            engine::RuntimeOptions{.contentDir = m_root.string(), .dataDir = m_root.string()});
        RegisterTypes(runtime->types());
        return runtime;
    }
    fs::path m_root;
};

TEST_F(Endpoints, DefaultToTheReferenceBackendOnLoopback) {
    auto runtime = Start();
    EXPECT_EQ(SharedConstants::CORE_URL(), "http://127.0.0.1:8080");
    EXPECT_EQ(SharedConstants::CORE_URL() + std::string(SharedConstants::GET_PROJECT),
              "http://127.0.0.1:8080/tsl/project");
}

TEST_F(Endpoints, ComeFromTheSettingsAssetThenTheEnvironment) {
    WriteSettings(R"({"type": "EndpointSettings", "CORE_URL": "https://core.example/",
                      "API_URL": "https://api.example", "GET_SKADNETWORK_IDS": "https://ids.example/list.txt"})");
    {
        auto runtime = Start();
        EXPECT_EQ(SharedConstants::CORE_URL(), "https://core.example") << "trailing '/' dropped";
        EXPECT_EQ(SharedConstants::API_URL(), "https://api.example");
        EXPECT_EQ(SharedConstants::GET_SKADNETWORK_IDS(), "https://ids.example/list.txt");
    }
    setenv("QUILLON_CORE_URL", "http://127.0.0.1:9999", 1);
    auto runtime = Start();
    EXPECT_EQ(SharedConstants::CORE_URL(), "http://127.0.0.1:9999");
    // Each address is overridden on its own: without a variable, this one still comes from the
    // file.
    EXPECT_EQ(SharedConstants::API_URL(), "https://api.example");
}

TEST_F(Endpoints, ValueThatIsNoWebAddressIsReportedAndSkipped) {
    WriteSettings(R"({"type": "EndpointSettings", "CORE_URL": "file:///etc/passwd"})");
    engine::LogCapture capture;
    auto runtime = Start();
    EXPECT_EQ(SharedConstants::CORE_URL(), "http://127.0.0.1:8080");
    EXPECT_TRUE(
        capture.Contains("QuillonGames/Shared/EndpointSettings › CORE_URL: 'file:///etc/passwd' "
                         "is not an http(s) address"));
}

}  // namespace
}  // namespace quillon::shared
