#include "platform/app/RunSession.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "platform/app/AppError.h"
#include "platform/app/StatusLine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqliteAnalyticsSink.h"
#include "platform/storage/SqlitePrefStore.h"
#include "platform/ui/UiLayer.h"

namespace rb {

namespace {

// Frame times are floats summed into a double; this much slack keeps
// "--seconds 7" at exactly 420 frames of 1/60 s.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RunSession::RunSession(const AppOptions& options, std::vector<SceneDefinition> buildList, Script script,
                       std::ostream& out, std::ostream& err)
    : options_(options),
      buildList_(std::move(buildList)),
      script_(std::move(script)),
      out_(out),
      err_(err),
      player_(script_) {
  player_.printStatus = [this] { out_ << StatusLine() << std::endl; };
  dataFolder_ = PrepareDataFolder(ChooseDataFolder(options_.dataDir));
  // Open both before installing either, so a failure leaves the program's
  // stores as they were.
  std::unique_ptr<PrefStore> prefs = OpenSqlitePrefStore(dataFolder_, storeLog_);
  std::unique_ptr<AnalyticsSink> analytics = OpenSqliteAnalyticsSink(dataFolder_, storeLog_);
  AudioDevice::SetBackend(options_.headless ? AudioDevice::BackendForHeadless() : AudioBackend::Auto);
  Device::ClearQuit();
  Device::SetOpensURLsOnDesktop(!options_.headless);

  engine_ = std::make_unique<Engine>(Engine::Options{options_.seed});
  engine_->input().SetScreenSize(
      Vec2(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)));
  ui_ = std::make_unique<UiLayer>(*engine_);
  engine_->scenes().SetBuildList(buildList_);
  if (options_.headless || options_.secondsGiven) timeLimit_ = options_.seconds;

  // Last, so nothing above can fail with the program's stores swapped out.
  previousPrefs_ = Prefs::Install(std::move(prefs));
  previousAnalytics_ = Analytics::Install(std::move(analytics));
}

RunSession::~RunSession() {
  // The scene goes first: its components may still write preferences or send
  // events as they shut down.
  // A store that failed during the run may fail again here; the first
  // failure has already been reported, so this one is only noted.
  try {
    ui_.reset();
    engine_->scenes().UnloadAll();
    engine_.reset();
  } catch (const std::exception& e) {
    err_ << "rotorbus: while closing the run: " << e.what() << "\n";
  }
  AudioDevice::Close();
  Device::SetOpensURLsOnDesktop(false);
  Prefs::Install(std::move(previousPrefs_));
  Analytics::Install(std::move(previousAnalytics_));
}

void CheckStartScene(const AppOptions& options, const std::vector<SceneDefinition>& buildList) {
  if (options.scene.empty()) return;
  std::string names;
  for (const SceneDefinition& s : buildList) {
    if (s.name == options.scene) return;
    names += (names.empty() ? "" : ", ") + s.name;
  }
  throw AppError("--scene: no scene named \"" + options.scene + "\"; the scenes are " + names, 2);
}

void RunSession::Start() {
  if (started_) return;
  CheckStartScene(options_, buildList_);
  int index = options_.scene.empty() ? 0 : engine_->scenes().IndexOf(options_.scene);
  if (buildList_.empty()) throw AppError("the build list is empty: nothing to run", 1);

  if (timeLimit_ && !script_.empty() && script_.lastTime() > *timeLimit_ + kTimeSlack)
    err_ << "rotorbus: the script runs to " << script_.lastTime() << " s but the run stops after " << *timeLimit_
         << " s (--seconds); later lines will not play\n";

  for (const auto& prelude : RegisteredSessionPreludes()) prelude(*this);
  // The game's bindings are in place now: a script may only use their names.
  CheckScriptInputs(script_, engine_->input().bindings());
  // Everything handed to the run is accepted: the sounds are made on worker
  // threads while the first scenes run, and no frame waits for them. (Not
  // sooner: a run refused at its checks would wait for the music to exit.)
  SoundBank::StartBuilding();
  TakeHeadlessRunEnd();  // what a scene built before this run asked is not this run's
  engine_->scenes().LoadImmediately(index);
  started_ = true;
  EndIfTheGameCannotGoOn();

  for (const auto& setup : RegisteredSessionSetups()) setup(*this);
}

double RunSession::runTime() const { return engine_->clock().unscaledTime; }

bool RunSession::TimeIsUp() const { return timeLimit_ && runTime() + kTimeSlack >= *timeLimit_; }

void RunSession::EndIfTheGameCannotGoOn() {
  std::optional<int> code = TakeHeadlessRunEnd();
  if (code && headless()) Stop(*code);
}

void RunSession::Stop(int exitCode) {
  if (!stopCode_) stopCode_ = exitCode;
}

std::optional<int> RunSession::Frame(float realDeltaSeconds) {
  if (!started_) Start();
  if (stopCode_) return stopCode_;
  if (TimeIsUp()) return stopCode_ = 0;

  // Script lines act between frames, as a player's input arrives before the
  // frame latches it.
  if (auto code = player_.Play(*engine_, runTime(), err_)) return stopCode_ = *code;

  engine_->Frame(realDeltaSeconds);
  for (size_t i = 0; i < frameCallbacks_.size(); ++i) frameCallbacks_[i](*this);
  EndIfTheGameCannotGoOn();

  if (stopCode_) return stopCode_;
  if (Device::quitRequested()) return stopCode_ = 0;
  if (TimeIsUp()) return stopCode_ = 0;
  return std::nullopt;
}

int RunSession::RunHeadless() {
  // A headless run always has an end, even when a windowed session falls back here.
  if (!timeLimit_) timeLimit_ = options_.seconds;
  // A sound device (ALSOFT_DRIVERS asks for one) mixes in real time, so the
  // frames then keep its pace: a recording hears the run as a player would.
  const bool paced = !AudioDevice::isNull();
  const auto start = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(kHeadlessFrameTime);
  for (long n = 1;; ++n) {
    if (auto code = Frame(kHeadlessFrameTime)) return *code;
    if (paced) std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::nanoseconds>(frame * n));
  }
}

StatusFields RunSession::Status() {
  const StatusReporter& reporter = RegisteredStatusReporter();
  return reporter ? reporter(*engine_) : StatusFields{};
}

std::string RunSession::StatusLine() {
  Scene* scene = engine_->activeScene();
  return FormatStatusLine(scene ? scene->name() : std::string(), Status());
}

}  // namespace rb
