// The recorder's contract: a box the test neither expected nor read fails the test.
#include "support/TUiRecorder.h"

#include "platform/win/MessageBox.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// An OK-only error box; the expected messages quote it as "caption: text".
void ShowError()
{
    Win::MessageBox(0, QStringLiteral("保存失败"), QStringLiteral("错误"), Win::MB_OK | Win::MB_ICONERROR);
}

} // namespace

TEST(TUiRecorder, ABoxNobodyExpectedNorReadFailsTheTest)
{
    // The recorder raises its failure in its destructor at the end of the block, and
    // EXPECT_NONFATAL_FAILURE checks that the message contains the box.
    EXPECT_NONFATAL_FAILURE(
        {
            TUiRecorder ui;
            ShowError();
        },
        "neither expected nor read: 错误: 保存失败");
}

// Reading while nothing is shown leaves m_read at 0, so the box shown afterwards is still unread.
TEST(TUiRecorder, ABoxShownAfterTheTestLastReadFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TUiRecorder ui;
            EXPECT_TRUE(ui.BoxTexts().isEmpty());
            ShowError();
        },
        "错误: 保存失败");
}

// Each block accounts for the box in one of the three ways: a queued answer, BoxTexts, or Boxes.
TEST(TUiRecorder, ExpectedOrReadBoxesPass)
{
    {
        TUiRecorder ui;
        ui.AnswerBox(Win::IDOK);
        ShowError();
    }
    {
        TUiRecorder ui;
        ShowError();
        EXPECT_EQ(ui.BoxTexts(), QStringList{QStringLiteral("错误: 保存失败")});
    }
    {
        TUiRecorder ui;
        ShowError();
        EXPECT_EQ(ui.Boxes().size(), 1);
    }
}

TEST(TUiRecorder, AQuestionNobodyAnsweredFailsAtOnceAndIsCancelled)
{
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            TUiRecorder ui;
            answer = Win::MessageBox(0, QStringLiteral("是否打印该单据？"), QStringLiteral("提问"), Win::MB_YESNO | Win::MB_ICONQUESTION);
        },
        "unexpected question box");
    // A question box nobody answered returns IDCANCEL, even though the test fails.
    EXPECT_EQ(answer, Win::IDCANCEL);
}
