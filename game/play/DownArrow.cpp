#include "game/play/DownArrow.h"

// The class registers itself by name through its declaration.
