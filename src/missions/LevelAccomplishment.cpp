/*
 * Judges a won level's marks, records the best through the caller's transaction, and shows the
 * stored count when the object loads.
 */
#include "missions/LevelAccomplishment.h"

#include "platform/core/GameObject.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"

namespace rb {

namespace {
constexpr float kHealthShareForTwo = 0.5f;
constexpr float kTimeShareForThree = 0.4f;

float Share(float left, float budget) { return budget > 0.0f ? left / budget : 1.0f; }
}  // namespace

int AccomplishmentMarks(float healthLeft, float startingHealth, float timeLeft, float timeLimit) {
  // Health is judged first: 40 of 100 health left gives 1 mark, however much time remains.
  if (Share(healthLeft, startingHealth) < kHealthShareForTwo) return 1;
  if (Share(timeLeft, timeLimit) < kTimeShareForThree) return 2;
  return 3;
}

int RecordAccomplishment(Prefs::Transaction& transaction, const std::string& key, int marks) {
  if (key.empty()) return 0;
  int stored = transaction.GetInt(key);
  // Writing only a higher count keeps a poorer replay from lowering the stored best.
  if (marks <= stored) return stored;
  transaction.SetInt(key, marks);
  return marks;
}

void LevelAccomplishment::Awake() {
  shownMarks = Prefs::GetInt(AccomplishmentChecker);
  if (shownMarks < 1 || shownMarks > 3) return;
  Transform& t = transform();
  // The child count also bounds the loop, so fewer children than marks is harmless.
  for (int i = 0; i < shownMarks && i < t.childCount(); ++i)
    if (Image* mark = t.GetChild(i)->gameObject().GetComponent<Image>()) mark->SetEnabled(true);
}

}  // namespace rb
