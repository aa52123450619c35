#include "members/MemberSaveCheck.h"

#include "members/DuplicateCandidates.h"
#include "members/MemberNumberProposal.h"

namespace zev::members {

namespace {
// Sixteen years in days, as the age check counts them.
constexpr int kSixteenYears = 5844;
}  // namespace

MemberSaveCheck::Finding MemberSaveCheck::stop(frs::Id id, Field field, std::string_view value) {
  return {id, Kind::kStop, field, texts::kHinweis, saveCheckText(id, value)};
}

std::optional<MemberSaveCheck::Finding> MemberSaveCheck::person(const std::set<frs::Id>& accepted) const {
  if (!e_.isNew) return std::nullopt;
  auto open = [&](frs::Id id) { return accepted.count(id) == 0; };
  if (e_.nr.empty()) return stop(frs::kNummerFehlt, Field::kMitgnr);
  if (c_.numberFormat && !c_.numberFormat->fits(e_.nr)) {
    Finding f = stop(frs::kNummerFormat, Field::kMitgnr, e_.nr);
    f.text += " (" + std::to_string(c_.numberFormat->length()) + " Stellen).";
    return f;
  }
  if (c_.members && MemberNumberProposal::exists(*c_.members, e_.nr).valueOr(false))
    return stop(frs::kNummerVorhanden, Field::kMitgnr, e_.nr);
  if (e_.name.empty() && e_.vname.empty()) return stop(frs::kNameFehlt, Field::kName);
  if (c_.members && open(frs::kGleicherName))
    if (auto other = DuplicateCandidates::sameMember(*c_.members, e_.name, e_.vname, e_.gebdat))
      return Finding{frs::kGleicherName, Kind::kYesNo, Field::kName, texts::kHinweis,
                     saveCheckText(frs::kGleicherName, *other), MessageIcon::Question, 1};
  if (c_.secondPersons && open(frs::kGleicheZweitePerson))
    if (auto other = DuplicateCandidates::sameSecondPerson(*c_.secondPersons, e_.name, e_.vname, e_.gebdat))
      return Finding{frs::kGleicheZweitePerson, Kind::kYesNo, Field::kName, texts::kHinweis2P,
                     saveCheckText(frs::kGleicheZweitePerson, *other), MessageIcon::Question, 1};
  if (c_.notes && open(frs::kHinweise)) {
    auto notes = DuplicateCandidates::formerMemberNotes(*c_.notes, e_.name, e_.gebdat);
    if (!notes.empty()) {
      std::string text = saveCheckText(frs::kHinweise, e_.nr);
      for (const auto& line : notes) text += "\r\n" + line;
      return Finding{frs::kHinweise, Kind::kOkCancel, Field::kName, texts::kHinweisEhemalige, text,
                     MessageIcon::Information};
    }
  }
  return std::nullopt;
}

std::optional<MemberSaveCheck::Finding> MemberSaveCheck::membership(const std::set<frs::Id>& accepted) const {
  auto open = [&](frs::Id id) { return accepted.count(id) == 0; };
  if (e_.isNew) {
    if (!e_.exempt && e_.klasse.empty()) return stop(frs::kKeineKlasse, Field::kBeitart);
  } else if (e_.oldExempt && !e_.exempt) {
    return stop(frs::kFreistellung, Field::kKzbfrei);
  }
  if (!e_.gebdat.isEmpty() && e_.gebdat > c_.today.addDays(-kSixteenYears)) return stop(frs::kJuenger16, Field::kGebdat);
  if (e_.plz.empty() && open(frs::kPlzFehlt))
    return Finding{frs::kPlzFehlt, Kind::kOkCancel, Field::kPlz, texts::kHinweis, saveCheckText(frs::kPlzFehlt)};
  if (e_.aufn.isEmpty()) return stop(frs::kAufnahmeFehlt, Field::kAufndat);
  if (e_.aufn.year() > c_.currentYear + 1 || (!e_.btgab.isEmpty() && e_.btgab.year() > c_.currentYear + 1))
    return stop(frs::kVordatieren, Field::kBtgab);
  if (e_.btgab.isEmpty()) return stop(frs::kBtgabFehlt, Field::kBtgab);
  if (!e_.isNew && !e_.oldBtgab.isEmpty() && e_.btgab != e_.oldBtgab && open(frs::kBtgabGeaendert))
    return Finding{frs::kBtgabGeaendert, Kind::kOkCancel, Field::kBtgab, texts::kHinweis,
                   saveCheckText(frs::kBtgabGeaendert)};
  if (!e_.endem.isEmpty() && e_.endem < e_.btgab) return stop(frs::kEndeVorBtgab, Field::kEndem);
  return std::nullopt;
}

}  // namespace zev::members
