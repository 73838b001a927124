#pragma once
// The law between two slots as the CSV table of `law`: the header
// "r,interaction,potential", then one row per distance of `grid`, numbers in
// exact text (ExactNumber.h), a cell that a fault stopped holding the fault's
// name. `fault` receives the first fault, if any, as "r=R: FAULT".

#include <optional>
#include <string>
#include <vector>

#include "analysis/PairLaw.h"

namespace orbenza::cli {

std::string LawTable(analysis::PairLaw& law, const std::vector<Extended>& grid,
                     std::optional<std::string>& fault);

}  // namespace orbenza::cli
