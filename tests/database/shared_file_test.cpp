// Two programs on one database file: the engine of a second process is refused while the first
// holds the file, with the open failure's code and a message that says why, and nothing of
// the file or its journal changes; it opens the file once the first closes it, or once the first
// is killed in the middle of a commit, and then finds the last commit, put back from the journal.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "database/storage_format.h"
#include "platform/kernel/paths.h"
#include "tests/database/database_test_support.h"
#include "tests/platform/child_process.h"

using namespace database_test;

namespace {

// The engine's file layer with one stop: once armed, the first flush of the database file after
// its journal was flushed (the transaction's pages and open flag are in the file, the commit is
// not yet made) tells the test and waits there to be killed.
class StoppingIo : public StorageIo {
 public:
  explicit StoppingIo(ChildProcess& child) : child_(child) {}
  void Arm() { armed_ = true; }

  std::unique_ptr<StorageIoFile> Open(const std::string& path) override { return Wrap(real_.Open(path), path); }
  std::unique_ptr<StorageIoFile> Create(const std::string& path) override { return Wrap(real_.Create(path), path); }
  bool Exists(const std::string& path) override { return real_.Exists(path); }
  bool Remove(const std::string& path) override { return real_.Remove(path); }
  std::unique_ptr<StorageIoFile> CreateTemporary() override { return real_.CreateTemporary(); }

 private:
  class File : public StorageIoFile {
   public:
    File(StoppingIo& io, std::unique_ptr<StorageIoFile> file, bool journal)
        : io_(io), file_(std::move(file)), journal_(journal) {}
    bool Read(int64_t offset, void* buffer, int32_t count) override { return file_->Read(offset, buffer, count); }
    bool Write(int64_t offset, const void* buffer, int32_t count) override {
      return file_->Write(offset, buffer, count);
    }
    bool Flush() override {
      bool flushed = file_->Flush();
      if (journal_ && io_.armed_) io_.journalFlushed_ = true;
      if (!journal_ && io_.journalFlushed_) {
        io_.child_.Tell('s');
        for (;;) pause();
      }
      return flushed;
    }
    bool SetLength(int64_t length) override { return file_->SetLength(length); }
    int64_t Length() override { return file_->Length(); }

   private:
    StoppingIo& io_;
    std::unique_ptr<StorageIoFile> file_;
    bool journal_;
  };

  std::unique_ptr<StorageIoFile> Wrap(std::unique_ptr<StorageIoFile> file, const std::string& path) {
    if (!file) return nullptr;
    const std::string suffix = "-journal";
    bool isJournal =
        path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return std::make_unique<File>(*this, std::move(file), isJournal);
  }

