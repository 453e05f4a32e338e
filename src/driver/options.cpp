#include "driver/options.h"

Options options;
