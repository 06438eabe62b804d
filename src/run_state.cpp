// The one run of this process.
#include "run_state.h"

RunState& run_state() {
    static RunState run;
    return run;
}
