// The preference store: the rules every store keeps, and what the on-disk one
// adds: persistence, recovery from damaged files, crash safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// One way to make a store. The same test body runs for each kind, so the memory store and the
// on-disk one are held to the same rules; the memory one ignores the folder.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PrefStore>(const TestFolder&)> make;
};

// GoogleTest finds this by argument type and prints the name for a parameter instead of the raw
// bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class EveryPrefStore : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Each test gets a new fixture and so a new folder, which outlives the store because the store
  // is a local of the test body.
  TestFolder folder;
};

TEST_P(EveryPrefStore, KeepsIntegersUnderExactKeys) {
  auto store = GetParam().make(folder);
  EXPECT_EQ(store->GetInt("Cash"), 0);
  // Asked after the read above, so reading an unknown key must give 0 without creating the key.
  EXPECT_FALSE(store->HasKey("Cash"));

  // Keys that would break a store building SQL from text, and ones that differ
  // only in case.
  const std::vector<std::pair<std::string, int>> writes = {
      {"Cash", INT_MAX},  {"cash", INT_MIN}, {"BusUnlocked3", 1}, {"x'); DROP TABLE prefs; --", 7},
      {"Quote\"Key", -1}, {"", 5},           {"Cash", 250},
  };
  // "Cash" is written twice, INT_MAX first and 250 last, so the later write must win while "cash"
  // keeps INT_MIN.
  for (auto& [key, value] : writes) store->SetInt(key, value);

  EXPECT_EQ(store->GetInt("Cash"), 250);
  EXPECT_EQ(store->GetInt("cash"), INT_MIN);
  EXPECT_EQ(store->GetInt("x'); DROP TABLE prefs; --"), 7);
  EXPECT_EQ(store->GetInt("Quote\"Key"), -1);
  EXPECT_EQ(store->GetInt(""), 5);
  // "BusUnlocked" is only the beginning of a stored key; a lookup that matched prefixes would give
  // 1 here.
  EXPECT_EQ(store->GetInt("BusUnlocked"), 0);

  // A key read before it is deleted reads 0 afterwards, not the value seen.
  EXPECT_EQ(store->GetInt("BusUnlocked3"), 1);
  store->DeleteKey("BusUnlocked3");
  // Deleting a key that was never stored must do no harm.
  store->DeleteKey("NeverWritten");
  EXPECT_FALSE(store->HasKey("BusUnlocked3"));
  EXPECT_EQ(store->GetInt("BusUnlocked3"), 0);

  // All() lists the keys in byte order: the empty key first, then capitals before small letters,
  // so "Quote\"Key" comes before "cash".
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
    // The block closes the store at its end, so the values checked later have to come from the
    // file.
    auto store = OpenSqlitePrefStore(folder.path());
    store->SetInt("FirstRun", 1);
    store->SetInt("Cash", 1200);
    store->SetInt("Cash", 1300);
  }
  // Taken while no store is open, so that the comparison at the end covers just the reading
  // launch.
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

