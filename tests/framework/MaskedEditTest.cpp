// A clerk typing into masked fields: dates, times, numbers, codes.
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "framework/MaskedField.h"
#include "support/ScriptedUi.h"

namespace zev::fw {
namespace {

using test::ScriptedUi;

const char* kDateError = "\r\n\r\nGeben Sie ein\r\ngültiges Datum ein!";

class MaskedEdit : public ::testing::Test {
 protected:
  MaskedField field(const Value& v, std::string_view picture) {
    MaskedContext ctx;
    ctx.ui = &ui;
    ctx.currentYear = [] { return 2026; };
    ctx.developerNote = [this](const std::string& n) { notes.push_back(n); };
    return MaskedField(ctx, v, picture);
  }
  ScriptedUi ui;
  std::vector<std::string> notes;
};

TEST_F(MaskedEdit, DateTypedWithPointsFillsTheParts) {
  auto d = field(Date(), "@D");
  EXPECT_EQ(d.text(), "  .  .    ");
  d.enter();
  d.typeText("24.12.2025");
  EXPECT_EQ(d.text(), "24.12.2025");
  d.leave();
  EXPECT_EQ(d.getValue(), Value(Date::fromYmd(2025, 12, 24)));
  EXPECT_TRUE(ui.events().empty());
}

TEST_F(MaskedEdit, ShortDateIsCompletedByTheCenturyRuleOnLeaving) {
  auto d = field(Date(), "@D");
  d.enter();
  d.typeText("1.2.20");
  EXPECT_EQ(d.text(), "1 .2 .20  ");
  d.leave();
  EXPECT_EQ(d.text(), "01.02.2020");
  EXPECT_TRUE(d.modified());
  d.setValue(Date());
  d.enter();
  d.typeText("3.10.46");  // current year 2026: 46 is 1946
  d.leave();
  EXPECT_EQ(d.text(), "03.10.1946");
}

TEST_F(MaskedEdit, ThirtyFirstOfAprilIsReportedAndTheDayKept) {
  auto d = field(Date(), "@D");
  ui.answer(Answer::Ok);
  d.enter();
  d.typeText("31.04");
  ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{std::string("Fehler: Monat 4") + kDateError});
  EXPECT_EQ(ui.events()[0].title, "Fehler");
  EXPECT_EQ(d.text(), "31.  .    ");
  EXPECT_EQ(d.caret(), 3u);
  // The clerk corrects the month and goes on.
  d.typeText("05.2020");
  d.leave();
  EXPECT_EQ(d.getValue(), Value(Date::fromYmd(2020, 5, 31)));
}

TEST_F(MaskedEdit, TwentyNinthOfFebruaryNeedsALeapYear) {
  auto d = field(Date(), "@D");
  ui.answer(Answer::Ok);
  d.enter();
  d.typeText("29.02.2021");
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{std::string("Fehler: 2021 ist kein Schaltjahr") + kDateError});
  EXPECT_EQ(d.text(), "29.02.    ");
  EXPECT_EQ(d.caret(), 6u);

  ui.clearEvents();
  d.setValue(Date());
  d.enter();
  d.typeText("29.02.2000");
  EXPECT_TRUE(ui.events().empty());
  EXPECT_EQ(d.text(), "29.02.2000");
}

TEST_F(MaskedEdit, EachImpossiblePartHasItsOwnMessageAndKeepsWhatIsValid) {
  struct Case {
    const char* typed;
    const char* part;
    const char* left;
  } cases[] = {
      {"32", "Tag", "  .  .    "},
      {"15.13", "Monat", "15.  .    "},
      {"31.06", "Monat 6", "31.  .    "},
      {"30.02", "Monat Februar", "30.  .    "},
      {"00.00.0000", "Datum", "  .  .    "},
  };
  for (const auto& c : cases) {
    ui.answer(Answer::Ok, c.part);
    auto d = field(Date(), "@D");
    d.enter();
    d.typeText(c.typed);
    EXPECT_EQ(d.text(), c.left) << c.typed;
    ASSERT_FALSE(ui.messageTexts().empty()) << c.typed;
    EXPECT_EQ(ui.messageTexts().back(), std::string("Fehler: ") + c.part + kDateError) << c.typed;
    ui.clearEvents();
  }
}

