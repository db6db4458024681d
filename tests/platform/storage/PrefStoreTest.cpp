// The preference store: the rules every store keeps, and what the on-disk one
// adds: persistence, recovery from damaged files, crash safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/storage/Prefs.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/storage/SqlitePrefStore.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TestFolder.h"

namespace rb {
namespace {

using testing_support::ReadFile;
using testing_support::TestFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PrefStore>(const TestFolder&)> make;
};

void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class EveryPrefStore : public ::testing::TestWithParam<StoreKind> {
 protected:
  TestFolder folder;
};

TEST_P(EveryPrefStore, KeepsIntegersUnderExactKeys) {
  auto store = GetParam().make(folder);
  EXPECT_EQ(store->GetInt("Cash"), 0);
  EXPECT_FALSE(store->HasKey("Cash"));

  // Keys that would break a store building SQL from text, and ones that differ
  // only in case.
  const std::vector<std::pair<std::string, int>> writes = {
      {"Cash", INT_MAX}, {"cash", INT_MIN}, {"BusUnlocked3", 1}, {"x'); DROP TABLE prefs; --", 7},
      {"Quote\"Key", -1}, {"", 5}, {"Cash", 250},
  };
  for (auto& [key, value] : writes) store->SetInt(key, value);

  EXPECT_EQ(store->GetInt("Cash"), 250);
  EXPECT_EQ(store->GetInt("cash"), INT_MIN);
  EXPECT_EQ(store->GetInt("x'); DROP TABLE prefs; --"), 7);
  EXPECT_EQ(store->GetInt("Quote\"Key"), -1);
  EXPECT_EQ(store->GetInt(""), 5);
  EXPECT_EQ(store->GetInt("BusUnlocked"), 0);

  // A key read before it is deleted reads 0 afterwards, not the value seen.
  EXPECT_EQ(store->GetInt("BusUnlocked3"), 1);
  store->DeleteKey("BusUnlocked3");
  store->DeleteKey("NeverWritten");
  EXPECT_FALSE(store->HasKey("BusUnlocked3"));
  EXPECT_EQ(store->GetInt("BusUnlocked3"), 0);

  std::vector<std::pair<std::string, int>> expected = {
      {"", 5}, {"Cash", 250}, {"Quote\"Key", -1}, {"cash", INT_MIN}, {"x'); DROP TABLE prefs; --", 7}};
  EXPECT_EQ(store->All(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EveryPrefStore,
    ::testing::Values(StoreKind{"Memory", [](const TestFolder&) { return MakeMemoryPrefStore(); }},
                      StoreKind{"Sqlite", [](const TestFolder& f) { return OpenSqlitePrefStore(f.path()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, ValuesSurviveReopenAndReadingRewritesNothing) {
  TestFolder folder;
  {
    auto store = OpenSqlitePrefStore(folder.path());
    store->SetInt("FirstRun", 1);
    store->SetInt("Cash", 1200);
    store->SetInt("Cash", 1300);
  }
  std::string before = ReadFile(folder / kPrefsFileName);
  {
    auto store = OpenSqlitePrefStore(folder.path());
    EXPECT_EQ(store->GetInt("FirstRun"), 1);
    EXPECT_EQ(store->GetInt("Cash"), 1300);
    EXPECT_TRUE(store->HasKey("Cash"));
  }
  // A launch that only reads leaves the file exactly as it was.
  EXPECT_EQ(ReadFile(folder / kPrefsFileName), before);
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

class DamagedPrefStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPrefStore, IsMovedAsideAndAFreshStoreStarts) {
  TestFolder folder;
  std::string path = folder / kPrefsFileName;
  GetParam().apply(path);
  std::string damagedContent = fs::is_regular_file(path) ? ReadFile(path) : "";

  std::ostringstream log;
  auto store = OpenSqlitePrefStore(folder.path(), log);

  // One message that names the file and where it went.
  std::string message = log.str();
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  std::vector<fs::path> moved;
  for (auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
        entry.path().filename().string().find("-wal") == std::string::npos)
      moved.push_back(entry.path());
  ASSERT_EQ(moved.size(), 1u) << message;
  EXPECT_NE(message.find(moved[0].string()), std::string::npos) << message;
  if (!damagedContent.empty()) {
    EXPECT_EQ(ReadFile(moved[0].string()), damagedContent);
  }

  // The fresh store is empty and keeps what is written to it.
  EXPECT_TRUE(store->All().empty());
  store->SetInt("Cash", 42);
  store.reset();
  std::ostringstream quiet;
  EXPECT_EQ(OpenSqlitePrefStore(folder.path(), quiet)->GetInt("Cash"), 42);
  EXPECT_EQ(quiet.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPrefStore,
    ::testing::Values(
        Damage{"NotADatabase", [](const std::string& p) { WriteFile(p, std::string(8192, 'x')); }},
        Damage{"OverwrittenHeader",
               [](const std::string& p) {
                 OpenSqlitePrefStore(fs::path(p).parent_path().string())->SetInt("Cash", 5);
                 std::string bytes = ReadFile(p);
                 for (size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = '\x5a';
                 WriteFile(p, bytes);
               }},
        Damage{"OtherTableLayout",
               [](const std::string& p) {
                 // A database whose prefs table has no usable key column.
                 SqliteDatabase(p).Exec("CREATE TABLE prefs(name TEXT, amount TEXT)");
               }},
        Damage{"FolderInTheWay", [](const std::string& p) { fs::create_directories(p + "/inner"); }},
        Damage{"StaleLogBesideGarbage",
               [](const std::string& p) {
                 WriteFile(p, "garbage");
                 WriteFile(p + "-wal", std::string(4096, '\x01'));
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, AWriteThatReturnedSurvivesSigkill) {
  TestFolder folder;
  OpenSqlitePrefStore(folder.path())->SetInt("Cash", 100);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = OpenSqlitePrefStore(folder.path());
    store->SetInt("LevelsUnlocked", 7);
    store->SetInt("Cash", 900);
    kill(getpid(), SIGKILL);  // no destructor, no close, no flush
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  std::ostringstream log;
  auto store = OpenSqlitePrefStore(folder.path(), log);
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(store->GetInt("Cash"), 900);
  EXPECT_EQ(store->GetInt("LevelsUnlocked"), 7);
}

TEST(Prefs, InstalledStoreServesTheStaticCallsAndKeysComposeWithoutPadding) {
  auto previous = Prefs::Install(MakeMemoryPrefStore());
  Prefs::SetInt(Prefs::Key("BusUnlocked", 3), 1);
  Prefs::SetInt(Prefs::Key("SuitUnlocked", 12), 1);
  EXPECT_EQ(Prefs::GetInt("BusUnlocked3"), 1);
  EXPECT_EQ(Prefs::GetInt("SuitUnlocked12"), 1);
  EXPECT_EQ(Prefs::GetInt("BusUnlocked03"), 0);
  auto mine = Prefs::Install(std::move(previous));
  EXPECT_EQ(mine->GetInt("BusUnlocked3"), 1);
}

}  // namespace
}  // namespace rb
