#pragma once

// The screens' shorthands, as far as the fuzzed rules use them: tr() only.
#include "i18n.h"