TEST_F(MaskedEdit, LeavingADateThatIsNoDateTellsTheClerkAndClearsIt) {
  auto d = field(Date(), "@D");
  ui.answer(Answer::Ok, "Fehler: Datum");
  d.enter();
  d.typeText("1.2.");
  d.leave();
  EXPECT_EQ(d.text(), "  .  .    ");
  EXPECT_EQ(d.getValue(), Value(Date()));
}

TEST_F(MaskedEdit, DateKeysBackspaceMovesAndBlankClears) {
  auto d = field(Date::fromYmd(2024, 3, 15), "@D");
  d.enter();
  EXPECT_EQ(d.caret(), 0u);
  d.key(KeyStroke::of(Key::End));
  d.key(KeyStroke::of(Key::Backspace));
  EXPECT_EQ(d.text(), "15.03.2024");  // backspace only moves back
  EXPECT_EQ(d.caret(), 9u);
  EXPECT_EQ(d.key(KeyStroke::of(Key::Delete)), KeyOutcome::Refused);
  d.typeText("5");  // dates overwrite
  EXPECT_EQ(d.text(), "15.03.2025");
  d.key(KeyStroke::of(Key::Home));
  EXPECT_EQ(d.key(KeyStroke::character(U' ')), KeyOutcome::Handled);
  EXPECT_EQ(d.text(), "  .  .    ");
  d.key(KeyStroke::of(Key::Undo));
  EXPECT_EQ(d.text(), "15.03.2025");
  d.key(KeyStroke::of(Key::SelectAll));
  d.key(KeyStroke::of(Key::Delete));
  EXPECT_EQ(d.text(), "  .  .    ");
}

TEST_F(MaskedEdit, TimeFieldKeepsHoursAndMinutesInRange) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"7", "2 :  "},        // a first digit above 2 becomes 2
      {"0930", "09:30"},
      {"25", "24:00"},       // hours above 24 become 24, and 24 is always 24:00
      {"13:75", "14:00"},    // minutes above 59 turn into the next hour
      {"23:60", "24:00"},
      {"24", "24:00"},
  };
  for (const auto& c : cases) {
    auto t = field(Value(std::string()), "99:99");
    t.enter();
    t.typeText(c.typed);
    EXPECT_EQ(t.text(), c.shown) << c.typed;
  }
  EXPECT_TRUE(ui.events().empty());
}

TEST_F(MaskedEdit, AmountIsTypedAsTheClerkReadsIt) {
  auto n = field(Value(Decimal()), "@E 9999.99");
  EXPECT_EQ(n.text(), "0,00");
  n.enter();
  n.typeText("1234,5");
  EXPECT_EQ(n.text(), "1234,50");
  EXPECT_EQ(n.getValue(), Value(Decimal(123450, 2)));
  n.typeText("9");  // inserted behind the 5
  EXPECT_EQ(n.text(), "1234,59");
  // A fifth integer digit does not fit the picture.
  n.key(KeyStroke::of(Key::Home));
  EXPECT_EQ(n.key(KeyStroke::character(U'7')), KeyOutcome::Refused);
  EXPECT_EQ(n.text(), "1234,59");
  // A point jumps behind the decimal comma as well.
  n.setValue(Value(Decimal()));
  n.typeText("12.75");
  EXPECT_EQ(n.text(), "12,75");
  // Enter is swallowed in number fields.
  EXPECT_EQ(n.key(KeyStroke::of(Key::Enter)), KeyOutcome::Handled);
}

TEST_F(MaskedEdit, SignRuleNeedsRoomInThePicture) {
  auto n = field(Value(Decimal()), "@E 9999.99");
  n.typeText("-");
  EXPECT_EQ(n.text(), "-0,00");
  EXPECT_EQ(n.caret(), 1u);
  n.typeText("5");
  EXPECT_EQ(n.text(), "-5,00");
  EXPECT_EQ(n.getValue(), Value(Decimal(-500, 2)));
  n.typeText("+");
  EXPECT_EQ(n.text(), "5,00");

  struct Case {
    int64_t value;
    const char* picture;
    const char* after;
  } cases[] = {
      {5, "9", "5"},      // no place for the sign at all
      {12, "99", "12"},   // both places taken by digits
      {5, "99", "-5"},    // one place free for the sign
  };
  for (const auto& c : cases) {
    auto f = field(Value::number(c.value), c.picture);
    f.typeText("-");
    EXPECT_EQ(f.text(), c.after) << c.picture << " " << c.value;
  }
}

