// How a run ends: signals, a store that cannot be written, a data folder in use, a WAV
// file with no folder, and command lines that ask for an endless or a NaN run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/FolderLock.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

using kestrel::test::TempFolder;

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// Counts its frames into the store and sends its own process a signal on one of them.
class ExitProbe : public engine::Component {
  // Lets a scene file name this type, which is how Headless puts the probe into a run.
  KESTREL_COMPONENT(ExitProbe)
 public:
  // The default never fires: cast to uint64_t in OnUpdate, -1 becomes the largest 64-bit number, a
  // frame no run here reaches.
  int signalAtFrame = -1;
  int signalNumber = SIGTERM;
  void OnUpdate() override {
    // The count is stored before the signal is raised, so the signal's own frame is in the total.
    // Frames are numbered from 1, so a signal at frame 7 leaves 7 in the store.
    runtime().prefs().SetInt("framesSeen", runtime().prefs().GetInt("framesSeen") + 1);
    // raise delivers the signal to this very process. Without a handler installed by the run, the
    // default action would end the whole test program here.
    if (runtime().time().frameCount == uint64_t(signalAtFrame)) std::raise(signalNumber);
  }
  // The names given here are the keys Headless writes into the scene text. Renaming one means
  // changing the other.
  static void Describe(engine::TypeBuilder<ExitProbe>& t) {
    t.Field("signalAtFrame", &ExitProbe::signalAtFrame)
        .Field("signalNumber", &ExitProbe::signalNumber);
  }
};

class GameExitTest : public ::testing::Test {
 protected:
  // Writes a scene with one probe and returns options for a run on it. With a signal frame the run
  // is practically endless, so only the signal can end it in reasonable time; with the default of
  // -1 it ends by itself after 5 frames.
  Options Headless(int signalAtFrame = -1, int signalNumber = SIGTERM) {
    const fs::path scene = folder_ / "Exit.json";
    TempFolder::Write(scene, R"({"objects": [{"name": "P", "components": [
        {"type": "ExitProbe", "signalAtFrame": )" +
                                 std::to_string(signalAtFrame) + R"(, "signalNumber": )" +
                                 std::to_string(signalNumber) + "}]}]}");
    Options o;
    o.headless = true;
    o.quiet = true;
    o.scene = scene.string();
    o.frames = 1000000000;
    o.dataDir = folder_ / "data";
    if (signalAtFrame < 0) o.frames = 5;
    return o;
  }
  // The Game is a temporary, destroyed at the end of its own statement. Its destructor has
  // therefore finished before stderr is read, before a test looks at the store and before a second
  // Run uses the same data folder.
  int Run(const Options& o) {
    ::testing::internal::CaptureStderr();
    const int code = Game(o).Run();
    err_ = ::testing::internal::GetCapturedStderr();
    return code;
  }
  // Reads the store back from disk through a Preferences of its own, so only what the run really
  // wrote counts. The fallback of -1 tells a run that stored nothing from one that stored 0.
  int StoredFrames() {
    engine::Preferences prefs;
    prefs.Open(folder_ / "data" / "prefs.json");
    return prefs.GetInt("framesSeen", -1);
  }
  TempFolder folder_;
  // Holds the stderr text of the latest Run only; each call replaces it.
  std::string err_;
};

TEST_F(GameExitTest, SigintAndSigtermEndAHeadlessRunWithTheStoreWritten) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // The probe adds to the stored count, so a store left by the SIGTERM pass would make the
    // SIGINT pass end at 14 instead of 7.
    fs::remove_all(folder_ / "data");
    // The usual shell convention for a process ended by a signal: SIGTERM is 15 and gives 143,
    // SIGINT is 2 and gives 130.
    EXPECT_EQ(Run(Headless(7, signal)), 128 + signal);
    EXPECT_EQ(StoredFrames(), 7) << "every frame up to the signal's own, and no more";
    EXPECT_THAT(err_, HasSubstr(signal == SIGINT ? "SIGINT" : "SIGTERM"));
  }
}

TEST_F(GameExitTest, AStoreThatCannotBeWrittenAtExitIsReportedAndTheExitIsNotZero) {
  fs::create_directories(folder_ / "data" / "prefs.json");  // a folder where the file goes
  EXPECT_EQ(Run(Headless()), Game::kUnsavedExit);
  EXPECT_THAT(err_,
              HasSubstr("could not be written to " + (folder_ / "data" / "prefs.json").string()));
  EXPECT_THAT(err_, HasSubstr("lost"));
}

TEST_F(GameExitTest, ASecondCopyOnTheSameDataFolderIsRefusedAndTheFirstUntouched) {
  fs::create_directories(folder_ / "data");
  // Stands in for the log of a running copy. A refused copy that opened its own log too early
  // would change or empty this text.
  TempFolder::Write(folder_ / "data" / "kestrel.log", "the first copy's log\n");
  engine::FolderLock first;
  std::string error;
  ASSERT_TRUE(first.Acquire(folder_ / "data", error)) << error;
  EXPECT_EQ(Run(Headless()), 2);
  EXPECT_THAT(err_, HasSubstr((folder_ / "data").string()));
  EXPECT_EQ(TempFolder::Read(folder_ / "data" / "kestrel.log"), "the first copy's log\n");
  EXPECT_FALSE(fs::exists(folder_ / "data" / "prefs.json"));
  // The same options now run to exit code 0, which shows that the held lock caused the refusal and
  // not something else in the folder.
  first.Release();
  EXPECT_EQ(Run(Headless()), 0);
}

TEST_F(GameExitTest, AWavFileInAMissingFolderFailsBeforeTheRun) {
  Options o = Headless();
  o.wavOutput = folder_ / "no-such-folder" / "mix.wav";
  EXPECT_EQ(Run(o), 1);
  EXPECT_THAT(err_, HasSubstr("mix.wav"));
  EXPECT_EQ(StoredFrames(), -1) << "no frame ran";
}

TEST(OptionsTest, FrameCountsAndFrameTimesThatCannotEndOrAreNotNumbersAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> exit;  // nullopt: accepted
  };
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit count can hold, so it must be
  // refused and not wrap to 0. Zero frames is a valid request, but a frame time of 0 is not, and 2
  // is refused although it is finite.
  const Case cases[] = {
      {{"--frames", "-1"}, 2},
      {{"--frames", "-5"}, 2},
      {{"--frames", "18446744073709551616"}, 2},
      {{"--frames", "99999999999999999999999"}, 2},
      {{"--frames", "1e3"}, 2},
      {{"--frames", "0"}, std::nullopt},
      {{"--frames", "600"}, std::nullopt},
      {{"--dt", "nan"}, 2},
      {{"--dt", "-nan"}, 2},
      {{"--dt", "inf"}, 2},
      {{"--dt", "0"}, 2},
      {{"--dt", "2"}, 2},
      {{"--dt", "0.0625"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> words = {"kestrel"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    // These pointers lead into the strings of words, so words must not grow or change until
    // ParseOptions has returned.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    Options o;
    ::testing::internal::CaptureStderr();
    const auto exit = ParseOptions(int(argv.size()), argv.data(), o);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit, c.exit) << err;
    // A refusal has to repeat the offending value, so the user can see which argument was meant.
    if (c.exit) {
      EXPECT_THAT(err, HasSubstr(c.args[1]));
    }
  }
}

}  // namespace
}  // namespace app
