// Routine ISFEIERTAG: the public holidays of the German federal states by
// the rules in force in the year asked, and the closing days of TARGET2, by
// which SEPA debits are settled.
//
// Regions are the association setting `RESOURCE` (0 to 16): the sixteen
// states in alphabetical order with the codes "1" … "9", "A" … "G", and "X"
// for Augsburg, which keeps the Peace Festival on 8 August and otherwise the
// holidays of Bavaria's Catholic communities (with 15 August).
//
// Holidays of every state: 1 January, Good Friday, Easter Sunday and
// Monday, 1 May, Ascension, Whit Sunday and Monday, 3 October, 25 and 26
// December; of some: 6 January (Baden-Württemberg, Bayern, Sachsen-Anhalt),
// 8 March (Berlin since 2019, Mecklenburg-Vorpommern since 2023), Corpus
// Christi (Baden-Württemberg, Bayern, Hessen, Nordrhein-Westfalen,
// Rheinland-Pfalz, Saarland), 15 August (Saarland, Augsburg), 20 September
// (Thüringen since 2019), 31 October (Brandenburg, Mecklenburg-Vorpommern,
// Sachsen, Sachsen-Anhalt, Thüringen; Bremen, Hamburg, Niedersachsen,
// Schleswig-Holstein since 2018; every state in 2017), 1 November
// (Baden-Württemberg, Bayern, Nordrhein-Westfalen, Rheinland-Pfalz,
// Saarland), the Day of Repentance and Prayer (the Wednesday before 23
// November: Sachsen; every state up to 1994), and Berlin's 8 May of 2020
// and 2025. Maundy Thursday is no public holiday anywhere. Holidays kept
// only in single communities of a state (Corpus Christi in parts of Sachsen
// and Thüringen, 15 August in most of Bayern) are not those of the state.
#pragma once

#include <string_view>

#include "base/Date.h"

namespace zev::payments::sepa {

enum class HolidayRegion : char {
  BadenWuerttemberg = '1',
  Bayern = '2',
  Berlin = '3',
  Brandenburg = '4',
  Bremen = '5',
  Hamburg = '6',
  Hessen = '7',
  MecklenburgVorpommern = '8',
  Niedersachsen = '9',
  NordrheinWestfalen = 'A',
  RheinlandPfalz = 'B',
  Saarland = 'C',
  Sachsen = 'D',
  SachsenAnhalt = 'E',
  SchleswigHolstein = 'F',
  Thueringen = 'G',
  Augsburg = 'X',
};

// The region of the setting `RESOURCE` (0 → "1", …, 15 → "G", 16 → "X");
// a value outside 0..16 gives Baden-Württemberg, as 0 does.
HolidayRegion holidayRegionFromResource(int resource);

// Easter Sunday of a year of the Gregorian calendar (1583 on).
Date easterSunday(int year);

// Whether the date is a public holiday in the region. Saturdays and Sundays
// count only where they are holidays themselves.
bool isPublicHoliday(HolidayRegion region, Date date);

// Whether TARGET2 settles nothing on the date: Saturdays, Sundays,
// 1 January, Good Friday, Easter Monday, 1 May, 25 and 26 December.
bool isTarget2ClosingDay(Date date);

}  // namespace zev::payments::sepa
