# SPDX-License-Identifier: GPL-3.0-or-later
# The run-time settings of the sanitizer build and the fuzz runs, sourced by .ci/run and
# tests/fuzz/run: the first error stops the program with a stack trace, leaks are reported
# (except Qt's own, lsan.supp), and windows use the offscreen platform.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$sanitizers_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