TEST_F(MaskedEdit, NumberDigitsReplaceALeadingZeroAndDeletionKeepsTheSeparator) {
  auto n = field(Value(Decimal(123450, 2)), "@E 9999.99");  // "1234,50"
  n.setCaret(0);
  n.typeText("0");  // "0" at the first position replaces the integer part
  EXPECT_EQ(n.text(), "0,50");
  n.typeText("7");
  EXPECT_EQ(n.text(), "7,50");
  n.setCaret(2);  // behind the comma
  n.key(KeyStroke::of(Key::Backspace));  // the digit in front of the comma goes
  EXPECT_EQ(n.text(), "0,50");
  n.setCaret(1);
  n.key(KeyStroke::of(Key::Delete));  // over the comma: the first decimal goes
  EXPECT_EQ(n.text(), "0,00");
}

TEST_F(MaskedEdit, NumberShownUnchangedGivesBackTheExactValue) {
  // A field holding more decimals than the picture shows keeps them when the
  // clerk does not touch it.
  auto n = field(Value(Decimal(12345, 3)), "@E 999.99");
  EXPECT_EQ(n.text(), "12,35");
  EXPECT_EQ(n.getValue(), Value(Decimal(12345, 3)));
  n.finishEntry();
  EXPECT_EQ(n.getValue(), Value(Decimal(12345, 3)));
  n.setCaret(5);
  n.key(KeyStroke::of(Key::Backspace));
  EXPECT_EQ(n.getValue(), Value(Decimal(1230, 2)));
}

TEST_F(MaskedEdit, CodesFollowTheirTemplate) {
  auto code = field(Value(std::string()), "!X");  // dues class: upper case, then anything
  code.typeText("ab");
  EXPECT_EQ(code.text(), "Ab");
  EXPECT_EQ(code.key(KeyStroke::character(U'c')), KeyOutcome::Refused);  // full

  auto plz = field(Value(std::string()), "99999");
  plz.typeText("1a0b115");
  EXPECT_EQ(plz.text(), "10115");

  auto upper = field(Value(std::string("     ")), "@!");
  upper.typeText("müller");
  EXPECT_EQ(upper.text(), "MÜLLE");  // the initial value's length is the limit

  auto logical = field(Value(false), "L");
  EXPECT_EQ(logical.text(), "N");
  EXPECT_EQ(logical.key(KeyStroke::character(U'x')), KeyOutcome::Refused);
  logical.typeText("j");
  EXPECT_EQ(logical.text(), "J");
  EXPECT_EQ(logical.getValue(), Value(true));
}

TEST_F(MaskedEdit, UnsupportedPictureFunctionsAreDroppedWithADeveloperNote) {
  auto f = field(Value(std::string()), "@KR 999");
  EXPECT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("BCKRSXZ()"), std::string::npos);
  f.typeText("12x3");
  EXPECT_EQ(f.text(), "123");
  field(Value(std::string()), "URL");
  EXPECT_EQ(notes.size(), 1u);
}

TEST_F(MaskedEdit, PasteFollowsThePictureAndUndoSwapsBack) {
  auto code = field(Value(std::string("    ")), "@!");
  EXPECT_TRUE(code.paste("abcdef"));
  EXPECT_EQ(code.text(), "ABCD");
  code.key(KeyStroke::of(Key::Undo));
  EXPECT_EQ(code.text(), "");
  code.key(KeyStroke::of(Key::Undo));
  EXPECT_EQ(code.text(), "ABCD");

  auto amount = field(Value(Decimal()), "@E 9999.99");
  EXPECT_TRUE(amount.paste("1.234,5"));
  EXPECT_EQ(amount.text(), "1234,50");
  EXPECT_FALSE(amount.paste("zwölf"));
  EXPECT_FALSE(amount.paste("12.345,00"));  // too wide for the picture
  EXPECT_EQ(amount.text(), "1234,50");

  auto date = field(Date(), "@D");
  EXPECT_TRUE(date.paste("3.4.25"));
  EXPECT_EQ(date.text(), "03.04.2025");
  EXPECT_FALSE(date.paste("31.04.2025"));
}

TEST_F(MaskedEdit, ReadOnlyFieldTakesNothing) {
  auto f = field(Value(std::string("Berlin")), "");
  f.lReadOnly = true;
  f.typeText("x");
  f.key(KeyStroke::of(Key::Backspace));
  EXPECT_EQ(f.text(), "Berlin");
}

