// The text blocks of TEXTSTND as the editor and the producers use them: two
// clerks at two workstations on one data set.
#include <gtest/gtest.h>

#include "LetterTables.h"
#include "letters/TextBlockStore.h"

namespace zev::letters {
namespace {

class TextBlockStoreTest : public ::testing::Test {
 protected:
  static const std::filesystem::path& newDataSet(const test::TempDir& dir) {
    test::copyTemplateDataSet(dir.path());
    return dir.path();
  }

  test::TempDir dir{"zevtextblocks"};
  const std::filesystem::path& folder = newDataSet(dir);
  test::LetterWorkstation first{folder};
  test::LetterWorkstation second{folder};
  TextBlockStore store{first.table("TEXTSTND")};
  TextBlockStore other{second.table("TEXTSTND")};
};

TEST_F(TextBlockStoreTest, BlocksAreStoredAndListedInNumberOrder) {
  ZEV_ASSERT_OK(store.add({"MA2", "Zweite Mahnung", false, "Sehr geehrte #Anrede\r\nBitte zahlen Sie #Betrag €.", "8,16"}));
  ZEV_ASSERT_OK(store.add({"BR1", "Kündigungsbestätigung", true, "#Adresse\nText", ""}));
  auto list = other.list();
  ASSERT_TRUE(list.isOk()) << list.status().message();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].number, "BR1");
  EXPECT_EQ((*list)[0].title, "Kündigungsbestätigung");
  EXPECT_TRUE((*list)[0].forWord);
  EXPECT_EQ((*list)[1].number, "MA2");

  auto block = other.read(" MA2 ");
  ASSERT_TRUE(block.isOk() && *block);
  EXPECT_EQ((*block)->text, "Sehr geehrte #Anrede\r\nBitte zahlen Sie #Betrag €.");
  EXPECT_EQ(TextBlockStore::parseTabStops((*block)->tabStops), (std::vector<int>{8, 16}));
  auto raw = second.table("TEXTSTND").getRaw("TEXT");
  ASSERT_TRUE(raw.isOk());
  EXPECT_NE(raw->find('\xD5'), std::string::npos) << "the euro sign is stored as CP850 0xD5";

  auto lineFeeds = other.read("BR1");
  ASSERT_TRUE(lineFeeds.isOk() && *lineFeeds);
  EXPECT_EQ((*lineFeeds)->text, "#Adresse\r\nText") << "line breaks are stored as CR LF";

  auto missing = other.read("XYZ");
  ASSERT_TRUE(missing.isOk());
  EXPECT_FALSE(*missing);
}

TEST_F(TextBlockStoreTest, SoftLineBreaksOfOlderEditorsBecomeLineBreaks) {
  test::LetterWorkstation& ws = first;
  ws.append("TEXTSTND", [](xbase::WorkArea& a) {
    ZEV_EXPECT_OK(a.putText("TXTNR", "ALT"));
    ZEV_EXPECT_OK(a.putRaw("TEXT", std::string("Sehr geehrte\x8D\nDamen und Herren,\r\nm\x81ssen wir ") + '\xD5'));
  });
  auto block = other.read("ALT");
  ASSERT_TRUE(block.isOk() && *block);
  EXPECT_EQ((*block)->text, "Sehr geehrte\r\nDamen und Herren,\r\nmüssen wir €");
}

