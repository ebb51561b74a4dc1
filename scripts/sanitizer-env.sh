# Sourced: the run-time options of the sanitizer build. Every report stops
# the process with an error; only the entries of the suppression files
# (third-party code, each with its reason) are let through.
# Leak checking at exit is off: a test ends with requests and channel calls
# still in flight, and their suspended coroutine frames would all count as
# leaks. QUILLORY_LSAN=1 turns it on to look at them.
SUPP="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.ci/sanitizer" && pwd)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=${QUILLORY_LSAN:-0}:check_initialization_order=1:strict_init_order=1:detect_odr_violation=0:print_suppressions=0"
export LSAN_OPTIONS="suppressions=$SUPP/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$SUPP/ubsan.supp:print_stacktrace=1:halt_on_error=1:print_suppressions=0"
