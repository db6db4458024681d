#pragma once
// Plays the front end the way a restless player would, one click at a time
// between frames: through the menus (now and then the settings or the shop)
// to a mission, and, once the autopilot's mission is won or lost, on to the
// next one, a restart or back to the menu. In free mode alone it restarts a
// lost mission and nothing else.

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rb {
class Engine;
class GameManager;
class Scene;
}  // namespace rb

namespace rb::soak {

struct SoakStats {
  int missions = 0, won = 0, lost = 0, menuVisits = 0;
};

class SoakDriver {
 public:
  SoakDriver(Engine& engine, bool cycle, unsigned seed);

  // Called after every frame, after the autopilot's tick; missionOver: the
  // win or lose screen is up.
  void Step(bool missionOver);
  // The scene and, in a mission, its phase.
  std::string Where() const;
  const SoakStats& stats() const { return stats_; }

 private:
  // A step of a screen's little plan: a click on name; optional steps are
  // skipped when their widget is not there (a dialog that did not open).
  struct Click {
    std::string name;
    bool optional = false;
    bool atOnce = false;  // in the same pause between frames as the click before
  };

  void Enter(Scene& scene);
  std::vector<Click> PlanFor(const std::string& scene);
  std::vector<Click> MissionOver(const GameManager& gm);
  bool TryClick(const std::string& name);

  Engine& engine_;
  bool cycle_;
  std::mt19937 rng_;
  const Scene* scene_ = nullptr;
  std::vector<Click> plan_;
  size_t next_ = 0;
  double nextClickAt_ = 0;
  double enteredAt_ = 0;
  int failures_ = 0;
  bool over_ = false;  // the mission's end has been counted
  SoakStats stats_;
};

}  // namespace rb::soak
