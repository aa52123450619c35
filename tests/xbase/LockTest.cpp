// Two workstations on one data folder, each with its own Environment: open
// modes, record and file locks, append locks, and the re-read after a lock.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/LockScheme.h"

namespace zev::xbase {
namespace {

class TwoWorkstations : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = dir_ / "MITGLIED.DBF";
    ZEV_ASSERT_OK(Environment().createTable(table_, *FieldListParser::parse("NAME C 20, BETRAG N 7 2, NOTIZ M")));
    Environment env;
    auto a = *env.open(table_, exclusive());
    for (int i = 1; i <= 10; ++i) {
      ZEV_ASSERT_OK(a->appendBlank());
      ZEV_ASSERT_OK(a->putText("NAME", "Mitglied " + std::to_string(i)));
    }
    ZEV_ASSERT_OK(env.close(a));
  }

  static OpenOptions exclusive() {
    OpenOptions o;
    o.exclusive = true;
    return o;
  }
  WorkArea* openIn(Environment& env, OpenOptions o = {}) {
    auto a = env.open(table_, o);
    EXPECT_TRUE(a) << a.status().message();
    return a ? *a : nullptr;
  }

  test::TempDir dir_;
  std::filesystem::path table_;
  Environment office_, branch_;
};

TEST_F(TwoWorkstations, ExclusiveUseOnlyWhenNobodyElseHasTheTableOpen) {
  WorkArea* a = openIn(office_);
  WorkArea* b = openIn(branch_);
  ASSERT_TRUE(a && b);

  Environment third;
  auto ex = third.open(table_, exclusive());
  ASSERT_FALSE(ex);
  EXPECT_EQ(ex.status().code(), StatusCode::ShareConflict);
  EXPECT_NE(ex.status().message().find("MITGLIED.DBF"), std::string::npos);

  OpenOptions readOnly;
  readOnly.readOnly = true;
  readOnly.exclusive = true;
  EXPECT_EQ(third.open(table_, readOnly).status().code(), StatusCode::ShareConflict);

  ZEV_ASSERT_OK(office_.close(a));
  ZEV_ASSERT_OK(branch_.close(b));
  ex = third.open(table_, exclusive());
  ASSERT_TRUE(ex) << ex.status().message();

  // While it is held exclusively nobody opens it, in any mode.
  EXPECT_EQ(office_.open(table_).status().code(), StatusCode::ShareConflict);
  readOnly.exclusive = false;
  EXPECT_EQ(office_.open(table_, readOnly).status().code(), StatusCode::ShareConflict);
  EXPECT_EQ(office_.open(table_, exclusive()).status().code(), StatusCode::ShareConflict);
}

