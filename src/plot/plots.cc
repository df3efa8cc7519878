#include "plot/plots.h"

namespace velmora {

void runPlots(ProgramState&, Machine&) {}

}  // namespace velmora
