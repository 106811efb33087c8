// The rewarded video's coins are on the device the moment the reward is paid: a process
// killed right after the payment loses nothing.

#include "ads_fixture.hpp"

#include "services/device/sqlite_settings_backend.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace rr {
namespace {

namespace fs = std::filesystem;

TEST(RewardCrash, CoinsPaidJustBeforeAKillAreInTheStore) {
    std::string tmpl = (fs::temp_directory_path() / "rr-ads-crash-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: a store on disk, the manager, one reward; then the process dies at once.
        testing::TestEngine t;
        platform::ManualUtcClock utc;
        t->set_settings_store(platform::open_settings_store(dir, t->log(), utc));
        auto mediation = std::make_shared<platform::ads::ScriptedMediationSdk>();
        platform::ads::install_ad_sdks(t.engine(), mediation, nullptr);
        t.scene_with([](platform::Scene& s) { scenes::place_ad_managers(s); });
        mediation->trigger(platform::ads::MediationEvent::RewardedVideoRewarded);
        ::raise(SIGKILL);
        ::_exit(3);  // never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself with " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    platform::Log log;
    platform::ManualUtcClock utc;
    auto store = platform::open_settings_store(dir, log, utc);
    EXPECT_EQ(store->get_int("Coins", -1), 300);
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rr