TEST_F(TwoWorkstations, RecordLocksNeverWaitAndANewLockReleasesThePrevious) {
  WorkArea* a = openIn(office_);
  WorkArea* b = openIn(branch_);
  ASSERT_TRUE(a && b);

  ZEV_ASSERT_OK(a->lockRecord(3));
  Status s = b->lockRecord(3);
  EXPECT_EQ(s.code(), StatusCode::Locked);
  EXPECT_NE(s.message().find("Satz 3"), std::string::npos);
  ZEV_EXPECT_OK(b->lockRecord(4));

  ZEV_ASSERT_OK(a->lockRecord(5));  // releases 3
  EXPECT_FALSE(a->isLocked(3));
  ZEV_EXPECT_OK(b->lockRecord(3));  // and releases 4

  ZEV_ASSERT_OK(a->lockRecord(6, /*keepOthers=*/true));
  EXPECT_EQ(a->lockedRecords(), (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(b->lockRecord(5, true).code(), StatusCode::Locked);
  EXPECT_EQ(b->lockRecord(6, true).code(), StatusCode::Locked);

  ZEV_ASSERT_OK(a->unlockRecord(5));
  ZEV_EXPECT_OK(b->lockRecord(5, true));
  ZEV_ASSERT_OK(a->unlockAll());
  ZEV_EXPECT_OK(b->lockRecord(6, true));
}

TEST_F(TwoWorkstations, FileLockExcludesRecordLocksAndAppends) {
  WorkArea* a = openIn(office_);
  WorkArea* b = openIn(branch_);
  ASSERT_TRUE(a && b);

  ZEV_ASSERT_OK(a->lockRecord(2));
  EXPECT_EQ(b->lockFile().code(), StatusCode::Locked);
  ZEV_ASSERT_OK(a->unlockAll());
  ZEV_ASSERT_OK(b->lockFile());
  EXPECT_EQ(a->lockRecord(2).code(), StatusCode::Locked);
  EXPECT_EQ(a->appendBlank().code(), StatusCode::Locked);
  EXPECT_EQ(*a->lastRec(), 10u);

  // The holder of the file lock writes any record and appends.
  ZEV_ASSERT_OK(b->goTo(7));
  ZEV_ASSERT_OK(b->putText("NAME", "Sammelbuchung"));
  ZEV_ASSERT_OK(b->appendBlank());
  ZEV_ASSERT_OK(b->unlockAll());
  ZEV_EXPECT_OK(a->lockRecord(2));
  EXPECT_EQ(*a->lastRec(), 11u);
}

TEST_F(TwoWorkstations, AppendedRecordComesLockedAndIsSeenByTheOther) {
  WorkArea* a = openIn(office_);
  WorkArea* b = openIn(branch_);
  ASSERT_TRUE(a && b);

  ZEV_ASSERT_OK(a->lockRecord(1));
  ZEV_ASSERT_OK(a->appendBlank());
  EXPECT_EQ(a->recNo(), 11u);
  EXPECT_TRUE(a->isLocked(11));
  EXPECT_FALSE(a->isLocked(1));  // an append releases the other locks
  ZEV_ASSERT_OK(a->putText("NAME", "Neu"));
  ZEV_ASSERT_OK(a->commit());

  EXPECT_EQ(*b->lastRec(), 11u);
  EXPECT_EQ(b->lockRecord(11).code(), StatusCode::Locked);
  ZEV_ASSERT_OK(b->goBottom());
  EXPECT_EQ(b->recNo(), 11u);
  EXPECT_EQ(*b->getText("NAME"), "Neu");

  // Both append in turn; the header count follows the file. A new record
  // goes into the file filled, in one write, when it is saved: until then
  // the append lock is held, and the other workstation appends after it.
  ZEV_ASSERT_OK(b->appendBlank());
  ZEV_ASSERT_OK(b->putText("NAME", "Filiale"));
  ZEV_ASSERT_OK(b->commit());
  ZEV_ASSERT_OK(a->appendBlank());
  EXPECT_EQ(b->recNo(), 12u);
  EXPECT_EQ(a->recNo(), 13u);
  ZEV_ASSERT_OK(a->unlockAll());
  ZEV_ASSERT_OK(b->unlockAll());
  ZEV_ASSERT_OK(office_.close(a));
  ZEV_ASSERT_OK(branch_.close(b));
  Environment check;
  auto c = check.open(table_, exclusive());
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)->table().header().recCount, 13u);
  EXPECT_EQ((*c)->table().knownCount(), 13u);
}

TEST_F(TwoWorkstations, ChangesNeedTheLockAndTheLockReadsTheRecordAfresh) {
  WorkArea* a = openIn(office_);
  WorkArea* b = openIn(branch_);
  ASSERT_TRUE(a && b);

  ZEV_ASSERT_OK(a->goTo(4));
  EXPECT_EQ(*a->getText("NAME"), "Mitglied 4");
  Status s = a->putText("NAME", "ohne Sperre");
  EXPECT_EQ(s.code(), StatusCode::InvalidArgument);
  EXPECT_NE(s.message().find("nicht gesperrt"), std::string::npos);

  ZEV_ASSERT_OK(b->goTo(4));
  ZEV_ASSERT_OK(b->lockCurrent());
  ZEV_ASSERT_OK(b->putText("NAME", "Geändert (Filiale)"));
  ZEV_ASSERT_OK(b->putText("NOTIZ", "Adresse geprüft"));
  ZEV_ASSERT_OK(b->unlockAll());  // writes the record

  EXPECT_EQ(*a->getText("NAME"), "Mitglied 4");  // a still shows what it read
  ZEV_ASSERT_OK(a->lockCurrent());
  EXPECT_EQ(*a->getText("NAME"), "Geändert (Filiale)");
  EXPECT_EQ(*a->getText("NOTIZ"), "Adresse geprüft");
  ZEV_ASSERT_OK(a->putDecimal("BETRAG", Decimal(4800, 2)));
  ZEV_ASSERT_OK(a->deleteRecord());
  ZEV_ASSERT_OK(a->commit());
  ZEV_ASSERT_OK(a->unlockAll());

  ZEV_ASSERT_OK(b->skip(0));  // re-reads the record
  EXPECT_TRUE(b->isDeleted());
  EXPECT_EQ(b->getDecimal("BETRAG")->toString(), "48.00");
}

