#pragma once
// The law between two slots as CSV text, as `orbenza-cli law` writes it and
// the law window exports it. Numbers are in exact text with '.' (FormatExact,
// state/NumberText.h); a cell that a fault stopped holds the fault's name.

#include <optional>
#include <string>
#include <vector>

#include "state/Extended.h"

namespace orbenza::analysis {
class PairLaw;
}

namespace orbenza::exchange {

// The header "r,interaction,potential", then one row per distance of `grid`.
// `fault` receives the first fault, if any, as "r=R: FAULT".
std::string LawTable(analysis::PairLaw& law, const std::vector<Extended>& grid,
                     std::optional<std::string>& fault);

// The header "r,kind", then one row per equilibrium distance found on `grid`
// (`law --zeros`). `fault` receives the fault that ended the search, if any.
std::string ZerosTable(analysis::PairLaw& law, const std::vector<Extended>& grid,
                       std::optional<std::string>& fault);

}  // namespace orbenza::exchange
