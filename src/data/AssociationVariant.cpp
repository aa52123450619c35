#include "data/AssociationVariant.h"

#include "base/StringUtil.h"
#include "xbase/WorkArea.h"

namespace zev::data {

AssociationVariant::AssociationVariant(std::string_view number, bool landlords)
    : number_(trim(number)), landlords_(landlords) {}

Result<AssociationVariant> AssociationVariant::read(xbase::WorkArea& zevstam1) {
  ZEV_RETURN_IF_ERROR(zevstam1.goTop());
  if (zevstam1.eof()) return Status::notFound("Der Vereinsstamm ZEVSTAM1 ist leer.");
  auto text = [&](std::string_view field) -> Result<std::string> {
    if (zevstam1.fieldIndex(field) < 0) return std::string();
    auto v = zevstam1.getText(field);
    if (!v) return v.status();
    return std::string(trim(*v));
  };
  ZEV_ASSIGN_OR_RETURN(std::string number, text("ZEVNR"));
  ZEV_ASSIGN_OR_RETURN(std::string info, text("INFO"));
  return AssociationVariant(number, info == "H&G");
}

bool AssociationVariant::listsConsultationsPerAdviser() const { return is("09"); }
bool AssociationVariant::offersMissedAppointments() const { return !is("12") && !is("09"); }
bool AssociationVariant::keepsBerlinDistricts() const { return is("19"); }
bool AssociationVariant::importsPartnerData() const { return is("58"); }
bool AssociationVariant::checksProspects() const { return is("48"); }
bool AssociationVariant::grantsProspectLetterRight() const { return is("48"); }

std::string AssociationVariant::dunningReport() const {
  if (is("26")) return "MAHNA4L.RRW";
  if (is("31")) return "MAHNA4MQ.RRW";
  return {};
}

std::string AssociationVariant::letterReport() const { return is("40") ? "BRFMKOPF.RRW" : std::string(); }

int AssociationVariant::clerkCodePositions() const { return is("48") || is("12") ? 3 : 2; }
int AssociationVariant::clerkCodeLength() const { return is("48") ? 3 : 2; }

bool AssociationVariant::keepsLegalAidRegister() const { return is("24"); }

bool AssociationVariant::offersFullYearDebit() const { return is("20"); }
bool AssociationVariant::offersComfortLetterDebit() const { return is("48"); }
bool AssociationVariant::takesYearlyPremiumWhole() const { return is("43"); }

size_t AssociationVariant::memberNumberPrefixLength() const {
  if (is("09")) return 4;
  if (is("58")) return 2;
  return 1;
}

bool AssociationVariant::takesStateFromMemberNumber() const { return is("58"); }
bool AssociationVariant::countsHousesAndFlats() const { return is("48"); }
bool AssociationVariant::startsWithNewspaper() const { return is("48"); }

bool AssociationVariant::isProspectNumber(std::string_view memberNumber) const {
  return is("48") && !memberNumber.empty() && memberNumber.front() == 'K';
}

bool AssociationVariant::booksDuesUnderClassText(std::string_view memberNumber) const {
  return is("48") && memberNumber.substr(0, 4) == "0007";
}

bool AssociationVariant::keepsWeddingDay() const { return is("46"); }
bool AssociationVariant::insuresNewMembers() const { return is("19"); }
bool AssociationVariant::keepsPremiumRhythm() const { return is("43"); }
bool AssociationVariant::guardsInsuranceDeletion() const { return is("42"); }
bool AssociationVariant::checksRecordBeforeSave() const { return is("40"); }

std::string AssociationVariant::deletionLogCaption() const {
  if (is("44")) return "Mitglied USR_DEL_OK: ";
  if (is("40")) return "Mitgliedstamm USR_DEL_OK: ";
  return {};
}

StatusFlags AssociationVariant::statusFlags() const {
  if (is("47")) return {"Mitgliederstatus A I V", {"S04", "S01", "S02", "S03"}};
  if (is("48")) return {"EFD-, Haussperre", {"S01", "S02"}};
  if (is("50")) return {"ROLAND-Rechtssch.", {"S01"}};
  if (is("51")) return {"Mitgliederstatus A P G", {"S01", "S02", "S03"}};
  return {};
}

bool AssociationVariant::showsPaidUntil() const { return is("57"); }
bool AssociationVariant::offersComfortList() const { return is("48"); }
bool AssociationVariant::asksExportPassword() const { return is("48"); }
bool AssociationVariant::listsOriginalMemberNumber() const { return is("53"); }
bool AssociationVariant::namesPropertiesByText() const { return is("48"); }
bool AssociationVariant::leavesOutOfStatistic(std::string_view nr) const {
  if (is("48")) return nr.rfind("000", 0) == 0 || nr.rfind('K', 0) == 0 || nr.rfind('I', 0) == 0;
  if (is("51")) return nr.rfind('8', 0) == 0 || nr.rfind('9', 0) == 0;
  return false;
}

HeirsSalutation AssociationVariant::heirsSalutation() const {
  if (is("40")) return HeirsSalutation::AddressForm;
  if (is("28")) return HeirsSalutation::Collective;
  return HeirsSalutation::Both;
}

bool AssociationVariant::leavesOutOfMemberCount(std::string_view n) const {
  if (n.empty()) return false;
  if (is("48")) return (n[0] == 'K' || n[0] == 'I') && n.substr(0, 3) != "000";
  if (is("51")) return n[0] == '8' || n[0] == '9';
  return false;
}

bool AssociationVariant::guardsDuesStart() const { return is("48"); }

}  // namespace zev::data
