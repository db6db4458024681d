#include "scenes/screens/MissionHud.h"

#include "hud/HitFeedback.h"
#include "hud/Radar.h"
#include "missions/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/screens/ScreenBuilder.h"
#include "sounds/GameSounds.h"

namespace rb {

void BuildMissionHud(Scene& scene, GameManager& gm, Transform& canvas, const std::vector<Box>& water) {
  using namespace screen;
  // Under the health and time bars: the right-hand side belongs to the fire
  // buttons' rings, which reach up to the HUD's top row on a 21:9 screen.
  GameObject& place = Group(scene, "Radar", &canvas, {kTopLeft, {24, 134}, {122, 122}});
  auto& radar = place.AddComponent<Radar>();
  for (const Box& w : water) radar.Water.push_back({Vec2(w.position.x, w.position.z), Vec2(w.size.x, w.size.z)});

  GameObject& feedback = scene.CreateObject("HitFeedback", &gm.transform());
  auto& hits = feedback.AddComponent<HitFeedback>();
  hits.Sparks = &HitSparksPrefab();
  hits.WarningTone = sounds::Get("LowHealthWarning");
  auto& speaker = feedback.AddComponent<AudioSource>();
  speaker.playOnAwake = false;
  speaker.volume = 0.55f;
  hits.Speaker = speaker;
}

}  // namespace rb
