#include "platform/process_setup.h"

#include <signal.h>

namespace ofstats {

void PrepareProcess() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace ofstats
