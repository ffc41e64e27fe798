#pragma once

// TPgScratchSchema lives in tests/workers/, beside the other pieces that benchmarks use too;
// this header keeps includes written before it moved working.
#include "workers/TPgScratchSchema.h"
