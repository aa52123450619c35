// Key bytes as the index files hold them: sortable doubles for CDX numbers
// and dates, Str() text with the sortable negative form for NTX numbers.
#include "gtest/gtest.h"
#include "xbase/index/KeyEncoder.h"

namespace zev::xbase::idx {
namespace {

std::string hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

TEST(KeyEncoder, CdxNumbersAndDatesSortAsBytes) {
  KeyEncoder n(KeyEncoder::Format::Cdx, KeyType::Numeric, 8);
  struct Case {
    const char* value;
    const char* bytes;
  };
  for (const Case& c : std::vector<Case>{{"0", "8000000000000000"},
                                         {"-0", "8000000000000000"},
                                         {"1", "BFF0000000000000"},
                                         {"-1", "400FFFFFFFFFFFFF"},
                                         {"96", "C058000000000000"},
                                         {"12.5", "C029000000000000"},
                                         {"-0.01", "407B851EB851EB84"},
                                         {"999999.99", "C12E847FFAE147AE"}}) {
    SCOPED_TRACE(c.value);
    std::string key = n.number(*Decimal::parse(c.value));
    EXPECT_EQ(hex(key), c.bytes);
    EXPECT_EQ(n.decodeNumber(key), Decimal::parse(c.value)->toDouble());
  }
  KeyEncoder d(KeyEncoder::Format::Cdx, KeyType::Date, 8);
  EXPECT_EQ(hex(d.date(Date::fromYmd(2000, 1, 1))), "C142B42C80000000");
  EXPECT_EQ(hex(d.date(Date())), "8000000000000000");  // empty dates first
  EXPECT_EQ(d.decodeDate(d.date(Date::fromYmd(1980, 2, 29))), Date::fromYmd(1980, 2, 29));
}

TEST(KeyEncoder, NtxNumbersAreSortableText) {
  KeyEncoder n(KeyEncoder::Format::Ntx, KeyType::Numeric, 7, 2);
  struct Case {
    const char* value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{"36", "0036.00"},
                                         {"0", "0000.00"},
                                         {"-5", ",,,'.,,"},
                                         {"-12.34", ",,+*.)("},
                                         {"1234.5", "1234.50"},
                                         {"123456", "*******"}}) {
    SCOPED_TRACE(c.value);
    std::string key = n.number(*Decimal::parse(c.value));
    EXPECT_EQ(key, c.text);
  }
  EXPECT_LT(n.number(*Decimal::parse("-12.34")), n.number(*Decimal::parse("-5")));
  EXPECT_LT(n.number(*Decimal::parse("-5")), n.number(*Decimal::parse("0")));
  EXPECT_EQ(n.decodeNumber(n.number(*Decimal::parse("-12.34"))), -12.34);
  KeyEncoder d(KeyEncoder::Format::Ntx, KeyType::Date, 8);
  EXPECT_EQ(d.date(Date::fromYmd(2020, 6, 15)), "20200615");
  EXPECT_EQ(d.date(Date()), "        ");
}

TEST(KeyEncoder, SeekValuesMustFitTheKey) {
  KeyEncoder c(KeyEncoder::Format::Cdx, KeyType::Character, 5);
  EXPECT_EQ(*c.seekBytes(SeekKey::ofText("AB")), "AB");          // a prefix stays short
  EXPECT_EQ(*c.seekBytes(SeekKey::ofText("ABCDEFG")), "ABCDE");  // cut to the key
  EXPECT_EQ(c.text("AB"), "AB   ");
  EXPECT_FALSE(c.seekBytes(SeekKey::ofNumber(Decimal::fromInt(1))));
  KeyEncoder n(KeyEncoder::Format::Cdx, KeyType::Numeric, 8);
  EXPECT_FALSE(n.seekBytes(SeekKey::ofText("1")));
  EXPECT_FALSE(n.seekBytes(SeekKey::ofDate(Date::fromYmd(2020, 1, 1))));
}

}  // namespace
}  // namespace zev::xbase::idx
