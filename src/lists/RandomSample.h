// The random sample of the member data export ("per Zufallszahl"): drawn
// once from the members that qualify (condition, mandant, not deleted), so
// the draw ends at once however few qualify; each member at most once.
// A count of 0 takes every qualifying member. When fewer qualify than asked
// for, all of them are taken and `missing` says how many were lacking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zev::lists {

struct RandomSample {
  std::vector<uint32_t> picked;  // record numbers, ascending
  size_t missing = 0;
};

RandomSample drawRandomSample(std::vector<uint32_t> qualifying, size_t count, std::mt19937_64& random);

// The clerk's note on a shortfall: "Nur <n> Mitglieder erfüllen die
// Bedingung, <k> fehlen zur gewünschten Anzahl <c>." ("" when none is missing).
std::string sampleShortfallNote(const RandomSample& sample, size_t count);

}  // namespace zev::lists
