#pragma once
// The preference store: integer values under exact, case-sensitive keys. A key
// never written reads 0. Each write is its own committed transaction, so a value
// whose SetInt returned survives a crash or a power loss.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rb {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every key and value, sorted by key.
  virtual std::vector<std::pair<std::string, int>> All() const = 0;
};

// The store the game uses. Until a store is installed, an in-memory one serves.
class Prefs {
 public:
  static int GetInt(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // "BusUnlocked" + 3 -> "BusUnlocked3".
  static std::string Key(std::string_view prefix, int index);

  static PrefStore& store();
  // Installs a store for the program (or a test) and returns the previous one.
  static std::unique_ptr<PrefStore> Install(std::unique_ptr<PrefStore> store);
};

std::unique_ptr<PrefStore> MakeMemoryPrefStore();

}  // namespace rb
