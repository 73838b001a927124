/*
 * The values of all slots are copied out of the state first, and cells are turned into text later
 * from that copy alone, so later changes of the state do not show in it. The column order is that
 * of kStoredSlotValues, a table of member pointers into the particle table.
 */
#include "views/FullListing.h"

#include "state/NumberText.h"

namespace orbenza {
namespace {

// Headings and values are paired by position only; this checks their number, so a change of order
// must be made in both.
static_assert(kStoredSlotValues.size() == kFullListingColumns);

constexpr std::array<const char*, kFullListingColumns> kHeadings = {
    "A", "B", "C", "D", "F", "X", "Y", "Z", "u(x)", "u(y)", "u(z)"};

}  // namespace

FullListingSnapshot FullListing(const SimulationState& state) {
  FullListingSnapshot listing;
  listing.Annihilation = state.AnnEnabled != 0;
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    // Absent slots' values are copied as well; FullListingCell hides them by this flag.
    listing.Present[slot] = state.IsPresent(slot);
    for (std::size_t column = 0; column < kStoredSlotValues.size(); ++column)
      listing.Values[slot][column] = (t.*kStoredSlotValues[column])[slot];
  }
  return listing;
}

std::string FullListingHeading(int column) {
  if (column < 0 || column >= kFullListingColumns) return "";
  return kHeadings[static_cast<std::size_t>(column)];
}

std::string FullListingCell(const FullListingSnapshot& listing, int slot, int column,
                            char separator) {
  if (slot < 1 || slot > kSlotCount || column < 0 || column >= kFullListingColumns) return "";
  if (!listing.Present[slot]) return "";
  return FormatNumber(listing.Values[slot][static_cast<std::size_t>(column)], separator);
}

}  // namespace orbenza
