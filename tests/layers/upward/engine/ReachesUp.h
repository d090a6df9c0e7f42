// An engine file that reaches up into the game: the layer check must refuse it.
#include "ui/Fine.h"
