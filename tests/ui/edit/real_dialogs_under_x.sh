#!/bin/sh
# The editing dialog's real file dialog tests in a fresh X server, whose own
# exposes come while the file dialog's event loop runs (a window system
# without compositing, as the tests emulate on the offscreen platform).
# Usage: real_dialogs_under_x.sh TEST_EDIT_DIALOG
set -u
. "$(dirname "$0")/../screenshot_session.sh"

start_x 1280x1024x24
env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$1" --gtest_filter='RealFileDialog/TypedGlobals.*'
