#!/usr/bin/env bash
# The update window showing hostile release notes: tables nested many levels deep or padded past
# any bound, line heights, giant column spans, the size bound filled with the costliest pieces
# markup may still bring, and long plain notes. Each must be on screen, laid out, within the
# target.
set -euo pipefail
export QT_QPA_PLATFORM=offscreen
"$BENCH_BUILD_DIR/bin/stellix_release_notes_bench"
