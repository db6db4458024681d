// The boot scene's first-run defaults, graphics level and hand-over.

#include <gtest/gtest.h>

#include "MissionScene.h"
#include "missions/StartNextScene.h"
#include "platform/storage/Device.h"
#include "platform/ui/Text.h"
#include "support/RefusingPrefStore.h"

namespace rb::test {
namespace {

// The in-memory store, with a log of every write in order and of how many
// transactions carried them.
class LoggingStore : public PrefStore {
 public:
  // The log and the counter belong to the caller and are held by reference, so a test can read
  // them after Prefs has taken ownership of the store.
  LoggingStore(std::vector<std::string>& log, int& transactions)
      : inner_(MakeMemoryPrefStore()), log_(log), transactions_(transactions) {}
  int GetInt(std::string_view key) const override { return inner_->GetInt(key); }
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  std::vector<std::pair<std::string, int>> All() const override { return inner_->All(); }
  // Counting and logging happen before the inner store answers, so these record what was
  // attempted. One call is one transaction, however many writes it carries.
  bool Apply(const std::vector<PrefWrite>& writes) override {
    ++transactions_;
    for (const PrefWrite& w : writes) log_.push_back(w.key);
    return inner_->Apply(writes);
  }

 private:
  std::unique_ptr<PrefStore> inner_;
  std::vector<std::string>& log_;
  int& transactions_;
};

// A two-scene build list with the boot script at index 0 and an empty scene after it. The
// constructor body runs once all members exist, so the logging store is installed after
// FreshStores has done its work.
struct BootWorld {
  explicit BootWorld(int memoryMB = 2048) {
    Prefs::Install(std::make_unique<LoggingStore>(writes, transactions));
    Device::OverrideSystemMemoryMB(memoryMB);
    engine.scenes().SetBuildList({
        {"Boot", [](Scene& s) { s.CreateObject("Boot").AddComponent<StartNextScene>(); }},
        {"Next", [](Scene& s) { s.CreateObject("Next"); }},
    });
  }
  // The memory override is set through a static call and would outlast this object, so it is put
  // back to 0.
  ~BootWorld() { Device::OverrideSystemMemoryMB(0); }
  void Boot() { engine.scenes().LoadImmediately(0); }

  std::vector<std::string> writes;
  int transactions = 0;
  FreshStores stores;
  Engine engine;
};

TEST(Boot, GraphicsLevelFollowsTheRendererTheWindowFound) {
  // A software rasteriser starts at the lowest level and a graphics card at
  // the top, whatever the memory; with no window yet the memory decides.
  struct Case {
    GraphicsRenderer renderer;
    // The memory sizes are chosen to contradict the renderer: 64000 MB alone would give level 3
    // and 1024 MB alone level 1, so the first two rows pass only if the renderer takes precedence.
    int memoryMB, level;
  } cases[] = {{GraphicsRenderer::Software, 64000, 1},
               {GraphicsRenderer::Hardware, 1024, 3},
               {GraphicsRenderer::Unknown, 1024, 1},
               {GraphicsRenderer::Unknown, 64000, 3}};
  for (const Case& c : cases) {
    Device::SetGraphicsRenderer(c.renderer);
    BootWorld w(c.memoryMB);
    w.Boot();
    EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), c.level) << static_cast<int>(c.renderer) << ", " << c.memoryMB << " MB";
  }
  // The renderer setting outlives each BootWorld. Left at Hardware, it would give level 3 in the
  // memory band test below, whatever the memory.
  Device::SetGraphicsRenderer(GraphicsRenderer::Unknown);
}

// The sizes sit on both sides of each limit: 1499 gives 1 and 1500 gives 2, 3000 gives 2 and 3001
// gives 3.
TEST(Boot, GraphicsLevelFollowsTheMemoryBands) {
  // 2500 to 3000 MB has no band of its own; it starts at medium.
  for (auto [mb, level] : std::vector<std::pair<int, int>>{
           {512, 1}, {1499, 1}, {1500, 2}, {2499, 2}, {2500, 2}, {3000, 2}, {3001, 3}, {16000, 3}}) {
    BootWorld w(mb);
    w.Boot();
    EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), level) << mb << " MB";
  }
}

