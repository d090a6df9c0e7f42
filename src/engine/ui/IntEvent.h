#pragma once

#include "engine/Event.h"

namespace engine {

// An event carrying one integer, such as a page index.
using IntEvent = Event<int>;

} // namespace engine
