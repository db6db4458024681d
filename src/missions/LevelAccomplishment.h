#pragma once
// Shows up to three accomplishment marks for a level: reads the preference key
// named by AccomplishmentChecker once when loaded and enables the images on the
// first 1, 2 or 3 children. Any other value enables none.

#include <string>

#include "platform/core/Component.h"
#include "platform/storage/Prefs.h"

namespace rb {

// Marks a won level earns: 1 for the win, 2 when at least half the starting
// health is left, 3 when in addition at least 40 % of the time limit is left.
// A level with no health or time budget counts that share as fully left.
int AccomplishmentMarks(float healthLeft, float startingHealth, float timeLeft, float timeLimit);
// Adds marks under key to the transaction unless the key already holds as
// many or more; an empty key adds nothing. Returns the value the key holds
// once the transaction is stored.
int RecordAccomplishment(Prefs::Transaction& transaction, const std::string& key, int marks);

class LevelAccomplishment : public Component {
 public:
  std::string AccomplishmentChecker;

  void Awake() override;

 private:
  int shownMarks = 0;
};

}  // namespace rb