TEST(Boot, FirstRunWritesExactlyTheDefaultsWithFirstRunLast) {
  BootWorld w(4096);
  w.Boot();
  // The vectors are compared element by element, so this list must stay in the order All()
  // returns, which is by key. The order of writing is checked separately through the log.
  std::vector<std::pair<std::string, int>> expected = {
      {"BGMPlayerActive", 1}, {"BusUnlocked1", 1},   {"BusUnlocked2", 0},    {"BusUnlocked3", 0}, {"BusUnlocked4", 0},
      {"BusUnlocked5", 0},    {"Cash", 0},           {"CurrentBus", 1},      {"CurrentLevel", 1}, {"FirstRun", 1},
      {"GraphicsQuality", 3}, {"LevelsUnlocked", 1}, {"SFXPlayerActive", 1}, {"SelectedMode", 1},
  };
  EXPECT_EQ(Prefs::store().All(), expected);
  ASSERT_FALSE(w.writes.empty());
  // With FirstRun written last, its presence means the other defaults went in before it.
  EXPECT_EQ(w.writes.back(), "FirstRun");
  // As many writes as stored keys means that no default was written twice.
  EXPECT_EQ(w.writes.size(), expected.size());
  EXPECT_EQ(w.transactions, 1) << "the defaults are stored together or not at all";
  // Never written: the controls panel lights no scheme, no suit is owned.
  EXPECT_FALSE(Prefs::HasKey("TruckController"));
  EXPECT_EQ(Prefs::GetInt("TruckController"), 0);
  EXPECT_FALSE(Prefs::HasKey("SuitUnlocked1"));
}

TEST(Boot, AFirstRunTheStoreRefusesLeavesItEmptyAndSaysSo) {
  FreshStores stores;
  RefusingPrefStore& refusing = FillTheDisk();
  Engine engine;
  Text* problem = nullptr;
  engine.scenes().SetBuildList({{"Boot", [&problem](Scene& s) {
                                   Text& text = s.CreateObject("SaveProblemText").AddComponent<Text>();
                                   // The text starts hidden, so finding it active afterwards shows
                                   // that the boot script turned it on.
                                   text.gameObject().SetActive(false);
                                   problem = &text;
                                   s.CreateObject("Boot").AddComponent<StartNextScene>().SaveProblemText = text;
                                 }}});
  engine.scenes().LoadImmediately(0);
  EXPECT_EQ(refusing.refused, 1);
  EXPECT_TRUE(Prefs::store().All().empty());
  ASSERT_NE(problem, nullptr);
  EXPECT_TRUE(problem->gameObject().activeSelf());
  EXPECT_EQ(problem->text, "Progress cannot be saved on this device right now");
}

TEST(Boot, LaterLaunchesRewriteNothing) {
  // A stored FirstRun of 1, 5 or -3 counts as already launched, so the test is for a nonzero value
  // and not for exactly 1.
  for (int firstRun : {1, 5, -3}) {
    BootWorld w;
    Prefs::SetInt("FirstRun", firstRun);
    Prefs::SetInt("Cash", 7777);
    Prefs::SetInt("GraphicsQuality", 1);
    // The three SetInt calls above went through the logging store too; clearing the log leaves
    // only what booting writes.
    w.writes.clear();
    w.Boot();
    // The streamed message is evaluated only when the check fails, and then the log has an entry
    // for front() to return.
    EXPECT_TRUE(w.writes.empty()) << "FirstRun " << firstRun << " then wrote " << w.writes.front();
    EXPECT_EQ(Prefs::GetInt("Cash"), 7777);
    EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), 1);
  }
}

TEST(Boot, HandsOverToTheNextBuildIndexAfterItsWait) {
  BootWorld w;
  w.Boot();
  // 5.9 s is still too early and 6.1 s in total is enough, which places the wait between the two.
  w.engine.Step(5.9f);
  EXPECT_EQ(w.engine.activeScene()->name(), "Boot");
  w.engine.Step(0.2f);
  EXPECT_EQ(w.engine.activeScene()->name(), "Next");
}

TEST(Boot, AKeyAClickOrATapSkipsTheWait) {
  // 0 is the space key, 1 a gamepad button and 2 a finger put down and lifted before the next
  // step.
  for (int how = 0; how < 3; ++how) {
    BootWorld w;
    w.Boot();
    w.engine.Step(0.5f);
    ASSERT_EQ(w.engine.activeScene()->name(), "Boot");
    EXPECT_EQ(Prefs::GetInt("FirstRun"), 1) << "the defaults are written before anything can skip";
    Input& input = w.engine.input();
    if (how == 0) input.NotePress(InputControl::Key(keys::kSpace));
    if (how == 1) input.NotePress(InputControl::Pad(PadButton::A));
    if (how == 2) {
      input.PointerDown(0, {300, 300});
      input.PointerUp(0, {300, 300});
    }
    // Two frames bring the total to about 0.53 s, far short of the wait of about 6 s, so the scene
    // change must come from the press.
    w.engine.Step(1.0f / 60.0f);
    w.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(w.engine.activeScene()->name(), "Next") << how;
  }
}

TEST(Boot, TheWaitCountsScaledTime) {
  BootWorld w;
  w.Boot();
  Time::SetTimeScale(0.0f);
  // Ten seconds would be more than the whole wait if real time counted. At scale 0 none of it
  // does, and the later 6.1 s has to cover the wait alone.
  w.engine.Step(10.0f);
  EXPECT_EQ(w.engine.activeScene()->name(), "Boot");
  Time::SetTimeScale(1.0f);
  w.engine.Step(6.1f);
  EXPECT_EQ(w.engine.activeScene()->name(), "Next");
}

}  // namespace
}  // namespace rb::test
