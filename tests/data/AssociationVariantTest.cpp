// The association variant: every rule that differs between associations,
// asked of one object read from the association master.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataTestSupport.h"
#include "data/AssociationVariant.h"
#include "xbase/Environment.h"

namespace zev::data {
namespace {

using Question = bool (AssociationVariant::*)() const;

// One question, the associations that answer it with yes.
struct YesCase {
  const char* question;
  Question ask;
  std::vector<std::string> yes;
};

const std::vector<std::string>& everyNumber() {
  static const std::vector<std::string> numbers = {"01", "09", "12", "19", "20", "24", "26", "28", "31", "40", "43",
                                                   "44", "46", "47", "48", "50", "51", "53", "57", "58", "99", ""};
  return numbers;
}

TEST(AssociationVariant, EachQuestionIsYesForItsAssociationsOnly) {
  using V = AssociationVariant;
  const YesCase cases[] = {
      {"consultations per adviser", &V::listsConsultationsPerAdviser, {"09"}},
      {"Berlin districts", &V::keepsBerlinDistricts, {"19"}},
      {"partner import", &V::importsPartnerData, {"58"}},
      {"prospect check", &V::checksProspects, {"48"}},
      {"prospect letter right", &V::grantsProspectLetterRight, {"48"}},
      {"legal-aid register", &V::keepsLegalAidRegister, {"24"}},
      {"state from number", &V::takesStateFromMemberNumber, {"58"}},
      {"houses and flats", &V::countsHousesAndFlats, {"48"}},
      {"newspaper for new members", &V::startsWithNewspaper, {"48"}},
      {"wedding day", &V::keepsWeddingDay, {"46"}},
      {"insures new members", &V::insuresNewMembers, {"19"}},
      {"record check before save", &V::checksRecordBeforeSave, {"40"}},
      {"paid until", &V::showsPaidUntil, {"57"}},
      {"comfort list", &V::offersComfortList, {"48"}},
      {"export password", &V::asksExportPassword, {"48"}},
      {"original number", &V::listsOriginalMemberNumber, {"53"}},
      {"password for the start of dues", &V::guardsDuesStart, {"48"}},
      {"whole year's dues by debit", &V::offersFullYearDebit, {"20"}},
      {"comfort-letter premiums by debit", &V::offersComfortLetterDebit, {"48"}},
      {"yearly premium taken whole", &V::takesYearlyPremiumWhole, {"43"}},
  };
  for (const YesCase& c : cases)
    for (const std::string& n : everyNumber()) {
      const bool expected = std::find(c.yes.begin(), c.yes.end(), n) != c.yes.end();
      EXPECT_EQ((AssociationVariant(n).*c.ask)(), expected) << c.question << " for association \"" << n << "\"";
    }
  // Missed appointments are the one question most associations answer with yes.
  for (const std::string& n : everyNumber())
    EXPECT_EQ(AssociationVariant(n).offersMissedAppointments(), n != "12" && n != "09") << n;
}

TEST(AssociationVariant, MembersLeftOutOfTheCount) {
  struct Case {
    const char* association;
    const char* number;
    bool leftOut;
  } cases[] = {{"48", "K1000", true},  {"48", "I2000", true},  {"48", "1000001", false}, {"48", "0001", false},
               {"51", "8000001", true}, {"51", "9000001", true}, {"51", "1000001", false}, {"51", "K1000", false},
               {"12", "K1000", false},  {"12", "9000001", false}, {"48", "", false}};
  for (const Case& c : cases)
    EXPECT_EQ(AssociationVariant(c.association).leavesOutOfMemberCount(c.number), c.leftOut)
        << c.association << " " << c.number;
}

TEST(AssociationVariant, AnswersThatAreValues) {
  struct Case {
    std::string number;
    std::string dunningReport;
    int clerkPositions, clerkLength;
    size_t prefix;
    std::string deletionLog;
    HeirsSalutation heirs;
  };
  const Case cases[] = {
      {"01", "", 2, 2, 1, "", HeirsSalutation::Both},
      {"09", "", 2, 2, 4, "", HeirsSalutation::Both},
      {"12", "", 3, 2, 1, "", HeirsSalutation::Both},
      {"26", "MAHNA4L.RRW", 2, 2, 1, "", HeirsSalutation::Both},
      {"28", "", 2, 2, 1, "", HeirsSalutation::Collective},
      {"31", "MAHNA4MQ.RRW", 2, 2, 1, "", HeirsSalutation::Both},
      {"40", "", 2, 2, 1, "Mitgliedstamm USR_DEL_OK: ", HeirsSalutation::AddressForm},
      {"44", "", 2, 2, 1, "Mitglied USR_DEL_OK: ", HeirsSalutation::Both},
      {"48", "", 3, 3, 1, "", HeirsSalutation::Both},
      {"58", "", 2, 2, 2, "", HeirsSalutation::Both},
  };
  for (const Case& c : cases) {
    AssociationVariant v(c.number);
    EXPECT_EQ(v.dunningReport(), c.dunningReport) << c.number;
    EXPECT_EQ(v.letterReport(), c.number == "40" ? "BRFMKOPF.RRW" : "") << c.number;
    EXPECT_EQ(v.clerkCodePositions(), c.clerkPositions) << c.number;
    EXPECT_EQ(v.clerkCodeLength(), c.clerkLength) << c.number;
    EXPECT_EQ(v.memberNumberPrefixLength(), c.prefix) << c.number;
    EXPECT_EQ(v.deletionLogCaption(), c.deletionLog) << c.number;
    EXPECT_EQ(v.heirsSalutation(), c.heirs) << c.number;
  }
}

TEST(AssociationVariant, StatusFlagsOfTheMemberDialog) {
  struct Case {
    std::string number;
    std::string caption;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"47", "Mitgliederstatus A I V", {"S04", "S01", "S02", "S03"}},
      {"48", "EFD-, Haussperre", {"S01", "S02"}},
      {"50", "ROLAND-Rechtssch.", {"S01"}},
      {"51", "Mitgliederstatus A P G", {"S01", "S02", "S03"}},
      {"01", "", {}},
  };
  for (const Case& c : cases) {
    StatusFlags f = AssociationVariant(c.number).statusFlags();
    EXPECT_EQ(f.caption, c.caption) << c.number;
    EXPECT_EQ(f.fields, c.fields) << c.number;
  }
}

TEST(AssociationVariant, ProspectAndClassTextNumbersOnlyWhereTheAssociationHasThem) {
  AssociationVariant v48("48"), v01("01");
  EXPECT_TRUE(v48.isProspectNumber("K000123"));
  EXPECT_FALSE(v48.isProspectNumber("1000123"));
  EXPECT_FALSE(v48.isProspectNumber(""));
  EXPECT_FALSE(v01.isProspectNumber("K000123"));
  EXPECT_TRUE(v48.booksDuesUnderClassText("0007123"));
  EXPECT_FALSE(v48.booksDuesUnderClassText("0008123"));
  EXPECT_FALSE(v48.booksDuesUnderClassText("000"));
  EXPECT_FALSE(v01.booksDuesUnderClassText("0007123"));
}

TEST(AssociationVariant, ReadFromTheAssociationMaster) {
  test::TempDir dir;
  struct Case {
    std::string zevnr, info;
    std::string number;
    bool landlords;
  };
  const Case cases[] = {
      {"48", "", "48", false},
      {" 24 ", "H&G", "24", true},
      {"01", "Mieter", "01", false},
  };
  int i = 0;
  for (const Case& c : cases) {
    auto file = dir / ("ZEVSTAM1_" + std::to_string(i++) + ".DBF");
    test::createTable(file, "ZEVNR C 4, INFO C 10, ZEVKZ C 5");
    xbase::Environment env;
    auto area = env.open(file);
    ZEV_ASSERT_OK(area);
    ZEV_ASSERT_OK((*area)->appendBlank());
    ZEV_ASSERT_OK((*area)->putText("ZEVNR", c.zevnr));
    ZEV_ASSERT_OK((*area)->putText("INFO", c.info));
    ZEV_ASSERT_OK((*area)->commit());
    auto v = AssociationVariant::read(**area);
    ZEV_ASSERT_OK(v);
    EXPECT_EQ(v->number(), c.number);
    EXPECT_EQ(v->isLandlords(), c.landlords) << c.info;
  }
  // An empty association master gives no variant.
  auto empty = dir / "LEER.DBF";
  test::createTable(empty, "ZEVNR C 2, INFO C 10");
  xbase::Environment env;
  auto area = env.open(empty);
  ZEV_ASSERT_OK(area);
  EXPECT_FALSE(AssociationVariant::read(**area).isOk());
}

}  // namespace
}  // namespace zev::data
