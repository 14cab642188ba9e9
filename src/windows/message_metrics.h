#pragma once

// The measures of the program's message box (message_window.h).

namespace porukamin::win::message_metrics {

// In pixels at 96 dots per inch.
constexpr int kMargin = 12;
constexpr int kTextIndent = 24;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kMinimumTextWidth = 160;
// The button's raised edge on each side, inside its width.
constexpr int kButtonEdge = 2;

}  // namespace porukamin::win::message_metrics
