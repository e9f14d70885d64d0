#include "MatchReplay.h"
