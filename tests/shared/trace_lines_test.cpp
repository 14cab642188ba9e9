/*
 * Checks that the log form of a trace line spells out carriage returns and line feeds, which keeps
 * a message of several lines on one.
 */
#include "shared/trace_lines.h"

#include <gtest/gtest.h>

namespace porukamin {
namespace {

TEST(TraceLogText, SpellsOutEveryLineBreakOfAMessageAndKeepsTheRest) {
    EXPECT_EQ(trace::LogText(trace::Message("１プレイ終了。\r\n次も頑張って！")),
              "message １プレイ終了。\\r\\n次も頑張って！");
    EXPECT_EQ(trace::LogText("message a\r\n\r\n \r\nb"), "message a\\r\\n\\r\\n \\r\\nb");
    EXPECT_EQ(trace::LogText("Pic1 P08"), "Pic1 P08");
}

}  // namespace
}  // namespace porukamin
