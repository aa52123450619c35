// The predefined keywords of the producers and the pieces they are made
// of. letterKeywords() is the list of the letters to members, in its order;
// mailKeywords() that of the e-mails. Other producers (dunning letters,
// invoices, ID cards) build their lists from the pieces in `keywords` and
// add their own run values with Keyword::ofValue.
//
// Amounts are written with two decimals and a decimal comma, in full
// whatever their size ("1234,50", "123456,78"); in a line marked "#!" without
// minus sign.
#pragma once

#include <functional>
#include <string>

#include "base/Money.h"
#include "letters/Keyword.h"
#include "letters/KeywordList.h"

namespace zev::letters {

// Whether the second person joins the address block and the salutation.
enum class SecondPerson {
  ByFlag,  // when the member has one whose NAMEFORADR is set
  Never,
};

class MemberSource;

// Whether the second person joins the member's address block and salutation:
// the member has one and, with ByFlag, its NAMEFORADR is set.
Result<bool> secondPersonJoins(const MemberSource& member, SecondPerson rule);

struct LetterKeywordOptions {
  // False (one PDF per member: the layout prints the address): a line
  // holding "#Adresse" is dropped.
  bool addressInText = true;
  SecondPerson secondPerson = SecondPerson::ByFlag;
};

namespace keywords {

using MoneyOf = std::function<Result<Money>(const KeywordCall&)>;
using TextOf = std::function<Result<std::string>(const KeywordCall&)>;

// "#Adresse": the line becomes the address block, indented by the
// keyword's column (the second person's own block when
// MergeFacts::secondPersonOnly is set).
Keyword address(const LetterKeywordOptions& options);
// "#Anrede": the salutation; a second line is indented by the keyword's
// column (the second person's salutation alone when
// MergeFacts::secondPersonOnly is set).
Keyword salutation(SecondPerson secondPerson);
// "#1Anrede": the member's stored address form (ANREDE); replaces the
// keyword and the character after it.
Keyword addressForm();
// "#Datum": the print date; replaces the keyword and the 5 characters after it.
Keyword printDate();
// "#Zeit": the month name and the year of the period end (BISDAT; the
// member's ENDEM when the run gives none), "Dezember 2026".
Keyword periodMonth();
// "#M-Nr.": the member number. It replaces as many characters as the
// member-number picture is long, one more when the number begins with a
// digit; with a picture shorter than 5 the keyword first becomes 5 blanks.
Keyword memberNumber();
// An amount followed by `trailingBlanks` blanks.
Keyword amount(std::string text, MoneyOf value, size_t trailingBlanks = 0);
// "#Betrag" (the open total, ALLSUM) and "#RBetrag" (the open premiums,
// ALLRS), each followed by two blanks.
Keyword total();
Keyword premiums();
// A date field of the member's records ("" for the empty date).
Keyword dateField(std::string text, std::string table, std::string field);
// A text computed by the caller; replaces the keyword.
Keyword text(std::string text, TextOf value);
// "#Jahr1" .. "#Jahr4": what the member paid for dues year n (BTRG − OBTRG,
// BTRG1 − OBTRG1, ...) + " EUR für " + that year.
Keyword paidForYear(int n);
// "#JJ0" .. "#JJ4": the association's years JH0 .. JH4.
Keyword year(int n);
// "#USERID": the clerk code; the keyword goes and the code takes the place
// of the 4 characters beginning one before it.
Keyword clerkCode();
// "#USERNAME": the clerk's name, written from one character before the
// keyword.
Keyword clerkName();
// "#Mandat" (MITGBANK) and "#Mandat02" (MKTOLS02): member number + "/" +
// the mandate sequence MNDTFOLGE; nothing when there is no sequence.
Keyword mandate(std::string text, std::string table);
// "#GLID": the association's creditor identifier; when there is none the
// keyword and the character after it go.
Keyword creditorId();
// Half or a quarter of an amount field, rounded to the cent.
Keyword fraction(std::string text, std::string table, std::string field, int divisor);

}  // namespace keywords

// The 36 keywords of the letters to members, in their list order.
KeywordList letterKeywords(const LetterKeywordOptions& options = {});
// The keywords of the e-mails: "#Adresse" and "#Anrede" without second
// person; "#Zeit", "#?", "#!", "#Betrag" and "#RBetrag" have no value (their
// "#" turns into a blank).
KeywordList mailKeywords();

}  // namespace zev::letters