// The locks sit at the offsets of the FoxPro/VFP scheme, so that other
// engines on the same files see them.
TEST_F(TwoWorkstations, LocksLieAtTheDocumentedOffsets) {
  WorkArea* a = openIn(office_);
  ASSERT_TRUE(a);
  ZEV_ASSERT_OK(a->lockRecord(7));
  int fd = ::open(table_.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  auto heldAt = [&](uint64_t off, uint64_t len) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(off);
    fl.l_len = static_cast<off_t>(len);
    ::fcntl(fd, F_OFD_GETLK, &fl);
    return fl.l_type != F_UNLCK;
  };
  EXPECT_TRUE(heldAt(0x7FFFFFFEull - 7, 1));
  EXPECT_FALSE(heldAt(0x7FFFFFFEull - 6, 1));
  EXPECT_TRUE(heldAt(LockScheme::kOpenMode, 1));  // the shared open mark
  ZEV_ASSERT_OK(a->lockFile());
  EXPECT_TRUE(heldAt(0x77FFFFFFull, 1));
  EXPECT_TRUE(heldAt(0x77FFFFFFull + 0x07FFFFFFull - 1, 1));
  EXPECT_FALSE(heldAt(0x7FFFFFFEull, 1));  // the header byte stays free for appends
  ::close(fd);
}

TEST_F(TwoWorkstations, TablesAreFoundWhateverTheCaseOfTheirNames) {
  auto lower = dir_ / "mitglied.dbf";
  auto a = office_.open(lower);
  ASSERT_TRUE(a) << a.status().message();
  EXPECT_EQ((*a)->alias(), "MITGLIED");
  EXPECT_EQ((*a)->path().filename(), "MITGLIED.DBF");
  EXPECT_EQ(office_.findByFile(dir_ / "Mitglied"), *a);
  EXPECT_EQ(office_.findByFile(dir_ / "ANDERE.DBF"), nullptr);
  // Memo files are found the same way.
  std::filesystem::rename(dir_ / "MITGLIED.FPT", dir_ / "mitglied.fpt");
  auto b = branch_.open(table_);
  ASSERT_TRUE(b) << b.status().message();
  EXPECT_EQ((*b)->alias(), "MITGLIED");
  ZEV_ASSERT_OK((*b)->goTo(1));
  EXPECT_EQ(*(*b)->getText("NOTIZ"), "");
}

TEST(Aliases, DerivedFromTheFileNameAndMadeUnique) {
  test::TempDir dir;
  Environment env;
  auto fields = *FieldListParser::parse("A C 1");
  ZEV_ASSERT_OK(env.createTable(dir / "1ABC.DBF", fields));
  ZEV_ASSERT_OK(env.createTable(dir / "MITGLIED.DBF", fields));
  auto a = env.open(dir / "1ABC.DBF");
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->alias(), "BABC");
  auto m1 = env.open(dir / "MITGLIED.DBF");
  auto m2 = env.open(dir / "MITGLIED.DBF");  // a second area of its own
  ASSERT_TRUE(m1 && m2);
  EXPECT_EQ((*m1)->alias(), "MITGLIED");
  EXPECT_EQ((*m2)->alias(), "MITGLIEE");
  EXPECT_EQ(env.current(), *m2);
  EXPECT_EQ(env.select("mitglied"), *m1);
  EXPECT_EQ(env.current(), *m1);
  EXPECT_EQ(env.areaByAlias("BABC"), *a);
  OpenOptions named;
  named.alias = "babc";
  EXPECT_EQ(env.open(dir / "MITGLIED.DBF", named).status().code(), StatusCode::Exists);
  ZEV_ASSERT_OK(env.close(*a));
  EXPECT_EQ(env.area("BABC"), nullptr);
  auto again = env.open(dir / "1ABC.DBF");  // takes the free area number
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)->number(), 1);
}

}  // namespace
}  // namespace zev::xbase
