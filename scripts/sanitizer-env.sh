# The sanitizers' settings for every run of the ASan and UBSan build: any report fails it.
# Sourced by sanitize.sh and stress-tests.sh.
COILRUN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$COILRUN_ROOT/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
