#include "platform/storage/Prefs.h"

#include <map>

namespace rb {

namespace {

class MemoryPrefStore final : public PrefStore {
 public:
  int GetInt(std::string_view key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }
  std::vector<std::pair<std::string, int>> All() const override { return {values_.begin(), values_.end()}; }

 private:
  std::map<std::string, int, std::less<>> values_;
};

std::unique_ptr<PrefStore>& Installed() {
  static std::unique_ptr<PrefStore> store = MakeMemoryPrefStore();
  return store;
}

}  // namespace

std::unique_ptr<PrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

int Prefs::GetInt(std::string_view key) { return store().GetInt(key); }
void Prefs::SetInt(std::string_view key, int value) { store().SetInt(key, value); }
bool Prefs::HasKey(std::string_view key) { return store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }

std::string Prefs::Key(std::string_view prefix, int index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

PrefStore& Prefs::store() { return *Installed(); }

std::unique_ptr<PrefStore> Prefs::Install(std::unique_ptr<PrefStore> store) {
  if (!store) store = MakeMemoryPrefStore();
  std::swap(Installed(), store);
  return store;
}

}  // namespace rb
