/*
 * Routes preference reads and writes to one installed store, an in-memory map until Install
 * replaces it. The static calls look the store up afresh, so a swap takes effect at once. A
 * Transaction queues its changes in order and passes them to the store's Apply in a single call on
 * Commit.
 */
#include "platform/storage/Prefs.h"

#include <algorithm>
#include <map>

namespace rb {

namespace {

class MemoryPrefStore final : public PrefStore {
 public:
  int GetInt(std::string_view key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  std::vector<std::pair<std::string, int>> All() const override { return {values_.begin(), values_.end()}; }

  // Changes are applied in order, so a later one to the same key wins; deleting a missing key does
  // nothing.
  bool Apply(const std::vector<PrefWrite>& writes) override {
    for (const PrefWrite& w : writes) {
      if (w.value) {
        values_[w.key] = *w.value;
      } else if (auto it = values_.find(w.key); it != values_.end()) {
        values_.erase(it);
      }
    }
    return true;
  }

 private:
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, int, std::less<>> values_;
};

std::unique_ptr<PrefStore>& Installed() {
  static std::unique_ptr<PrefStore> store = MakeMemoryPrefStore();
  return store;
}

}  // namespace

std::unique_ptr<PrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

int Prefs::GetInt(std::string_view key) { return store().GetInt(key); }
bool Prefs::SetInt(std::string_view key, int value) { return store().SetInt(key, value); }
bool Prefs::HasKey(std::string_view key) { return store().HasKey(key); }
bool Prefs::DeleteKey(std::string_view key) { return store().DeleteKey(key); }

std::string Prefs::Key(std::string_view prefix, int index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

void Prefs::Transaction::SetInt(std::string_view key, int value) { writes_.push_back({std::string(key), value}); }
void Prefs::Transaction::DeleteKey(std::string_view key) { writes_.push_back({std::string(key), std::nullopt}); }

int Prefs::Transaction::GetInt(std::string_view key) const {
  // The last change to the key wins, as it will in the store.
  auto it = std::find_if(writes_.rbegin(), writes_.rend(), [&](const PrefWrite& w) { return w.key == key; });
  if (it == writes_.rend()) return Prefs::GetInt(key);
  // A queued deletion reads 0, as a missing key does, even if the store still holds 50.
  return it->value.value_or(0);
}

bool Prefs::Transaction::Commit() {
  if (writes_.empty()) return true;
  bool stored = store().Apply(writes_);
  // Emptied even when the store refused, so a retry has to queue the changes again.
  writes_.clear();
  return stored;
}

PrefStore& Prefs::store() { return *Installed(); }

std::unique_ptr<PrefStore> Prefs::Install(std::unique_ptr<PrefStore> store) {
  // Null brings in a fresh in-memory store, so store() always has something to dereference. After
  // the swap the parameter owns the old store, which passes to the caller.
  if (!store) store = MakeMemoryPrefStore();
  std::swap(Installed(), store);
  return store;
}

}  // namespace rb