TEST_F(TextBlockStoreTest, WhatTheEditorRefusesToSave) {
  ZEV_ASSERT_OK(store.add({"BR1", "Brief", false, "Text", ""}));
  ZEV_ASSERT_OK(store.add({"BR2", "Brief 2", false, "Text", ""}));
  using Field = TextBlockRefusal::Field;
  struct Case {
    const char* what;
    TextBlock block;
    const char* storedNumber;
    std::optional<Field> field;
    std::string message;
  } cases[] = {
      {"a new block", {"BR3", "Neu", false, "#Anrede", ""}, "", std::nullopt, ""},
      {"a changed block keeping its number", {"BR1", "Brief", false, "Neuer Text €", ""}, "BR1", std::nullopt, ""},
      {"a changed block with a free number", {"BR9", "Brief", false, "Text", ""}, "BR1", std::nullopt, ""},
      {"no number", {" ", "Brief", false, "Text", ""}, "", Field::Number, "Kürzel Textbaustein fehlt."},
      {"a number of four characters", {"BR10", "Brief", false, "Text", ""}, "", Field::Number,
       "Das Kürzel eines Textbausteins hat höchstens 3 Zeichen."},
      {"a new block whose number exists", {"BR2", "Brief", false, "Text", ""}, "", Field::Number,
       "Textbaustein BR2 bereits vorhanden !"},
      {"a changed number of another block", {"BR2", "Brief", false, "Text", ""}, "BR1", Field::Number,
       "Textbaustein BR2 bereits vorhanden !"},
      {"the sum SUMOBG", {"BR3", "Brief", false, "Offen: SUMOBG", ""}, "", Field::Text,
       "Fürs Schlüsselwort >SUMOBG< bitte hier >#Betrag< verwenden !"},
      {"the sum SUMOPRM", {"BR3", "Brief", false, "Offen: SUMOPRM", ""}, "", Field::Text,
       "Fürs Schlüsselwort >SUMOPRM< bitte hier >#RBetrag< verwenden !"},
      {"a text above 4000 characters", {"BR3", "Brief", false, std::string(4001, 'x'), ""}, "", Field::Text,
       "Der Text ist länger als 4000 Zeichen."},
      {"typographic quotes the table cannot hold", {"BR3", "Brief", false, "Wir „danken“ Ihnen.", ""}, "",
       Field::Text, "Das Zeichen »„« kann im Textbaustein nicht gespeichert werden."},
      {"a title the table cannot hold", {"BR3", "Brief – neu", false, "Text", ""}, "", Field::Title,
       "Das Zeichen »–« kann im Textbaustein nicht gespeichert werden."},
  };
  for (const auto& c : cases) {
    auto r = store.check(c.block, c.storedNumber);
    ASSERT_TRUE(r.isOk()) << c.what;
    if (!c.field) {
      EXPECT_FALSE(*r) << c.what << ": " << (*r)->message;
      continue;
    }
    ASSERT_TRUE(*r) << c.what;
    EXPECT_EQ((*r)->field, *c.field) << c.what;
    EXPECT_EQ((*r)->message, c.message) << c.what;
  }
}

TEST_F(TextBlockStoreTest, TheRecordLockKeepsASecondClerkOut) {
  ZEV_ASSERT_OK(store.add({"BR1", "Brief", false, "Alter Text", ""}));
  {
    auto edit = store.beginEdit("BR1");
    ASSERT_TRUE(edit.isOk()) << edit.status().message();
    EXPECT_EQ(edit->stored().text, "Alter Text");

    auto refused = other.beginEdit("BR1");
    ASSERT_FALSE(refused.isOk());
    EXPECT_EQ(refused.status().code(), StatusCode::Locked);
    EXPECT_EQ(refused.status().message(), "TEXTSTND-Datensatz bereits gesperrt. ");

    // The first clerk may look at other blocks meanwhile and still saves
    // the block being edited.
    ZEV_ASSERT_OK(store.add({"BR2", "Brief 2", false, "Text", ""}));
    ZEV_ASSERT_OK(edit->save({"BR1", "Brief", false, "Neuer Text", "4,8"}));
    auto seen = other.read("BR1");
    ASSERT_TRUE(seen.isOk() && *seen);
    EXPECT_EQ((*seen)->text, "Neuer Text");
    EXPECT_EQ((*seen)->tabStops, "4,8");
    EXPECT_FALSE(other.beginEdit("BR1").isOk()) << "the lock is kept after saving";
  }  // the editor closes
  auto now = other.beginEdit("BR1");
  ASSERT_TRUE(now.isOk()) << now.status().message();
  ZEV_ASSERT_OK(now->remove());
  auto gone = store.read("BR1");
  ASSERT_TRUE(gone.isOk());
  EXPECT_FALSE(*gone);
  auto unknown = store.beginEdit("BR1");
  ASSERT_FALSE(unknown.isOk());
  EXPECT_EQ(unknown.status().message(), "Unbekannter Textbaustein >BR1<!");
}

TEST(TextBlockTabStops, AreStoredAsNumbersJoinedByCommas) {
  EXPECT_EQ(TextBlockStore::formatTabStops({8, 16, 24}), "8,16,24");
  EXPECT_EQ(TextBlockStore::formatTabStops({100000, 200000, 300000, 400000, 500000, 600000, 700000, 800000}).size(),
            50u);
  EXPECT_EQ(TextBlockStore::formatTabStops({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), "1,2,3,4,5,6,7,8,9,10");
  EXPECT_EQ(TextBlockStore::parseTabStops(" 8, 16,x,,24"), (std::vector<int>{8, 16, 24}));
}

}  // namespace
}  // namespace zev::letters