  StorageIo& real_ = PlatformStorageIo();
  ChildProcess& child_;
  bool armed_ = false;
  bool journalFlushed_ = false;
};

class SharedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDatabaseClasses();
    char pattern[] = "/tmp/kwshareddbXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = kwplatform::WindowsPathFromHostPath(folder_ + "/orders.kwdb");
    RuntimeObject* database = OpenBuiltinDatabase(path_, true);
    Run(database, "CREATE TABLE orders (id integer, PRIMARY KEY (id))");
    Run(database, "INSERT INTO orders (id) VALUES (1)");
    RuntimeUnlockObject(database);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static int32_t Code(RuntimeObject* database) { return databaseErrorCodeGetter(database, 0); }
  static std::string Message(RuntimeObject* database) { return Owned(databaseErrorStringGetter(database, 0)); }
  static bool Run(RuntimeObject* database, const std::string& sql) {
    databaseSQLExecute(database, Str(sql));
    return Code(database) == 0;
  }
  static std::string Ids(RuntimeObject* database) {
    std::string ids;
    for (const std::vector<std::string>& row : ReadRows(databaseSQLSelect(database, Str("SELECT id FROM orders"))))
      ids += (ids.empty() ? "" : " ") + row[0];
    return ids;
  }
  std::string Bytes(const std::string& suffix) const {
    std::ifstream in(folder_ + "/orders.kwdb" + suffix, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<none>");
  }
  // Both the opening and the making of the file are refused as in use, and change nothing.
  void ExpectRefused() {
    std::string file = Bytes(""), journal = Bytes("-journal");
    for (bool create : {false, true}) {
      RuntimeObject* database = OpenBuiltinDatabase(path_, create);
      EXPECT_EQ(Code(database), 100);
      EXPECT_EQ(Message(database), std::string(create ? "Unable to create database" : "Unable to open database file") +
                                       ": " + path_ + " is in use by another program");
      EXPECT_EQ(databaseSQLSelect(database, Str("SELECT id FROM orders")), nullptr);
      RuntimeUnlockObject(database);
    }
    EXPECT_EQ(Bytes(""), file);
    EXPECT_EQ(Bytes("-journal"), journal);
  }

  std::string folder_;
  std::string path_;
};

TEST_F(SharedFileTest, SecondProgramIsRefusedUntilTheFirstClosesTheFile) {
  std::string path = path_;
  ChildProcess first([&](ChildProcess& child) {
    RuntimeObject* database = OpenBuiltinDatabase(path, false);
    // One commit leaves a journal beside the file; the next transaction stays open.
    bool ready = Code(database) == 0 && Run(database, "INSERT INTO orders (id) VALUES (2)") &&
                 Run(database, "COMMIT") && Run(database, "INSERT INTO orders (id) VALUES (3)");
    child.Tell(ready ? 'o' : 'x');
    child.Hear();
    RuntimeUnlockObject(database);  // commits and closes
    child.Tell('c');
    child.Hear();
    return 0;
  });
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(first.Hear(), 'o');
  ASSERT_NE(Bytes("-journal"), "<none>");
  ExpectRefused();
  first.Tell('g');
  ASSERT_EQ(first.Hear(), 'c');
  RuntimeObject* database = OpenBuiltinDatabase(path_, false);
  EXPECT_EQ(Code(database), 0) << Message(database);
  EXPECT_EQ(Ids(database), "1 2 3");
  // Now the second holds it, and the first is refused in its turn.
  ChildProcess third([&](ChildProcess& child) {
    RuntimeObject* refused = OpenBuiltinDatabase(path, false);
    child.Tell(Code(refused) == 100 ? 'r' : 'x');
    RuntimeUnlockObject(refused);
    return 0;
  });
  EXPECT_EQ(third.Hear(), 'r');
  EXPECT_EQ(third.Wait(), 0);
  RuntimeUnlockObject(database);
  first.Tell('g');
  EXPECT_EQ(first.Wait(), 0);
}

TEST_F(SharedFileTest, HolderKilledInTheMiddleOfACommitReleasesTheFileAndItsJournalPutsBackTheLastCommit) {
  std::string path = path_;
  ChildProcess first([&](ChildProcess& child) {
    StoppingIo io(child);
    RuntimeObject* database = OpenBuiltinDatabase(path, false, io);
    bool ready = Code(database) == 0;
    for (int id = 2; id <= 20 && ready; id++)
      ready = Run(database, "INSERT INTO orders (id) VALUES (" + std::to_string(id) + ")");
    if (!ready || !Run(database, "COMMIT")) return 1;
    io.Arm();
    for (int id = 100; id < 400; id++) Run(database, "INSERT INTO orders (id) VALUES (" + std::to_string(id) + ")");
    Run(database, "COMMIT");  // stops inside, until killed
    child.Tell('x');
    return 1;
  });
  ASSERT_TRUE(first.Started());
  ASSERT_EQ(first.Hear(), 's');
  // The file is in the middle of its commit: flagged, with its journal beside it.
  std::string header = Bytes("");
  ASSERT_GE(header.size(), static_cast<size_t>(storage_format::kHeaderSize));
  EXPECT_NE(
      storage_format::LoadBig32(reinterpret_cast<const uint8_t*>(header.data()) + storage_format::kHeaderOpenFlag), 0u);
  ASSERT_NE(Bytes("-journal"), "<none>");
  ExpectRefused();

  first.Kill();
  RuntimeObject* database = OpenBuiltinDatabase(path_, false);
  ASSERT_EQ(Code(database), 0) << Message(database);
  std::string expected = "1";
  for (int id = 2; id <= 20; id++) expected += " " + std::to_string(id);
  EXPECT_EQ(Ids(database), expected);
  EXPECT_TRUE(Run(database, "INSERT INTO orders (id) VALUES (21)"));
  RuntimeUnlockObject(database);
  database = OpenBuiltinDatabase(path_, false);
  EXPECT_EQ(Ids(database), expected + " 21");
  RuntimeUnlockObject(database);
}

}  // namespace
