#pragma once
// A preference store that answers reads but refuses every write, the way the
// store on disk does when the disk is full: nothing of a refused write is
// stored. It counts the writes it refused. (The store on disk refusing for
// real is tested in the storage tests and by the crash tool.)

#include <memory>

#include "platform/storage/Prefs.h"

namespace rb::test {

class RefusingPrefStore final : public PrefStore {
 public:
  // Starts with the values of the store installed now.
  RefusingPrefStore() : values_(MakeMemoryPrefStore()) { values_->Apply(ToWrites(Prefs::store().All())); }
  int GetInt(std::string_view key) const override { return values_->GetInt(key); }
  bool HasKey(std::string_view key) const override { return values_->HasKey(key); }
  std::vector<std::pair<std::string, int>> All() const override { return values_->All(); }
  bool Apply(const std::vector<PrefWrite>&) override {
    ++refused;
    return false;
  }
  int refused = 0;

 private:
  static std::vector<PrefWrite> ToWrites(const std::vector<std::pair<std::string, int>>& all) {
    std::vector<PrefWrite> writes;
    for (const auto& [key, value] : all) writes.push_back({key, value});
    return writes;
  }
  std::unique_ptr<PrefStore> values_;
};

// Installs a refusing store with the values stored so far; returns it.
inline RefusingPrefStore& FillTheDisk() {
  auto store = std::make_unique<RefusingPrefStore>();
  RefusingPrefStore& refusing = *store;
  Prefs::Install(std::move(store));
  return refusing;
}

}  // namespace rb::test
