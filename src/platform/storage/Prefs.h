#pragma once
// The preference store: integer values under exact, case-sensitive keys. A key
// never written reads 0. Every write is a committed transaction: a value
// whose write returned true survives a crash or a power loss. Writes that
// belong together (a price taken and an item unlocked) go in one
// Prefs::Transaction, which stores all of them or none.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rb {

// One change: a key set to a value, or (no value) deleted.
struct PrefWrite {
  std::string key;
  std::optional<int> value;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int GetInt(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Every key and value, sorted by key.
  virtual std::vector<std::pair<std::string, int>> All() const = 0;
  // Stores every change in one transaction, or none of them when the store
  // cannot (a full disk, a file size limit, an I/O error); returns whether
  // they were stored. The store reports a failure on its log itself.
  virtual bool Apply(const std::vector<PrefWrite>& writes) = 0;

  bool SetInt(std::string_view key, int value) { return Apply({{std::string(key), value}}); }
  bool DeleteKey(std::string_view key) { return Apply({{std::string(key), std::nullopt}}); }
};

// The store the game uses. Until a store is installed, an in-memory one serves.
class Prefs {
 public:
  static int GetInt(std::string_view key);
  // Return whether the change was stored (see PrefStore::Apply).
  static bool SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  // "ItemUnlocked" + 3 -> "ItemUnlocked3".
  static std::string Key(std::string_view prefix, int index);

  // Changes collected and then stored together, or not at all:
  //   Prefs::Transaction purchase;
  //   purchase.SetInt("Coins", coins - price);
  //   purchase.SetInt("ItemUnlocked3", 1);
  //   if (!purchase.Commit()) TellThePlayer();
  // Until Commit the store is untouched; GetInt on the transaction sees its
  // own changes over the store's values. A transaction dropped without
  // Commit stores nothing.
  class Transaction {
   public:
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    int GetInt(std::string_view key) const;
    [[nodiscard]] bool Commit();
    bool empty() const { return writes_.empty(); }

   private:
    std::vector<PrefWrite> writes_;
  };

  static PrefStore& store();
  // Installs a store for the program (or a test) and returns the previous one.
  static std::unique_ptr<PrefStore> Install(std::unique_ptr<PrefStore> store);
};

std::unique_ptr<PrefStore> MakeMemoryPrefStore();

}  // namespace rb
