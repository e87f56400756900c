/*
 * Swaps process-wide limit and signal state, keeping the old values for the destructor.
 */
#include "tests/support/FileSizeLimit.h"

namespace Quellhorn::Testing {

FileSizeLimit::FileSizeLimit(size_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit capped = previous;
    // Lowering only the soft limit lets an unprivileged process raise it again.
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
}

FileSizeLimit::~FileSizeLimit() {
    // Goes first: SIGXFSZ's default action kills the process.
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);
}

} // namespace Quellhorn::Testing
