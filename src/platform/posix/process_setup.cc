#include "platform/process_setup.h"

#include <signal.h>

namespace ofstats {

void PrepareProcess() {
  // A closed pipe on standard output and a file-size limit both make a
  // write fail, which is then an error stop like any other.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace ofstats
