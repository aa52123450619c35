#include "lists/RandomSample.h"

#include <algorithm>

namespace zev::lists {

RandomSample drawRandomSample(std::vector<uint32_t> qualifying, size_t count, std::mt19937_64& random) {
  RandomSample s;
  const size_t want = count == 0 ? qualifying.size() : count;
  const size_t take = std::min(want, qualifying.size());
  // A partial shuffle: the first `take` places get a uniform choice without repetition.
  for (size_t i = 0; i < take; ++i) {
    std::uniform_int_distribution<size_t> pick(i, qualifying.size() - 1);
    std::swap(qualifying[i], qualifying[pick(random)]);
  }
  s.picked.assign(qualifying.begin(), qualifying.begin() + static_cast<std::ptrdiff_t>(take));
  std::sort(s.picked.begin(), s.picked.end());
  s.missing = want - take;
  return s;
}

std::string sampleShortfallNote(const RandomSample& sample, size_t count) {
  if (sample.missing == 0) return "";
  return "Nur " + std::to_string(sample.picked.size()) + " Mitglieder erfüllen die Bedingung, " +
         std::to_string(sample.missing) + " fehlen zur gewünschten Anzahl " + std::to_string(count) + ".";
}

}  // namespace zev::lists