TEST_F(MaskedEdit, EnterRunsTheActionOrPressesTheDefaultButton) {
  auto f = field(Value(std::string()), "");
  EXPECT_EQ(f.key(KeyStroke::of(Key::Enter)), KeyOutcome::PressDefault);
  std::string acted;
  f.bAction = [&](const std::string& t) {
    acted = t;
    return true;
  };
  f.typeText("10115");
  EXPECT_EQ(f.key(KeyStroke::of(Key::Enter)), KeyOutcome::Handled);
  EXPECT_EQ(acted, "10115");
  f.lEnterAction = false;
  EXPECT_EQ(f.key(KeyStroke::of(Key::Enter)), KeyOutcome::PressDefault);
  EXPECT_EQ(f.key(KeyStroke::of(Key::Escape)), KeyOutcome::PressCancel);
  EXPECT_EQ(f.key(KeyStroke::of(Key::BackTab)), KeyOutcome::FocusPrevious);
}

TEST_F(MaskedEdit, PreAndPostCallbacksRunOnFocus) {
  auto f = field(Value(std::string()), "@!");
  int posts = 0;
  f.bPre = [](std::string& t) { t = "VORSCHLAG"; };
  f.bPost = [&](const std::string&) { ++posts; };
  f.enter();
  EXPECT_EQ(f.text(), "VORSCHLAG");
  f.leave();
  EXPECT_EQ(posts, 1);
}

TEST_F(MaskedEdit, DoubleClickOpensOnlyCheckedAddresses) {
  struct Case {
    const char* text;
    const char* url;  // nullptr: nothing is opened
  } cases[] = {
      {"www.mieterverein.de", "http://www.mieterverein.de"},
      {"Siehe https://example.org/satzung?v=2.", "https://example.org/satzung?v=2"},
      {"info@mieterverein-berlin.de", "mailto:info@mieterverein-berlin.de"},
      {"HTTP://BEISPIEL.DE", "HTTP://BEISPIEL.DE"},
      {"http://bank.de@betrug.example", nullptr},  // a user part hides the real host
      {"mailto:a@b.de?attach=/etc/passwd", nullptr},
      {"javascript:alert(1)//@x.de", nullptr},
      {"file:///etc/passwd", nullptr},
      {"rm -rf HTTP", nullptr},
      {"Müller@", nullptr},
      {"a@b.c", nullptr},  // too short, and no real top-level domain
      {"01.02.2020", nullptr},
      {"Vertrag.pdf", nullptr},
      {"\"www.x.de\\..\\cmd.exe\"", nullptr},
  };
  for (const auto& c : cases) {
    auto f = field(Value(std::string(c.text)), "URL");
    size_t pos = f.text().size() > 3 ? utf8Length(f.text()) - 3 : 0;
    auto link = f.doubleClick(pos);
    if (c.url) {
      ASSERT_TRUE(link.has_value()) << c.text;
      EXPECT_EQ(link->url(), c.url) << c.text;
    } else {
      EXPECT_FALSE(link.has_value()) << c.text << " -> " << (link ? link->url() : "");
    }
  }
}

}  // namespace
}  // namespace zev::fw

namespace zev::fw {
namespace {

TEST_F(MaskedEdit, GermanAmountsTypedWithThousandsSeparators) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"1.234,56", "1234,56"},    // the point before a comma groups thousands
      {"1234,56", "1234,56"},
      {"12.75", "12,75"},         // a point without a comma is the decimal point
      {"1.234", "1234,00"},       // three digits behind it: thousands
      {"1.2", "1,20"},
      {"-1.234,5", "-1234,50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto n = field(Value(Decimal()), "@E 99999.99");
    n.enter();
    n.typeText(c.typed);
    n.leave();
    EXPECT_EQ(n.text(), c.shown);
    auto pasted = field(Value(Decimal()), "@E 99999.99");
    EXPECT_TRUE(pasted.paste(c.typed));
    EXPECT_EQ(pasted.text(), c.shown) << "pasted";
  }
  EXPECT_TRUE(ui.events().empty());
}

TEST_F(MaskedEdit, LeavingADateThatIsNoDateKeepsTheDateItHeld) {
  auto d = field(Date::fromYmd(2026, 6, 30), "@D");
  ui.answer(Answer::Ok, "Fehler: Datum");
  d.enter();
  d.setText("31.06.2026");
  EXPECT_TRUE(d.holdsNoDate());
  d.leave();
  EXPECT_EQ(d.text(), "30.06.2026");
  EXPECT_EQ(d.getValue(), Value(Date::fromYmd(2026, 6, 30)));
}

}  // namespace
}  // namespace zev::fw