// One way to spoil a store. The function gets the path of the store's file in an empty folder and
// must leave something there that cannot be used.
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
  // Read before the store is opened, because opening moves the file away from this path.
  std::string damagedContent = fs::is_regular_file(path) ? ReadFile(path) : "";

  std::ostringstream log;
  auto store = OpenSqlitePrefStore(folder.path(), log);

  // One message that names the file and where it went.
  std::string message = log.str();
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  std::vector<fs::path> moved;
  // Counts the files set aside, leaving out a write-ahead log moved along with its database, so
  // the case with a stale log also has to give exactly one.
  for (auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
        entry.path().filename().string().find("-wal") == std::string::npos)
      moved.push_back(entry.path());
  ASSERT_EQ(moved.size(), 1u) << message;
  EXPECT_NE(message.find(moved[0].string()), std::string::npos) << message;
  if (!damagedContent.empty()) {
    // The same bytes under the new name: the damaged file is kept for the player, not repaired or
    // cut short.
    EXPECT_EQ(ReadFile(moved[0].string()), damagedContent);
  }

  // The fresh store is empty and keeps what is written to it.
  EXPECT_TRUE(store->All().empty());
  store->SetInt("Cash", 42);
  // Closes the fresh store, so that 42 must be read back from disk. The quiet log then shows that
  // the replacement is not itself taken for damaged.
  store.reset();
  std::ostringstream quiet;
  EXPECT_EQ(OpenSqlitePrefStore(folder.path(), quiet)->GetInt("Cash"), 42);
  EXPECT_EQ(quiet.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPrefStore,
    ::testing::Values(Damage{"NotADatabase", [](const std::string& p) { WriteFile(p, std::string(8192, 'x')); }},
                      Damage{"OverwrittenHeader",
                             [](const std::string& p) {
                               // Starts from a genuine store. The temporary is closed at the end
                               // of this statement, before its bytes are read and changed.
                               OpenSqlitePrefStore(fs::path(p).parent_path().string())->SetInt("Cash", 5);
                               std::string bytes = ReadFile(p);
                               // The header of an SQLite file is its first 100 bytes; the pages
                               // after it keep their content, so only the start of the file gives
                               // the damage away.
                               for (size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = '\x5a';
                               WriteFile(p, bytes);
                             }},
                      Damage{"OtherTableLayout",
                             [](const std::string& p) {
                               // A database whose prefs table has no usable key column.
                               SqliteDatabase(p).Exec("CREATE TABLE prefs(name TEXT, amount TEXT)");
                             }},
                      Damage{"StaleLogBesideGarbage",
                             [](const std::string& p) {
                               WriteFile(p, "garbage");
                               // A write-ahead log belongs to the database it lies beside. This
                               // one must not be picked up by the fresh store made under the same
                               // name.
                               WriteFile(p + "-wal", std::string(4096, '\x01'));
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, AWriteThatReturnedSurvivesSigkill) {
  TestFolder folder;
  // Stored and closed normally before the fork, so that no open database is carried into the
  // child. If the child's write were lost, the last check would find 100 instead of 900.
  OpenSqlitePrefStore(folder.path())->SetInt("Cash", 100);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = OpenSqlitePrefStore(folder.path());
    store->SetInt("LevelsUnlocked", 7);
    store->SetInt("Cash", 900);
    kill(getpid(), SIGKILL);  // no destructor, no close, no flush
    // Reached only if the signal did not end the process; the parent would then see a normal exit
    // and fail at WIFSIGNALED.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  std::ostringstream log;
  auto store = OpenSqlitePrefStore(folder.path(), log);
  // An empty log means that what a killed process leaves behind is taken up as a matter of course
  // and not treated as damage.
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(store->GetInt("Cash"), 900);
  EXPECT_EQ(store->GetInt("LevelsUnlocked"), 7);
}

TEST(Prefs, InstalledStoreServesTheStaticCallsAndKeysComposeWithoutPadding) {
  // The installed store is shared by all the static calls, so the earlier one is kept and put back
  // below. That second Install returns the memory store, which still holds its values.
  auto previous = Prefs::Install(MakeMemoryPrefStore());
  Prefs::SetInt(Prefs::Key("BusUnlocked", 3), 1);
  Prefs::SetInt(Prefs::Key("SuitUnlocked", 12), 1);
  EXPECT_EQ(Prefs::GetInt("BusUnlocked3"), 1);
  EXPECT_EQ(Prefs::GetInt("SuitUnlocked12"), 1);
  EXPECT_EQ(Prefs::GetInt("BusUnlocked03"), 0);
  auto mine = Prefs::Install(std::move(previous));
  EXPECT_EQ(mine->GetInt("BusUnlocked3"), 1);
}

// Runs body in a child process (as an ordinary user when the test runs as
// root, who could read any file) and returns its exit code.
int InChild(const std::function<int()>& body, bool asOrdinaryUser = false) {
  pid_t child = fork();
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to do
    // it. Code 100 tells a failed change apart from the results of the body.
    if (asOrdinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit leaves without running the exit handlers and static destructors copied from the
    // parent, and keeps the child from going on with the remaining tests.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, which is 9,
  // becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Something that stands between the program and a healthy store. Cases about permissions set
// asOrdinaryUser, since root would get past them.
struct Obstacle {
  const char* name;
  std::function<void(const std::string& path)> apply;
  const char* named;  // the file the message must name
  bool asOrdinaryUser;
};

void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.name; }

class UnreachablePrefStore : public ::testing::TestWithParam<Obstacle> {};

// A store that is only out of reach (not damaged) is the player's to sort
// out: one message naming the file, and nothing moved, replaced or written.
TEST_P(UnreachablePrefStore, IsLeftAsItIsWithOneError) {
  TestFolder folder;
  fs::permissions(folder.path(), fs::perms::all);  // the ordinary user may enter
  std::string path = folder / kPrefsFileName;
  // The store is sound and holds data before the obstacle is put up, so taking it for damaged and
  // starting afresh would lose something real.
  OpenSqlitePrefStore(folder.path())->SetInt("Cash", 6000);
  GetParam().apply(path);
  std::string content = fs::is_regular_file(path) ? ReadFile(path) : "";
  auto listing = [&] {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
    // The order in which a directory is listed is unspecified, so the names are sorted to make the
    // two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string> before = listing();

  // Runs in a child because giving up root cannot be undone, and the test process still needs its
  // rights afterwards.
  int code = InChild(
      [&] {
        std::ostringstream log;
        try {
          OpenSqlitePrefStore(folder.path(), log);
        } catch (const StorageError& e) {
          std::string message = e.what();
          if (message.find(std::string(GetParam().named)) == std::string::npos) return 4;
          // The exception is the one report; anything in the log as well would tell the player the
          // same thing twice.
          return log.str().empty() ? 0 : 5;
        }
        return 3;  // opened as if all were well
      },
      GetParam().asOrdinaryUser);
  EXPECT_EQ(code, 0) << "3: opened, 4: message names the wrong file, 5: a second message";
  // The same names as before: no copy set aside, no new database and no extra log.
  EXPECT_EQ(listing(), before);
  if (fs::is_regular_file(path)) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(path), content);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, UnreachablePrefStore,
    ::testing::Values(Obstacle{"FolderAtTheStore",
                               [](const std::string& p) {
                                 // The real store is kept under another name, and the folder
                                 // taking its place is not empty, so it cannot pass for something
                                 // to clear away.
                                 fs::rename(p, p + ".kept");
                                 fs::create_directories(p + "/inner");
                               },
                               "prefs.sqlite3 is not a file", false},
                      Obstacle{"FolderAtTheLog", [](const std::string& p) { fs::create_directories(p + "-wal"); },
                               "prefs.sqlite3-wal is not a file", false},
                      Obstacle{"NoPermissionAtAll", [](const std::string& p) { fs::permissions(p, fs::perms::none); },
                               "Permission denied", true},
                      Obstacle{"ReadOnlyFile", [](const std::string& p) { fs::permissions(p, fs::perms::owner_read); },
                               "Permission denied", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, ATransactionStoresEveryChangeOrNoneAndSaysSoOnce) {
  TestFolder folder;
  OpenSqlitePrefStore(folder.path())->SetInt("Cash", 6000);
  // Past a file size limit the disk refuses the big transaction part-way.
  int code = InChild([&] {
    std::ostringstream log;
    auto store = OpenSqlitePrefStore(folder.path(), log);
    // By default this signal ends a process that writes past the limit. Ignored, the write fails
    // with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    // The change to "Cash" goes first, so a transaction stored only in part would show up as 0
    // instead of 6000.
    std::vector<PrefWrite> big = {{"Cash", 0}};
    // Each key is 107 to 110 bytes long, so 2000 of them need over 200,000 bytes against a limit
    // of 65,536.
    for (int i = 0; i < 2000; ++i) big.push_back({"Unlock" + std::string(100, 'x') + std::to_string(i), 1});
    if (store->Apply(big)) return 11;
    // The second refusal must add nothing to the log: the count below is still one line.
    if (store->Apply(big)) return 12;
    if (store->GetInt("Cash") != 6000) return 13;  // the copy in memory was not changed either
    std::string message = log.str();
    if (std::count(message.begin(), message.end(), '\n') != 1) return 14;
    if (message.find("\"Cash\"") == std::string::npos || message.find(folder.path()) == std::string::npos) return 15;
    // Besides showing that the store still works after two refusals, this success makes the next
    // failure worth a new message.
    if (!store->SetInt("Cash", 5000)) return 16;  // a small one still fits
    if (store->Apply(big)) return 17;
    message = log.str();
    if (std::count(message.begin(), message.end(), '\n') != 2) return 18;  // said again after a success
    return 0;
  });
  ASSERT_EQ(code, 0);
  std::ostringstream log;
  auto store = OpenSqlitePrefStore(folder.path(), log);
  EXPECT_EQ(log.str(), "");
  // Read from disk by another process: the small write is there, and not one of the "Unlock" keys
  // got through.
  EXPECT_EQ(store->All(), (std::vector<std::pair<std::string, int>>{{"Cash", 5000}}));
}

TEST(SqlitePrefStore, OneWritingProcessPerFolderAndReadersAnyTime) {
  TestFolder folder;
  // Two pipes keep the processes in step: ready tells the parent that the child holds the store,
  // done tells the child that it may go.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  if (child == 0) {
    // Opened after the fork, so that the child alone is the writer and its process id is the one
    // the error has to name.
    auto store = OpenSqlitePrefStore(folder.path());
    store->SetInt("Cash", 700);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    // Ends without running the store's destructor, so the end of the process must be enough to let
    // the next writer in.
    _exit(0);
  }
  char c = 0;
  // Waits until the child has written 700; without this the parent could open the folder first and
  // become the writer itself.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  try {
    OpenSqlitePrefStore(folder.path());
    ADD_FAILURE() << "a second writer was let in";
  } catch (const StorageError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find(folder.path()), std::string::npos) << message;
    EXPECT_NE(message.find("process " + std::to_string(child)), std::string::npos) << message;
  }
  // Reading is allowed while the child still has the store open, and shows what it has written so
  // far.
  EXPECT_EQ(ReadSqlitePrefStore(folder.path())->GetInt("Cash"), 700);
  (void)!write(done[1], &c, 1);
  int status = 0;
  // The child must be gone before the next open, or its hold on the folder could still be in
  // force.
  waitpid(child, &status, 0);
  // Once the first has gone, the next may write.
  auto store = OpenSqlitePrefStore(folder.path());
  EXPECT_TRUE(store->SetInt("Cash", 800));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST(SqlitePrefStore, ValuesStoredWiderThan32BitsReadAsTheNearestNotWrapped) {
  TestFolder folder;
  OpenSqlitePrefStore(folder.path())->SetInt("Cash", 1);
  {
    // Goes round the store, whose SetInt takes an int and so cannot write such numbers. Wrapped to
    // 32 bits, 5000000000 would read as 705032704.
    SqliteDatabase db(folder / kPrefsFileName);
    db.Exec("UPDATE prefs SET value = 5000000000 WHERE key = 'Cash'");
    db.Exec("INSERT INTO prefs(key, value) VALUES('Debt', -5000000000)");
  }
  auto store = OpenSqlitePrefStore(folder.path());
  EXPECT_EQ(store->GetInt("Cash"), INT_MAX);
  EXPECT_EQ(store->GetInt("Debt"), INT_MIN);
}

TEST(SqlitePrefStore, AReaderChangesNothingAndReportsDamageWithoutMovingIt) {
  TestFolder folder;
  // A folder that does not exist reads as an empty store, and the next line checks that reading
  // did not create it.
  EXPECT_TRUE(ReadSqlitePrefStore(folder / "never-made")->All().empty());
  EXPECT_FALSE(fs::exists(folder / "never-made"));

  std::string path = folder / kPrefsFileName;
  // The same content that makes a writer move the file aside and start afresh; a reader has to
  // throw instead.
  WriteFile(path, std::string(8192, 'x'));
  try {
    ReadSqlitePrefStore(folder.path());
    ADD_FAILURE() << "a damaged store was read";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(path), std::string(8192, 'x'));
  // The damaged file is still the only entry, so the reader left no log, lock or copy beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(Prefs, ATransactionSeesItsOwnChangesAndStoresNothingUntilCommit) {
  auto previous = Prefs::Install(MakeMemoryPrefStore());
  Prefs::SetInt("Cash", 100);
  {
    // Goes out of scope without Commit, so its change to "Cash" is dropped. Until then only the
    // transaction itself sees 5, and the store still says 100.
    Prefs::Transaction dropped;
    dropped.SetInt("Cash", 5);
    EXPECT_EQ(dropped.GetInt("Cash"), 5);
    EXPECT_EQ(Prefs::GetInt("Cash"), 100);
  }
  EXPECT_EQ(Prefs::GetInt("Cash"), 100);
  Prefs::Transaction t;
  t.SetInt("Cash", 50);
  // A second change to the same key replaces the first, both for reads inside the transaction and
  // for what Commit stores.
  t.SetInt("Cash", 40);
  t.DeleteKey("Gone");
  t.SetInt("BusUnlocked2", 1);
  EXPECT_EQ(t.GetInt("Cash"), 40);
  EXPECT_EQ(t.GetInt("Gone"), 0);
  EXPECT_TRUE(t.Commit());
  // After a successful commit the transaction holds no changes, so they are not pending a second
  // time.
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(Prefs::GetInt("Cash"), 40);
  EXPECT_EQ(Prefs::GetInt("BusUnlocked2"), 1);
  Prefs::Install(std::move(previous));
}

}  // namespace
}  // namespace rb
