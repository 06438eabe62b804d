// The one run of this process.
#include "settings/run_state.h"

RunState& run_state() {
    static RunState run;
    return run;
}
